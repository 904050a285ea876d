/*
 * Computes a framed dialog's outer size from its content and paints the frame before the body.
 * GetSize and GetClientRect both start from GetContentSize, so a content size that changes between
 * calls would put the children out of step with the frame. The look is one pointer shared by all
 * framed dialogs.
 */
#include "vuvoz/ui/FramedDialog.h"

#include <algorithm>

#include "vuvoz/ui/ViewDispatcher.h"

namespace {

FramedDialogLook* g_look = nullptr;

// The clamp works on unsigned sizes: a content size that comes out negative counts as huge and ends at
// the screen's limit rather than below the minimum.
int32_t ClampSide(int64_t content, int32_t minimum, int32_t screen)
{
    uint64_t side = static_cast<uint64_t>(content + 2 * FramedDialog::FrameMargin);
    if (content + 2 * FramedDialog::FrameMargin < 0) {
        side = UINT64_MAX;
    }
    if (side < static_cast<uint64_t>(minimum)) {
        return minimum;
    }
    // When the screen less the gap is below the minimum, the minimum wins. On a 240 high screen
    // the limit is 234, so content 230 high, 262 with its frame, ends at 234.
    uint64_t largest = static_cast<uint64_t>(std::max(screen - FramedDialog::ScreenGap, minimum));
    return static_cast<int32_t>(side > largest ? largest : side);
}

}  // namespace

void SetFramedDialogLook(FramedDialogLook* look)
{
    g_look = look;
}

FramedDialogLook* GetFramedDialogLook()
{
    return g_look;
}

FramedDialog::FramedDialog(ViewDispatcher* owner, int32_t frameColour) : Dialog(owner), m_frameColour(frameColour)
{ }

void FramedDialog::Draw()
{
    Rect rect = AbsoluteRect();
    Surface* surface = BackBuffer();
    if (g_look != nullptr && surface != nullptr) {
        g_look->DrawDialogBackground(*surface, rect, m_frameColour, true);
    }
    // Runs even when no frame was painted, so an override must check the look and the surface
    // itself.
    DrawBody(rect.Deflate(FrameMargin));
}

void FramedDialog::DrawBody(const Rect&)
{ }

Size FramedDialog::GetSize()
{
    Size content = GetContentSize();
    ViewDispatcher* owner = Owner();
    int32_t screenWidth = owner != nullptr ? owner->ScreenWidth() : 320;
    int32_t screenHeight = owner != nullptr ? owner->ScreenHeight() : 240;
    return Size{ClampSide(content.w, MinWidth, screenWidth), ClampSide(content.h, MinHeight, screenHeight)};
}

Rect FramedDialog::GetClientRect()
{
    Size size = GetSize();
    return Rect{0, 0, size.w, size.h}.Deflate(FrameMargin);
}

Size FramedDialog::ScreenClientSize() const
{
    ViewDispatcher* owner = Owner();
    int32_t screenWidth = owner != nullptr ? owner->ScreenWidth() : 320;
    int32_t screenHeight = owner != nullptr ? owner->ScreenHeight() : 240;
    return Size{screenWidth - 2 * FrameMargin, screenHeight - 2 * FrameMargin};
}

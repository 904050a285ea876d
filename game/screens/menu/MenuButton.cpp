/*
 * Paints a main menu button straight onto the back buffer: darkened background, four outline
 * strips, then the caption on top. Nothing is cached: Draw reads the enabled and pressed states
 * afresh for the shading, and CaptionStyle reads them again for the text, so the two must rank the
 * states alike.
 */
#include "game/screens/menu/MenuButton.h"

#include "game/media/TextComposer.h"
#include "game/media/UiText.h"
#include "game/screens/menu/MenuButtonGradient.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/Shade.h"
#include "vuvoz/gfx/Surface.h"

namespace {

constexpr int32_t CaptionFont = 2;

}  // namespace

MenuButton::MenuButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t captionTextId,
                       int32_t id)
    : Button(owner, listener, rect, id, ViewVisibleEnabled), m_caption(captionTextId)
{ }

TextStyle MenuButton::CaptionStyle() const
{
    // Disabled is tested before pressed, so a disabled button keeps its dull caption even while
    // pressed; Draw's own pressed flag follows the same order.
    if (!IsEnabled())
        return TextStyle(CaptionFont, DisabledColour, 0, TextDecoration::Outline);
    if (IsPressed())
        return TextStyle(CaptionFont, PressedColour, 0, TextDecoration::Outline);
    return TextStyle(CaptionFont, 0, 0, TextDecoration::Outline, 255, MenuButtonGradient, MenuButtonGradientCount);
}

void MenuButton::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect r = AbsoluteRect();
    DarkenRect50(*surface, r);
    const bool pressed = IsEnabled() && IsPressed();
    // A second halving on top of the first leaves 1/2 x 1/2, a quarter of the background's
    // brightness.
    if (pressed)
        DarkenRect50(*surface, r);
    // The outline's four sides stop one pixel short of each corner.
    FillRect(*surface, Rect{r.x + 1, r.y - 1, r.w - 2, 1}, OutlineColour, 255);
    FillRect(*surface, Rect{r.x + 1, r.y + r.h, r.w - 2, 1}, OutlineColour, 255);
    FillRect(*surface, Rect{r.x - 1, r.y + 1, 1, r.h - 2}, OutlineColour, 255);
    FillRect(*surface, Rect{r.x + r.w, r.y + 1, 1, r.h - 2}, OutlineColour, 255);
    const Point offset = pressed ? Point{1, 1} : Point{0, 0};
    TheTextComposer.Draw(CaptionStyle(), *surface, Point{r.x, r.y}, UiTextString(m_caption), r, AlignNone, offset);
}

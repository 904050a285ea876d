/*
 * A modal prompt whose result is the released key itself or CancelResult. It neither stores the
 * key nor checks its upper bound; the caller does both.
 */
#include "game/dialogs/menus/KeyPromptDialog.h"

#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/widgets/TextButton.h"
#include "game/widgets/TextLabel.h"

namespace {

constexpr int32_t FirstDirectionKey = 1;
constexpr int32_t LastDirectionKey = 4;

}  // namespace

KeyPromptDialog::KeyPromptDialog(ViewDispatcher* owner, const String& title) : FramedDialog(owner, -1), m_title(title)
{ }

// The added 60 covers the 25 above the text in DrawBody, the 20 of the button row and a gap; the
// added 20 is the side margin of 10 each.
Size KeyPromptDialog::GetContentSize()
{
    const Size text = TheTextComposer.MeasureWrapped(UiTextString(PromptText), 120, TextStylePreset::Caption);
    return Size{text.w + 20, text.h + 60};
}

void KeyPromptDialog::OnCreate()
{
    const Rect c = GetClientRect();
    AddNewChild<TextLabel>(Owner(), Rect{c.x, c.y, c.w, 15}, m_title, AlignNone, TextStylePreset::Caption);
    AddNewChild<TextButton>(Owner(), this, Rect{c.x + c.w / 2 - 20, c.y + c.h - 20, 40, 19}, UiTextId::Cancel, CancelId,
                            ViewVisibleEnabled);
}

void KeyPromptDialog::DrawBody(const Rect& bodyRect)
{
    if (Surface* surface = BackBuffer()) {
        const Rect text{bodyRect.x + 10, bodyRect.y + 25, bodyRect.w - 20, bodyRect.h - 20};
        TheTextComposer.DrawWrapped(TextStylePreset::Body, *surface, UiTextString(PromptText), text);
    }
}

void KeyPromptDialog::OnCommand(View* sender, int32_t code, int32_t)
{
    if (sender != nullptr && sender->Id() == CancelId && code == NotifyClick)
        EndDialog(CancelResult);
}

// Returns true for direction keys too, so their release counts as handled while the prompt stays
// open.
bool KeyPromptDialog::OnKeyUp(int32_t key)
{
    if (key < FirstDirectionKey || key > LastDirectionKey)
        EndDialog(key);
    return true;
}

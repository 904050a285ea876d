/*
 * Offers the gold or the experience of a treasure chest as two picture buttons.
 * TreasureChestDialog draws the title, the story and the question, and its ChestOptionButton
 * children draw an icon with the amount below. The amounts are just displayed here: OnCommand ends
 * the dialog with the id of the button clicked, and the caller has to act on that answer.
 */
#include "game/dialogs/visits/TreasureChestDialog.h"

#include "game/dialogs/info/InfoDialog.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/model/heroes/Hero.h"
#include "game/widgets/WidgetState.h"

namespace {

constexpr int32_t CaptionHeight = 16;
// Smaller than CaptionHeight, so the two areas overlap by 2: in a button 50 high the icon is
// centred in the top 36 and the caption begins at 34.
constexpr int32_t IconCut = 14;

}  // namespace

ChestOptionButton::ChestOptionButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id,
                                     SpriteId sprite, const String& caption)
    : Button(owner, listener, rect, id, ViewVisibleEnabled), m_sprite(sprite), m_caption(caption)
{ }

void ChestOptionButton::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect r = AbsoluteRect();
    const uint32_t state = WidgetState(*this);
    DrawButtonFace(*surface, r, state);
    // While the button is pressed, the icon and the caption both move by one pixel, so they seem
    // to sink together with the face.
    const Point shift = IsPressed() ? Point{1, 1} : Point{};
    DrawSpriteCentered(*surface, m_sprite, Rect{r.x, r.y, r.w, r.h - IconCut}, 63, shift);
    const Rect captionRect{r.x, r.y + r.h - CaptionHeight, r.w, CaptionHeight};
    TheTextComposer.DrawDefault(*surface, captionRect.Origin(), m_caption, captionRect, AlignTop, shift);
}

TreasureChestDialog::TreasureChestDialog(ViewDispatcher* owner, Hero& hero, int32_t goldAmount,
                                         int32_t experienceAmount)
    : FramedDialog(owner, hero.OwnerColour()),
      m_hero(hero),
      m_goldAmount(goldAmount),
      m_experienceAmount(experienceAmount)
{ }

Size TreasureChestDialog::GetContentSize()
{
    // Only the story is measured. Of the 90, the title takes 15, the gap after the story 5 and the
    // buttons 51, which leaves 19 for the question; a longer question text needs a larger number.
    return Size{ContentWidth, WrappedHeight(UiTextString(StoryText), ContentWidth, TextStylePreset::SmallBody) + 90};
}

void TreasureChestDialog::OnCreate()
{
    const Rect c = GetClientRect();
    // The buttons are 50 high, so this leaves 1 below them.
    const int32_t top = c.y + c.h - 51;
    AddNewChild<ChestOptionButton>(Owner(), this, Rect{34, top, 50, 50}, GoldId, UiSprite::Gold,
                                   FormatNumber(m_goldAmount, false));
    AddNewChild<ChestOptionButton>(Owner(), this, Rect{100, top, 50, 50}, ExperienceId, UiSprite::Experience,
                                   FormatNumber(m_experienceAmount, false));
}

void TreasureChestDialog::DrawBody(const Rect& bodyRect)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect titleLine{bodyRect.x, bodyRect.y, bodyRect.w, 15};
    TheTextComposer.Draw(TextStylePreset::Title, *surface, titleLine.Origin(), UiTextString(TreasureChestTitle),
                         titleLine, AlignNone, Point{});
    Rect rest{bodyRect.x, bodyRect.y + 15, bodyRect.w, bodyRect.h - 15};
    // Drawing the story moves rest down past it and the gap, so the question, drawn from the same
    // rectangle, has to come second.
    DrawWrappedAtTop(*surface, UiTextString(StoryText), TextStylePreset::SmallBody, rest, 5);
    DrawWrappedAtTop(*surface, UiTextString(QuestionText), TextStylePreset::SmallCaption, rest, 0);
}

void TreasureChestDialog::OnCommand(View* sender, int32_t code, int32_t)
{
    if (sender == nullptr || code != NotifyClick)
        return;
    // The button ids double as the dialog's results, so changing them changes what the caller
    // receives. A click from another sender leaves the dialog open.
    if (sender->Id() == GoldId || sender->Id() == ExperienceId)
        EndDialog(sender->Id());
}

/*
 * Announces captured artifacts in one of two layouts, chosen once in the constructor by whether
 * there is exactly one. A single artifact is painted by DrawBody, while several are shown by a
 * child row made in OnCreate. GetContentSize measures the same texts that DrawBody paints, so the
 * offsets in the two have to change together.
 */
#include "game/dialogs/visits/CapturedArtifactsDialog.h"

#include "game/dialogs/info/ArtifactInfoDialog.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/heroes/ArtifactTemplate.h"
#include "game/model/heroes/Hero.h"
#include "game/widgets/ArtifactCell.h"
#include "game/widgets/TextButton.h"

namespace {

String Description(const ArtifactTemplate* artifact, const Hero& hero)
{
    return artifact != nullptr ? UiTextString(artifact->DescriptionTextId(&hero)) : String();
}

}  // namespace

// m_single must stay declared before m_message, whose initialiser reads it. The hero and the ids
// are held by reference and have to outlive the dialog.
CapturedArtifactsDialog::CapturedArtifactsDialog(ViewDispatcher* owner, const Hero& hero,
                                                 const std::vector<uint16_t>& artifacts)
    : FramedDialog(owner, hero.OwnerColour()),
      m_hero(hero),
      m_single(artifacts.size() == 1),
      m_message(m_single ? UiTextString(OneText)
                         : String::Format(UiText(SeveralText), static_cast<int32_t>(artifacts.size()))),
      m_artifacts(artifacts)
{ }

// Calling front() is valid here because m_single means the list holds exactly one id.
const ArtifactTemplate* CapturedArtifactsDialog::SingleTemplate() const
{
    return m_single ? ArtifactTemplateOf(m_artifacts.front()) : nullptr;
}

Size CapturedArtifactsDialog::GetContentSize()
{
    if (m_single) {
        const int32_t message = TheTextComposer.MeasureWrapped(m_message, 190, TextStylePreset::Caption).h;
        const String description = Description(SingleTemplate(), m_hero);
        const int32_t text = TheTextComposer.MeasureWrapped(description, 190, TextStylePreset::Body).h;
        // The 52 holds the icon (32), the name (15) and 5 spare, and the 34 is for the button row.
        // A message 12 high and a description 24 high give 122. The wrap width of 190 matches the
        // w - 10 used for drawing.
        return Size{200, message + text + 52 + 34};
    }
    const int32_t message = TheTextComposer.MeasureWrapped(m_message, 240, TextStylePreset::Caption).h;
    return Size{250, message + 45 + 34};
}

void CapturedArtifactsDialog::OnCreate()
{
    const Rect c = GetClientRect();
    // m_row stays null for a single artifact. The row's 32 high cells end 29 above the bottom, 9
    // clear of the button.
    if (!m_single)
        m_row = AddNewChild<ArtifactRow>(Owner(), nullptr, m_artifacts, Point{20, c.y + c.h - 61}, Size{32, 32}, 6,
                                         ArtifactCellLayout::Horizontal, RowId);
    AddNewChild<TextButton>(Owner(), this, Rect{c.x + c.w / 2 - 20, c.y + c.h - 20, 40, 19}, UiTextId::Ok, DialogOk,
                            ViewVisibleEnabled);
}

void CapturedArtifactsDialog::DrawBody(const Rect& bodyRect)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const int32_t x = bodyRect.x, y = bodyRect.y, w = bodyRect.w;
    // The result d moves everything below down by the message's height, so a message that wraps
    // does not run into the icon.
    const int32_t d =
        TheTextComposer.DrawWrapped(TextStylePreset::Caption, *surface, m_message, Rect{x + 5, y, w - 10, 30});
    const ArtifactTemplate* artifact = SingleTemplate();
    // With several artifacts the child row shows them, and the message is all there is to paint.
    if (artifact == nullptr)
        return;
    DrawSpriteCentered(*surface, artifact->spriteId, Rect{x, y + d, w, 32}, 63, Point{});
    const Rect nameRect{x + 5, y + d + 32, w - 10, 30};
    TheTextComposer.Draw(TextStylePreset::Caption, *surface, nameRect.Origin(), UiTextString(artifact->NameTextId()),
                         nameRect, AlignTop, Point{});
    // 47 is the icon's 32 plus 15 for the name line.
    TheTextComposer.DrawWrapped(TextStylePreset::Body, *surface, Description(artifact, m_hero),
                                Rect{x + 5, y + d + 47, w - 10, 30});
}

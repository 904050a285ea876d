/*
 * Lists received rewards as framed icons under an optional title and message. The constructor
 * copies the items that fit; from their count RowsFor gives the columns and rows on which the
 * width, the height and the item positions all depend. OnCreate then pairs each rectangle from
 * ItemRects with the item of the same index and makes a button for it. The texts are laid out from
 * the top and the icons from the bottom, so GetContentSize must reserve room for both.
 */
#include "game/dialogs/visits/RewardsDialog.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/model/heroes/Hero.h"
#include "game/widgets/RewardRowLayout.h"

#include <algorithm>

namespace {

constexpr int32_t AmountLineHeight = 11;

// The clamp keeps the index inside the table; a negative count cast to size_t would otherwise
// become a huge one.
RewardRows RowsFor(int32_t count)
{
    return RewardRowLayout[static_cast<size_t>(std::clamp(count, 0, MaxRewardItems))];
}

}  // namespace

RewardItemButton::RewardItemButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id,
                                   const RewardItem& item)
    : Button(owner, listener, rect, id, ViewVisibleEnabled), m_item(item), m_look(RewardItemLook::Build(item))
{ }

void RewardItemButton::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect rect = AbsoluteRect();
    DrawSpriteFrame(*surface, rect, UiSprite::RewardFrame);
    DrawSpriteCentered(*surface, m_look.sprite, rect, 63, Point{});
    if (!m_look.amountText.IsEmpty()) {
        // The amount lies below the button's own rectangle. Icon and line take 40 + 11 = 51, which
        // stays within the row pitch of 54, so a second row isn't overdrawn.
        const Rect line{rect.x, rect.y + rect.h, rect.w, AmountLineHeight};
        TheTextComposer.Draw(TextStylePreset::Caption, *surface, line.Origin(), m_look.amountText, line, AlignNone,
                             Point{});
    }
}

// The hero supplies the frame colour and is not stored here. The shown items are copies, so the
// caller's list may go away afterwards.
RewardsDialog::RewardsDialog(ViewDispatcher* owner, const String& title, const String& text, Hero& hero,
                             const RewardItemList& rewards)
    : InfoDialog(owner, hero.OwnerColour()),
      m_title(title),
      m_text(text),
      m_shown(rewards.begin(), rewards.begin() + std::min<size_t>(rewards.size(), MaxRewardItems))
{ }

int32_t RewardsDialog::ContentWidth() const
{
    // Four columns need 54 * 4 + 20 = 236, while two would need just 128 and get the minimum of
    // 180, so the texts keep a readable width.
    return std::max(180, RowPitch * RowsFor(static_cast<int32_t>(m_shown.size())).columns + 20);
}

Size RewardsDialog::GetContentSize()
{
    const int32_t width = ContentWidth();
    // One row reserves 64 and two reserve 118.
    int32_t height = RowPitch * RowsFor(static_cast<int32_t>(m_shown.size())).rows + 10;
    if (!m_title.IsEmpty())
        height += WrappedHeight(m_title, width, TextStylePreset::Title) + TextGap;
    if (!m_text.IsEmpty())
        height += WrappedHeight(m_text, width, TextStylePreset::Body) + TextGap;
    return Size{width, height};
}

std::vector<Rect> RewardsDialog::ItemRects(const Rect& client, int32_t count)
{
    count = std::clamp(count, 0, MaxRewardItems);
    const RewardRows layout = RowsFor(count);
    const int32_t x = client.x, y = client.y, w = client.w, h = client.h;
    // 26 is half of ItemPitch, so this centres a full row: three columns start 78 left of the
    // middle.
    int32_t left = x + w / 2 - 26 * layout.columns;
    int32_t top = y + h - RowPitch * layout.rows + 5;
    std::vector<Rect> rects;
    for (int32_t i = 0; i < count; ++i) {
        // Starts the second row and centres it on the items left over. With five items in three
        // columns, the last two start 52 left of the middle. The test matches once, so the layout
        // table must not ask for a third row.
        if (i == layout.columns) {
            top += RowPitch;
            left = x + w / 2 - 26 * (count - layout.columns);
        }
        // The 2 centres an item 48 wide in its pitch of 52.
        rects.push_back(Rect{left + 2, top, ItemSize.w, ItemSize.h});
        left += ItemPitch;
    }
    return rects;
}

void RewardsDialog::OnCreate()
{
    // m_shown is capped at MaxRewardItems, so the clamp in ItemRects drops nothing and there is
    // one rectangle for each item.
    const std::vector<Rect> rects = ItemRects(GetClientRect(), static_cast<int32_t>(m_shown.size()));
    for (size_t i = 0; i < rects.size(); ++i)
        AddNewChild<RewardItemButton>(Owner(), this, rects[i], FirstItemId + static_cast<int32_t>(i), m_shown[i]);
}

void RewardsDialog::DrawBody(const Rect& bodyRect)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    Rect rect = bodyRect;
    // An empty title is skipped together with its gap, as in GetContentSize.
    if (!m_title.IsEmpty())
        DrawWrappedAtTop(*surface, m_title, TextStylePreset::Title, rect, TextGap);
    DrawWrappedAtTop(*surface, m_text, TextStylePreset::Body, rect, 0);
}

void RewardsDialog::OnCommand(View* sender, int32_t code, int32_t)
{
    // A tap on a reward closes the list; it does not explain the reward.
    if (sender != nullptr && code == NotifyClick)
        EndDialog(DialogOk);
}

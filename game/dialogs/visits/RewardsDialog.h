#pragma once
// RewardsDialog: what a hero has just received at a site or from a map event: the site's name, its
// message and a row (two rows from five items on) of framed reward icons with their amounts. The model has
// applied the rewards; the dialog only shows them. A list longer than the dialog's eight places (a map
// event may hold many more) shows its first eight. A tap on an item, or anywhere on the dialog, closes it.

#include "game/dialogs/info/InfoDialog.h"
#include "game/media/UiSprite.h"
#include "game/widgets/RewardItemLook.h"
#include "vuvoz/ui/Button.h"

#include <vector>

class Hero;
class RewardsDialog;

// One reward: the item frame with the icon centred and its amount in a line just below.
class RewardItemButton : public Button {
public:
    RewardItemButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id,
                     const RewardItem& item);

    void Draw() override;

    const RewardItem& Item() const { return m_item; }
    SpriteId Sprite() const { return m_look.sprite; }
    const String& AmountText() const { return m_look.amountText; }

private:
    RewardItem m_item;
    RewardItemLook m_look;
};

class RewardsDialog : public InfoDialog {
public:
    static constexpr int32_t FirstItemId = 200;
    static constexpr int32_t ItemPitch = 52;
    static constexpr int32_t RowPitch = 54;
    static constexpr Size ItemSize{48, 40};

    RewardsDialog(ViewDispatcher* owner, const String& title, const String& text, Hero& hero,
                  const RewardItemList& rewards);

    Size GetContentSize() override;
    void OnCreate() override;
    void DrawBody(const Rect& bodyRect) override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    // The items shown: the first eight of the list.
    const RewardItemList& Shown() const { return m_shown; }
    // The item rects for n items in a client rect, in the dialog's own coordinates.
    static std::vector<Rect> ItemRects(const Rect& client, int32_t count);

private:
    int32_t ContentWidth() const;

    String m_title;
    String m_text;
    RewardItemList m_shown;
};

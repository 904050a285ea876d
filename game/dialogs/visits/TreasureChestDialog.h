#pragma once
// TreasureChestDialog: a hero of the active human opened a treasure chest and takes either its gold or
// its experience. The two amounts are the chest's offers as the caller computed them (the hero's
// experience percent already in the experience); the dialog only shows them and answers which was taken.
// There is no cancel: only the two options end it.

#include "game/media/SpriteId.h"
#include "game/media/UiSprite.h"
#include "vuvoz/base/String.h"
#include "vuvoz/ui/Button.h"
#include "vuvoz/ui/FramedDialog.h"

class Hero;

// An option of the chest: a push-button face with the option's icon above its amount.
class ChestOptionButton : public Button {
public:
    ChestOptionButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id, SpriteId sprite,
                      const String& caption);

    void Draw() override;

    SpriteId Sprite() const { return m_sprite; }
    const String& Caption() const { return m_caption; }

private:
    SpriteId m_sprite;
    String m_caption;
};

class TreasureChestDialog : public FramedDialog {
public:
    static constexpr int32_t GoldId = 100;
    static constexpr int32_t ExperienceId = 101;
    static constexpr int32_t TreasureChestTitle = 485;  // "Treasure Chest"
    static constexpr int32_t StoryText = 492;  // "After scouting the area ..."
    static constexpr int32_t QuestionText = 155;  // "Which do you choose?"
    static constexpr int32_t ContentWidth = 150;

    TreasureChestDialog(ViewDispatcher* owner, Hero& hero, int32_t goldAmount, int32_t experienceAmount);

    Size GetContentSize() override;
    void OnCreate() override;
    void DrawBody(const Rect& bodyRect) override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    int32_t GoldAmount() const { return m_goldAmount; }
    int32_t ExperienceAmount() const { return m_experienceAmount; }
    const Hero& Opener() const { return m_hero; }

private:
    Hero& m_hero;
    int32_t m_goldAmount;
    int32_t m_experienceAmount;
};

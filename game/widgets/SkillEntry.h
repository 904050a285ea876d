#pragma once
// The secondary skill row of the level-up dialog: the skill's icon, its name and the level it reaches, on
// a darkened tile with a bevel and a black corner-cut frame. A SkillChoiceButton is such a row that can be
// tapped; a SkillIconButton beside it only explains the skill (the skill information dialog), it never
// chooses it.

#include "game/media/UiSprite.h"
#include "vuvoz/base/Rect.h"
#include "vuvoz/ui/Button.h"

class Surface;

// The bevel flags are the button state bits: pressed draws it sunken.
void DrawSkillEntry(Surface& surface, const Rect& rect, uint32_t bevelFlags, int32_t skill, int32_t level);
// A sprite in the skill icon's box: darkened, raised (sunken while the state's pressed bit is set), with a
// black corner-cut frame around it.
void DrawIconBox(Surface& surface, const Rect& box, uint32_t bevelFlags, uint32_t sprite);

class SkillChoiceButton : public Button {
public:
    SkillChoiceButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id, int32_t skill,
                      int32_t level);

    void Draw() override;

    int32_t Skill() const { return m_skill; }
    // The level the skill would reach: 0 Basic, 1 Advanced, 2 Expert.
    int32_t Level() const { return m_level; }

private:
    int32_t m_skill;
    int32_t m_level;
};

class SkillIconButton : public Button, private CommandListener {
public:
    SkillIconButton(ViewDispatcher* owner, const Rect& rect, int32_t id, int32_t colour, int32_t skill, int32_t level);

    void Draw() override;

    int32_t Skill() const { return m_skill; }
    int32_t Level() const { return m_level; }

private:
    // A click opens the skill's description in the owner's colour.
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    int32_t m_colour;
    int32_t m_skill;
    int32_t m_level;
};

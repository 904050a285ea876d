#pragma once
// SkillInfoDialog: a secondary skill at a level: its name, the level's name, its icon and what it does.

#include "game/dialogs/info/InfoDialog.h"
#include "game/media/UiTextIds.h"

class SkillInfoDialog : public InfoDialog {
public:
    SkillInfoDialog(ViewDispatcher* owner, int32_t skill, int32_t level, int32_t frameColour);

    Size GetContentSize() override;
    void DrawBody(const Rect& bodyRect) override;

    const String& Description() const { return m_description; }

private:
    int32_t m_skill;
    String m_name;
    String m_level;
    String m_description;
};

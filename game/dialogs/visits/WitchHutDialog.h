#pragma once
// WitchHutDialog: the witch hut teaching a hero a secondary skill: the site's name, the greeting with the
// skill's name, the skill's icon and an Ok button.

#include "game/dialogs/info/InfoDialog.h"
#include "game/media/UiTextIds.h"

class WitchHutDialog : public InfoDialog {
public:
    static constexpr int32_t WitchHutTitle = 562;  // "Witch Hut"
    static constexpr int32_t GreetingText = 642;  // "... teaching you %s ..."

    WitchHutDialog(ViewDispatcher* owner, int32_t skill, int32_t frameColour);

    void OnCreate() override;
    Size GetContentSize() override;
    void DrawBody(const Rect& bodyRect) override;

    const String& Text() const { return m_text; }

private:
    int32_t m_skill;
    String m_title;
    String m_text;
};

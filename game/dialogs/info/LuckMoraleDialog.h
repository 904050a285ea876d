#pragma once
// LuckMoraleDialog: what a luck or morale value does to a hero's troops, with the value's icons under
// the explanation.

#include "game/dialogs/info/InfoDialog.h"
#include "game/media/UiTextIds.h"

class LuckMoraleDialog : public InfoDialog {
public:
    static constexpr int32_t GoodLuckText = 197;  // then neutral, bad
    static constexpr int32_t GoodMoraleText = 200;  // then neutral, bad
    static constexpr int32_t IconsHeight = 69;
    static constexpr int32_t BottomGap = 20;

    LuckMoraleDialog(ViewDispatcher* owner, bool luck, int8_t value, int32_t frameColour);

    Size GetContentSize() override;
    void DrawBody(const Rect& bodyRect) override;

    const String& Title() const { return m_title; }
    const String& Text() const { return m_text; }

private:
    bool m_luck;
    int8_t m_value;
    String m_title;
    String m_text;
};

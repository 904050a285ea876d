#pragma once
// GameWidgetDialogs: the game's dialogs behind the widgets' seam (WidgetDialogs), each built on the stack
// and run modally. The program installs one at start-up; tests install their own around a harness.

#include "game/widgets/WidgetDialogs.h"

class GameWidgetDialogs final : public WidgetDialogs {
public:
    void ShowCreatureInfo(ViewDispatcher* owner, CreatureStack& stack, const CreatureStats& stats, bool dismissAllowed,
                          int32_t moraleModifier) override;
    void SplitStack(ViewDispatcher* owner, CreatureStack& source, CreatureStack& target, int32_t keepFlags) override;
    void ShowArtifactInfo(ViewDispatcher* owner, uint16_t artifact, const Hero* hero) override;
    int32_t ShowSkillInfo(ViewDispatcher* owner, int32_t skill, int32_t level, int32_t frameColour) override;
};

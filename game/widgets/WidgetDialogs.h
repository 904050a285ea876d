#pragma once
// WidgetDialogs: the dialogs the widgets open themselves: a stack's creature on a double tap, the split of
// a stack dropped with the split toggle on, an artifact's or a secondary skill's explanation on a tap. The
// dialogs live above the widgets, so the widgets reach them through this seam, which the dialogs implement
// (GameWidgetDialogs) and the program installs; until then the widget opens nothing.

#include <array>
#include <cstdint>

#include "game/model/heroes/HeroStat.h"

class Hero;
class ViewDispatcher;
struct CreatureStack;

// A creature's fighting values with the commanding hero's bonuses, by hero stat.
using CreatureStats = std::array<int32_t, HeroStatCount>;

class WidgetDialogs {
public:
    // The split's keep flags: the source keeps at least one creature, the target receives at least one.
    static constexpr int32_t SplitKeepsSource = 1;
    static constexpr int32_t SplitKeepsTarget = 2;

    virtual ~WidgetDialogs() = default;
    // The stack's creature with the commanding hero's bonuses; dismissing it is offered when allowed.
    virtual void ShowCreatureInfo(ViewDispatcher* owner, CreatureStack& stack, const CreatureStats& stats,
                                  bool dismissAllowed, int32_t moraleModifier) = 0;
    // Divides the creatures of the source between it and the target under the keep flags.
    virtual void SplitStack(ViewDispatcher* owner, CreatureStack& source, CreatureStack& target, int32_t keepFlags) = 0;
    // The artifact's explanation; its requirement is judged against the hero, when one is given.
    virtual void ShowArtifactInfo(ViewDispatcher* owner, uint16_t artifact, const Hero* hero) = 0;
    // The secondary skill at the level in the frame colour; the dialog's answer (-1 when the program quits).
    virtual int32_t ShowSkillInfo(ViewDispatcher* owner, int32_t skill, int32_t level, int32_t frameColour) = 0;
};

void SetWidgetDialogs(WidgetDialogs* dialogs);
// The installed dialogs, or none.
WidgetDialogs* InstalledWidgetDialogs();

/*
 * Turns each widget request into one modal dialog that lives only for the length of the call, so
 * the references passed in need to stay valid just until it returns. Only the skill call passes
 * DoModal's answer back; the other three drop it.
 */
#include "game/dialogs/GameWidgetDialogs.h"

#include "game/dialogs/armies/SplitStackDialog.h"
#include "game/dialogs/info/ArtifactInfoDialog.h"
#include "game/dialogs/info/CreatureInfoDialog.h"
#include "game/dialogs/info/SkillInfoDialog.h"

// The keep flags reach SplitStackDialog as a plain int32_t with no translation, so both sets of
// values must stay equal.
static_assert(WidgetDialogs::SplitKeepsSource == SplitStackDialog::KeepSource);
static_assert(WidgetDialogs::SplitKeepsTarget == SplitStackDialog::KeepTarget);

void GameWidgetDialogs::ShowCreatureInfo(ViewDispatcher* owner, CreatureStack& stack, const CreatureStats& stats,
                                         bool dismissAllowed, int32_t moraleModifier)
{
    CreatureInfoDialog dialog(owner, -1, stack, stats, dismissAllowed, moraleModifier);
    dialog.DoModal();
}

void GameWidgetDialogs::SplitStack(ViewDispatcher* owner, CreatureStack& source, CreatureStack& target,
                                   int32_t keepFlags)
{
    SplitStackDialog dialog(owner, -1, source, target, keepFlags);
    dialog.DoModal();
}

void GameWidgetDialogs::ShowArtifactInfo(ViewDispatcher* owner, uint16_t artifact, const Hero* hero)
{
    ArtifactInfoDialog dialog(owner, artifact, hero);
    dialog.DoModal();
}

int32_t GameWidgetDialogs::ShowSkillInfo(ViewDispatcher* owner, int32_t skill, int32_t level, int32_t frameColour)
{
    SkillInfoDialog info(owner, skill, level, frameColour);
    return info.DoModal();
}

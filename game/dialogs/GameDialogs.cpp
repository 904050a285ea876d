/*
 * Answers the game's requests for dialogs by building the matching one on the stack, running it
 * with DoModal and turning its result into the caller's terms. Install makes the object reachable
 * through the shared Services, and Uninstall takes it out again. The calls return only after the
 * dialog has ended, so references passed in need to last just that long. Dialogs that ask
 * something reduce unexpected results to a fixed answer.
 */
#include "game/dialogs/GameDialogs.h"

#include "game/dialogs/armies/CastleSelectDialog.h"
#include "game/dialogs/armies/LeaveGuardsDialog.h"
#include "game/dialogs/armies/MakeRoomDialog.h"
#include "game/dialogs/armies/RecruitDialog.h"
#include "game/dialogs/info/ArtifactInfoDialog.h"
#include "game/dialogs/info/PuzzleMapDialog.h"
#include "game/dialogs/visits/CapturedArtifactsDialog.h"
#include "game/dialogs/visits/GuardsDialog.h"
#include "game/dialogs/visits/LevelUpDialog.h"
#include "game/dialogs/visits/NecromancyDialog.h"
#include "game/dialogs/visits/NewWeekDialog.h"
#include "game/dialogs/visits/RewardsDialog.h"
#include "game/dialogs/visits/TreasureChestDialog.h"
#include "game/dialogs/visits/WitchHutDialog.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/castles/Castle.h"
#include "vuvoz/ui/MessageDialog.h"

// One object fills three service slots. They hold plain pointers to it, so Uninstall has to run
// before the object goes away.
void GameDialogs::Install()
{
    Services().dialogs = this;
    Services().visitDialogs = this;
    Services().spellDialogs = this;
}

void GameDialogs::Uninstall()
{
    // Each slot is cleared only while it still points here, so an object installed later keeps its
    // place.
    if (Services().dialogs == this)
        Services().dialogs = nullptr;
    if (Services().visitDialogs == this)
        Services().visitDialogs = nullptr;
    if (Services().spellDialogs == this)
        Services().spellDialogs = nullptr;
}

void GameDialogs::ShowMessage(int32_t colour, const String& title, const String& text)
{
    MessageDialog dialog(&m_dispatcher, title, text,
                         MessageDialogStyle{colour, &TextStylePreset::Title, &TextStylePreset::Body});
    dialog.DoModal();
}

int GameDialogs::Ask(int32_t colour, const String& title, const String& text)
{
    QuestionDialog dialog(&m_dispatcher, title, text, colour);
    // A result other than DialogYes counts as No, which covers a dialog that ends without either
    // button.
    return dialog.DoModal() == DialogYes ? DialogYes : DialogNo;
}

void GameDialogs::ShowSpriteMessage(int32_t colour, const String& title, const String& text, uint32_t sprite)
{
    SpriteMessageDialog dialog(&m_dispatcher, title, text, sprite, colour);
    dialog.DoModal();
}

void GameDialogs::ShowPuzzle(Player& player, int newlyRevealed)
{
    PuzzleMapDialog dialog(&m_dispatcher, player, newlyRevealed);
    dialog.DoModal();
}

void GameDialogs::ShowWitchHut(int32_t skill, int32_t colour)
{
    WitchHutDialog dialog(&m_dispatcher, skill, colour);
    dialog.DoModal();
}

void GameDialogs::MakeRoom(Hero& hero, const CreatureStack& group)
{
    MakeRoomDialog dialog(&m_dispatcher, hero, group);
    dialog.DoModal();
}

void GameDialogs::ShowCapturedArtifacts(Hero& hero, const std::vector<uint16_t>& artifacts)
{
    // An empty list opens no dialog at all.
    if (artifacts.empty())
        return;
    CapturedArtifactsDialog dialog(&m_dispatcher, hero, artifacts);
    dialog.DoModal();
}

void GameDialogs::ShowArtifactInfo(uint16_t artifact, Hero& hero)
{
    ArtifactInfoDialog dialog(&m_dispatcher, artifact, &hero);
    dialog.DoModal();
}

int GameDialogs::Recruit(CreatureStack& stack, Army& target, int32_t colour)
{
    RecruitDialog dialog(&m_dispatcher, stack, target, colour);
    // Folds the result into two values, so callers need to check only for DialogOk.
    return dialog.DoModal() == DialogOk ? DialogOk : DialogCancel;
}

int GameDialogs::SelectCastle(const std::vector<Castle*>& castles, const String& title, const String& confirm)
{
    constexpr int32_t Captions[] = {UiTextId::Ok, UiTextId::Retreat, UiTextId::Surrender};
    int32_t caption = Captions[0];
    // The caller passes the confirm button's text, but the dialog wants a text id, so the text is
    // compared with the three known captions. One that matches none of them keeps Ok.
    for (int32_t id : Captions)
        if (confirm == UiTextString(id))
            caption = id;
    // The frame takes the owner of the first castle; an empty list or a null first entry gives -1.
    const int32_t colour = !castles.empty() && castles.front() != nullptr ? castles.front()->Owner() : -1;
    CastleSelectDialog dialog(&m_dispatcher, castles, colour, title, caption);
    // The index counts within the list passed in, and -1 means that no castle was confirmed.
    return dialog.DoModal() == DialogOk ? dialog.ChosenIndex() : -1;
}

int GameDialogs::ChooseLevelUpSkill(Hero& hero, const LevelUpChoice& choice)
{
    LevelUpDialog dialog(&m_dispatcher, hero, choice);
    dialog.DoModal();
    // The modal result is ignored: the skill is whatever the dialog holds when it ends.
    return dialog.ChosenSkill();
}

void GameDialogs::ShowNecromancy(int32_t colour, CreatureId creature, int32_t count)
{
    NecromancyDialog dialog(&m_dispatcher, colour, creature, count);
    dialog.DoModal();
}

void GameDialogs::ShowNewWeek(int32_t colour, const WeekInfo& week)
{
    NewWeekDialog dialog(&m_dispatcher, colour, week);
    dialog.DoModal();
}

int GameDialogs::AskGuards(const String& siteName, const Army& guards, int32_t colour, int32_t mode)
{
    GuardsDialog dialog(&m_dispatcher, siteName, guards, colour, mode);
    // As in Ask, only an explicit yes is passed on as one.
    return dialog.DoModal() == DialogYes ? DialogYes : DialogNo;
}

void GameDialogs::ShowRewards(Hero& hero, const String& title, const String& text, const RewardItemList& items)
{
    RewardsDialog dialog(&m_dispatcher, title, text, hero, items);
    dialog.DoModal();
}

int GameDialogs::ChooseChest(Hero& hero, int32_t gold, int32_t experience)
{
    TreasureChestDialog dialog(&m_dispatcher, hero, gold, experience);
    // Experience has to be chosen by its own button; whatever else ends the dialog gives the gold.
    return dialog.DoModal() == TreasureChestDialog::ExperienceId ? ChestExperience : ChestGold;
}

// Returns nothing to the caller: the dialog is handed the hero and the construction themselves.
void GameDialogs::LeaveGuards(Hero& hero, OwnableConstruction& construction)
{
    LeaveGuardsDialog dialog(&m_dispatcher, hero, construction);
    dialog.DoModal();
}

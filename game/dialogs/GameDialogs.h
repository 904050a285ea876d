#pragma once
// GameDialogs: the one object behind the model's dialog seams (ModelDialogs, VisitDialogs, SpellDialogs).
// Each call builds the game dialog on the stack, runs it modally on the dispatcher and reads its answer.
// The program installs one at start-up (Install); tests install their own around a harness.

#include "game/model/mapobjects/VisitServices.h"
#include "game/model/program/GameServices.h"
#include "game/model/spells/SpellServices.h"

class ViewDispatcher;

class GameDialogs : public ModelDialogs, public VisitDialogs, public SpellDialogs {
public:
    explicit GameDialogs(ViewDispatcher& dispatcher) : m_dispatcher(dispatcher) { }

    // Puts this object into all three seams; Uninstall takes it out of every seam that still holds it.
    void Install();
    void Uninstall();

    // ---- ModelDialogs.
    void ShowMessage(int32_t colour, const String& title, const String& text) override;
    void MakeRoom(Hero& hero, const CreatureStack& group) override;
    // Nothing for an empty list: there is nothing to announce.
    void ShowCapturedArtifacts(Hero& hero, const std::vector<uint16_t>& artifacts) override;
    // The skill taken; the first offer when the dialog ended without a choice (a quit).
    int ChooseLevelUpSkill(Hero& hero, const LevelUpChoice& choice) override;
    void ShowNecromancy(int32_t colour, CreatureId creature, int32_t count) override;
    void ShowNewWeek(int32_t colour, const WeekInfo& week) override;
    // DialogYes only for Yes; No and a quit answer DialogNo.
    int AskGuards(const String& siteName, const Army& guards, int32_t colour, int32_t mode) override;

    // ---- VisitDialogs.
    // DialogYes only for Yes; No and a quit answer DialogNo.
    int Ask(int32_t colour, const String& title, const String& text) override;
    void ShowSpriteMessage(int32_t colour, const String& title, const String& text, uint32_t sprite) override;
    // The puzzle map with the pieces the obelisk's visit uncovered fading out.
    void ShowPuzzle(Player& player, int newlyRevealed) override;
    void ShowWitchHut(int32_t skill, int32_t colour) override;
    void ShowArtifactInfo(uint16_t artifact, Hero& hero) override;
    // Ok after a purchase (made by the dialog), Cancel otherwise (a quit included).
    int Recruit(CreatureStack& stack, Army& target, int32_t colour) override;
    void ShowRewards(Hero& hero, const String& title, const String& text, const RewardItemList& items) override;
    // ChestExperience only for the experience; the gold otherwise (a quit included).
    int ChooseChest(Hero& hero, int32_t gold, int32_t experience) override;
    void LeaveGuards(Hero& hero, OwnableConstruction& construction) override;

    // ---- SpellDialogs.
    // The frame takes the castles' owner's colour; the confirm caption is the text table's Ok, Retreat or
    // Surrender (Ok for any other). The index of the chosen castle, -1 for Cancel or a quit.
    int SelectCastle(const std::vector<Castle*>& castles, const String& title, const String& confirm) override;

private:
    ViewDispatcher& m_dispatcher;
};

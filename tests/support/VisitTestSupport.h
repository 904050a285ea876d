/*
 * Lets a hero walk onto map objects and visit them with no dialogs, battles or animations behind
 * it. VisitWorld installs the five fakes in the services; its Add functions put objects on the
 * map, and Walk sends a hero there. The model then calls the fakes, which record the call and,
 * where a result is due, answer from values the test has set. A test therefore sets the answers
 * first, walks, and reads the records last. DuelWorld starts from two players with a hero each,
 * and Exact prepares a written record for reading back.
 */
#pragma once
// Fakes of the visit services and a world where heroes can walk: every cell costs a plain step, every
// player sees the whole map, and the walk's feedback records what it was told while the test drives the
// steps itself.

#include "game/model/program/HeadlessServices.h"
#include "tests/support/ModelTestSupport.h"

#include "game/model/castles/Castle.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/VisitServices.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/world/Path.h"
#include "vuvoz/io/MemoryStream.h"

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Stands in for the player at the dialogs: texts and arguments are kept in call order, and the
// replies come from the public fields. The fields start with refusing or neutral values, so a test
// sets just the replies it depends on.
class FakeVisitDialogs : public NullVisitDialogs {
public:
    std::deque<int> answers;  // front first; No when empty
    std::vector<std::string> questions;
    std::vector<std::string> spriteMessages;
    std::vector<uint32_t> sprites;
    std::vector<RewardItemList> rewards;
    std::vector<std::string> rewardTexts;
    std::vector<int> puzzles;
    std::vector<int32_t> witchHuts;
    std::vector<uint16_t> artifactInfos;
    int leaveGuards = 0;
    // Given for every chest until the test changes it, unlike answers, which are used up one by
    // one.
    int chestChoice = ChestGold;
    // Pairs of gold and experience, in that order, as they were offered.
    std::vector<std::pair<int32_t, int32_t>> chestOffers;
    // How many creatures the player buys in the recruit dialog; -1 cancels.
    int32_t recruitBuys = -1;
    int recruits = 0;

    int Ask(int32_t, const String&, const String& text) override
    {
        // Recorded before the answer is looked up, so a question that falls back to No still
        // appears in the list.
        questions.push_back(text.ToUtf8());
        if (answers.empty())
            return DialogNo;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void ShowSpriteMessage(int32_t, const String&, const String& text, uint32_t sprite) override
    {
        // Text and sprite are pushed together, so the same index in both lists belongs to one
        // message.
        spriteMessages.push_back(text.ToUtf8());
        sprites.push_back(sprite);
    }
    void ShowRewards(Hero&, const String&, const String& text, const RewardItemList& items) override
    {
        // The items are copied, and rewardTexts holds the text of the same showing at the same
        // index.
        rewards.push_back(items);
        rewardTexts.push_back(text.ToUtf8());
    }
    void ShowPuzzle(Player&, int revealed) override { puzzles.push_back(revealed); }
    void ShowWitchHut(int32_t skill, int32_t) override { witchHuts.push_back(skill); }
    void ShowArtifactInfo(uint16_t artifact, Hero&) override { artifactInfos.push_back(artifact); }
    int Recruit(CreatureStack& stack, Army& target, int32_t) override
    {
        // Counts each opening of the dialog, the cancelled ones included.
        ++recruits;
        if (recruitBuys < 0)
            return DialogCancel;
        // No more than the stack holds can be bought: with recruitBuys 5 and a stack of 3, the
        // army gets 3 and the stack is left at 0. With recruitBuys 0 nothing moves, yet the answer
        // is still Ok.
        const int32_t bought = std::min(recruitBuys, stack.count);
        target.AddCreatures(stack.type, bought);
        stack.count -= bought;
        return DialogOk;
    }
    int ChooseChest(Hero&, int32_t gold, int32_t experience) override
    {
        chestOffers.push_back({gold, experience});
        return chestChoice;
    }
    void LeaveGuards(Hero&, OwnableConstruction&) override { ++leaveGuards; }
};

// Records the battles; `result` (when set) plays the battle's outcome, e.g. a win calling the model's
// win handler.
class FakeBattles : public NullBattleStarter {
public:
    std::vector<std::string> started;
    std::function<void()> result;

    void Run(const char* what)
    {
        started.push_back(what);
        if (result) {
            // The outcome is copied and cleared before it is played, so it serves one battle. A
            // battle started from inside it is recorded without playing it again, and the outcome
            // may set a new result for the next battle.
            auto play = result;
            result = nullptr;
            play();
        }
    }
    void HeroVsHero(Hero&, Hero&) override { Run("hero"); }
    void HeroVsCastle(Hero&, MapConstruction&) override { Run("castle"); }
    void HeroVsOwnable(Hero&, OwnableConstruction&) override { Run("ownable"); }
    void HeroVsMapItem(Hero&, MapItem&) override { Run("item"); }
    void HeroVsMapGuard(Hero&, MapGuard&) override { Run("guard"); }
    void HeroVsMapEvent(Hero&, MapEvent&) override { Run("event"); }
};

// Records what the walk reports and returns at once, so no step waits for an animation. Steps,
// teleports and animations keep their order within their own list, but not relative to one
// another.
class FakeFeedback : public NullMoveFeedback {
public:
    std::vector<PathStep> steps;
    int stops = 0;
    std::vector<std::pair<MapPoint, MapPoint>> teleports;
    int meetings = 0;
    std::vector<uint32_t> animations;
    int castleViews = 0;

    void OnHeroStep(Hero&, const PathStep& step) override { steps.push_back(step); }
    void StopHeroFeedback(Hero&) override { ++stops; }
    void ShowTeleport(Hero&, MapPoint from, MapPoint to) override { teleports.push_back({from, to}); }
    void ShowMeeting(Hero&, Hero&) override { ++meetings; }
    void PlayMapAnimation(uint32_t sprite, MapPoint) override { animations.push_back(sprite); }
    void ShowCastleView() override { ++castleViews; }
};

// Counts the calls made for a computer player and lets the test decide how many creatures it
// recruits.
class FakeComputerHooks : public NullComputerHeroHooks {
public:
    int meetings = 0;
    int stopped = 0;
    int ultimateSeeks = 0;
    // How many the computer buys; 0 buys none (and answers false).
    int32_t buys = 0;
    void MeetHeroes(Player&, Hero&, Hero&) override { ++meetings; }
    void OnHeroStopped(Player&) override { ++stopped; }
    bool RecruitFromDwelling(Player&, Army& army, CreatureStack& stack) override
    {
        const int32_t bought = std::min(buys, stack.count);
        // An empty stack is answered with false as well, before the army or the stack is touched.
        if (bought <= 0)
            return false;
        army.AddCreatures(stack.type, bought);
        stack.count = bought;
        return true;
    }
    void SetupUltimateSeek(Player&) override { ++ultimateSeeks; }
    // Holds the addresses of the chests, not copies, so an entry may be read only while its chest
    // still exists.
    std::vector<const TreasureChest*> chests;
    void ProcessChest(Player&, Hero&, TreasureChest& chest) override { chests.push_back(&chest); }
};

// Gives the same cost and the same outcome for every spell and hero. Cast takes no mana from the
// hero itself, and it counts failed casts too.
class FakeSpellCasting : public AdventureSpells {
public:
    int32_t cost = 10;
    bool succeeds = true;
    int casts = 0;
    int32_t ManaCost(int32_t, const Hero&) const override { return cost; }
    bool Cast(int32_t, Hero&) override
    {
        ++casts;
        return succeeds;
    }
};

class VisitWorld : public ModelWorld {
public:
    explicit VisitWorld(int32_t width = 16, int32_t height = 16)
        : ModelWorld(width, height), m_visit([this](ModelServices& services) { InstallVisitServices(services); })
    {
        // Runs after the base class has built the world, and covers the whole map before any
        // object is added.
        world.Passability().Fill(6);
    }

    // Every player sees the whole map (fog mode is off at difficulty 0, so nothing dims again).
    void RevealAll()
    {
        for (int i = 0; i < world.PlayerCount(); ++i) {
            Player& player = *world.PlayerAt(i);
            // Centred on the map with a reach of width plus height: on the default 16 by 16 map
            // that is 32 from (8, 8), well past the farthest corner.
            player.Fog().ApplySpans(world.Width() / 2, world.Height() / 2, world.Width() + world.Height(), false);
            player.UpdateVisibleObjects();
            // Comes last, so the changes caused by this reveal are dropped and not left over for
            // the walk.
            player.ClearVisibilityChanges();
        }
    }

    // Plans to the cell, starts the walk and drives every step the map would animate. The number of
    // steps completed or false when nothing could be planned.
    bool Walk(Hero& hero, MapPoint to)
    {
        // Done on each walk, so players added since the last one see the map too.
        RevealAll();
        // The first call plans, and its path is checked before the second call with the same
        // target sets the hero moving. Without the second call the loop below would find a hero
        // that stands still.
        hero.SetTargetAndMove(to);
        if (hero.GetPath().IsEmpty())
            return false;
        hero.SetTargetAndMove(to);
        // The limit of 1000 steps ends a walk that would never stop. True is returned once a path
        // was planned, even when a step failed or the hero halted early, so a test must check the
        // hero's position itself.
        for (int guard = 0; guard < 1000 && hero.IsMoving(); ++guard)
            if (!hero.Step())
                break;
        return true;
    }

    // A hero of template `templateIndex` with `count` creatures of `creature` (its start army replaced).
    Hero& PlaceArmedHero(Player& player, MapPoint at, int templateIndex, CreatureId creature, int32_t count)
    {
        auto hero = std::make_unique<Hero>(database.heroTemplates[static_cast<size_t>(templateIndex)]);
        Hero& placed = *hero;
        world.AddHero(hero, player, at, 0, false);
        // The start army is cleared after the hero has joined the world. With a count of 0 the
        // hero is left with no creatures at all.
        placed.GetArmy().Clear();
        if (count > 0)
            placed.GetArmy().SetSlot(0, creature, count);
        // Set last, so the points are worked out with the replaced army in place.
        placed.SetTravelPoints(placed.TravelPointsPerDay());
        return placed;
    }

    // Adds a template of its own for every call, so changing one site's template does not affect
    // another site. The returned reference is to the object the world now holds.
    VisitableConstruction& AddSite(VisitableKind kind, MapPoint at,
                                   const std::function<void(VisitableTemplate&)>& setUp = nullptr)
    {
        std::unique_ptr<VisitableTemplate> t = MakeVisitableTemplate(static_cast<uint32_t>(kind));
        t->footprint = {{0, 0}};
        // The size before the append is the position the template will get: with two templates
        // present, the new one is number 2.
        t->templateIndex = static_cast<uint16_t>(database.visitableTemplates.size());
        // Runs after the defaults and before the instance is made, so it can replace the footprint
        // or the index, and the site is built from the finished template.
        if (setUp)
            setUp(*t);
        VisitableTemplate& kept = *database.visitableTemplates.emplace_back(std::move(t));
        std::unique_ptr<VisitableConstruction> site = kept.CreateInstance(at);
        VisitableConstruction& added = *site;
        world.AddConstruction(std::move(site));
        return added;
    }
    // A mine yielding `perDay` of the resource, owned by the colour (-1 none).
    OwnableConstruction& AddMine(MapPoint at, int resource, int32_t perDay, int32_t owner = NoOwner)
    {
        auto t = std::make_unique<BonusOwnableTemplate>();
        t->footprint = {{0, 0}};
        t->kind = 1;
        // The resource is an offset from the gold income entry, so 0 yields gold and higher
        // numbers the entries after it.
        t->kingdomBonus[static_cast<size_t>(StatGoldIncome + resource)] = perDay;
        OwnableTemplate& kept = *database.ownableTemplates.emplace_back(std::move(t));
        std::unique_ptr<OwnableConstruction> mine = kept.CreateInstance(at);
        OwnableConstruction& added = *mine;
        // The owner is set before the mine joins the world, so the world receives it already
        // owned.
        if (owner != NoOwner)
            mine->SetOwner(owner);
        world.AddOwnableConstruction(std::move(mine), false);
        return added;
    }

    // Places a castle with a one-cell footprint and an empty garrison, built from a template made
    // for this call.
    Castle& AddCastle(int32_t race, int32_t size, int32_t owner, MapPoint at)
    {
        auto t = std::make_unique<CastleTemplate>();
        t->race = static_cast<uint32_t>(race);
        t->size = static_cast<uint32_t>(size);
        t->footprint = {{0, 0}};
        CastleTemplate& kept = *database.castleTemplates.emplace_back(std::move(t));
        auto castle = std::make_unique<Castle>(kept, at, u"Keep", false);
        Castle& added = *castle;
        added.Garrison().Clear();
        // The build states are refreshed after the owner is set. A castle without an owner skips
        // both calls.
        if (owner != NoOwner) {
            castle->SetOwner(owner);
            castle->RefreshBuildStates();
        }
        world.AddCastle(std::move(castle), false);
        return added;
    }

    // Passes its arguments on to the item's constructor. The world takes over the item, so the
    // reference is good for as long as the world keeps it there.
    template <class Item, class... Args>
    Item& AddItem(Args&&... args)
    {
        auto item = std::make_unique<Item>(std::forward<Args>(args)...);
        Item& added = *item;
        world.AddMapItem(std::move(item));
        return added;
    }
    // The guard is created hostile; a test that needs another disposition has to change it through
    // the returned reference.
    MapGuard& AddGuard(MapPoint at, CreatureId creature, int32_t count)
    {
        auto guard = std::make_unique<MapGuard>(at, creature, count, 0, MapGuardDisposition::Hostile, true);
        MapGuard& added = *guard;
        world.AddGuard(std::move(guard));
        return added;
    }

    // The fakes are public so that tests can set replies and read records. They must stay declared
    // before m_visit, which holds services pointing at them: members are destroyed in reverse
    // order, so m_visit goes first.
    FakeVisitDialogs visitDialogs;
    FakeBattles battles;
    FakeFeedback feedback;
    FakeComputerHooks computerHooks;
    FakeSpellCasting spellCasting;

private:
    // Replaces five pointers and leaves the other services as they were handed in.
    void InstallVisitServices(ModelServices& services)
    {
        services.visitDialogs = &visitDialogs;
        services.battles = &battles;
        services.feedback = &feedback;
        services.computerHooks = &computerHooks;
        services.adventureSpells = &spellCasting;
    }
    ScopedServices m_visit;
};

// Red, the human in front of the device, with a knight at (2, 2); blue, a computer player, with a knight
// at (12, 12); red's turn.
class DuelWorld : public VisitWorld {
public:
    DuelWorld()
    {
        red = &AddPlayer(0);
        blue = &AddPlayer(1, Player::KindComputer);
        redHero = &PlaceHero(*red, {2, 2});
        blueHero = &PlaceHero(*blue, {12, 12});
        world.Begin(0, true);
    }
    Player* red = nullptr;
    Player* blue = nullptr;
    Hero* redHero = nullptr;
    Hero* blueHero = nullptr;
};

// A written record as a stream of exactly its bytes, so that reading past its end fails.
inline MemoryStream Exact(const MemoryStream& written)
{
    MemoryStream exact(written.Size());
    if (written.Size() > 0)
        std::memcpy(exact.MutableData(), written.Data(), written.Size());
    exact.SetSize(written.Size());
    return exact;
}

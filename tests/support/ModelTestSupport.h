/*
 * Lets model code run without any screens: while a ModelWorld lives, its fakes are installed as
 * the model's services, and calls from the model end up in their public counters and lists. A test
 * builds the situation with AddPlayer, PlaceHero and AddBonusArtifact, runs the model, then reads
 * those records. Answers the model needs come from fields the test fills in beforehand. TestCastle
 * and TestOwnable do the same for map constructions, counting the hooks called on them. Member
 * order in ModelWorld matters, since the services point at its other members.
 */
#pragma once
// A small world for the model's tests: an object database with a few hero and artifact templates, a
// World, and fakes of the services above the model that record what they were asked and answer from a
// script.

#include "game/model/castles/Castle.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/MapConstruction.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/program/GameServices.h"
#include "game/model/program/HeadlessServices.h"
#include "game/model/world/World.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Dialogs not overridden here fall to NullModelDialogs. Texts are stored as UTF-8 so that a test
// can compare them with plain literals.
class FakeDialogs : public NullModelDialogs {
public:
    struct Message {
        int32_t colour;
        std::string title;
        std::string text;
    };
    std::vector<Message> messages;
    std::deque<int> guardAnswers;  // front first; No when empty
    // Counts each question, answered from the script or not.
    int guardQuestions = 0;
    std::function<int(Hero&, const LevelUpChoice&)> levelUp;  // null: take the first offer
    std::vector<LevelUpChoice> levelUpChoices;
    int newWeekShown = 0;
    int makeRoomShown = 0;
    std::vector<std::pair<CreatureId, int32_t>> necromancy;
    std::vector<std::vector<uint16_t>> captured;

    void ShowMessage(int32_t colour, const String& title, const String& text) override
    {
        messages.push_back({colour, title.ToUtf8(), text.ToUtf8()});
    }
    int AskGuards(const String&, const Army&, int32_t, int32_t) override
    {
        ++guardQuestions;
        // An exhausted script is no error: with one answer queued, two questions return that
        // answer and then DialogNo, and guardQuestions ends at 2.
        if (guardAnswers.empty())
            return DialogNo;
        const int answer = guardAnswers.front();
        guardAnswers.pop_front();
        return answer;
    }
    int ChooseLevelUpSkill(Hero& hero, const LevelUpChoice& choice) override
    {
        // Recorded before the callback runs, so levelUp can already find the current offer at the
        // back of levelUpChoices.
        levelUpChoices.push_back(choice);
        return levelUp ? levelUp(hero, choice) : choice.firstSkill;
    }
    void ShowNewWeek(int32_t, const WeekInfo&) override { ++newWeekShown; }
    void MakeRoom(Hero&, const CreatureStack&) override { ++makeRoomShown; }
    void ShowNecromancy(int32_t, CreatureId creature, int32_t count) override
    {
        necromancy.push_back({creature, count});
    }
    void ShowCapturedArtifacts(Hero&, const std::vector<uint16_t>& artifacts) override
    {
        captured.push_back(artifacts);
    }
};

class FakeGame : public NullModelGame {
public:
    std::vector<int32_t> vanquished;
    // One endGame flag for each OnDefeat call, in call order, so the size is the number of
    // defeats.
    std::vector<bool> defeats;
    int victories = 0;
    int siteBattles = 0;
    int timedEvents = 0;
    int turnNotices = 0;
    std::vector<std::string> mapMessages;
    std::vector<std::string> floatingTexts;
    std::vector<int32_t> sounds;
    std::vector<int32_t> playerTurns;  // colours

    void ShowVanquished(int32_t colour) override { vanquished.push_back(colour); }
    void OnDefeat(bool endGame) override { defeats.push_back(endGame); }
    void OnVictory() override { ++victories; }
    void OnPlayerTurn(Player& player, bool) override { playerTurns.push_back(player.Colour()); }
    void ShowTurnNotice(Player&, bool) override { ++turnNotices; }
    void ShowMapMessage(const String& text) override { mapMessages.push_back(text.ToUtf8()); }
    void ShowFloatingText(const String& text, int32_t, int32_t) override { floatingTexts.push_back(text.ToUtf8()); }
    void PlaySound(int32_t id) override { sounds.push_back(id); }
    void StartSiteBattle(Hero&, VisitableConstruction&) override { ++siteBattles; }
    void ApplyTimedEvents(Player&) override { ++timedEvents; }
};

class FakeSpells : public SpellRules {
public:
    // Levels cycle through 0 to 4 by id with no spell table behind them: spell 7 has level 2 and
    // spell 10 level 0.
    int SpellLevel(int32_t spell) const override { return spell % 5; }
};

// A computer kingdom as the model sees one: kind 2, groups joining through JoinGuard.
class TestComputerPlayer : public Player {
public:
    using Player::Player;
    int Kind() const override { return KindComputer; }
};

class FakeComputers : public ComputerPlayers {
public:
    int joins = 0;
    std::unique_ptr<Player> Create(int32_t typeByte, int32_t colour, int32_t faction, int32_t width,
                                   int32_t height) override
    {
        return std::make_unique<TestComputerPlayer>(typeByte, colour, faction, width, height);
    }
    // Counts attempts, not successes: joins also rises when AddCreatures refuses the group and the
    // result is 0.
    int JoinGuard(Player&, Army& army, const CreatureStack& group) override
    {
        ++joins;
        return army.AddCreatures(group.type, group.count) ? 1 : 0;
    }
};

// Stand-ins for a castle (TestCastle) and a capturable construction (TestOwnable): an owner, a
// footprint, and counters of the hooks the kingdom and the hero run on them, in place of what the real
// kinds do there. Each answers its base's tag, as every kind of its family does.
template <class Base>
class CountingConstruction : public Base {
public:
    // The owner and footprint come first and everything after them is forwarded to Base. Base is
    // built before these fields exist, and virtual calls made during its construction do not reach
    // the overrides below.
    template <class... BaseArgs>
    CountingConstruction(int32_t owner, std::vector<std::pair<int, int>> footprint, BaseArgs&&... baseArgs)
        : Base(std::forward<BaseArgs>(baseArgs)...), owner(owner), footprint(std::move(footprint))
    { }
    // Owner and SetOwner work on this field alone, so a change of owner runs none of the base's
    // own handling, and a test may also assign it directly.
    int32_t owner;
    std::vector<std::pair<int, int>> footprint;
    int days = 0;
    int weeks = 0;
    int entered = 0;
    int left = 0;
    int selected = 0;
    int32_t sight = 3;
    int32_t race = 0;
    bool marketplace = false;
    std::function<void(const WeekInfo&)> onWeek;  // run after the count

    int32_t Owner() const override { return owner; }
    void SetOwner(int32_t colour) override { owner = colour; }
    void NewDay() override { ++days; }
    void NewWeek(const WeekInfo& week, int32_t) override
    {
        ++weeks;
        if (onWeek)
            onWeek(week);
    }
    void OnHeroEnter(Hero&) override { ++entered; }
    void OnHeroLeave(Hero&) override { ++left; }
    void Select() override { ++selected; }
    bool HasBuilding(int32_t building) const override { return marketplace && building == MarketplaceBuilding; }
    int32_t SightRadius() const override { return sight; }
    int32_t Race() const override { return race; }
    int FootprintCount() const override { return static_cast<int>(footprint.size()); }
    // The index is unchecked and must lie from 0 to FootprintCount() - 1. The offsets come from
    // the constructor's list, not from the template's footprint.
    void FootprintCell(int i, int32_t& dx, int32_t& dy) const override
    {
        dx = footprint[static_cast<size_t>(i)].first;
        dy = footprint[static_cast<size_t>(i)].second;
    }
};

// Castles point at their template, so it has to outlive them; a function-local static does, and
// every TestCastle shares it. It stays at one cell even when a TestCastle is given a larger
// footprint.
inline const CastleTemplate& TestCastleTemplate()
{
    static const CastleTemplate shape = [] {
        CastleTemplate t;
        t.size = 1;
        t.footprint = {{0, 0}};
        return t;
    }();
    return shape;
}

// Kept static for the same lifetime reason, and shared by every TestOwnable.
inline const OwnableTemplate& TestOwnableTemplate()
{
    static const OwnableTemplate shape = [] {
        OwnableTemplate t;
        t.footprint = {{0, 0}};
        return t;
    }();
    return shape;
}

class TestCastle : public CountingConstruction<Castle> {
public:
    // The last two arguments are the castle's name and its place-hero flag, which is off.
    explicit TestCastle(MapPoint at, int32_t owner = NoOwner, std::vector<std::pair<int, int>> footprint = {{0, 0}})
        : CountingConstruction<Castle>(owner, std::move(footprint), TestCastleTemplate(), at, u"Test", false)
    { }
};

class TestOwnable : public CountingConstruction<OwnableConstruction> {
public:
    explicit TestOwnable(MapPoint at, int32_t owner = NoOwner, std::vector<std::pair<int, int>> footprint = {{0, 0}})
        : CountingConstruction<OwnableConstruction>(owner, std::move(footprint), TestOwnableTemplate(), at)
    { }
};

// A world of the given size with every service installed; heroes are made from the database's
// templates (one per class, template i of class i).
class ModelWorld {
public:
    explicit ModelWorld(int32_t width = 16, int32_t height = 16, uint32_t seed = 12345) : m_services(MakeServices())
    {
        world.Reset(width, height);
        world.SetSeed(seed);
        // Templates are appended in class order to an empty database, so index and class agree;
        // MakeHero depends on that when it indexes by class.
        for (int heroClass = 0; heroClass < HeroClassCount; ++heroClass) {
            HeroTemplate hero;
            hero.templateIndex = static_cast<uint16_t>(heroClass);
            hero.nameTextId = 0;
            hero.heroClass = static_cast<uint32_t>(heroClass);
            hero.bonus[StatAttack] = 1;
            hero.bonus[StatDefence] = 2;
            hero.bonus[StatSpellPower] = 1;
            hero.bonus[StatKnowledge] = 1;
            database.heroTemplates.push_back(hero);
        }
    }
    // Clears while the fakes and the installed services still exist. The fakes are declared after
    // the world and so are destroyed before it, which would leave objects cleaned up by the
    // world's own destructor without them. CastleWorld's destructor clears first, so this call may
    // meet a world that is already empty.
    ~ModelWorld() { world.Clear(); }

    Player& AddPlayer(int32_t colour, int kind = Player::KindHuman)
    {
        // The result is dereferenced unchecked, so the arguments must be ones for which
        // CreatePlayer returns a player.
        Player* player = world.CreatePlayer(0, colour, 1, kind);
        return *player;
    }
    std::unique_ptr<Hero> MakeHero(int heroClass = Knight)
    {
        // The class is used as an index without a check and must be below HeroClassCount.
        return std::make_unique<Hero>(database.heroTemplates[static_cast<size_t>(heroClass)]);
    }
    Hero& PlaceHero(Player& player, MapPoint at, int heroClass = Knight)
    {
        std::unique_ptr<Hero> hero = MakeHero(heroClass);
        // Taken before AddHero, which receives the unique_ptr itself and may empty it. The
        // reference is good only for as long as the world keeps the hero.
        Hero& placed = *hero;
        world.AddHero(hero, player, at, 0, false);
        return placed;
    }
    // Appends a bonus artifact that adds `amount` to `stat`; returns its id.
    uint16_t AddBonusArtifact(uint32_t bodyKind, uint32_t level, int stat, int32_t amount, uint32_t type = 1)
    {
        auto artifact = std::make_unique<BonusArtifactTemplate>();
        artifact->bodySlotKind = bodyKind;
        artifact->level = level;
        artifact->type = type;
        // Only this one stat is set; `stat` indexes the bonus array and is not checked.
        artifact->bonus[static_cast<size_t>(stat)] = amount;
        database.artifacts.templates.push_back(std::move(artifact));
        // The id is the position in the template list: with five templates already there, the new
        // one makes the size 6 and gets id 5.
        return static_cast<uint16_t>(database.artifacts.templates.size() - 1);
    }

    GameObjectDatabase database;
    World world;
    FakeDialogs dialogs;
    FakeGame game;
    FakeSpells spells;
    FakeComputers computers;

private:
    // Called while m_services is being initialised, so it may only use members declared above that
    // one.
    ModelServices MakeServices()
    {
        ModelServices services;
        services.world = &world;
        services.database = &database;
        services.dialogs = &dialogs;
        services.game = &game;
        services.spells = &spells;
        services.computers = &computers;
        return services;
    }
    // Declared last so that it is built once everything it points at exists, and is destroyed
    // first, before those pointers go stale. A derived world can put its own ScopedServices on
    // top, as CastleWorld does for castleGame; that one ends before this.
    ScopedServices m_services;
};

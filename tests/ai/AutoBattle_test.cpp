// Automatic battles, fought whole inside the call that began them, with fixed seeds: who wins and how,
// the experience, the rounds, and the World's seed afterwards (recorded once); the same battle fought
// twice gives the same log, result and seed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ai/AutoCombatController.h"
#include "game/combat/rules/CombatSides.h"
#include "tests/ai/AiTestSupport.h"
#include "tests/combat/rules/CombatTestSupport.h"
#include "tests/support/TestCreatures.h"

namespace {

// The number LearnSpell takes for this spell.
constexpr int32_t Armageddon = 32;

// The automatic driver with the texts it drops kept; or, like the driver itself, telling the battle
// that it drops them.
class LoggedAutoBattle final : public AutoCombatController {
public:
    // With keep false the battle is told that it may leave texts unwritten. Lines that still
    // arrive are recorded, which lets a quiet run be compared with a full one.
    explicit LoggedAutoBattle(bool keep) : AutoCombatController(nullptr, false), m_keep(keep) { }
    void AddLogLine(const String& text) override { lines.push_back(Narrow(text)); }
    bool KeepsTexts() const override { return m_keep; }
    std::vector<std::string> lines;

private:
    bool m_keep;
};

// Copied out of the battle and the world, which both end with the call to Fight.
struct Fought {
    std::vector<std::string> log;
    int32_t outcome = 0;
    BattleEnding ending = BattleEnding::FoughtOut;
    int32_t experience = 0;
    int32_t rounds = 0;
    uint32_t seed = 0;
};

// A red computer hero with its army against what the encounter makes, in a world of the given seed.
Fought Fight(uint32_t seed, const std::vector<CreatureStack>& army,
             const std::function<CombatSides(AiWorld&, Hero&)>& encounter,
             const std::function<void(Hero&)>& prepare = nullptr, bool keepTexts = true)
{
    // Each fight gets a world of its own, so no losses, experience or random draws carry over from
    // an earlier one.
    AiWorld w;
    Player& red = w.AddPlayer(0, Player::KindComputer);
    w.AddPlayer(1, Player::KindComputer);
    // The hero starts with an empty peasant stack, and the slots are then filled from the list in
    // order.
    Hero& hero = w.PlaceArmedHero(red, {2, 2}, Knight, Peasant, 0);
    for (size_t i = 0; i < army.size(); ++i)
        hero.GetArmy().SetSlot(static_cast<int>(i), army[i].type, army[i].count);
    if (prepare)
        prepare(hero);
    // Seeded after the hero is prepared, so nothing drawn during that setup shifts the battle. The
    // encounter is made after this line, so anything it draws belongs to the recorded sequence.
    w.world.SetSeed(seed);
    LoggedAutoBattle battle(keepTexts);
    // The battle is over when Begin returns, so the result can be read straight away.
    battle.Begin(encounter(w, hero));
    Fought fought;
    fought.log = battle.lines;
    fought.outcome = battle.Result().outcome;
    fought.ending = battle.Result().ending;
    fought.experience = battle.Result().experience;
    fought.rounds = battle.GetBattle().Round();
    fought.seed = w.world.Seed();
    return fought;
}

std::function<CombatSides(AiWorld&, Hero&)> Guard(CreatureId creature, int32_t count)
{
    // Captures by value because the function object is called after Guard has returned, and
    // several times over. Each call places a new guard in the world it is given.
    return [=](AiWorld& w, Hero& hero) {
        return CombatSides::HeroVsMapGuard(hero, w.AddGuard({3, 2}, creature, count));
    };
}

std::function<CombatSides(AiWorld&, Hero&)> Hero2(std::vector<CreatureStack> army)
{
    // The army is copied into the function object for the same reason. The opponent belongs to
    // player 1, whom Fight must have added.
    return [army](AiWorld& w, Hero& hero) {
        Hero& other = w.PlaceArmedHero(*w.world.PlayerAt(1), {3, 2}, Knight, Peasant, 0);
        for (size_t i = 0; i < army.size(); ++i)
            other.GetArmy().SetSlot(static_cast<int>(i), army[i].type, army[i].count);
        return CombatSides::HeroVsHero(hero, other);
    };
}

struct Row {
    const char* name;
    uint32_t seed;
    std::vector<CreatureStack> army;
    std::function<CombatSides(AiWorld&, Hero&)> encounter;
    std::function<void(Hero&)> prepare;
    int32_t outcome;
    int32_t rounds;
    int32_t experience;
    uint32_t finalSeed;
};

TEST(AutoBattle, FixedSeedsGiveTheRecordedEndingsEveryTime)
{
    // Experience follows the beaten army: peasants count 2 each, so 10 give 20, 3 give 6 and 700
    // give 1400. In the second and third rows a hero is beaten too, which adds 500. The final
    // seeds are recorded values: one random draw more or less, or in another order, changes them.
    const std::vector<Row> rows = {
        {"strong against a weak guard",
         7,
         {{Paladin, 20}},
         Guard(Peasant, 10),
         nullptr,
         AttackerWon,
         1,
         20,
         772985391u},
        {"weak against a strong guard",
         7,
         {{Peasant, 3}},
         Guard(Troll, 20),
         nullptr,
         DefenderWon,
         1,
         6 + 500,
         1585313417u},
        {"shooters against walkers",
         11,
         {{Archer, 30}},
         Hero2({{Pikeman, 10}}),
         nullptr,
         AttackerWon,
         3,
         250 + 500,
         3146953658u},
        {"a mass spell takes both last stacks",
         3,
         {{Genie, 1}},
         Guard(Peasant, 700),
         [](Hero& hero) {
             hero.LearnSpell(Armageddon);
             // Strong enough for a single cast to kill all 700 peasants, and the hero's own genie
             // with them.
             hero.BaseStats()[StatSpellPower] = 35;
             hero.SetSpellPoints(100);
         },
         AttackerWon,
         1,
         1400,
         4080724178u},
        {"two lone trolls", 5, {{Troll, 1}}, Guard(Troll, 1), nullptr, DefenderWon, BattleRoundCap, 11728, 3882611493u},
    };
    for (const Row& row : rows) {
        const Fought first = Fight(row.seed, row.army, row.encounter, row.prepare);
        const Fought again = Fight(row.seed, row.army, row.encounter, row.prepare);
        EXPECT_EQ(first.outcome, row.outcome) << row.name;
        // Reaching the round cap is no separate ending: the last row stops there, goes to the
        // defender and still counts as fought out.
        EXPECT_EQ(first.ending, BattleEnding::FoughtOut) << row.name;
        EXPECT_EQ(first.rounds, row.rounds) << row.name;
        EXPECT_EQ(first.experience, row.experience) << row.name;
        EXPECT_EQ(first.seed, row.finalSeed) << row.name;
        // Comparing the logs line by line catches a difference in the course of the battle that
        // happens to lead to the same result.
        EXPECT_EQ(again.log, first.log) << row.name;
        EXPECT_EQ(again.outcome, first.outcome) << row.name;
        EXPECT_EQ(again.experience, first.experience) << row.name;
        EXPECT_EQ(again.seed, first.seed) << row.name;
        // Texts left unwritten for a log that drops them draw nothing and change nothing.
        const Fought quiet = Fight(row.seed, row.army, row.encounter, row.prepare, false);
        // Fewer lines prove that texts really were left out; the checks after it prove that
        // composing them takes no random draw.
        EXPECT_LT(quiet.log.size(), first.log.size()) << row.name;
        EXPECT_EQ(quiet.outcome, first.outcome) << row.name;
        EXPECT_EQ(quiet.rounds, first.rounds) << row.name;
        EXPECT_EQ(quiet.experience, first.experience) << row.name;
        EXPECT_EQ(quiet.seed, first.seed) << row.name;
    }
}

TEST(AutoBattle, AMassSpellTakingBothLastStacksIsTheAttackersWin)
{
    // Repeats the row with the mass spell to look inside the log: the recorded result alone would
    // not show that the spell brought it about.
    const Fought fought = Fight(3, {{Genie, 1}}, Guard(Peasant, 700), [](Hero& hero) {
        hero.LearnSpell(Armageddon);
        hero.BaseStats()[StatSpellPower] = 35;
        hero.SetSpellPoints(100);
    });
    ASSERT_EQ(fought.outcome, AttackerWon);
    bool cast = false;
    // The line may stand anywhere in the log, so every line is searched and one match is enough.
    for (const std::string& line : fought.log)
        cast = cast || line.find("casts Armageddon.") != std::string::npos;
    EXPECT_TRUE(cast);
    EXPECT_EQ(fought.experience, 1400) << "the peasants' hit points: the genie died too and won";
}

TEST(AutoBattle, MirrorArmiesWinAndLoseOverFiftySeeds)
{
    int attackerWins = 0;
    int defenderWins = 0;
    // Both sides have the same troops, so over fifty seeds neither may win every time. A fixed
    // range of seeds keeps the test repeatable.
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        const Fought fought = Fight(seed, {{Pikeman, 10}, {Archer, 5}}, Hero2({{Pikeman, 10}, {Archer, 5}}));
        // Zero is the value for no winner. Without this check it would be counted below as a win
        // for the defender.
        ASSERT_NE(fought.outcome, 0) << seed;
        (fought.outcome == AttackerWon ? attackerWins : defenderWins) += 1;
    }
    EXPECT_GT(attackerWins, 0);
    EXPECT_GT(defenderWins, 0);
}

}  // namespace

#pragma once
// What the battle screen's suites share: the dialog kit's media and host screen, the sample object
// database, a World with a human red (0) and a computer blue (1) kingdom, heroes named after their job,
// and battle sides that are heroes, castles or guards with armies the test fills.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/FileSystem.h"
#include "game/combat/rules/Battle.h"
#include "game/combat/rules/CombatSides.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/files/ObjectsFile.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/GameServices.h"
#include "game/model/world/World.h"
#include "tests/combat/rules/CombatTestSupport.h"
#include "tests/support/DialogTestKit.h"
#include "vuvoz/gfx/Fill.h"

// The centre of a cell of the battle field on the screen.
inline Point CellCentre(Point cell)
{
    return Point{12 + 24 * cell.x - 13 * (cell.y & 1) + 10, 31 + 17 * cell.y + 9};
}

// What a kit side plays: a hero's side (led by its hero), a castle's (led by its garrison hero, if any) or
// neutral guards.
enum class Plays {
    Hero,
    Castle,
    Guards
};

// A side with its own army that the battle takes for what it plays.
inline std::unique_ptr<CombatParticipant> MakeKitSide(Plays plays, int32_t side, int32_t owner, Hero* hero,
                                                      Castle& castle)
{
    if (plays == Plays::Hero && hero != nullptr)
        return std::make_unique<HeroStandIn>(owner, hero, *hero, side);
    if (plays == Plays::Castle)
        return std::make_unique<CastleStandIn>(owner, hero, castle);
    auto guards = std::make_unique<TestSide>(side, owner);
    guards->hero = hero;
    return guards;
}

class BattleKit : public DialogFixture {
protected:
    static constexpr int32_t Red = 0;  // human
    static constexpr int32_t Blue = 1;  // computer
    static constexpr int32_t Green = 2;  // human

    BattleKit() : services(ModelServices{&world, &database})
    {
        const std::string data = std::string(ZV_TEST_PROGRAM_DIR) + "/Data/";
        databaseLoaded = LoadGameObjects(database, String(device::GamePath(data).c_str()));
        world.Reset(16, 16);
        world.SetSeed(777);
        world.CreatePlayer(0, Red, 1, Player::KindHuman);
        world.CreatePlayer(0, Blue, 1, Player::KindComputer);
        world.CreatePlayer(0, Green, 1, Player::KindHuman);
        dice.fallback = 99;
    }
    ~BattleKit() override { world.Clear(); }
    void SetUp() override
    {
        DialogFixture::SetUp();
        ASSERT_TRUE(databaseLoaded && !database.heroTemplates.empty()) << "the sample objects.dat is not built";
    }

    Hero& MakeHero(const char16_t* name)
    {
        heroes.push_back(std::make_unique<Hero>(database.heroTemplates.front()));
        heroes.back()->SetName(String(name));
        return *heroes.back();
    }
    // Sides of the given kinds; a hero side gets a hero of the name.
    void MakeSides(Plays attackerPlays, int32_t attackerOwner, Plays defenderPlays, int32_t defenderOwner)
    {
        Hero* a = attackerPlays == Plays::Hero ? &MakeHero(u"Attila") : nullptr;
        Hero* d = defenderPlays == Plays::Hero ? &MakeHero(u"Dorian") : nullptr;
        sides.attacker = MakeSide(attackerPlays, AttackerSide, attackerOwner, a);
        sides.defender = MakeSide(defenderPlays, DefenderSide, defenderOwner, d);
    }
    std::unique_ptr<CombatParticipant> MakeSide(Plays plays, int32_t side, int32_t owner, Hero* hero = nullptr)
    {
        return MakeKitSide(plays, side, owner, hero, keep.castle);
    }
    Army& AttackerArmy() { return sides.attacker->GetArmy(); }
    Army& DefenderArmy() { return sides.defender->GetArmy(); }
    // Sets the battle up with the armies as filled, round 1 begun.
    void SetupBattle()
    {
        battle.Setup(*sides.attacker, *sides.defender, nullptr);
        battle.NewRound();
        battle.EnsureTurn();
        battle.ComputeReach();
    }
    // True when what the drawing puts on a surface is in the picture: every opaque pixel (one that comes
    // out the same on a black and on a white ground) inside the region and outside the excluded rect.
    ::testing::AssertionResult Drawn(const std::function<void(Surface&)>& draw, const Rect& region,
                                     const Rect& excluded = Rect{0, 0, 0, 0})
    {
        Surface grounds[2];
        const uint16_t colours[2] = {0x0000, 0xFFFF};
        for (int i = 0; i < 2; ++i) {
            grounds[i].Create(Size{h.BackBuffer().Width(), h.BackBuffer().Height()});
            FillRect(grounds[i], Rect{0, 0, grounds[i].Width(), grounds[i].Height()}, colours[i], 255);
            draw(grounds[i]);
        }
        int opaque = 0;
        for (int32_t y = std::max(region.y, 0); y < std::min(region.y + region.h, grounds[0].Height()); ++y)
            for (int32_t x = std::max(region.x, 0); x < std::min(region.x + region.w, grounds[0].Width()); ++x) {
                const uint16_t p = grounds[0].At(x, y);
                if (p != grounds[1].At(x, y) || RectContainsPoint(excluded, Point{x, y}))
                    continue;
                ++opaque;
                if (h.Pixel(x, y) != p)
                    return ::testing::AssertionFailure()
                        << "pixel (" << x << ", " << y << ") is " << h.Pixel(x, y) << ", the drawing has " << p;
            }
        if (opaque < 20)
            return ::testing::AssertionFailure() << "the drawing has only " << opaque << " opaque pixels there";
        return ::testing::AssertionSuccess();
    }
    // The creature's portrait in the army cell at the rect, as army cells draw it (the rect shrunk by 2),
    // above the cell's darkened count band.
    ::testing::AssertionResult PortraitInCell(const Rect& cell, int32_t creature)
    {
        return Drawn(
            [&](Surface& s) {
                Rect r = cell;
                DrawCreaturePortrait(s, r.Deflate(2), creature, false);
            },
            Rect{cell.x, cell.y, cell.w, cell.h - 11});
    }
    // The sprite drawn at the point (as SpriteManager::Draw places it), outside the excluded rect.
    ::testing::AssertionResult SpriteAt(uint32_t sprite, Point at, const Rect& excluded)
    {
        return Drawn([&](Surface& s) { TheSpriteManager.Draw(sprite, s, at.x, at.y); },
                     Rect{0, 0, h.BackBuffer().Width(), h.BackBuffer().Height()}, excluded);
    }
    // Kills creatures of a stack as a blow would.
    static void Kill(BattleUnit& stack, int32_t creatures)
    {
        int32_t damage = stack.FullHitPoints() * creatures - (stack.FullHitPoints() - stack.topHitPoints);
        stack.TakeDamage(damage);
    }

    GameObjectDatabase database;
    World world;
    ScopedServices services;
    bool databaseLoaded = false;
    ScriptedRandom dice;
    ScopedBattleRandom installedDice{dice};
    RecordingLog log;
    std::vector<std::unique_ptr<Hero>> heroes;
    LoneCastle keep;  // behind the castle sides
    CombatSides sides;
    Battle battle{log};
};

#pragma once
// Small fixtures for the battle engine's tests: a log that keeps its lines, a scripted and recording
// random source, a side with its own army, stand-ins for a hero's and a castle's side, and a battle whose
// services do nothing.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "game/combat/rules/BattleLog.h"
#include "game/combat/rules/BattleParticipants.h"
#include "game/combat/rules/BattleRandom.h"
#include "game/combat/rules/CombatParticipant.h"
#include "game/model/armies/Army.h"
#include "game/model/castles/Castle.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/spells/CombatSpellBattle.h"

inline std::string Narrow(const String& text)
{
    std::string out;
    for (uint32_t i = 0; i < text.Length(); ++i)
        out.push_back(static_cast<char>(text.Chars()[i]));
    return out;
}

class RecordingLog : public BattleLog {
public:
    void AddLogLine(const String& text) override { lines.push_back(Narrow(text)); }
    void ShowFloatingText(const String& text, Point cell) override
    {
        floating.push_back(Narrow(text));
        floatingCells.push_back(cell);
    }
    std::vector<std::string> lines;
    std::vector<std::string> floating;
    std::vector<Point> floatingCells;
};

// Answers the scripted values in order (each held below its bound), then the fallback; records every
// bound asked.
class ScriptedRandom : public BattleRandom {
public:
    explicit ScriptedRandom(std::deque<int> script = {}) : m_script(std::move(script)) { }
    int Random(int n) override
    {
        bounds.push_back(n);
        int value = fallback;
        if (!m_script.empty()) {
            value = m_script.front();
            m_script.pop_front();
        }
        return n > 0 ? value % n : 0;
    }
    void Script(std::deque<int> script) { m_script = std::move(script); }
    std::vector<int> bounds;
    int fallback = 0;

private:
    std::deque<int> m_script;
};

class NullSpellBattle : public CombatSpellBattle {
public:
    void BuildPassability(ByteGrid& grid) override { (void)grid; }
    void AddSummonedStack(int32_t, const CreatureStack&, Point) override { }
    bool HasSiege() const override { return false; }
    bool HasStandingWall() const override { return false; }
    void ShowFloatingText(const String&, Point) override { }
};

// A side of no kind of its own (the battle takes it for neutral guards), optionally led by a hero.
class TestSide : public CombatParticipant {
public:
    explicit TestSide(int32_t side, int32_t owner = -1) : CombatParticipant(side), m_owner(owner) { }
    int32_t OwnerPlayerId() const override { return m_owner; }
    Army& GetArmy() override { return army; }
    MapEntity* Owner() const override { return nullptr; }
    Hero* GetHero() const override { return hero; }
    Army army;
    Hero* hero = nullptr;  // the side's leader, when a test gives it one

private:
    int32_t m_owner;
};

// A side that the battle takes for the kind Kind (a HeroParticipant or a CastleParticipant: it answers
// that kind's tag) but that fights with an army of its own, the owner and leading hero it is given and
// figures of 0 unless the test sets them, and that applies nothing to the map when the battle ends.
template <class Kind>
class StandIn final : public Kind {
public:
    template <class... KindArgs>
    StandIn(int32_t owner, Hero* hero, KindArgs&&... kindArgs)
        : Kind(std::forward<KindArgs>(kindArgs)...), m_owner(owner), m_hero(hero)
    {
        this->Stats() = StatTable{};
    }
    int32_t OwnerPlayerId() const override { return m_owner; }
    void MeetOpponent(CombatParticipant&) override { }
    void OnWin(const BattleResult&) override { }
    void OnLose(const BattleResult&) override { }
    Army& GetArmy() override { return army; }
    MapEntity* Owner() const override { return nullptr; }
    Hero* GetHero() const override { return m_hero; }
    Army army;

private:
    int32_t m_owner;
    Hero* m_hero;
};

// HeroStandIn(owner, &hero, hero, side); CastleStandIn(owner, garrison hero or null, castle).
using HeroStandIn = StandIn<HeroParticipant>;
using CastleStandIn = StandIn<CastleParticipant>;

// A castle on no map, behind the stand-ins of a castle's side.
struct LoneCastle {
    static CastleTemplate Shape()
    {
        CastleTemplate shape;
        shape.size = 1;
        shape.footprint = {{0, 0}};
        return shape;
    }
    CastleTemplate shape = Shape();
    Castle castle{shape, MapPoint{0, 0}, String(u"Keep"), false};
};

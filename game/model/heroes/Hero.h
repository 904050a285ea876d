#pragma once

// A leader on the adventure map: an army, artifacts, spells and secondary skills, experience and levels,
// and a daily budget of travel points. Every hero is built once from its template when a game starts and
// then lives either in the hero pool (off the map, keeping level, skills, spells and artifacts) or on the
// map in exactly one player's hero list.
//
// Stats are three tables added together: the base (from the template, primary stats growing with levels),
// the hero's own bonuses (skills, worn artifacts, modifiers) and the owner's kingdom table.

#include "game/model/armies/Army.h"
#include "game/model/heroes/ArtifactSet.h"
#include "game/model/heroes/HeroModifier.h"
#include "game/model/heroes/HeroTemplate.h"
#include "game/model/heroes/LevelUpChoice.h"
#include "game/model/heroes/SkillList.h"
#include "game/model/mapobjects/MapObject.h"
#include "game/model/mapobjects/RewardItem.h"
#include "game/model/world/Path.h"
#include "vuvoz/base/String.h"

#include <cstdint>
#include <memory>
#include <vector>

class Castle;
class MapConstruction;
class MapGuard;
class MapItem;
class MemoryStream;
class PathFinder;
class Player;
class World;
struct HeroPlacement;

enum HeroClass : int {
    Knight = 0,
    Barbarian = 1,
    Wizard = 2,
    Warlock = 3,
    Sorceress = 4,
    Necromancer = 5,
};

inline constexpr uint8_t RandomFacingFlag = 0x80;
inline constexpr int32_t MaxHeroLevel = 75;  // the last level whose requirement fits 32 bits

class Hero final : public MapObject {
    ZV_TYPED_OBJECT(Hero)
public:
    explicit Hero(const HeroTemplate& heroTemplate);
    ~Hero() override;

    // ---- Placement.
    void PlaceOnMap(Player* owner, MapPoint cell, uint8_t facingCode);
    void ReturnToPool(bool newArmy);
    // Runs a castle's leave and enter hooks as the hero moves off one and onto another.
    void SetObjectUnder(MapConstruction* construction);
    MapConstruction* ObjectUnder() const { return m_objectUnder; }
    void MakeStartArmy();
    // At turn start or when the hero becomes current: the view centres on it; a computer player's hero
    // drops its planned path; a human's re-plans its walk to the same destination.
    void ResumeMove();

    // ---- Identity.
    const HeroTemplate& Template() const { return *m_template; }
    uint16_t TemplateId() const { return m_template->templateIndex; }
    int GetType() const { return static_cast<int>(m_template->heroClass); }
    String GetName() const;
    void SetName(const String& name) { m_name = name; }
    Player* Owner() const { return m_owner; }
    // The owner's colour, -1 without one.
    int32_t OwnerColour() const;
    bool IsOffMap() const { return m_offMap != 0; }
    uint8_t Facing() const { return m_facing; }
    void SetFacing(uint8_t facing) { m_facing = static_cast<uint8_t>(facing & 7); }

    // ---- Stats and derived values.
    int32_t GetStat(int stat) const;
    void GetAllStats(StatTable& out) const;
    StatTable& BaseStats() { return m_base; }
    const StatTable& BaseStats() const { return m_base; }
    StatTable& OwnBonuses() { return m_own; }
    const StatTable& OwnBonuses() const { return m_own; }
    int32_t TravelPointsPerDay() const;
    int32_t SightRadius() const;
    int32_t PathfindingPercent() const { return GetStat(StatPathfindingPercent); }
    int32_t MaxSpellPoints() const;
    bool HasUltimatePower(int kind) const;
    // The detail of the map popups this hero's owner sees, and the radius within which level 2 holds.
    int ObjectInfoLevel(int32_t& radius) const;

    SkillList& Skills() { return m_skills; }
    const SkillList& Skills() const { return m_skills; }
    Army& GetArmy() { return m_army; }
    const Army& GetArmy() const { return m_army; }
    ArtifactSet& Artifacts() { return m_artifacts; }
    const ArtifactSet& Artifacts() const { return m_artifacts; }

    int32_t Level() const { return m_level; }
    int32_t Experience() const { return m_experience; }
    int32_t SpellPoints() const { return m_spellPoints; }
    void SetSpellPoints(int32_t points) { m_spellPoints = points; }
    int32_t TravelPoints() const { return m_travelPoints; }
    void SetTravelPoints(int32_t points) { m_travelPoints = points; }
    bool NotMovedToday() const { return m_notMovedToday != 0; }

    // ---- Known spells (ids 0-45, each once, in the order learnt).
    bool KnowsSpell(int spell) const;
    // False for an id outside the table or one already known.
    bool LearnSpell(int spell);
    const std::vector<uint16_t>& KnownSpells() const { return m_knownSpells; }
    // The spell book's tab chosen last in any book, 0-5 (5: the recently cast spells).
    int32_t SpellBookTab() const { return m_spellBookTab; }
    void SetSpellBookTab(int32_t tab) { m_spellBookTab = tab < 0 ? 0 : tab > 5 ? 5 : tab; }

    // ---- Modifiers and timed effects.
    // Adds the amount to the stat's own bonus. False, with nothing added, for a stat outside the table
    // (-1, a marker, changes no stat and is accepted).
    bool AddModifier(const HeroModifier& modifier);
    void RemoveModifiersOfSource(int32_t source);
    bool HasModifierFrom(uint32_t origin) const;
    const std::vector<HeroModifier>& Modifiers() const { return m_modifiers; }
    void AddTimedSpellEffect(int32_t spell, int32_t value) { m_timedEffects.push_back({spell, value}); }
    bool TimedSpellValue(int32_t spell, int32_t& value) const;

    // ---- Daily, weekly and battle resets.
    void NewDay();
    void NewWeek();
    void AfterBattle(bool select);

    // ---- Artifacts.
    bool AcceptsArtifact(uint16_t id) const;
    void ReceiveArtifacts(const std::vector<uint16_t>& artifacts);
    // A human owner's hero equips through EquipFree, a computer owner's through AutoEquip.
    void TakeArtifact(uint16_t id);

    // ---- Experience, levels and rewards.
    // Adds exactly the amount (callers apply the experience percentage), then raises levels while the
    // experience reaches the next requirement, up to the last level whose requirement fits 32 bits.
    void AddExperience(int32_t amount);
    LevelUpChoice PickLevelUpChoice();
    // The reward as applied (its amount possibly reduced), or null when nothing happened. `origin` marks
    // the morale and luck modifiers a reward grants (what granted the reward).
    std::unique_ptr<RewardItem> ApplyReward(const RewardItem& reward, uint32_t origin = 0);
    // Necromancy after a won battle: raises part of the enemy's dead into the army and tells the active
    // human. The number raised; 0 (and nothing told) without the skill or when the army has no room.
    int32_t RaiseUndead(int32_t enemyDead);

    bool IsComputerOwned() const;
    bool IsActiveHumanOwned() const;

    // ---- Movement, visits and encounters (HeroMovement.cpp).
    // What waits at a cell: the step kind of a walk ending there and the directions it may be entered by.
    struct Encounter {
        StepKind kind = StepKind::Move;
        uint8_t entryMask = 0xFF;
    };
    Encounter EncounterAt(int32_t x, int32_t y, bool ignoreFog) const;
    // Plans a walk to the cell into path; false when there is none. A computer player's hero plans within
    // PathFinder::TravelCostCap (a dearer walk is none); a human's walks are not bounded.
    bool PlanPathTo(Path& path, int32_t x, int32_t y);
    // The route planner that every hero's plans share, kept from plan to plan; null before the first.
    static const PathFinder* PlanningFinder();
    void SetTargetAndMove(MapPoint cell);
    void Proceed();
    void SetPath(const Path& path);
    void ClearPath();
    void RequestStop() { m_stopRequested = 1; }
    // 1 when a step was started, 0 when the walk ended or did not start.
    int Step();
    bool ShouldStop();
    void StopOnNewSightings();
    void ActivateObject(MapConstruction& construction);
    void VisitMapItem(MapItem& item, bool afterBattle);
    void VisitGuard(MapGuard& guard, bool afterBattle);
    void AttackHero(Hero& other);
    void AttackCastle(MapConstruction& castle);
    void MeetHero(Hero& other);
    void EnterOwnCastle(Castle& castle);
    void CaptureCastle(Castle& castle, bool enter);
    int Dig();
    void CastAdventureSpell(int32_t spell);
    const Path& GetPath() const { return m_path; }
    bool IsMoving() const { return m_moving != 0; }

    // ---- The record of maps and saved games (HeroRecord.cpp).
    bool Save(MemoryStream& stream) const { return Save(stream, OwnerColour()); }
    // The same record naming another owner's colour (-1 none): a map names the owner its reader gives
    // the hero to, where the kingdoms exist.
    bool Save(MemoryStream& stream, int32_t owner) const;
    // Reads the record after its template index (which ReadHeroRecord reads first) into this hero. False,
    // with the hero unchanged, for a short or damaged record. The owner, cell, facing and destination it
    // names go to `placement`: the World places the hero, and plans the walk once the whole map is set up.
    bool Load(MemoryStream& stream, bool onMap, HeroPlacement& placement);
    // The spells cast in battles, each once, most recent last.
    const std::vector<uint16_t>& RecentSpells() const { return m_recentSpells; }
    bool AddRecentSpell(int32_t spell);

private:
    // The pieces of ApplyReward: each changes the hero or its owner and says whether anything was given.
    bool ApplyRewardTo(RewardItem& applied, uint32_t origin);
    bool ApplyResourceReward(RewardItem& applied);
    bool ApplyArtifactReward(RewardItem& applied);
    bool ApplySpellReward(int32_t spell);
    bool ApplyCreatureReward(RewardItem& applied);
    // The pieces of Step.
    int SetOutOn(const PathStep& step);
    bool ArriveOnCell(World& world, const PathStep& step);
    void MeetAcross(World& world, const PathStep& step);

    const HeroTemplate* m_template;
    StatTable m_base{};
    StatTable m_own{};
    SkillList m_skills;
    std::vector<uint16_t> m_knownSpells;
    int32_t m_spellBookTab = 0;
    Army m_army;
    ArtifactSet m_artifacts;
    std::vector<HeroModifier> m_modifiers;
    Player* m_owner = nullptr;
    int32_t m_level = 1;
    int32_t m_experience = 0;
    int32_t m_spellPoints = 0;
    String m_name;
    uint8_t m_facing = 0;
    int32_t m_travelPoints = 0;
    Path m_path{Point{InvalidMapPoint.x, InvalidMapPoint.y}};
    MapPoint m_stepUnderWay{0, 0};
    std::vector<TimedSpellEffect> m_timedEffects;
    uint8_t m_notMovedToday = 1;
    uint8_t m_stopRequested = 0;
    uint8_t m_moving = 0;
    MapConstruction* m_objectUnder = nullptr;
    uint8_t m_offMap = 1;
    std::vector<uint16_t> m_recentSpells;
};

// The experience a level needs: 0 below 2, a table to 12, then a step growing by a fifth per level. Levels
// whose requirement would not fit 32 bits answer INT32_MAX, which no experience reaches.
int32_t ExperienceForLevel(int32_t level);

inline constexpr std::array<std::array<uint8_t, 4>, 6> PrimaryStatWeights = {{
    {25, 50, 5, 20},
    {60, 25, 5, 10},
    {10, 10, 40, 40},
    {15, 10, 45, 30},
    {15, 15, 30, 40},
    {15, 15, 40, 30},
}};
inline constexpr std::array<std::array<uint8_t, 22>, 6> SkillWeights = {{
    {2, 6, 6, 4, 1, 1, 0, 2, 1, 0, 0, 1, 2, 0, 4, 3, 4, 3, 3, 3, 2, 4},
    {2, 4, 4, 3, 1, 1, 2, 0, 1, 0, 0, 1, 1, 0, 2, 3, 3, 5, 4, 3, 5, 3},
    {2, 2, 2, 3, 3, 3, 0, 5, 6, 0, 4, 2, 2, 3, 5, 3, 2, 2, 0, 0, 0, 0},
    {2, 0, 2, 3, 3, 3, 5, 0, 4, 1, 4, 3, 2, 5, 4, 4, 2, 3, 0, 0, 0, 0},
    {2, 2, 2, 3, 3, 3, 0, 5, 6, 0, 4, 2, 2, 3, 5, 3, 2, 2, 1, 1, 0, 0},
    {2, 0, 2, 3, 3, 3, 5, 0, 4, 5, 4, 3, 2, 5, 4, 4, 2, 3, 1, 1, 0, 0},
}};

struct StartArmyRow {
    CreatureId first;
    int32_t firstMin, firstMax;
    CreatureId second;
    int32_t secondMin, secondMax;
};
inline constexpr std::array<StartArmyRow, 6> StartArmyByClass = {{
    {0, 25, 50, 1, 0, 7},
    {6, 15, 30, 7, 0, 8},
    {12, 10, 20, 13, 0, 6},
    {18, 11, 22, 19, 0, 6},
    {24, 14, 28, 25, 0, 8},
    {30, 20, 40, 31, 0, 9},
}};

#pragma once
// Every castle building that can exist: one read-only row per BuildingId 0-73. A castle holds one building
// object for each row whose race mask has the castle's race and whose size mask has its size, in row
// order; the row's kind picks the building class and p1/p2 configure it. The name of a building is text
// 739 + id.

#include "game/model/armies/CreatureTable.h"
#include "game/model/armies/ResourceSet.h"
#include "vuvoz/base/String.h"

#include <array>
#include <cstdint>

using BuildingId = int32_t;
inline constexpr BuildingId NoBuilding = -1;
inline constexpr int BuildingCount = 74;
inline constexpr int BuildingNameTextBase = 739;

// The building class of a row.
enum BuildingKind : int32_t {
    PlainBuildingKind = 0,  // Marketplace, Moat, turrets, Fortifications
    DwellingKind = 1,  // p1 the creature recruited there
    MageGuildKind = 2,  // p1 the guild level 1-5
    TavernKind = 3,
    ManaRegenKind = 4,
    IncomeKind = 5,  // p1 the resource, p2 the daily amount
    HeroBonusKind = 6,  // p1 the hero stat raised, p2 the amount
    DwellingBonusKind = 7,  // p1 the dwelling boosted, p2 the weekly growth it adds
    ScoutBonusKind = 8,
    GuildRenewKind = 9,
    ManaVortexKind = 10,
    WeeklyGoldKind = 11,
    PondKind = 12,
    NecromancyBonusKind = 13,
    CoverOfDarknessKind = 14,
};
inline constexpr int BuildingKindCount = 15;

// The building ids other code names.
inline constexpr BuildingId FirstMageGuildId = 36;
inline constexpr BuildingId LastMageGuildId = 40;
inline constexpr BuildingId TavernBuildingId = 42;
inline constexpr BuildingId MoatBuildingId = 52;
inline constexpr BuildingId MainTurretBuildingId = 53;
inline constexpr BuildingId LeftTurretBuildingId = 54;
inline constexpr BuildingId RightTurretBuildingId = 55;
inline constexpr BuildingId LookoutTowerBuildingId = 62;

struct BuildingTemplate {
    int32_t kind;
    ResourceSet cost;
    std::array<BuildingId, 2> prerequisites;  // -1 for none
    uint16_t sizeMask;  // bit s for castles of size s (1-3)
    uint16_t raceMask;  // bit r for castles of race r (0-5)
    int32_t p1;
    int32_t p2;

    constexpr bool Admits(int32_t race, int32_t size) const
    {
        return race >= 0 && race < 16 && size >= 0 && size < 16 && (raceMask >> race & 1) != 0 &&
            (sizeMask >> size & 1) != 0;
    }
};

namespace building_table_detail {

constexpr ResourceSet Cost(int32_t gold, int32_t ore = 0, int32_t wood = 0, int32_t mercury = 0, int32_t gems = 0,
                           int32_t crystal = 0, int32_t sulfur = 0)
{
    return ResourceSet{{gold, ore, wood, mercury, gems, crystal, sulfur}};
}

// A growth-bonus building adds its dwelling creature's own weekly growth, so built it doubles the base.
constexpr int32_t GrowthOf(BuildingId dwelling)
{
    return CreatureTable[static_cast<std::size_t>(dwelling)].weeklyGrowth;
}

inline constexpr uint16_t AllSizes = 0x0e;
inline constexpr uint16_t Medium = 0x0c;  // sizes 2 and 3
inline constexpr uint16_t AllRaces = 0x3f;

}  // namespace building_table_detail

// clang-format off
inline constexpr std::array<BuildingTemplate, BuildingCount> BuildingTable = [] {
    using namespace building_table_detail;
    constexpr int32_t N = NoBuilding;
    return std::array<BuildingTemplate, BuildingCount>{{
        /*  0 Peasants' Hut */        {1, Cost(200),                        {42, N}, AllSizes, 0x01, 0, 0},
        /*  1 Archers' Tower */       {1, Cost(1000, 0, 5),                 {0, N},  AllSizes, 0x01, 1, 0},
        /*  2 Guardhouse */           {1, Cost(1500, 5),                    {1, N},  AllSizes, 0x01, 2, 0},
        /*  3 Abbey */                {1, Cost(2500, 4, 5, 0, 2, 0, 2),     {2, N},  AllSizes, 0x01, 3, 0},
        /*  4 Jousting Arena */       {1, Cost(3000, 0, 20),                {3, N},  AllSizes, 0x01, 4, 0},
        /*  5 Cathedral */            {1, Cost(8000, 0, 20, 0, 0, 20),      {3, N},  Medium,   0x01, 5, 0},
        /*  6 Goblin Barracks */      {1, Cost(300),                        {42, N}, AllSizes, 0x02, 6, 0},
        /*  7 Orc Tower */            {1, Cost(800, 0, 5),                  {6, N},  AllSizes, 0x02, 7, 0},
        /*  8 Warg Cave */            {1, Cost(1500),                       {7, N},  AllSizes, 0x02, 8, 0},
        /*  9 Ogre fort */            {1, Cost(2000, 10, 10),               {7, N},  AllSizes, 0x02, 9, 0},
        /* 10 Troll Bridge */         {1, Cost(4000, 20),                   {9, N},  AllSizes, 0x02, 10, 0},
        /* 11 Cyclops Cave */         {1, Cost(10000, 20, 0, 0, 0, 20),     {8, N},  Medium,   0x02, 11, 0},
        /* 12 Magic School */         {1, Cost(400),                        {42, N}, AllSizes, 0x04, 12, 0},
        /* 13 Wolf Den */             {1, Cost(800),                        {12, N}, AllSizes, 0x04, 13, 0},
        /* 14 Factory */              {1, Cost(1500, 5, 5, 3),              {12, N}, AllSizes, 0x04, 14, 0},
        /* 15 Magic cloud */          {1, Cost(3000, 0, 5),                 {13, N}, AllSizes, 0x04, 15, 0},
        /* 16 Mage Tower */           {1, Cost(3500, 5, 5, 5, 5, 5, 5),     {14, 36}, AllSizes, 0x04, 16, 0},
        /* 17 Cloud Palace */         {1, Cost(17500, 5, 5, 0, 20),         {15, 16}, Medium,  0x04, 17, 0},
        /* 18 Centaurs' Cave */       {1, Cost(500),                        {42, N}, AllSizes, 0x08, 18, 0},
        /* 19 Crypt */                {1, Cost(1000, 10),                   {18, N}, AllSizes, 0x08, 19, 0},
        /* 20 Griffin Tower */        {1, Cost(2000),                       {19, N}, AllSizes, 0x08, 20, 0},
        /* 21 Labyrinth */            {1, Cost(3000, 0, 0, 0, 10),          {20, N}, AllSizes, 0x08, 21, 0},
        /* 22 Hydra Pond */           {1, Cost(4000, 0, 0, 0, 0, 0, 10),    {21, N}, AllSizes, 0x08, 22, 0},
        /* 23 Dragon Cave */          {1, Cost(22500, 20, 0, 0, 0, 0, 20),  {22, 37}, Medium,  0x08, 23, 0},
        /* 24 Treehouse */            {1, Cost(500, 0, 5),                  {42, N}, AllSizes, 0x10, 24, 0},
        /* 25 Dwarf Cottage */        {1, Cost(1500, 0, 5),                 {24, N}, AllSizes, 0x10, 25, 0},
        /* 26 Homestead */            {1, Cost(2000, 0, 10),                {25, N}, AllSizes, 0x10, 26, 0},
        /* 27 Stonehenge */           {1, Cost(2500, 10, 0, 5),             {26, 36}, AllSizes, 0x10, 27, 0},
        /* 28 Unicorn Glade */        {1, Cost(3000, 0, 10, 0, 10),         {27, N}, AllSizes, 0x10, 28, 0},
        /* 29 Red Tower */            {1, Cost(10000, 20, 0, 15),           {28, N}, Medium,   0x10, 29, 0},
        /* 30 Excavation */           {1, Cost(400),                        {42, N}, AllSizes, 0x20, 30, 0},
        /* 31 Graveyard */            {1, Cost(1500),                       {30, N}, AllSizes, 0x20, 31, 0},
        /* 32 Mausoleum */            {1, Cost(2000, 10, 0, 0, 0, 5),       {31, N}, AllSizes, 0x20, 32, 0},
        /* 33 Sarcophagus */          {1, Cost(3000, 0, 10, 0, 5),          {32, N}, AllSizes, 0x20, 33, 0},
        /* 34 Dark Tomb */            {1, Cost(5000, 0, 10, 0, 0, 0, 10),   {33, N}, AllSizes, 0x20, 34, 0},
        /* 35 Cursed Tower */         {1, Cost(12500, 10, 10, 20),          {32, N}, Medium,   0x20, 35, 0},
        /* 36 Mage Guild 1 */         {2, Cost(2000, 5, 5),                 {N, N},  AllSizes, AllRaces, 1, 0},
        /* 37 Mage Guild 2 */         {2, Cost(1000, 5, 5, 4, 4, 4, 4),     {36, N}, AllSizes, AllRaces, 2, 0},
        /* 38 Mage Guild 3 */         {2, Cost(1000, 5, 5, 6, 6, 6, 6),     {37, N}, AllSizes, AllRaces, 3, 0},
        /* 39 Mage Guild 4 */         {2, Cost(1000, 5, 5, 8, 8, 8, 8),     {38, N}, Medium,   0x3c, 4, 0},
        /* 40 Mage Guild 5 */         {2, Cost(1000, 5, 5, 10, 10, 10, 10), {39, N}, 0x08,     0x3c, 5, 0},
        /* 41 Magic Node */           {4, Cost(3000, 10, 0, 2, 2, 2, 2),    {37, N}, 0x08,     0x0c, 0, 0},
        /* 42 Tavern */               {3, Cost(1000, 0, 5),                 {N, N},  AllSizes, AllRaces, 0, 0},
        /* 43 Marketplace */          {0, Cost(500, 0, 5),                  {42, N}, AllSizes, AllRaces, 0, 0},
        /* 44 Town Hall */            {5, Cost(2500),                       {42, N}, 0x04,     AllRaces, Gold, 500},
        /* 45 City Hall */            {5, Cost(5000),                       {36, 43}, 0x08,    AllRaces, Gold, 1500},
        /* 46 Ore Mine */             {5, Cost(3000, 5),                    {43, N}, AllSizes, 0x33, Ore, 1},
        /* 47 Sawmill */              {5, Cost(3000, 0, 5),                 {43, N}, AllSizes, 0x33, Wood, 1},
        /* 48 Alchemist's Lab */      {5, Cost(5000, 5, 5),                 {43, N}, Medium,   0x30, Mercury, 1},
        /* 49 Gems Mine */            {5, Cost(5000, 5, 5),                 {43, N}, Medium,   0x04, Gems, 1},
        /* 50 Crystal Mine */         {5, Cost(5000, 5, 5),                 {43, N}, Medium,   0x03, Crystal, 1},
        /* 51 Sulfur Mine */          {5, Cost(5000, 5, 5),                 {43, N}, Medium,   0x08, Sulfur, 1},
        /* 52 Moat */                 {0, Cost(1000, 5, 5),                 {N, N},  Medium,   AllRaces, 0, 0},
        /* 53 Main Turret */          {0, Cost(2500, 5),                    {N, N},  Medium,   AllRaces, 0, 0},
        /* 54 Left Turret */          {0, Cost(1500, 5),                    {53, N}, Medium,   0x03, 0, 0},
        /* 55 Right Turret */         {0, Cost(1500, 5),                    {53, N}, Medium,   0x03, 0, 0},
        /* 56 Shooting Range */       {7, Cost(1000, 0, 5),                 {1, N},  Medium,   0x01, 1, GrowthOf(1)},
        /* 57 Mess Hall */            {7, Cost(1000, 5),                    {7, N},  Medium,   0x02, 7, GrowthOf(7)},
        /* 58 Oak Wood */             {7, Cost(1500),                       {13, N}, Medium,   0x04, 13, GrowthOf(13)},
        /* 59 Waterfall */            {7, Cost(1000, 5),                    {18, N}, Medium,   0x08, 18, GrowthOf(18)},
        /* 60 Miners' Guild */        {7, Cost(500, 5, 5),                  {25, N}, Medium,   0x10, 25, GrowthOf(25)},
        /* 61 Unearthed Graves */     {7, Cost(1500),                       {30, N}, Medium,   0x20, 30, GrowthOf(30)},
        /* 62 Lookout Tower */        {8, Cost(2500, 5, 5),                 {42, N}, Medium,   0x01, 0, 0},
        /* 63 Fortificaions */        {0, Cost(1000, 10),                   {N, N},  Medium,   0x01, 0, 0},
        /* 64 Hall of Valhalla */     {6, Cost(1000, 5, 5),                 {42, N}, Medium,   0x02, 0, 1},
        /* 65 Adobe */                {7, Cost(2500, 10),                   {9, N},  Medium,   0x02, 9, GrowthOf(9)},
        /* 66 Wall of Knowledge */    {6, Cost(2000, 5),                    {36, N}, Medium,   0x04, 3, 1},
        /* 67 Library */              {9, Cost(5000, 5, 5, 5, 5, 5, 5),     {37, N}, Medium,   0x04, 0, 0},
        /* 68 Altar */                {5, Cost(5000, 5),                    {42, N}, Medium,   0x08, Gold, 1000},
        /* 69 Mana Vortex */          {10, Cost(2500, 0, 0, 1, 1, 1, 1),    {36, N}, Medium,   0x08, 0, 0},
        /* 70 Treasury */             {11, Cost(5000, 5, 5),                {60, N}, Medium,   0x10, 0, 0},
        /* 71 Mystic Pond */          {12, Cost(1500, 1, 1, 1, 1, 1, 1),    {N, N},  Medium,   0x10, 0, 0},
        /* 72 Necromancy Amplifier */ {13, Cost(2500),                      {N, N},  Medium,   0x20, 0, 0},
        /* 73 Cover of Darkness */    {14, Cost(1500, 5),                   {N, N},  Medium,   0x20, 0, 0},
    }};
}();
// clang-format on

constexpr bool IsBuildingId(int64_t id)
{
    return id >= 0 && id < BuildingCount;
}
inline const BuildingTemplate& BuildingRow(BuildingId id)
{
    return BuildingTable[static_cast<std::size_t>(id)];
}
constexpr int BuildingNameText(BuildingId id)
{
    return BuildingNameTextBase + id;
}
// The name of a building id (the empty text for an id outside the table).
String GetBuildingName(BuildingId id);

namespace building_table_detail {

// Every prerequisite exists in every castle that has the row requiring it, so the prerequisite walk
// always finds its buildings.
constexpr bool PrerequisitesPresent()
{
    for (const BuildingTemplate& row : BuildingTable)
        for (BuildingId need : row.prerequisites) {
            if (need == NoBuilding)
                continue;
            if (!IsBuildingId(need))
                return false;
            const BuildingTemplate& required = BuildingTable[static_cast<std::size_t>(need)];
            if ((required.sizeMask & row.sizeMask) != row.sizeMask ||
                (required.raceMask & row.raceMask) != row.raceMask)
                return false;
        }
    return true;
}

// A dwelling's id is the creature it recruits; every race has its level-1 dwelling and the Tavern.
constexpr bool DwellingsInPlace()
{
    for (int id = 0; id < 36; ++id) {
        const BuildingTemplate& row = BuildingTable[static_cast<std::size_t>(id)];
        if (row.kind != DwellingKind || row.p1 != id || row.raceMask != (1u << (id / 6)))
            return false;
    }
    return BuildingTable[TavernBuildingId].kind == TavernKind && BuildingTable[TavernBuildingId].raceMask == AllRaces;
}

constexpr bool KindsInRange()
{
    for (const BuildingTemplate& row : BuildingTable) {
        if (row.kind < 0 || row.kind >= BuildingKindCount || (row.sizeMask & 1) != 0 || row.raceMask > AllRaces)
            return false;
        if (row.kind == DwellingBonusKind &&
            (!IsBuildingId(row.p1) || BuildingTable[static_cast<std::size_t>(row.p1)].kind != DwellingKind))
            return false;
        if (row.kind == IncomeKind && (row.p1 < 0 || row.p1 >= ResourceKindCount))
            return false;
        if (row.kind == MageGuildKind && (row.p1 < 1 || row.p1 > 5))
            return false;
    }
    return true;
}

static_assert(PrerequisitesPresent());
static_assert(DwellingsInPlace());
static_assert(KindsInRange());

}  // namespace building_table_detail

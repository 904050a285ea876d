/*
 * Checks the fixed table of buildings: which rows a castle of a given race and size admits, what
 * they cost and require, and which names and texts belong to them. Rows are read straight from the
 * table by id, with no castle or world involved. The expected numbers are written out by hand, so
 * a change to a table row has to be matched here.
 */
#include "tests/support/CastleTestSupport.h"

#include "game/media/UiText.h"
#include "game/model/castles/BuildingDescriptionTable.h"
#include "game/model/castles/BuildingTable.h"

#include <gtest/gtest.h>

namespace {

// Ids are tried in rising order, so the result is sorted and can be compared directly with a
// written list.
std::vector<BuildingId> RowsFor(int32_t race, int32_t size)
{
    std::vector<BuildingId> ids;
    for (BuildingId id = 0; id < BuildingCount; ++id)
        if (BuildingRow(id).Admits(race, size))
            ids.push_back(id);
    return ids;
}

TEST(BuildingTable, EveryRaceAndSizeHasItsNumberOfBuildings)
{
    struct Case {
        int32_t race;
        size_t small, medium, large;
    };
    for (const Case& c : {Case{0, 12, 22, 22}, Case{1, 12, 22, 22}, Case{2, 10, 19, 21}, Case{3, 10, 19, 21},
                          Case{4, 12, 21, 22}, Case{5, 12, 21, 22}}) {
        SCOPED_TRACE(c.race);
        EXPECT_EQ(RowsFor(c.race, 1).size(), c.small);
        EXPECT_EQ(RowsFor(c.race, 2).size(), c.medium);
        EXPECT_EQ(RowsFor(c.race, 3).size(), c.large);
    }
    // Sizes run from 1 to 3 and races from 0 to 5; a value outside must match no row.
    EXPECT_TRUE(RowsFor(0, 0).empty());
    EXPECT_TRUE(RowsFor(6, 2).empty());
    EXPECT_TRUE(RowsFor(-1, 2).empty());
}

TEST(BuildingTable, CitadelCastlesHoldTheirBuildingsInRowOrder)
{
    EXPECT_EQ(RowsFor(0, 1), (std::vector<BuildingId>{0, 1, 2, 3, 4, 36, 37, 38, 42, 43, 46, 47}));
    // Size 2 adds dwelling 5 and nine others to the twelve rows of size 1. Size 3 has as many as
    // size 2, with 45 in the place of 44.
    EXPECT_EQ(RowsFor(0, 2), (std::vector<BuildingId>{0,  1,  2,  3,  4,  5,  36, 37, 38, 42, 43,
                                                      44, 46, 47, 50, 52, 53, 54, 55, 56, 62, 63}));
    EXPECT_EQ(RowsFor(0, 3), (std::vector<BuildingId>{0,  1,  2,  3,  4,  5,  36, 37, 38, 42, 43,
                                                      45, 46, 47, 50, 52, 53, 54, 55, 56, 62, 63}));
}

// Guild ids start at 36 for level 1, so 39 is level 4 and 40 is level 5. Races 0 and 1 have
// neither, and level 5 also needs size 3.
TEST(BuildingTable, HallsAndHighGuildsBelongToTheirSizesAndRaces)
{
    for (int32_t race = 0; race < 6; ++race)
        for (int32_t size = 1; size <= 3; ++size) {
            const std::vector<BuildingId> rows = RowsFor(race, size);
            auto has = [&rows](BuildingId id) { return std::find(rows.begin(), rows.end(), id) != rows.end(); };
            EXPECT_EQ(has(44), size == 2) << race << " " << size;
            EXPECT_EQ(has(45), size == 3) << race << " " << size;
            EXPECT_EQ(has(39), race >= 2 && size >= 2) << race << " " << size;
            EXPECT_EQ(has(40), race >= 2 && size == 3) << race << " " << size;
            EXPECT_TRUE(has(6 * race) && has(TavernBuildingId));
        }
}

// In these rows p1 is the dwelling and p2 the growth added. As p2 equals the creature's own
// growth, the total doubles: building 56 takes dwelling 1 from 10 to 20. In the dwelling's own row
// p1 is the creature.
TEST(BuildingTable, GrowthBonusesDoubleTheirDwellingsCreatures)
{
    struct Case {
        BuildingId id;
        BuildingId dwelling;
        int32_t growth;
    };
    for (const Case& c : {Case{56, 1, 10}, Case{57, 7, 10}, Case{58, 13, 8}, Case{59, 18, 18}, Case{60, 25, 8},
                          Case{61, 30, 18}, Case{65, 9, 6}}) {
        const BuildingTemplate& row = BuildingRow(c.id);
        EXPECT_EQ(row.kind, DwellingBonusKind);
        EXPECT_EQ(row.p1, c.dwelling);
        EXPECT_EQ(row.p2, c.growth);
        EXPECT_EQ(row.p2, CreatureOf(BuildingRow(c.dwelling).p1).weeklyGrowth);
    }
}

TEST(BuildingTable, PricesPrerequisitesAndParametersOfSampleRows)
{
    EXPECT_EQ(BuildingRow(3).cost, (ResourceSet{{2500, 4, 5, 0, 2, 0, 2}}));
    EXPECT_EQ(BuildingRow(16).cost, (ResourceSet{{3500, 5, 5, 5, 5, 5, 5}}));
    EXPECT_EQ(BuildingRow(16).prerequisites, (std::array<BuildingId, 2>{14, 36}));
    EXPECT_EQ(BuildingRow(45).prerequisites, (std::array<BuildingId, 2>{36, 43}));
    // An unused prerequisite slot holds -1, since 0 is a valid building id.
    EXPECT_EQ(BuildingRow(36).prerequisites, (std::array<BuildingId, 2>{-1, -1}));
    EXPECT_EQ(BuildingRow(23).cost, (ResourceSet{{22500, 20, 0, 0, 0, 0, 20}}));
    // What p1 means depends on the kind of row: a resource here, a hero stat in rows 64 and 66.
    EXPECT_EQ(BuildingRow(48).p1, Mercury);
    EXPECT_EQ(BuildingRow(51).p1, Sulfur);
    EXPECT_EQ(BuildingRow(45).p2, 1500);
    EXPECT_EQ(BuildingRow(68).p2, 1000);
    EXPECT_EQ(BuildingRow(64).p1, StatAttack);
    EXPECT_EQ(BuildingRow(66).p1, StatKnowledge);
    // Bit 3 alone is set, which admits size 3 only.
    EXPECT_EQ(BuildingRow(40).sizeMask, 0x08);
    EXPECT_EQ(BuildingRow(71).cost, (ResourceSet{{1500, 1, 1, 1, 1, 1, 1}}));
}

TEST(BuildingTable, NamesAndDescriptionsComeFromTheirTexts)
{
    EXPECT_EQ(GetBuildingName(0), u"Peasants' Hut");
    EXPECT_EQ(GetBuildingName(42), u"Tavern");
    EXPECT_EQ(GetBuildingName(73), u"Cover of Darkness");
    EXPECT_EQ(GetBuildingName(63), u"Fortificaions");
    // Ids just outside the table, 74 and -1, give an empty name.
    EXPECT_TRUE(GetBuildingName(74).IsEmpty());
    EXPECT_TRUE(GetBuildingName(-1).IsEmpty());
    EXPECT_EQ(String(UiText(BuildingDescriptionText(70))),
              u"The Treasury adds 10% interest on any gold you have at the start of each week.");
    EXPECT_TRUE(String(UiText(BuildingDescriptionText(65))).IsEmpty());
    // Growth bonus rows have no stored text, as their description is put together when asked for.
    EXPECT_TRUE(String(UiText(BuildingDescriptionText(56))).IsEmpty());
}

}  // namespace

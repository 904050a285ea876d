// Artifact cells on the real frame loop: a hero's doll and backpack and a second hero's backpack in one
// group, with the sample object database. A table of drags (from, to, the tint under the pen, what the
// heroes carry after) checks on every row that the artifacts are conserved, that each hero's stats are
// its base plus the bonuses of what it wears, and that nothing is worn against its kind or the hero's
// right to use it. Then the backpack's circular cells and scrolling, taps and drags, and a cell that
// goes away mid-drag.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "device/FileSystem.h"
#include "game/dialogs/info/ArtifactInfoDialog.h"
#include "game/model/files/GameObjectDatabase.h"
#include "game/model/files/ObjectsFile.h"
#include "game/model/heroes/ArtifactSet.h"
#include "game/model/heroes/ArtifactTemplate.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/HeroTemplate.h"
#include "game/model/program/GameServices.h"
#include "game/widgets/ArtifactCell.h"
#include "tests/widgets/DragTestKit.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// Shared by the doll slots and the backpack cells, so a dragged artifact has the same size at both
// ends.
constexpr Size ArtifactSlotSize{24, 24};

// The artifacts the rows speak of, found in the sample database: X and Y of one body kind and no
// requirement, R of that kind beyond a level-1 hero, Z of another kind.
struct Cast {
    // NoArtifact marks a role that has not been filled yet, which is how the search below knows to
    // take the first match and keep it.
    uint16_t x = NoArtifact, y = NoArtifact, r = NoArtifact, z = NoArtifact;
    uint32_t kind = 0;
    // Any symbol other than X, Y or R gives Z, so a mistyped letter in a row is taken for Z
    // without complaint.
    uint16_t Of(char symbol) const { return symbol == 'X' ? x : symbol == 'Y' ? y : symbol == 'R' ? r : z; }
};

// Tries the body kinds in order and settles on the first that can fill all four roles. On failure
// it returns false and leaves the caller's cast as it was. The ids are positions in the database's
// template list.
bool FindCast(const GameObjectDatabase& database, Cast& cast)
{
    const auto& list = database.artifacts.templates;
    for (uint32_t kind = 0; kind <= MaxBodySlotKind; ++kind) {
        Cast found;
        // Starts afresh for each kind, so that roles found for a kind that turned out incomplete
        // do not mix with the next one.
        found.kind = kind;
        for (size_t i = 0; i < list.size(); ++i) {
            const ArtifactTemplate& t = *list[i];
            const uint16_t id = static_cast<uint16_t>(i);
            // X and Y must be usable by a new hero and must carry a bonus table, so that wearing
            // one can show in the stats that CheckWorn compares.
            const bool free = t.minimumHeroLevel <= 1 && t.requiredSkill < 0 && t.BonusTable() != nullptr;
            // The first free artifact of the kind becomes X and the second Y; a third matches no
            // branch. R needs a level above 1, which a free artifact does not have, so the roles
            // cannot overlap.
            if (t.bodySlotKind == kind && free && found.x == NoArtifact)
                found.x = id;
            else if (t.bodySlotKind == kind && free && found.y == NoArtifact)
                found.y = id;
            else if (t.bodySlotKind == kind && t.minimumHeroLevel > 1 && found.r == NoArtifact)
                found.r = id;
        }
        // Z may have requirements of its own, since the rows keep it in backpacks and do not put
        // it on the doll. Its kind must still be one of the body kinds.
        for (size_t i = 0; i < list.size() && found.z == NoArtifact; ++i)
            if (list[i]->bodySlotKind != kind && list[i]->bodySlotKind <= MaxBodySlotKind)
                found.z = static_cast<uint16_t>(i);
        if (found.x != NoArtifact && found.y != NoArtifact && found.r != NoArtifact && found.z != NoArtifact) {
            cast = found;
            return true;
        }
    }
    return false;
}

enum class Where {
    Doll,
    ListA,
    ListB,
    BackButtonB,
    Outside
};

// The index has no effect for BackButtonB and Outside, which are fixed points.
struct ArtifactSpot {
    Where where;
    int32_t index;  // a doll slot (-1: the first of the cast's kind, -2: the first of another kind) or a cell
};

// Each letter is turned into an artifact by Cast::Of. The doll string is read for its first letter
// only, as one slot holds one artifact, while the order of a backpack string is the order in the
// backpack.
struct Carry {
    std::string doll;  // symbol worn in the first slot of the cast's kind, or empty
    std::string packA;  // backpack symbols in order
    std::string packB;
};

// The row's tint and the state after it must agree by hand: Green for a drop that is accepted, Red
// for one that leaves everything where it was.
struct ArtifactDragRow {
    const char* name;
    Carry before;
    ArtifactSpot from;
    ArtifactSpot to;
    Tint tint;
    Carry after;
};

// Hero A has a doll and a backpack on the host and hero B a backpack only. All the cells join one
// group, so an artifact can be dragged from any of them to another, across heroes too.
class ArtifactHost : public DialogFixture {
protected:
    ArtifactHost() : services(ModelServices{nullptr, &database}), heroA(heroTemplate), heroB(heroTemplate)
    {
        const std::string data = std::string(ZV_TEST_PROGRAM_DIR) + "/Data/";
        // The loading must come first, as FindCast searches what it read. The result is kept in a
        // flag because GoogleTest's fatal assertions cannot be used in a constructor; SetUp checks
        // it.
        loaded = LoadGameObjects(database, String(device::GamePath(data).c_str())) && FindCast(database, cast);
        // Taken before a test equips anything, so that the later stats can be compared with this
        // base plus the bonuses of what is worn.
        baseA = Stats(heroA);
        baseB = Stats(heroB);
        for (int slot = 0; slot < ArtifactSlotCount; ++slot) {
            // Lays the slots out seven to a row, 26 pixels apart across and 30 down. Slot 8 is the
            // second of the second row, at x = 10 + 26 = 36 and y = 10 + 30 = 40.
            doll[slot] = host->AddNewChild<ArtifactDollSlot>(&group, &h.Dispatcher(), &listener,
                                                             Point{10 + 26 * (slot % 7), 10 + 30 * (slot / 7)},
                                                             ArtifactSlotSize, 200 + slot);
            doll[slot]->SetHero(&heroA, slot);
        }
        // Five cells in one row. The tests count on that five, both for the wrap-around and for
        // the drops on cells 3 and 4 as empty ones.
        listA = host->AddNewChild<ArtifactList>(&group, &h.Dispatcher(), &listener, Point{10, 90}, ArtifactSlotSize, 5,
                                                1, 300);
        listA->SetHero(&heroA);
        listB = host->AddNewChild<ArtifactList>(&group, &h.Dispatcher(), &listener, Point{10, 150}, ArtifactSlotSize, 5,
                                                1, 301);
        listB->SetHero(&heroB);
    }
    void SetUp() override
    {
        DialogFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests do not go on
        // with roles that were never filled.
        ASSERT_TRUE(loaded) << "the sample objects.dat has no artifacts of one kind to play with";
    }
    static StatTable Stats(const Hero& hero)
    {
        StatTable stats{};
        hero.GetAllStats(stats);
        return stats;
    }
    // One search serves both questions: with true it returns the first slot of the cast's kind,
    // with false the first slot of another kind. The result is -1 if there is none, and the
    // callers use it directly as an index into the doll, so the cast's kind must have a slot.
    int32_t SlotOfKind(bool sameKind) const
    {
        for (int slot = 0; slot < ArtifactSlotCount; ++slot)
            if ((ArtifactSlotKinds[static_cast<size_t>(slot)] == cast.kind) == sameKind)
                return slot;
        return -1;
    }
    void Equip(const Carry& carry)
    {
        if (!carry.doll.empty()) {
            // Checked because the rest of a row makes no sense if the starting artifact was not
            // put on.
            ASSERT_TRUE(heroA.Artifacts().PutInSlot(cast.Of(carry.doll[0]), SlotOfKind(true)));
        }
        for (char c : carry.packA)
            heroA.Artifacts().AddToBackpack(cast.Of(c));
        for (char c : carry.packB)
            heroB.Artifacts().AddToBackpack(cast.Of(c));
        // Repaints with the new artifacts before a test puts the pen down or looks at pixels.
        host->Invalidate();
        h.Step(1);
    }
    // Used for the source of a drag, which is a doll slot or a list. The places that are no cell,
    // Outside and BackButtonB, would come out as list B here.
    ArtifactCell* CellOf(const ArtifactSpot& spot)
    {
        if (spot.where == Where::Doll)
            return doll[spot.index == -1 ? SlotOfKind(true) : spot.index == -2 ? SlotOfKind(false) : spot.index];
        return spot.where == Where::ListA ? listA : listB;
    }
    Point PointOf(const ArtifactSpot& spot)
    {
        if (spot.where == Where::Outside)
            return Point{300, 220};
        // Resolves -1 and -2 in the same way as CellOf, so the pen lands on the very slot that
        // CellOf returns for the same spot.
        if (spot.where == Where::Doll) {
            const int32_t slot = spot.index == -1 ? SlotOfKind(true)
                : spot.index == -2                ? SlotOfKind(false)
                                                  : spot.index;
            const Rect r = doll[slot]->AbsoluteRect();
            return Point{r.x + r.w / 2, r.y + r.h / 2};
        }
        ArtifactList* list = spot.where == Where::ListA ? listA : listB;  // the back button is list B's
        const Rect r = list->AbsoluteRect();
        // Seven pixels in from the left end, on the button before the first cell. The scrolling
        // test taps the same offset to go back.
        if (spot.where == Where::BackButtonB)
            return Point{r.x + 7, r.y + 12};
        // The layout gives cells relative to the list, so the list's own position is added to get
        // a point on the screen.
        const Rect cell = list->Layout().CellRect(spot.index);
        return Point{r.x + cell.x + cell.w / 2, r.y + cell.y + cell.h / 2};
    }
    // The reverse of Cast::Of, so that backpacks can be compared as short strings. An artifact
    // outside the cast shows as a question mark, which no row expects, and so fails the
    // comparison.
    std::string Symbols(const std::vector<uint16_t>& ids) const
    {
        std::string out;
        for (uint16_t id : ids)
            out += id == cast.x ? 'X' : id == cast.y ? 'Y' : id == cast.r ? 'R' : id == cast.z ? 'Z' : '?';
        return out;
    }
    // Pools both heroes' artifacts without regard to place. A multiset keeps repeated ids, so an
    // artifact that a drag copied shows up as well as one that it lost. In the swap row it holds
    // X, Y and Z both before and after.
    std::multiset<uint16_t> Everything() const
    {
        std::multiset<uint16_t> all;
        for (const Hero* hero : {&heroA, &heroB}) {
            std::vector<uint16_t> ids;
            hero->Artifacts().ListAll(ids);
            all.insert(ids.begin(), ids.end());
        }
        return all;
    }
    // Every worn artifact is of its slot's kind and usable, and the stats are the base plus their bonuses.
    void CheckWorn(const Hero& hero, const StatTable& base)
    {
        StatTable expected = base;
        for (int slot = 0; slot < ArtifactSlotCount; ++slot) {
            const uint16_t id = hero.Artifacts().SlotArtifact(slot);
            if (id == NoArtifact)
                continue;
            const ArtifactTemplate* t = database.artifacts.Find(id);
            // Fatal, because the template is read in the lines that follow.
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->bodySlotKind, ArtifactSlotKinds[static_cast<size_t>(slot)]) << "slot " << slot;
            EXPECT_TRUE(hero.Artifacts().CanUse(id)) << "artifact " << id;
            // An artifact without a bonus table adds nothing to the expected stats.
            if (const auto* bonus = t->BonusTable())
                for (int stat = 0; stat < HeroStatCount; ++stat)
                    expected[static_cast<size_t>(stat)] += (*bonus)[static_cast<size_t>(stat)];
        }
        // Compares the whole table exactly, so a bonus left behind when an artifact came off fails
        // here, and so does one counted twice.
        EXPECT_EQ(Stats(hero), expected);
    }
    // Leaves the pen down so that the test can look at the drag in progress. The first move of six
    // pixels is what makes the press a drag.
    void PressAndMove(const ArtifactSpot& from, const ArtifactSpot& to)
    {
        const Point a = PointOf(from);
        const Point b = PointOf(to);
        h.PenDown(a.x, a.y);
        h.PenMove(a.x + 6, a.y);
        h.PenMove(b.x, b.y);
    }

    // The order of these members matters, since they are built in this order and destroyed in
    // reverse: the services point at the database, and the heroes are created after both and from
    // the template above them.
    GameObjectDatabase database;
    ScopedServices services;
    bool loaded = false;
    Cast cast;
    HeroTemplate heroTemplate;
    Hero heroA;
    Hero heroB;
    StatTable baseA{};
    StatTable baseB{};
    ArtifactCellGroup group;
    ArtifactDollSlot* doll[ArtifactSlotCount] = {};
    ArtifactList* listA = nullptr;
    ArtifactList* listB = nullptr;
};

class ArtifactDrags : public ArtifactHost, public ::testing::WithParamInterface<ArtifactDragRow> { };

TEST_P(ArtifactDrags, MoveOnlyWhatFitsAndConserveEverything)
{
    const ArtifactDragRow& row = GetParam();
    // Done before the artifacts are listed, so that the list includes what the row has put on and
    // into the backpacks.
    Equip(row.before);
    const std::multiset<uint16_t> before = Everything();
    PressAndMove(row.from, row.to);
    const ArtifactDragItem* item = CellOf(row.from)->DragItem();
    ASSERT_NE(item, nullptr);
    // Copied out because the item belongs to the source cell and is gone once the pen is up.
    const uint16_t dragged = item->entry.id;
    // Only the slots of the dragged artifact's kind show that it fits, and only when the hero may use it.
    for (int slot = 0; slot < ArtifactSlotCount; ++slot)
        EXPECT_EQ(doll[slot]->FitsFlag(), doll[slot]->Fits(dragged)) << "slot " << slot;
    EXPECT_EQ(h.Dispatcher().Overlay(), item) << "the dragged artifact is what the pen carries";
    // The lambda draws the plain artifact over the item's rectangle, so that the helper can tell
    // which tint was laid on it.
    const Tint tint = TintUnderPen(h, *host, item->ItemRect(),
                                   [&](Surface& s, const Rect& r) { DrawArtifactCell(s, r, dragged, false); });
    EXPECT_EQ(TintName(tint), TintName(row.tint));
    Snapshot();
    const Point end = PointOf(row.to);
    h.PenUp(end.x, end.y);
    h.Step(1);

    // From here the drop has been handled: the source has let go of its item and no slot still
    // shows that it fits.
    EXPECT_EQ(CellOf(row.from)->DragItem(), nullptr);
    for (int slot = 0; slot < ArtifactSlotCount; ++slot)
        EXPECT_FALSE(doll[slot]->FitsFlag());
    const uint16_t worn = heroA.Artifacts().SlotArtifact(SlotOfKind(true));
    // An empty slot is turned into an empty string by hand, as Symbols would give a question mark
    // for NoArtifact.
    EXPECT_EQ(worn == NoArtifact ? std::string() : Symbols({worn}), row.after.doll);
    EXPECT_EQ(Symbols(heroA.Artifacts().Backpack()), row.after.packA);
    EXPECT_EQ(Symbols(heroB.Artifacts().Backpack()), row.after.packB);
    // Independent of the row's expected strings, so it also catches a row whose states before and
    // after do not hold the same artifacts.
    EXPECT_EQ(Everything(), before);
    CheckWorn(heroA, baseA);
    // Hero B has no doll here, so this checks that artifacts passing through his backpack leave
    // his stats at the base.
    CheckWorn(heroB, baseB);
    // The cells tell no listener; taps were not taken for a drag.
    EXPECT_TRUE(listener.heard.empty());
    // No information dialog was opened, so the release was not treated as a tap either.
    EXPECT_EQ(h.Dispatcher().ModalCount(), 0u);
}

// Where a drop lands decides what happens. On a filled doll slot the two change places: X dragged
// from ZX onto Y leaves ZY. From the doll onto a filled backpack cell the artifact is inserted
// before it: Y onto cell 1 of ZX gives ZYX. Within one backpack a filled cell means an exchange,
// XZY to YZX, and an empty one sends the artifact to the end, XZY to ZYX.
INSTANTIATE_TEST_SUITE_P(ArtifactCells, ArtifactDrags,
                         ::testing::Values(ArtifactDragRow{"BackpackToItsEmptySlot",
                                                           {"", "XZ", ""},
                                                           {Where::ListA, 0},
                                                           {Where::Doll, -1},
                                                           Tint::Green,
                                                           {"X", "Z", ""}},
                                           ArtifactDragRow{"BackpackToAnotherKindsSlot",
                                                           {"", "X", ""},
                                                           {Where::ListA, 0},
                                                           {Where::Doll, -2},
                                                           Tint::Red,
                                                           {"", "X", ""}},
                                           ArtifactDragRow{"BackpackOntoAnOccupiedSlotSwaps",
                                                           {"Y", "ZX", ""},
                                                           {Where::ListA, 1},
                                                           {Where::Doll, -1},
                                                           Tint::Green,
                                                           {"X", "ZY", ""}},
                                           ArtifactDragRow{"BeyondTheHerosLevelFitsNothing",
                                                           {"", "R", ""},
                                                           {Where::ListA, 0},
                                                           {Where::Doll, -1},
                                                           Tint::Red,
                                                           {"", "R", ""}},
                                           ArtifactDragRow{"DollToAnEmptyBackpackCellAppends",
                                                           {"Y", "ZX", ""},
                                                           {Where::Doll, -1},
                                                           {Where::ListA, 4},
                                                           Tint::Green,
                                                           {"", "ZXY", ""}},
                                           ArtifactDragRow{"DollToAnOccupiedBackpackCellInserts",
                                                           {"Y", "ZX", ""},
                                                           {Where::Doll, -1},
                                                           {Where::ListA, 1},
                                                           Tint::Green,
                                                           {"", "ZYX", ""}},
                                           ArtifactDragRow{"WithinTheBackpackExchanges",
                                                           {"", "XZY", ""},
                                                           {Where::ListA, 0},
                                                           {Where::ListA, 2},
                                                           Tint::Green,
                                                           {"", "YZX", ""}},
                                           ArtifactDragRow{"WithinTheBackpackToAnEmptyCellGoesLast",
                                                           {"", "XZY", ""},
                                                           {Where::ListA, 0},
                                                           {Where::ListA, 4},
                                                           Tint::Green,
                                                           {"", "ZYX", ""}},
                                           ArtifactDragRow{"ToTheOtherHerosBackpack",
                                                           {"", "XZ", "Y"},
                                                           {Where::ListA, 0},
                                                           {Where::ListB, 3},
                                                           Tint::Green,
                                                           {"", "Z", "YX"}},
                                           ArtifactDragRow{"FromTheOtherHerosBackpackToTheDoll",
                                                           {"", "", "X"},
                                                           {Where::ListB, 0},
                                                           {Where::Doll, -1},
                                                           Tint::Green,
                                                           {"X", "", ""}},
                                           ArtifactDragRow{"DollToTheOtherHerosBackpackInserts",
                                                           {"Y", "", "XZ"},
                                                           {Where::Doll, -1},
                                                           {Where::ListB, 1},
                                                           Tint::Green,
                                                           {"", "", "XYZ"}},
                                           // Over the scroll button before the first cell: no cell, nothing moves.
                                           ArtifactDragRow{"OverTheFirstScrollButtonMovesNothing",
                                                           {"", "X", "Y"},
                                                           {Where::ListA, 0},
                                                           {Where::BackButtonB, 0},
                                                           Tint::Red,
                                                           {"", "X", "Y"}},
                                           ArtifactDragRow{"OutsideEveryCellMovesNothing",
                                                           {"Y", "X", ""},
                                                           {Where::Doll, -1},
                                                           {Where::Outside, 0},
                                                           Tint::Red,
                                                           {"Y", "X", ""}}),
                         [](const ::testing::TestParamInfo<ArtifactDragRow>& info) {
                             // GoogleTest makes this part of the test's name, so the row names
                             // must be unique and free of spaces and punctuation.
                             return std::string(info.param.name);
                         });

using ArtifactCellsInput = ArtifactHost;

TEST_F(ArtifactCellsInput, SevenInFiveCellsFromSixWrapAround)
{
    for (int i = 0; i < 7; ++i)
        heroA.Artifacts().AddToBackpack(static_cast<uint16_t>(i));
    // Cell c shows the artifact at (6 + c) modulo 7. As the ids put in are 0 to 6 in order, the
    // ids shown are also the positions: 6, then 0 to 3.
    listA->SetFirstIndex(6);
    std::vector<uint16_t> shown;
    for (int cell = 0; cell < 5; ++cell)
        shown.push_back(listA->ArtifactInCell(cell));
    EXPECT_EQ(shown, (std::vector<uint16_t>{6, 0, 1, 2, 3}));
    const Rect r = listA->AbsoluteRect();
    h.Tap(r.x + r.w - 7, r.y + 12);  // forward
    // One step forward from 6 is 7, which wraps to 0 because there are seven artifacts.
    EXPECT_EQ(listA->FirstIndex(), 0);
    h.Tap(r.x + 7, r.y + 12);  // back wraps to the last
    EXPECT_EQ(listA->FirstIndex(), 6);
    Snapshot();
    // Three in five cells: the last two are empty and the buttons do nothing.
    heroB.Artifacts().AddToBackpack(1);
    heroB.Artifacts().AddToBackpack(2);
    heroB.Artifacts().AddToBackpack(3);
    // With fewer artifacts than cells the list does not go round, or cell 3 would show the first
    // artifact a second time.
    EXPECT_EQ(listB->ArtifactInCell(3), NoArtifact);
    EXPECT_EQ(listB->ArtifactInCell(4), NoArtifact);
    const Rect b = listB->AbsoluteRect();
    h.Tap(b.x + b.w - 7, b.y + 12);
    EXPECT_EQ(listB->FirstIndex(), 0);
}

// The backpack's cells show every artifact's picture without the map's sparkle: no white cross (a pixel
// with white two pixels out on each side) stands in any cell.
TEST_F(ArtifactCellsInput, ArtifactPicturesCarryNoSparkle)
{
    // White in the 16-bit pixels of the screen, with all bits set.
    auto white = [&](int32_t x, int32_t y) { return h.Pixel(x, y) == 0xFFFF; };
    auto crosses = [&](const Rect& r) {
        int32_t found = 0;
        // The scan stays two pixels inside the rectangle because the arms of a cross reach that
        // far; the nine pixels looked at are then all within it.
        for (int32_t y = r.y + 2; y < r.y + r.h - 2; ++y)
            for (int32_t x = r.x + 2; x < r.x + r.w - 2; ++x)
                found += white(x, y) && white(x - 2, y) && white(x - 1, y) && white(x + 1, y) && white(x + 2, y) &&
                        white(x, y - 2) && white(x, y - 1) && white(x, y + 1) && white(x, y + 2)
                    ? 1
                    : 0;
        return found;
    };
    const int32_t count = database.artifacts.Count();
    // With no artifacts the loop below would not run and the test would pass without having looked
    // at anything.
    ASSERT_GT(count, 0);
    // Goes through the database five at a time, as many as the list has cells. With 12 artifacts
    // the batches would start at 0, 5 and 10, and the last would hold two.
    for (int32_t first = 0; first < count; first += 5) {
        std::vector<uint16_t> taken;
        // Empties hero A before the next batch; otherwise the first five artifacts would stay in
        // the cells and the later ones would not be seen.
        heroA.Artifacts().TakeAll(taken);
        for (int32_t a = first; a < std::min(count, first + 5); ++a)
            heroA.Artifacts().AddToBackpack(static_cast<uint16_t>(a));
        listA->SetFirstIndex(0);
        host->Invalidate();
        h.Step(1);
        EXPECT_EQ(crosses(listA->AbsoluteRect()), 0) << "artifacts " << first << " to " << first + 4;
    }
}

// A tap that moves at most five pixels opens the artifact's information; six start a drag instead.
TEST_F(ArtifactCellsInput, TapOpensTheInformationADragDoesNot)
{
    Equip(Carry{"X", "", ""});
    int opened = 0;
    int shownFrames = 0;
    h.OnEveryFrame([&](uint32_t) {
        auto* info = dynamic_cast<ArtifactInfoDialog*>(h.Dispatcher().TopModal());
        // Closed on its second frame, once it has been drawn.
        if (info != nullptr && ++shownFrames == 2) {
            ++opened;
            // Starts the count again, so that a second dialog, if one opened by mistake, would be
            // counted and closed too.
            shownFrames = 0;
            Snapshot("-info");
            info->EndDialog(DialogOk);
        }
    });
    const Point a = PointOf({Where::Doll, -1});
    h.PenDown(a.x, a.y);
    h.PenMove(a.x + 5, a.y);
    h.PenUp(a.x + 5, a.y);
    h.Step(2);
    EXPECT_EQ(opened, 1);
    // Six pixels from the centre of a 24-pixel slot is still inside it, so this is a drag that is
    // dropped on the slot it came from.
    h.PenDown(a.x, a.y);
    h.PenMove(a.x + 6, a.y);
    h.PenUp(a.x + 6, a.y);
    h.Step(2);
    // Still one, the dialog of the first tap: a drag does not open the information even when it
    // ends where it began.
    EXPECT_EQ(opened, 1);
    // The handler refers to the counters above and has to go before they do.
    h.OnEveryFrame(nullptr);
    EXPECT_EQ(heroA.Artifacts().SlotArtifact(SlotOfKind(true)), cast.x);
}

// A cell that goes away mid-drag takes its item off the dispatcher; the target forgets it.
TEST_F(ArtifactCellsInput, CellGoneMidDragClearsTheOverlay)
{
    Equip(Carry{"", "X", ""});
    PressAndMove({Where::ListA, 0}, {Where::Doll, -1});
    ASSERT_NE(listA->DragItem(), nullptr);
    const int32_t slot = SlotOfKind(true);
    // Makes sure that the target really holds the item at this point; without it the check after
    // the removal would prove nothing.
    ASSERT_NE(doll[slot]->HoveringItem(), nullptr);
    // The list is handed over for later deletion, but the doll slot is checked before another
    // frame, so it must have dropped the item by the time this returns.
    h.Dispatcher().DeleteLater(host->RemoveChild(listA));
    listA = nullptr;
    // Painting a freed item now would be reported by AddressSanitizer.
    EXPECT_EQ(doll[slot]->HoveringItem(), nullptr);
    host->Invalidate();
    h.Step(2);
    h.PenUp(50, 50);
    h.Step(1);
    // The artifact stays in the backpack until it is dropped somewhere, so losing the source cell
    // in the middle of a drag does not lose the artifact.
    EXPECT_EQ(Symbols(heroA.Artifacts().Backpack()), "X");
}

}  // namespace

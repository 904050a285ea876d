/*
 * Draws artifact cells and turns pen input on them into taps and drags. In doll slots and lists, a
 * press on a known artifact arms a tap, and moving far enough turns it into a drag whose target is
 * looked up in the group's cells. The heroes' artifacts stay put until the pen goes up; the
 * target's OnDrop then works on the source through TakeArtifact or PlaceArtifact and lets go of
 * the item with OnDragLeave. For a list, the indexes exchanged are visible cells, mapped to
 * backpack entries through m_first. List and read-only row share the layout arithmetic and the
 * cell drawing.
 */
#include "game/widgets/ArtifactCell.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/model/heroes/ArtifactTemplate.h"
#include "game/model/heroes/Hero.h"
#include "game/widgets/IconButton.h"
#include "game/widgets/WidgetDialogs.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/Line.h"

namespace {

constexpr uint16_t EmptyFill = 0x4208;
constexpr uint16_t FilledFill = 0x8400;
constexpr uint32_t FillAlpha = 64;
constexpr uint32_t OutlineAlpha = 64;

// Floor division: points left of the cells' start are left of cell 0, not in it.
int32_t FloorDiv(int32_t a, int32_t b)
{
    // C++ division truncates toward zero, so the quotient is lowered by one when there is a
    // remainder and the signs differ. For -6 / 33 truncation gives 0 and this gives -1; without it
    // a point on the back button would count as cell 0.
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

// Pen handlers filter ids through this, so a cell that draws as empty because its id has no
// template can't be pressed, dragged or tapped either.
uint16_t KnownArtifact(uint16_t artifact)
{
    return artifact != NoArtifact && ArtifactTemplateOf(artifact) != nullptr ? artifact : NoArtifact;
}

void DrawArtifactCell(Surface& surface, const Rect& rect, uint16_t artifact, bool sunken)
{
    Rect outline = rect;
    // The frame lies one pixel outside rect. Cells of a list are one pixel apart, so neighbouring
    // frames share that gap.
    FrameRect(surface, outline.Inflate(1), 0, 255);
    const ArtifactTemplate* record = artifact != NoArtifact ? ArtifactTemplateOf(artifact) : nullptr;
    FillRect(surface, rect, record == nullptr ? EmptyFill : FilledFill, FillAlpha);
    DrawBevel(surface, rect, sunken ? 1u : 0u);
    if (record != nullptr)
        DrawSpriteCentered(surface, record->spriteId, rect, 63, Point{});
}

// ---- ArtifactCellGroup.

ArtifactCellGroup::~ArtifactCellGroup()
{
    // Cells may outlive their group. With m_group cleared they don't reach into it from their
    // destructor, and a later drag simply finds no target.
    for (ArtifactCell* cell : m_cells)
        cell->m_group = nullptr;
}

// ---- ArtifactDragItem.

void ArtifactDragItem::DrawItem(Surface& surface, const Rect& rect) const
{
    DrawArtifactCell(surface, rect, entry.id, false);
}

// ---- ArtifactCell.

ArtifactCell::ArtifactCell(ArtifactCellGroup* group, ViewDispatcher* owner, CommandListener* listener, const Rect& rect,
                           Size cellSize, int32_t id)
    : DragControl(owner, listener, rect, ViewKindPlain, id, ViewVisibleEnabled), m_group(group), m_cellSize(cellSize)
{
    // The order of joining is also the order of the hit test in TrackDrag: where visible cells
    // overlap, the one that joined first wins.
    if (m_group != nullptr)
        m_group->m_cells.push_back(this);
}

ArtifactCell::~ArtifactCell()
{
    if (m_group != nullptr) {
        std::vector<ArtifactCell*>& cells = m_group->m_cells;
        cells.erase(std::remove(cells.begin(), cells.end(), this), cells.end());
    }
}

void ArtifactCell::OnDragEnter(ArtifactDragItem& item)
{
    item.target = this;
    // No valid drop position yet; OnDragHover, which TrackDrag calls right after entering, works
    // it out.
    item.targetIndex = -1;
    m_hovering = &item;
    Invalidate();
}

// Ends the hover from both sides, the item's and the cell's. The OnDrop overrides finish with this
// call as well, because the source destroys the item right after the drop and m_hovering would be
// left pointing at it.
void ArtifactCell::OnDragLeave()
{
    if (m_hovering != nullptr)
        m_hovering->LoseTarget();
    m_hovering = nullptr;
    Invalidate();
}

// Starts the drag from this cell without taking the artifact out of the model. The sourceIndex is
// handed back to this cell's own TakeArtifact or PlaceArtifact on the drop, so its meaning is up
// to the subclass.
void ArtifactCell::BeginDrag(int32_t sourceIndex, const ArtifactSlot& entry, Point pen)
{
    auto item = std::make_unique<ArtifactDragItem>();
    item->cellWidth = m_cellSize.w;
    item->cellHeight = m_cellSize.h;
    item->pen = pen;
    item->source = this;
    item->sourceIndex = sourceIndex;
    item->entry = entry;
    // The fields are filled in before ownership is passed on; from here on the item is reached
    // through m_dragItem.
    Carry(std::move(item));
    TrackDrag(pen);
    // The source is in the group too and gets the call like the others. The loop runs over a copy,
    // so a cell that joins or leaves the group during a callback doesn't invalidate the iteration.
    if (m_group != nullptr)
        for (ArtifactCell* cell : std::vector<ArtifactCell*>(m_group->m_cells))
            cell->OnDragBegin(*m_dragItem);
}

// Moves the item to the pen and keeps its target up to date. Needs a live m_dragItem, so callers
// check IsDragging first or have just created it.
void ArtifactCell::TrackDrag(Point pen)
{
    ArtifactDragItem& item = *m_dragItem;
    item.pen = pen;
    ArtifactCell* found = nullptr;
    if (m_group != nullptr) {
        for (ArtifactCell* cell : m_group->m_cells) {
            if (cell->IsVisible() && RectContainsPoint(cell->AbsoluteRect(), pen)) {
                found = cell;
                break;
            }
        }
    }
    // Enter and leave fire only when the cell under the pen changes. The old target is left before
    // the new one is entered, so the new cell's claim on the item is written last.
    if (found != item.target) {
        if (item.target != nullptr)
            item.target->OnDragLeave();
        if (found != nullptr)
            found->OnDragEnter(item);
    }
    // Runs on every move, not only on entering, because a list's target cell changes while the pen
    // stays inside the same list.
    if (item.target != nullptr)
        item.target->OnDragHover();
    Invalidate();
}

// Finishes the drag in a fixed order: hide the picture, drop, destroy the item, then tell the
// group. The item must survive the drop, since OnDrop reads its source and indexes.
void ArtifactCell::EndDrag()
{
    ViewWatch watch(this);
    HideDragItem();
    if (m_dragItem->target != nullptr)
        m_dragItem->target->OnDrop();
    // The drop may lead to this cell being destroyed; no member may be touched after that,
    // m_dragItem included.
    if (!watch.IsAlive())
        return;
    // The item goes before the OnDragEnd calls and the repaint, so a doll slot that was the source
    // no longer draws its source outline.
    m_dragItem.reset();
    if (m_group != nullptr)
        for (ArtifactCell* cell : std::vector<ArtifactCell*>(m_group->m_cells))
            cell->OnDragEnd();
    Invalidate();
}

// ---- ArtifactDollSlot.

ArtifactDollSlot::ArtifactDollSlot(ArtifactCellGroup* group, ViewDispatcher* owner, CommandListener* listener,
                                   Point origin, Size cellSize, int32_t id)
    : ArtifactCell(group, owner, listener, Rect{origin.x, origin.y, cellSize.w, cellSize.h}, cellSize, id)
{ }

void ArtifactDollSlot::SetHero(Hero* hero, int32_t slot)
{
    m_hero = hero;
    // Any slot out of range, or a missing hero, is stored as -1, so the other methods need only
    // test m_slot >= 0.
    m_slot = hero != nullptr && slot >= 0 && slot < ArtifactSlotCount ? slot : -1;
    // A press begun on the previous hero's artifact must not turn into a tap or drag of the new
    // one's.
    m_pressed = false;
    m_tapArmed = false;
    Invalidate();
}

uint16_t ArtifactDollSlot::Artifact() const
{
    return m_hero != nullptr && m_slot >= 0 ? m_hero->Artifacts().SlotArtifact(m_slot) : NoArtifact;
}

bool ArtifactDollSlot::Fits(uint16_t artifact) const
{
    const ArtifactTemplate* record = artifact != NoArtifact ? ArtifactTemplateOf(artifact) : nullptr;
    // The order of the tests matters: hero, slot and record are checked before the comparison uses
    // them.
    return m_hero != nullptr && m_slot >= 0 && record != nullptr &&
        record->bodySlotKind == m_hero->Artifacts().GetKind(m_slot) && m_hero->Artifacts().CanUse(artifact);
}

// The index is ignored, since a slot holds a single artifact. This is asked of the source when its
// artifact is dragged onto another filled slot.
bool ArtifactDollSlot::Accepts(int32_t, uint16_t artifact) const
{
    return Fits(artifact);
}

void ArtifactDollSlot::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect rect = AbsoluteRect();
    DrawArtifactCell(*surface, rect, Artifact(), m_pressed);
    // The artifact is still in its slot during the drag and is drawn as usual; the outline is what
    // marks the slot as the source.
    if (DragItem() != nullptr)
        FrameRect(*surface, rect, SourceOutline, OutlineAlpha);
    if (m_fits)
        FrameRect(*surface, rect, FitsOutline, OutlineAlpha);
}

void ArtifactDollSlot::OnPenDown(Point point)
{
    if (KnownArtifact(Artifact()) == NoArtifact)
        return;
    m_pressed = true;
    m_tapArmed = true;
    m_penDown = point;
    Invalidate();
}

void ArtifactDollSlot::OnPenMove(Point point)
{
    if (IsDragging()) {
        TrackDrag(point);
        return;
    }
    // The slot is read again instead of relying on the press, as its content may have changed
    // since.
    const uint16_t artifact = KnownArtifact(Artifact());
    // The larger of the two axis distances counts. With DragDistance 5, a move by (5, 5) is still
    // a tap and a move by (6, 0) starts a drag.
    if (!m_tapArmed || artifact == NoArtifact || ChebyshevDistance(point, m_penDown) <= DragDistance)
        return;
    // Disarming the tap here keeps a click that follows the drag from opening the information
    // dialog.
    m_tapArmed = false;
    m_pressed = false;
    BeginDrag(0, ArtifactSlot{m_slot, artifact}, point);
}

void ArtifactDollSlot::OnPenUp(Point)
{
    // EndDrag can return with this slot already destroyed, so its own check isn't enough and the
    // caller needs a watch too.
    ViewWatch watch(this);
    if (IsDragging())
        EndDrag();
    if (!watch.IsAlive())
        return;
    // m_tapArmed is left as it is: OnClick reads it to tell a tap from a finished drag.
    m_pressed = false;
    Invalidate();
}

void ArtifactDollSlot::OnClick(Point)
{
    if (!m_tapArmed)
        return;
    m_tapArmed = false;
    const uint16_t artifact = KnownArtifact(Artifact());
    if (artifact == NoArtifact)
        return;
    if (WidgetDialogs* dialogs = InstalledWidgetDialogs())
        dialogs->ShowArtifactInfo(Owner(), artifact, m_hero);
}

void ArtifactDollSlot::OnDragBegin(ArtifactDragItem& item)
{
    // Marks each slot that could wear the artifact for the whole drag. This is only a hint:
    // whether a swap would work both ways is decided in OnDragHover.
    m_fits = Fits(item.entry.id);
    Invalidate();
}

void ArtifactDollSlot::OnDragEnd()
{
    m_fits = false;
    Invalidate();
}

void ArtifactDollSlot::OnDragHover()
{
    ArtifactDragItem* item = Hovering();
    if (item == nullptr)
        return;
    // A filled slot swaps: the source must be able to take this slot's artifact back.
    const uint16_t here = Artifact();
    // A drag from a list passes this test, because a list keeps the default Accepts. A drag from
    // another doll slot passes only if the artifact here fits that slot and its hero.
    const bool backOk = here == NoArtifact || item->source == this || item->source->Accepts(item->sourceIndex, here);
    const int32_t index = Fits(item->entry.id) && backOk ? 0 : -1;
    if (index != item->targetIndex) {
        item->targetIndex = index;
        Invalidate();
    }
}

// Carries out what OnDragHover approved: targetIndex is 0 for an allowed drop and -1 otherwise.
// Dropping a slot's artifact back on itself changes nothing.
void ArtifactDollSlot::OnDrop()
{
    ArtifactDragItem* item = Hovering();
    if (item == nullptr)
        return;
    ArtifactCell* source = item->source;
    if (item->targetIndex >= 0 && source != this) {
        // For an empty slot the artifact is taken out of the source first and then put here.
        if (Artifact() == NoArtifact) {
            const ArtifactSlot taken = source->TakeArtifact(item->sourceIndex);
            PlaceArtifact(0, taken);
        } else {
            // For a swap, the source gets this slot's artifact and returns the dragged one. With A
            // here and B dragged from a backpack of B, C, the backpack becomes A, C and B comes
            // back; the second call then removes A from this slot and puts B in. Its return value
            // is dropped because A already has its new place.
            const ArtifactSlot mine{m_slot, Artifact()};
            const ArtifactSlot dragged = source->PlaceArtifact(item->sourceIndex, mine);
            PlaceArtifact(0, dragged);
        }
    }
    OnDragLeave();
}

ArtifactSlot ArtifactDollSlot::TakeArtifact(int32_t)
{
    if (m_hero == nullptr || m_slot < 0)
        return ArtifactSlot{};
    return ArtifactSlot{m_slot, m_hero->Artifacts().Take(true, m_slot)};
}

ArtifactSlot ArtifactDollSlot::PlaceArtifact(int32_t, const ArtifactSlot& entry)
{
    if (m_hero == nullptr || m_slot < 0)
        return ArtifactSlot{};
    ArtifactSet& artifacts = m_hero->Artifacts();
    // The old artifact is taken out before the new one goes in, and is returned so that the caller
    // can finish a swap.
    const uint16_t old = artifacts.SlotArtifact(m_slot) != NoArtifact ? artifacts.Take(true, m_slot) : NoArtifact;
    if (entry.id != NoArtifact)
        artifacts.PutInSlot(entry.id, m_slot);
    Invalidate();
    return ArtifactSlot{m_slot, old};
}

// ---- ArtifactCellLayout.

Size ArtifactCellLayout::ListSize() const
{
    // The 31 extra pixels are the 16 before the first cell and the 15 of the forward button. Five
    // cells 32 wide give 5 * 33 + 31 = 196: the cells begin at 16, 49, 82, 115 and 148, the last
    // ends before 180, and the button starts at 181.
    if (horizontal)
        return Size{count * (cellSize.w + 1) + 31, cellSize.h};
    return Size{cellSize.w, count * (cellSize.h + 1) + 31};
}

Rect ArtifactCellLayout::CellRect(int32_t cell) const
{
    if (horizontal)
        return Rect{CellsStart + cell * (cellSize.w + 1), 0, cellSize.w, cellSize.h};
    return Rect{0, CellsStart + cell * (cellSize.h + 1), cellSize.w, cellSize.h};
}

Rect ArtifactCellLayout::BackButtonRect() const
{
    const Size size = ListSize();
    return horizontal ? Rect{0, 0, ButtonDepth, size.h} : Rect{0, 0, size.w, ButtonDepth};
}

Rect ArtifactCellLayout::ForwardButtonRect() const
{
    const Size size = ListSize();
    return horizontal ? Rect{size.w - ButtonDepth, 0, ButtonDepth, size.h}
                      : Rect{0, size.h - ButtonDepth, size.w, ButtonDepth};
}

// Looks only at the coordinate along the list, so the caller must know that the point is within
// its breadth. The gap after a cell belongs to that cell: with 32-pixel cells, 48 is still cell 0
// and 49 is cell 1. The forward button's first pixel comes out as cell number count and is
// rejected.
int32_t ArtifactCellLayout::CellAt(Point local) const
{
    const int32_t along = horizontal ? local.x : local.y;
    const int32_t pitch = (horizontal ? cellSize.w : cellSize.h) + 1;
    const int32_t cell = FloorDiv(along - CellsStart, pitch);
    return cell >= 0 && cell < count ? cell : -1;
}

int32_t ArtifactCellLayout::ListIndex(int32_t first, int32_t cell, int32_t idCount) const
{
    // Cells beyond the number of ids stay empty instead of wrapping round, so no entry is shown
    // twice.
    if (idCount <= 0 || cell < 0 || cell >= idCount)
        return -1;
    // With first 5 and 6 ids, cell 2 shows (5 + 2) % 6 = 1. The sum is 64-bit so that it can't
    // overflow, and a negative remainder is moved back into range, as SetFirstIndex accepts any
    // value.
    const int64_t index = (int64_t{first} + cell) % idCount;
    return static_cast<int32_t>(index < 0 ? index + idCount : index);
}

int32_t ArtifactCellLayout::Scrolled(int32_t first, int32_t step, int32_t idCount) const
{
    if (idCount <= 0)
        return 0;
    // When all ids fit, scrolling would only rotate them, so the position is kept.
    if (count >= idCount)
        return first;
    // From 0, a step of -1 over 10 ids gives -1 and wraps to 9.
    const int64_t next = (int64_t{first} + step) % idCount;
    return static_cast<int32_t>(next < 0 ? next + idCount : next);
}

// Adds the two scroll buttons of a list or row.
static void AddScrollButtons(View& list, ViewDispatcher* owner, CommandListener* listener,
                             const ArtifactCellLayout& layout)
{
    const SpriteId back = layout.horizontal ? 82 : 80;
    const SpriteId forward = layout.horizontal ? 83 : 81;
    list.AddNewChild<IconButton>(owner, listener, layout.BackButtonRect(), back, ArtifactCellLayout::BackButtonId,
                                 ViewVisibleEnabled);
    list.AddNewChild<IconButton>(owner, listener, layout.ForwardButtonRect(), forward,
                                 ArtifactCellLayout::ForwardButtonId, ViewVisibleEnabled);
}

// Outlines the scroll buttons and draws the cells of a list or row.
static void DrawCells(Surface& surface, const Rect& list, const ArtifactCellLayout& layout, int32_t pressedCell,
                      const std::function<uint16_t(int32_t)>& artifactIn)
{
    // Only the frames around the buttons are drawn here; the buttons are child views. Layout
    // rectangles are relative to the list, so its screen origin is added.
    for (const Rect& button : {layout.BackButtonRect(), layout.ForwardButtonRect()})
        FrameRect(surface, Rect{list.x + button.x - 1, list.y + button.y - 1, button.w + 2, button.h + 2}, 0, 255);
    for (int32_t cell = 0; cell < layout.count; ++cell) {
        const Rect local = layout.CellRect(cell);
        DrawArtifactCell(surface, Rect{list.x + local.x, list.y + local.y, local.w, local.h}, artifactIn(cell),
                         cell == pressedCell);
    }
}

// ---- ArtifactList.

ArtifactList::ArtifactList(ArtifactCellGroup* group, ViewDispatcher* owner, CommandListener* listener, Point origin,
                           Size cellSize, int32_t cellCount, uint32_t orientation, int32_t id)
    : ArtifactCell(group, owner, listener, Rect{origin.x, origin.y, 0, 0}, cellSize, id),
      m_layout{(orientation & ArtifactCellLayout::Horizontal) != 0, cellCount, cellSize}
{
    // The base class is constructed before m_layout, so it starts with an empty size and gets the
    // real one here.
    const Size size = m_layout.ListSize();
    SetSize(size.w, size.h);
    // The buttons report to m_inner instead of the screen's listener, so scrolling is handled
    // inside the list.
    AddScrollButtons(*this, owner, &m_inner, m_layout);
}

void ArtifactList::SetHero(Hero* hero)
{
    m_hero = hero;
    m_first = 0;
    m_pressedCell = -1;
    m_tapArmed = false;
    Invalidate();
}

const std::vector<uint16_t>* ArtifactList::Ids() const
{
    return m_hero != nullptr ? &m_hero->Artifacts().Backpack() : nullptr;
}

// Empties the backpack and adds the ids back in order. The ids must be a separate copy and not the
// vector Ids() points to, which changes while this runs.
void ArtifactList::SetBackpack(const std::vector<uint16_t>& ids)
{
    if (m_hero == nullptr)
        return;
    ArtifactSet& artifacts = m_hero->Artifacts();
    std::vector<uint16_t> old;
    artifacts.TakeBackpack(old);
    for (uint16_t id : ids)
        artifacts.AddToBackpack(id);
    Invalidate();
}

int32_t ArtifactList::IdCount() const
{
    const std::vector<uint16_t>* ids = Ids();
    return ids != nullptr ? static_cast<int32_t>(ids->size()) : 0;
}

uint16_t ArtifactList::ArtifactInCell(int32_t cell) const
{
    // Without a hero IdCount is 0 and the index is -1, so the null pointer from Ids() is never
    // dereferenced.
    const int32_t index = m_layout.ListIndex(m_first, cell, IdCount());
    return index >= 0 ? (*Ids())[static_cast<size_t>(index)] : NoArtifact;
}

int32_t ArtifactList::CellUnder(Point point) const
{
    const Point origin = AbsoluteOrigin();
    return m_layout.CellAt(Point{point.x - origin.x, point.y - origin.y});
}

void ArtifactList::InnerListener::OnCommand(View* sender, int32_t, int32_t)
{
    if (sender == nullptr)
        return;
    // Every sender other than the back button counts as forward.
    const int32_t step = sender->Id() == ArtifactCellLayout::BackButtonId ? -1 : 1;
    m_list.m_first = m_list.m_layout.Scrolled(m_list.m_first, step, m_list.IdCount());
    m_list.Invalidate();
}

void ArtifactList::Draw()
{
    if (Surface* surface = BackBuffer())
        DrawCells(*surface, AbsoluteRect(), m_layout, m_pressedCell,
                  [this](int32_t cell) { return ArtifactInCell(cell); });
}

void ArtifactList::OnPenDown(Point point)
{
    const int32_t cell = CellUnder(point);
    if (cell < 0 || KnownArtifact(ArtifactInCell(cell)) == NoArtifact)
        return;
    m_pressedCell = cell;
    m_tapArmed = true;
    m_penDown = point;
    Invalidate();
}

void ArtifactList::OnPenMove(Point point)
{
    if (IsDragging()) {
        TrackDrag(point);
        return;
    }
    if (!m_tapArmed || m_pressedCell < 0 || ChebyshevDistance(point, m_penDown) <= DragDistance)
        return;
    // Kept in a local because m_pressedCell is cleared before the drag starts. The slot index -1
    // marks the entry as coming from a backpack.
    const int32_t cell = m_pressedCell;
    m_tapArmed = false;
    m_pressedCell = -1;
    BeginDrag(cell, ArtifactSlot{-1, ArtifactInCell(cell)}, point);
}

void ArtifactList::OnPenUp(Point)
{
    ViewWatch watch(this);
    if (IsDragging())
        EndDrag();
    if (!watch.IsAlive())
        return;
    m_pressedCell = -1;
    Invalidate();
}

void ArtifactList::OnClick(Point point)
{
    if (!m_tapArmed)
        return;
    m_tapArmed = false;
    // OnPenUp clears m_pressedCell, so the cell is found again from the click point.
    const uint16_t artifact = KnownArtifact(ArtifactInCell(CellUnder(point)));
    if (artifact == NoArtifact)
        return;
    if (WidgetDialogs* dialogs = InstalledWidgetDialogs())
        dialogs->ShowArtifactInfo(Owner(), artifact, m_hero);
}

void ArtifactList::OnDragHover()
{
    ArtifactDragItem* item = Hovering();
    if (item == nullptr)
        return;
    // Any cell is a valid target, an empty one too; over the buttons or without a hero it is -1
    // and the drop does nothing.
    const int32_t cell = m_hero != nullptr ? CellUnder(item->pen) : -1;
    if (cell != item->targetIndex) {
        item->targetIndex = cell;
        Invalidate();
    }
}

// Within the same list the drop reorders entries; from another cell it inserts the artifact before
// the entry under the pen. On each path the item is let go of at the end.
void ArtifactList::OnDrop()
{
    ArtifactDragItem* item = Hovering();
    if (item == nullptr || m_hero == nullptr || item->targetIndex < 0) {
        OnDragLeave();
        return;
    }
    ArtifactCell* source = item->source;
    // Can be -1 even for a valid cell, namely one past the last id; the drop then goes to the end
    // of the backpack.
    const int32_t index = m_layout.ListIndex(m_first, item->targetIndex, IdCount());
    if (source == this) {
        const int32_t from = m_layout.ListIndex(m_first, item->sourceIndex, IdCount());
        std::vector<uint16_t> ids = *Ids();
        // Dropped on an empty cell, the entry moves to the end: A, B, C with A dragged becomes B,
        // C, A.
        if (from >= 0 && index < 0) {
            const uint16_t id = ids[static_cast<size_t>(from)];
            ids.erase(ids.begin() + from);
            ids.push_back(id);
            SetBackpack(ids);
        } else if (from >= 0 && from != index) {
            // Dropped on another entry, the two change places: A onto C turns A, B, C into C, B,
            // A.
            std::swap(ids[static_cast<size_t>(from)], ids[static_cast<size_t>(index)]);
            SetBackpack(ids);
        }
    } else {
        // The entry to insert before is noted first: a source over the same backpack shifts what follows it.
        const uint16_t before = index >= 0 ? (*Ids())[static_cast<size_t>(index)] : NoArtifact;
        const int32_t sizeBefore = IdCount();
        const ArtifactSlot taken = source->TakeArtifact(item->sourceIndex);
        // If the source had nothing to give, the backpack is left as it is.
        if (taken.id != NoArtifact) {
            std::vector<uint16_t> ids = *Ids();
            int32_t at = index;
            // A changed size means that the source took its artifact from this same backpack.
            // Dragging A before C in A, B, C notes index 2, but after the removal C is at 1, so
            // its place is looked up again. If it isn't found, the artifact goes to the end.
            if (at >= 0 && IdCount() != sizeBefore) {
                const auto found = std::find(ids.begin(), ids.end(), before);
                at = found != ids.end() ? static_cast<int32_t>(found - ids.begin()) : -1;
            }
            if (at >= 0)
                ids.insert(ids.begin() + at, taken.id);
            else
                ids.push_back(taken.id);
            SetBackpack(ids);
        }
    }
    OnDragLeave();
}

// The sourceIndex is a visible cell, resolved against the current m_first and id count. An empty
// cell or a missing hero gives an entry without an artifact.
ArtifactSlot ArtifactList::TakeArtifact(int32_t sourceIndex)
{
    const int32_t index = m_layout.ListIndex(m_first, sourceIndex, IdCount());
    if (m_hero == nullptr || index < 0)
        return ArtifactSlot{};
    const uint16_t id = m_hero->Artifacts().Take(false, index);
    Invalidate();
    return ArtifactSlot{-1, id};
}

// Replaces the entry a visible cell shows and returns the old one, which makes it the source's
// half of a swap with a doll slot. With m_first 4 and 6 ids, cell 3 is entry (4 + 3) % 6 = 1.
ArtifactSlot ArtifactList::PlaceArtifact(int32_t index, const ArtifactSlot& entry)
{
    if (m_hero == nullptr)
        return ArtifactSlot{};
    std::vector<uint16_t> ids = *Ids();
    const int32_t at = m_layout.ListIndex(m_first, index, IdCount());
    if (at < 0) {
        // Past the ids: the artifact joins the end, nothing comes back.
        if (entry.id != NoArtifact)
            ids.push_back(entry.id);
        SetBackpack(ids);
        return ArtifactSlot{};
    }
    const uint16_t old = ids[static_cast<size_t>(at)];
    ids[static_cast<size_t>(at)] = entry.id;
    SetBackpack(ids);
    return ArtifactSlot{-1, old};
}

// ---- ArtifactRow.

ArtifactRow::ArtifactRow(ViewDispatcher* owner, CommandListener* listener, const std::vector<uint16_t>& ids,
                         Point origin, Size cellSize, int32_t cellCount, uint32_t orientation, int32_t id)
    : Control(owner, listener, Rect{origin.x, origin.y, 0, 0}, ViewKindPlain, id, ViewVisibleEnabled),
      m_layout{(orientation & ArtifactCellLayout::Horizontal) != 0, cellCount, cellSize},
      m_ids(ids)
{
    const Size size = m_layout.ListSize();
    SetSize(size.w, size.h);
    // As in the list, scroll commands go to m_inner and change only this row's m_first; the
    // caller's ids are just read.
    AddScrollButtons(*this, owner, &m_inner, m_layout);
}

uint16_t ArtifactRow::ArtifactInCell(int32_t cell) const
{
    const int32_t index = m_layout.ListIndex(m_first, cell, static_cast<int32_t>(m_ids.size()));
    return index >= 0 ? m_ids[static_cast<size_t>(index)] : NoArtifact;
}

void ArtifactRow::InnerListener::OnCommand(View* sender, int32_t, int32_t)
{
    if (sender == nullptr)
        return;
    const int32_t step = sender->Id() == ArtifactCellLayout::BackButtonId ? -1 : 1;
    m_row.m_first = m_row.m_layout.Scrolled(m_row.m_first, step, static_cast<int32_t>(m_row.m_ids.size()));
    m_row.Invalidate();
}

void ArtifactRow::Draw()
{
    if (Surface* surface = BackBuffer())
        DrawCells(*surface, AbsoluteRect(), m_layout, m_pressedCell,
                  [this](int32_t cell) { return ArtifactInCell(cell); });
}

void ArtifactRow::OnPenDown(Point point)
{
    const Point origin = AbsoluteOrigin();
    const int32_t cell = m_layout.CellAt(Point{point.x - origin.x, point.y - origin.y});
    if (cell < 0 || KnownArtifact(ArtifactInCell(cell)) == NoArtifact)
        return;
    m_pressedCell = cell;
    Invalidate();
}

void ArtifactRow::OnPenUp(Point point)
{
    const Point origin = AbsoluteOrigin();
    const int32_t cell = m_layout.CellAt(Point{point.x - origin.x, point.y - origin.y});
    // A click counts only if the pen is lifted over the cell it was pressed on. The cell is kept
    // in m_clickedCell because m_pressedCell is cleared before OnClick looks.
    if (cell >= 0 && cell == m_pressedCell)
        m_clickedCell = cell;
    m_pressedCell = -1;
    Invalidate();
}

void ArtifactRow::OnClick(Point)
{
    const int32_t cell = m_clickedCell;
    // Used up at once, so a later click without a matching press and release shows nothing.
    m_clickedCell = -1;
    const uint16_t artifact = cell >= 0 ? KnownArtifact(ArtifactInCell(cell)) : NoArtifact;
    if (artifact == NoArtifact)
        return;
    // The row belongs to no hero, so the dialog is given none.
    if (WidgetDialogs* dialogs = InstalledWidgetDialogs())
        dialogs->ShowArtifactInfo(Owner(), artifact, nullptr);
}

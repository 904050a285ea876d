/*
 * Shows an army's stacks in a row of cells and lets the pen tap them or drag them to a cell of
 * this strip or a partner strip. A press remembers its cell; a move beyond DragDistance turns it
 * into a drag, and otherwise OnClick reports a click or double click. During a drag the source
 * strip holds the item in m_dragItem, while the strip under the pen points to the same item
 * through m_hovering and judges which cell may take it. On release the source's EndDrag has the
 * target's DropHere change the two armies, and only then destroys the item.
 */
#include "game/widgets/ArmyStrip.h"

#include <algorithm>
#include <utility>

#include "device/Clock.h"
#include "game/media/DrawingRoutines.h"
#include "game/model/heroes/Hero.h"
#include "game/widgets/ToggleButton.h"
#include "game/widgets/WidgetDialogs.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/Line.h"

namespace {

constexpr int32_t ExactCount = 2;

void Forget(std::vector<ArmyStrip*>& strips, const ArmyStrip* strip)
{
    strips.erase(std::remove(strips.begin(), strips.end(), strip), strips.end());
}

// Without installed dialogs nothing happens, and both stacks stay as they are.
void SplitStackWith(ViewDispatcher* owner, CreatureStack& from, CreatureStack& to, int32_t keepFlags)
{
    if (WidgetDialogs* dialogs = InstalledWidgetDialogs())
        dialogs->SplitStack(owner, from, to, keepFlags);
}

}  // namespace

// ---- ArmyDragItem.

void ArmyDragItem::DrawItem(Surface& surface, const Rect& rect) const
{
    DrawArmyCell(surface, rect, stack.type, stack.count, ExactCount);
}

// ---- ArmyStrip.

ArmyStrip::ArmyStrip(ViewDispatcher* owner, CommandListener* listener, Point origin, ToggleButton* splitToggle,
                     Size cellSize, int32_t id)
    : DragControl(owner, listener, Rect{origin.x, origin.y, CellCount * cellSize.w + 6, cellSize.h}, ViewKindPlain, id,
                  ViewVisibleEnabled),
      m_cellWidth(std::max(cellSize.w, 1)),
      m_splitToggle(splitToggle)
{
    // The strip is its own first partner, so TrackDrag finds a target within it like any other.
    m_partners.push_back(this);
}

ArmyStrip::~ArmyStrip()
{
    // Partner links are plain pointers recorded on both sides, so both sides must drop this strip.
    // It skips itself because erasing from the list being walked would break the loop.
    for (ArmyStrip* strip : m_partnerOf)
        if (strip != this)
            Forget(strip->m_partners, this);
    for (ArmyStrip* strip : m_partners)
        if (strip != this)
            Forget(strip->m_partnerOf, this);
}

// The link goes one way: stacks can be dragged from this strip to the partner, and the way back
// needs a call on the partner too.
void ArmyStrip::AddPartner(ArmyStrip* strip)
{
    if (strip == nullptr || std::find(m_partners.begin(), m_partners.end(), strip) != m_partners.end())
        return;
    m_partners.push_back(strip);
    strip->m_partnerOf.push_back(this);
}

void ArmyStrip::SetArmy(Army* army, Hero* hero, bool mayBeEmptied)
{
    m_army = army;
    m_hero = hero;
    m_mayBeEmptied = mayBeEmptied;
    m_pressedCell = -1;
    Invalidate();
}

// Points beyond either end count as the first or last cell, and the gap pixel belongs to the cell
// on its left: with cells 32 wide, offset 32 gives 32 / 33 = 0 and offset 33 gives 1.
int32_t ArmyStrip::CellAt(Point point) const
{
    const int32_t offset = std::max(point.x - AbsoluteRect().x, 0);
    return std::min(offset / (m_cellWidth + 1), CellCount - 1);
}

Rect ArmyStrip::CellRect(int32_t cell) const
{
    const Rect rect = AbsoluteRect();
    return Rect{rect.x + cell * (m_cellWidth + 1), rect.y, m_cellWidth, rect.h};
}

void ArmyStrip::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    for (int32_t cell = 0; cell < CellCount; ++cell) {
        Rect rect = CellRect(cell);
        Rect outline = rect;
        FrameRect(*surface, outline.Inflate(1), 0, 255);
        const CreatureStack stack = m_army != nullptr ? (*m_army)[cell] : CreatureStack{};
        // m_dragItem is a drag that began here, m_hovering one that is now over this strip; both
        // are set when a stack is dragged within its own strip.
        const bool lifted = m_dragItem != nullptr && m_dragItem->sourceIndex == cell;
        const bool highlighted = m_hovering != nullptr && m_hovering->targetIndex == cell;
        DrawArmySlot(*surface, rect, stack.type, stack.count, ExactCount, cell == m_pressedCell ? 1u : 0u, lifted,
                     highlighted);
    }
}

void ArmyStrip::OnPenDown(Point point)
{
    if (m_army == nullptr)
        return;
    const int32_t cell = CellAt(point);
    if ((*m_army)[cell].IsEmpty())
        return;
    m_penDown = point;
    m_pressedCell = cell;
    Invalidate();
}

void ArmyStrip::OnPenMove(Point point)
{
    if (m_dragItem != nullptr) {
        TrackDrag(point);
        return;
    }
    if (m_army == nullptr || m_pressedCell < 0 || (*m_army)[m_pressedCell].IsEmpty())
        return;
    if (ChebyshevDistance(point, m_penDown) > DragDistance) {
        const int32_t cell = m_pressedCell;
        // Cleared before the drag begins, so that a click reported for the same press finds no
        // pressed cell.
        m_pressedCell = -1;
        BeginDrag(cell, point);
    }
}

void ArmyStrip::OnPenUp(Point)
{
    if (m_dragItem != nullptr)
        EndDrag();
}

void ArmyStrip::OnClick(Point point)
{
    if (m_dragItem != nullptr || m_army == nullptr || m_pressedCell < 0)
        return;
    const int32_t cell = CellAt(point);
    if (cell != m_pressedCell)
        return;
    m_pressedCell = -1;
    Invalidate();
    // One last-click time serves every cell: a quick tap on a second stack is a double tap on it.
    const uint32_t now = device::TickCount();
    // Zero means no first tap is waiting. A stored time not below the present one, as after the
    // tick counter wraps, also starts a new pair, and so does a gap of exactly DoubleTapMs.
    if (m_lastClick == 0 || m_lastClick >= now || now - m_lastClick >= DoubleTapMs) {
        m_lastClick = now;
        Notify(NotifyClick, cell);
        return;
    }
    m_lastClick = 0;
    // The listener may destroy the strip while it handles the double click, so no member is
    // touched afterwards unless the watch says it is alive.
    ViewWatch watch(this);
    Notify(NotifyDoubleClick, cell);
    if (watch.IsAlive())
        ShowCreatureInfo(cell);
}

void ArmyStrip::ShowCreatureInfo(int32_t cell)
{
    WidgetDialogs* dialogs = InstalledWidgetDialogs();
    if (dialogs == nullptr || m_army == nullptr || (*m_army)[cell].IsEmpty())
        return;
    CreatureStats stats{};
    if (m_hero != nullptr)
        m_hero->GetAllStats(stats);
    dialogs->ShowCreatureInfo(Owner(), (*m_army)[cell], stats, m_mayBeEmptied || m_army->StackCount() > 1,
                              m_army->FactionMoraleModifier());
    if (ViewWatch(this).IsAlive())
        Invalidate();
}

void ArmyStrip::BeginDrag(int32_t cell, Point pen)
{
    auto item = std::make_unique<ArmyDragItem>();
    // Whether the source army may give up this whole stack: it may be emptied, or another stack
    // stays behind.
    item->leaveEmpty = m_mayBeEmptied || m_army->StackCount() > 1;
    item->split = m_splitMode || (m_splitToggle != nullptr && m_splitToggle->IsOn());
    item->cellWidth = m_cellWidth;
    item->cellHeight = GetRect().h;
    item->source = this;
    item->sourceIndex = cell;
    item->stack = (*m_army)[cell];
    item->pen = pen;
    // Carry has to come first, because TrackDrag works on m_dragItem.
    Carry(std::move(item));
    TrackDrag(pen);
}

void ArmyStrip::TrackDrag(Point pen)
{
    ArmyDragItem& item = *m_dragItem;
    item.pen = pen;
    ArmyStrip* found = nullptr;
    // The first visible partner under the pen wins, in the order they were added. One without an
    // army does not become a target, though the previous target is still left.
    for (ArmyStrip* partner : m_partners) {
        if (partner->IsVisible() && RectContainsPoint(partner->AbsoluteRect(), pen)) {
            found = partner;
            break;
        }
    }
    if (found != item.target) {
        if (item.target != nullptr)
            item.target->LeaveAsTarget(item);
        if (found != nullptr && found->m_army != nullptr) {
            found->m_hovering = &item;
            item.target = found;
            item.targetIndex = -1;
            found->Invalidate();
        }
    }
    if (item.target != nullptr)
        item.target->UpdateTargetCell(item);
    Invalidate();
}

// Decides whether the cell under the pen may take the item; -1 means it may not. A split needs an
// empty cell or one of the same type. A whole stack may go anywhere if its army can spare it or it
// stays in its strip; otherwise only onto a different type, since that swap gives the source a
// stack in return, while a move or a merge would empty it.
void ArmyStrip::UpdateTargetCell(ArmyDragItem& item)
{
    const int32_t cell = CellAt(item.pen);
    const CreatureId sourceType = (*item.source->m_army)[item.sourceIndex].type;
    const CreatureStack& there = (*m_army)[cell];
    bool takes = false;
    if (item.split)
        takes = there.IsEmpty() || there.type == sourceType;
    else
        takes = item.leaveEmpty || this == item.source || (!there.IsEmpty() && there.type != sourceType);
    const int32_t targetIndex = takes ? cell : -1;
    if (targetIndex != item.targetIndex) {
        item.targetIndex = targetIndex;
        Invalidate();
    }
}

void ArmyStrip::LeaveAsTarget(ArmyDragItem& item)
{
    m_hovering = nullptr;
    item.LoseTarget();
    Invalidate();
}

void ArmyStrip::EndDrag()
{
    ViewWatch watch(this);
    // The carried picture goes first, since the drop may open the split dialog, which paints
    // frames while the item still exists.
    HideDragItem();
    if (m_dragItem->target != nullptr)
        m_dragItem->target->DropHere(*m_dragItem);
    // The split dialog ran frames of its own: a window closed meanwhile may have taken the strip.
    if (!watch.IsAlive())
        return;
    m_dragItem.reset();
    if (m_splitToggle != nullptr)
        m_splitToggle->SetState(false, true);
    Invalidate();
}

void ArmyStrip::DropHere(ArmyDragItem& item)
{
    ArmyStrip& source = *item.source;
    const int32_t targetIndex = item.targetIndex;
    // A drop on a refused cell or back on its own cell changes nothing but still ends the hover,
    // so that m_hovering does not outlive the item.
    if (targetIndex < 0 || m_army == nullptr || source.m_army == nullptr ||
        (this == &source && targetIndex == item.sourceIndex)) {
        LeaveAsTarget(item);
        return;
    }
    CreatureStack& from = (*source.m_army)[item.sourceIndex];
    CreatureStack& to = (*m_army)[targetIndex];
    const bool sameStrip = this == &source;
    // Counted afresh at the drop. Within one strip the creatures stay in the same army, so nothing
    // has to be kept back.
    const bool sourceMustKeep = !sameStrip && !item.leaveEmpty && source.m_army->StackCount() < 2;
    ViewWatch watch(this);
    if (!to.IsEmpty() && to.type == item.stack.type) {
        if (item.split) {
            int32_t keep = 0;
            if (!sameStrip) {
                keep |= sourceMustKeep ? WidgetDialogs::SplitKeepsSource : 0;
                keep |= (!m_mayBeEmptied && m_army->StackCount() < 2) ? WidgetDialogs::SplitKeepsTarget : 0;
            }
            SplitStackWith(Owner(), from, to, keep);
        } else {
            // Merging empties the source cell: 10 dropped on 5 of the same type leaves 15 and an
            // empty cell.
            to.count += item.stack.count;
            from = CreatureStack{};
        }
    } else if (to.IsEmpty() && item.split) {
        SplitStackWith(Owner(), from, to, sourceMustKeep ? WidgetDialogs::SplitKeepsSource : 0);
    } else {
        // Also serves as a plain move: swapping with an empty cell leaves the source cell empty.
        std::swap(from, to);
    }
    if (watch.IsAlive())
        LeaveAsTarget(item);
}

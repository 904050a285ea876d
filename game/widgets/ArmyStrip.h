#pragma once
// ArmyStrip: one seven-slot army as a row of seven cells (portrait and exact count). Stacks are dragged
// between cells and between partner strips: into an empty cell, onto the same creature (merged), onto
// another creature (swapped), or, in split mode or with the split toggle on, through the split dialog.
// A tap on a stack tells the listener (code 0, the cell), a double tap (a second tap within 500 ms on
// any stack of the strip) code 1 and opens the creature information of the stack tapped second.
//
// A hero's army (may-be-emptied clear) keeps at least one stack: its last stack can only be swapped for
// another creature of another strip. The stack being dragged is a drag item (DragControl.h); strips
// forget each other when one of them goes away.

#include <memory>
#include <vector>

#include "game/model/armies/Army.h"
#include "game/widgets/DragControl.h"

class ArmyStrip;
class Hero;
class ToggleButton;

// The stack under the pen while it is dragged; the source and target indexes are cells of the strips.
class ArmyDragItem : public DragItem<ArmyStrip> {
public:
    bool leaveEmpty = false;
    bool split = false;
    CreatureStack stack;

protected:
    void DrawItem(Surface& surface, const Rect& rect) const override;
};

class ArmyStrip : public DragControl<ArmyStrip, ArmyDragItem> {
public:
    static constexpr int32_t CellCount = ArmySlotCount;
    static constexpr int32_t DragDistance = 5;
    static constexpr uint32_t DoubleTapMs = 500;

    ArmyStrip(ViewDispatcher* owner, CommandListener* listener, Point origin, ToggleButton* splitToggle, Size cellSize,
              int32_t id);
    ~ArmyStrip() override;

    // Drops are looked for among the partners only: strips that trade both ways add each other.
    void AddPartner(ArmyStrip* strip);
    void SetArmy(Army* army, Hero* hero, bool mayBeEmptied);
    void SetSplitMode(bool split) { m_splitMode = split; }
    bool ToggleSplitMode() { return m_splitMode = !m_splitMode; }

    Army* GetArmy() const { return m_army; }
    bool MayBeEmptied() const { return m_mayBeEmptied; }
    int32_t PressedCell() const { return m_pressedCell; }
    // The cell under a screen point: the one-pixel gap right of a cell is that cell's.
    int32_t CellAt(Point point) const;
    Rect CellRect(int32_t cell) const;

    void Draw() override;
    void OnPenDown(Point point) override;
    void OnPenMove(Point point) override;
    void OnPenUp(Point point) override;
    void OnClick(Point point) override;

private:
    void BeginDrag(int32_t cell, Point pen);
    void TrackDrag(Point pen);
    void EndDrag();
    // The item's target cell on this strip for the item's pen point.
    void UpdateTargetCell(ArmyDragItem& item);
    void LeaveAsTarget(ArmyDragItem& item);
    void DropHere(ArmyDragItem& item);
    void ShowCreatureInfo(int32_t cell);

    bool m_mayBeEmptied = false;
    bool m_splitMode = false;
    int32_t m_pressedCell = -1;
    Army* m_army = nullptr;
    Hero* m_hero = nullptr;
    int32_t m_cellWidth;
    uint32_t m_lastClick = 0;
    Point m_penDown;
    std::vector<ArmyStrip*> m_partners;
    std::vector<ArmyStrip*> m_partnerOf;  // strips that list this one among their partners
    ToggleButton* m_splitToggle;
};

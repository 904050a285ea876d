#pragma once
// The dragging shared by the controls whose cells' contents the pen carries to other cells of their kind
// (an army's stacks, a hero's artifacts). The control a drag left owns the item carried and shows it as
// the dispatcher's overlay while the drag lasts (one pen drags one item at a time); the control the item
// hovers over knows it as the item hovering there. A control that goes away mid-drag takes its overlay
// down and is forgotten by the item over it.

#include <cstdint>
#include <memory>
#include <utility>

#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/Surface.h"
#include "vuvoz/ui/Control.h"
#include "vuvoz/ui/ViewDispatcher.h"

// The item under the pen: drawn centred on the pen, tinted green over a cell that takes it and red
// elsewhere. Cell is the kind of control it is dragged between.
template <typename Cell>
class DragItem : public ViewOverlay {
public:
    static constexpr uint16_t TakesTint = 0x07E0;
    static constexpr uint16_t RefusesTint = 0xF800;
    static constexpr uint32_t TintAlpha = 32;

    void Paint() override
    {
        Surface* surface = source != nullptr ? source->BackBuffer() : nullptr;
        if (surface == nullptr)
            return;
        const Rect rect = ItemRect();
        DrawItem(*surface, rect);
        FillRect(*surface, rect, HasTarget() ? TakesTint : RefusesTint, TintAlpha);
    }
    Rect ItemRect() const { return Rect{pen.x - cellWidth / 2, pen.y - cellHeight / 2, cellWidth, cellHeight}; }
    bool HasTarget() const { return target != nullptr && targetIndex >= 0; }
    void LoseTarget()
    {
        target = nullptr;
        targetIndex = -1;
    }

    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    Point pen;
    Cell* source = nullptr;
    int32_t sourceIndex = -1;
    Cell* target = nullptr;
    int32_t targetIndex = -1;

protected:
    // What the item shows, in the rect centred on the pen.
    virtual void DrawItem(Surface& surface, const Rect& rect) const = 0;
};

// A control that drags its items (Item, a DragItem<Cell>) between controls of its kind (Cell, derived
// from this).
template <typename Cell, typename Item>
class DragControl : public Control {
public:
    using Control::Control;
    ~DragControl() override
    {
        if (m_dragItem != nullptr) {
            HideDragItem();
            if (m_dragItem->target != nullptr && m_dragItem->target != this)
                static_cast<DragControl&>(*m_dragItem->target).m_hovering = nullptr;
        }
        if (m_hovering != nullptr && m_hovering->target == this)
            m_hovering->LoseTarget();
    }

    const Item* DragItem() const { return m_dragItem.get(); }
    const Item* HoveringItem() const { return m_hovering; }
    bool IsDragging() const { return m_dragItem != nullptr; }

protected:
    // Begins carrying the item: it becomes the overlay.
    void Carry(std::unique_ptr<Item> item)
    {
        m_dragItem = std::move(item);
        if (ViewDispatcher* dispatcher = Owner())
            dispatcher->SetOverlay(m_dragItem.get());
    }
    // Takes the carried item down from the dispatcher; while an item lives it is the overlay shown.
    void HideDragItem()
    {
        if (ViewDispatcher* dispatcher = Owner())
            dispatcher->SetOverlay(nullptr);
    }

    std::unique_ptr<Item> m_dragItem;
    Item* m_hovering = nullptr;
};

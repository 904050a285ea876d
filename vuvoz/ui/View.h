#pragma once

// View: the base of everything on screen (screens, dialogs, popups, controls and the game's widgets).
//
// A view is a rectangle relative to its parent's origin (a root's rect is in screen coordinates) with
// enabled, visible and dirty flags and an ordered list of owned children; the last child is the topmost.
// Roots hang from the ViewDispatcher (main view, modal dialogs, popup), which feeds them input and paints
// them into the back buffer.
//
// - Pen points handed to the handlers are screen coordinates; subtract AbsoluteOrigin() for local ones.
// - A pen down goes to the deepest visible and enabled view under the point, which then holds the pen
//   (the dispatcher's capture) until the matching pen up; moves and the release go to it wherever the pen is.
// - Invalidate() marks the view and every ancestor dirty; painting draws the whole visible tree and
//   reports the dirty views' area.
// - Destroying a view is always safe: it leaves its parent, and the dispatcher forgets it (capture, timers,
//   main view, modal stack, popup). Code that calls a handler and then goes on touching the view watches it
//   with a ViewWatch, because a handler may delete the very view it was called on.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "vuvoz/base/Rect.h"
#include "vuvoz/platform/InputEvent.h"

class Surface;
class ViewDispatcher;
class ViewWatch;

// What a view is; the toolkit stores it and never reads it.
enum ViewKind : int32_t {
    ViewKindPlain = 0,  // plain view, screen or popup
    ViewKindDialog = 1,
    ViewKindButton = 2,  // also image buttons
    ViewKindTabBar = 3,
    ViewKindScrollBar = 4,
    ViewKindListBox = 5,
};

// Creation flags: dialogs and popups start with ViewEnabled alone (enabled but hidden).
enum ViewFlags : uint32_t {
    ViewVisible = 1,
    ViewEnabled = 2,
    ViewVisibleEnabled = 3,
};

class View {
public:
    // A view of the given dispatcher. With a null owner only the defaults are set and Create supplies
    // the rest later.
    View(ViewDispatcher* owner, const Rect& rect, int32_t kind, int32_t id, uint32_t flags);
    View();
    virtual ~View();

    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Second step of construction for a view built without a dispatcher; false (and nothing changes) for
    // a null owner. Tracking, dirty, parent and children are left as they are.
    bool Create(ViewDispatcher* owner, const Rect& rect, int32_t kind, int32_t id, uint32_t flags);

    // Handlers, overridden by the view classes. Points are screen coordinates.
    virtual void OnTimer(int32_t param);
    // Draws the view itself into the back buffer at AbsoluteRect(); children are drawn by Paint.
    virtual void Draw();
    virtual void OnRectChanged(const Rect& rect);
    virtual void OnPenDown(Point point);
    virtual void OnPenUp(Point point);
    // The pen was released inside the view that took the pen down.
    virtual void OnClick(Point point);
    // The pen moved while this view holds it (and its own enabled flag is set).
    virtual void OnPenMove(Point point);
    // Marks the view dirty and invalidates the parent, so every invalidation reaches the root.
    virtual void Invalidate();
    // Keys: true when consumed. Keys that the target root leaves unhandled go to the client's key slots.
    virtual bool OnKeyDown(int32_t key);
    virtual bool OnKeyUp(int32_t key);
    // False while the view, as a root, must hear no pen or key event (a dialog that already has its
    // result); the dispatcher then drops its pen events and hands its keys to the client's hot keys.
    virtual bool TakesInput() const { return true; }

    // The tree. AddChild takes ownership; the child becomes the topmost. RemoveChild hands the child back
    // (null when it is not a direct child) without deleting it.
    bool AddChild(std::unique_ptr<View> child);
    template <class T, class... Args>
    T* AddNewChild(Args&&... args)
    {
        auto child = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = child.get();
        AddChild(std::move(child));
        return raw;
    }
    std::unique_ptr<View> RemoveChild(View* child);
    // Deletes every child, in insertion order.
    void DestroyChildren();
    // The topmost visible and enabled child whose rect contains the point (local to this view), or null.
    View* ChildAt(Point localPoint) const;
    // The first direct child with the id, or null; grandchildren are not searched.
    View* FindChild(int32_t id) const;
    size_t ChildCount() const { return m_children.size(); }
    View* Child(size_t index) const { return m_children[index].get(); }
    View* Parent() const { return m_parent; }
    // True when this view is the ancestor itself or lies below it.
    bool IsWithin(const View* ancestor) const;

    // Geometry.
    const Rect& GetRect() const { return m_rect; }
    Point AbsoluteOrigin() const;
    Rect AbsoluteRect() const;
    // Each stores the new geometry and calls OnRectChanged with the stored rect; none invalidates.
    void MoveTo(Point point);
    void SetSize(int32_t w, int32_t h);
    void SetRect(const Rect& rect);

    // Flags.
    int32_t Id() const { return m_id; }
    void SetId(int32_t id) { m_id = id; }
    int32_t Kind() const { return m_kind; }
    bool IsVisible() const { return m_visible != 0; }
    void SetVisible(bool visible) { m_visible = visible ? 1 : 0; }
    // This view's own flag; IsEnabled() also asks every ancestor.
    bool IsSelfEnabled() const { return m_enabled != 0; }
    void SetEnabled(bool enabled) { m_enabled = enabled ? 1 : 0; }
    bool IsEnabled() const;
    bool IsTracking() const { return m_tracking != 0; }
    bool IsDirty() const { return m_dirty != 0; }

    ViewDispatcher* Owner() const { return m_owner; }
    // The surface Draw paints into: the owner dispatcher's back buffer (null without one).
    Surface* BackBuffer() const;

    // Routing entry points used by the dispatcher; all return true.
    bool PenDown(Point point);
    bool PenUp(Point point);
    bool PenMove(Point point);
    // Feeds one input event straight to this view, bypassing the dispatcher's choice of root and capture.
    bool HandleEvent(const InputEvent& event);

    // Draws the visible subtree and grows dirtyRect by the area of every dirty view in it.
    void Paint(Rect& dirtyRect);

protected:
    // Sets the dirty flag alone (views whose invalidation does not travel to a parent).
    void MarkDirty() { m_dirty = 1; }
    // Stores a rect without telling OnRectChanged (placement of popups).
    void SetRectQuietly(const Rect& rect) { m_rect = rect; }

private:
    friend class ViewWatch;
    friend class ViewDispatcher;

    int32_t m_id = 0;
    int32_t m_kind = ViewKindPlain;
    Rect m_rect{0, 0, 0, 0};
    uint8_t m_enabled = 0;
    uint8_t m_visible = 0;
    uint8_t m_tracking = 0;
    uint8_t m_dirty = 1;
    ViewDispatcher* m_owner = nullptr;
    View* m_parent = nullptr;
    std::vector<std::unique_ptr<View>> m_children;
    ViewWatch* m_watches = nullptr;  // weak references to clear when the view dies
};

// A weak reference to a view: Get() turns null once the view is destroyed. Used around handler calls
// that may delete the view they were called on.
class ViewWatch {
public:
    explicit ViewWatch(View* view);
    ~ViewWatch();
    ViewWatch(const ViewWatch&) = delete;
    ViewWatch& operator=(const ViewWatch&) = delete;

    View* Get() const { return m_view; }
    bool IsAlive() const { return m_view != nullptr; }

private:
    friend class View;
    View* m_view;
    ViewWatch* m_next = nullptr;
};

// The toolkit's small geometry helpers.
// x <= px < x + w and y <= py < y + h.
bool RectContainsPoint(const Rect& rect, Point point);
// Grows acc to cover rect; an empty acc (w or h 0) becomes rect. The other rect is not tested.
void UnionRect(Rect& acc, const Rect& rect);
// max(|ax - bx|, |ay - by|).
int32_t ChebyshevDistance(Point a, Point b);

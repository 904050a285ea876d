/*
 * Keeps the tree of owned views and runs input, invalidation and painting through it. PenDown
 * descends to the deepest eligible child, which takes the capture and sets m_tracking; PenMove and
 * PenUp act only on a tracking view. Invalidate travels up through the parents, while Paint goes
 * down, drawing and collecting dirty areas. A parent's list owns its children and m_parent points
 * back, so both must change together. Each view also heads a linked list of ViewWatch objects,
 * which its destructor clears so that code around a handler can tell that the view is gone.
 */
#include "vuvoz/ui/View.h"

#include <algorithm>

#include "vuvoz/ui/ViewDispatcher.h"

View::View(ViewDispatcher* owner, const Rect& rect, int32_t kind, int32_t id, uint32_t flags)
{
    if (owner == nullptr) {
        return;
    }
    m_owner = owner;
    m_rect = rect;
    m_kind = kind;
    m_id = id;
    m_visible = (flags & ViewVisible) ? 1 : 0;
    m_enabled = (flags & ViewEnabled) ? 1 : 0;
}

View::View() = default;

View::~View()
{
    // The subclass's own members are already destroyed at this point, so children still alive here
    // must not use them while they are being deleted.
    DestroyChildren();
    // Clear weak references first so nothing the cleanup below calls can reach this view again.
    for (ViewWatch* watch = m_watches; watch != nullptr; watch = watch->m_next) {
        watch->m_view = nullptr;
    }
    m_watches = nullptr;
    if (m_parent != nullptr) {
        // Deleted directly rather than by its parent: leave the parent's list without a second delete.
        auto& siblings = m_parent->m_children;
        for (auto it = siblings.begin(); it != siblings.end(); ++it) {
            if (it->get() == this) {
                it->release();
                siblings.erase(it);
                break;
            }
        }
        m_parent = nullptr;
    }
    if (m_owner != nullptr) {
        m_owner->ForgetView(this);
    }
}

bool View::Create(ViewDispatcher* owner, const Rect& rect, int32_t kind, int32_t id, uint32_t flags)
{
    if (owner == nullptr) {
        return false;
    }
    m_owner = owner;
    m_visible = (flags & ViewVisible) ? 1 : 0;
    m_enabled = (flags & ViewEnabled) ? 1 : 0;
    m_rect = rect;
    m_kind = kind;
    m_id = id;
    return true;
}

void View::OnTimer(int32_t)
{ }
void View::Draw()
{ }
void View::OnRectChanged(const Rect&)
{ }
void View::OnPenDown(Point)
{ }
void View::OnPenUp(Point)
{ }
void View::OnClick(Point)
{ }
void View::OnPenMove(Point)
{ }
bool View::OnKeyDown(int32_t)
{
    return false;
}
bool View::OnKeyUp(int32_t)
{
    return false;
}

void View::Invalidate()
{
    // A view that is already dirty still passes the call up: a hidden view keeps its flag while
    // Paint clears its parent's, so stopping early could leave the ancestors unmarked.
    m_dirty = 1;
    if (m_parent != nullptr) {
        m_parent->Invalidate();
    }
}

bool View::AddChild(std::unique_ptr<View> child)
{
    // A null child adds nothing and still counts as success.
    if (child == nullptr) {
        return true;
    }
    // The old parent's pointer is released rather than deleted because the argument already owns
    // the view. Adding a view again to its own parent raises it to the top.
    if (child->m_parent != nullptr) {
        // Moving a view between parents: its old parent gives it up first.
        child->m_parent->RemoveChild(child.get()).release();
    }
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return true;
}

std::unique_ptr<View> View::RemoveChild(View* child)
{
    if (child == nullptr) {
        return nullptr;
    }
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if (it->get() == child) {
            std::unique_ptr<View> owned = std::move(*it);
            m_children.erase(it);
            // Without this, the destructor of a detached view would go looking in a parent that no
            // longer holds it and may be gone.
            owned->m_parent = nullptr;
            return owned;
        }
    }
    return nullptr;
}

void View::DestroyChildren()
{
    // Take the list first: a child's destructor looks for itself in its parent's list, and a child's
    // handler must not see a half-destroyed list.
    std::vector<std::unique_ptr<View>> children = std::move(m_children);
    m_children.clear();
    for (auto& child : children) {
        if (child != nullptr) {
            // With no parent set, the child's destructor skips the search through its siblings.
            child->m_parent = nullptr;
            child.reset();
        }
    }
}

View* View::ChildAt(Point localPoint) const
{
    // Backwards, because Paint draws the list forwards and the last child ends up on top.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        View* child = it->get();
        if (child != nullptr && child->m_visible && child->m_enabled && RectContainsPoint(child->m_rect, localPoint)) {
            return child;
        }
    }
    return nullptr;
}

View* View::FindChild(int32_t id) const
{
    for (const auto& child : m_children) {
        if (child != nullptr && child->m_id == id) {
            return child.get();
        }
    }
    return nullptr;
}

bool View::IsWithin(const View* ancestor) const
{
    for (const View* v = this; v != nullptr; v = v->m_parent) {
        if (v == ancestor) {
            return true;
        }
    }
    return false;
}

// Sums the offsets up to the root: a child at (5, 5) in a root at (100, 50) starts at (105, 55).
Point View::AbsoluteOrigin() const
{
    Point origin{0, 0};
    for (const View* v = this; v != nullptr; v = v->m_parent) {
        origin.x += v->m_rect.x;
        origin.y += v->m_rect.y;
    }
    return origin;
}

Rect View::AbsoluteRect() const
{
    Point origin = AbsoluteOrigin();
    return Rect{origin.x, origin.y, m_rect.w, m_rect.h};
}

bool View::IsEnabled() const
{
    for (const View* v = this; v != nullptr; v = v->m_parent) {
        if (!v->m_enabled) {
            return false;
        }
    }
    return true;
}

void View::MoveTo(Point point)
{
    m_rect.x = point.x;
    m_rect.y = point.y;
    OnRectChanged(m_rect);
}

void View::SetSize(int32_t w, int32_t h)
{
    m_rect.w = w;
    m_rect.h = h;
    OnRectChanged(m_rect);
}

void View::SetRect(const Rect& rect)
{
    m_rect = rect;
    OnRectChanged(m_rect);
}

Surface* View::BackBuffer() const
{
    return m_owner != nullptr ? m_owner->BackBuffer() : nullptr;
}

bool View::PenDown(Point point)
{
    if (m_enabled) {
        // The point stays in screen coordinates on the way down, so each level subtracts its own
        // origin before looking for a child.
        Point origin = AbsoluteOrigin();
        View* child = ChildAt(Point{point.x - origin.x, point.y - origin.y});
        if (child != nullptr) {
            // The deepest view under the point takes the event.
            return child->PenDown(point);
        }
        // If the handler deletes this view, the capture and m_tracking below must not be touched.
        ViewWatch self(this);
        OnPenDown(point);
        if (!self.IsAlive()) {
            return true;
        }
    }
    // Enabled or not, this view takes the pen: a disabled root swallows it without reacting.
    if (m_owner != nullptr) {
        m_owner->SetCapture(this);
    }
    m_tracking = 1;
    return true;
}

bool View::PenUp(Point point)
{
    // A release without a matching pen down is ignored, so it cannot cause a click.
    if (!m_tracking) {
        return true;
    }
    // Tracking and capture end before the handlers run, so a handler that deletes this view or
    // starts a new press leaves no later cleanup to undo it.
    m_tracking = 0;
    if (m_owner != nullptr && m_owner->CapturedView() == this) {
        m_owner->ReleaseCapture();
    }
    ViewWatch self(this);
    OnPenUp(point);
    if (!self.IsAlive()) {
        return true;
    }
    // The rect is read after OnPenUp, so a move made there counts. OnPenUp runs wherever the pen
    // is released, OnClick only inside.
    if (RectContainsPoint(AbsoluteRect(), point)) {
        OnClick(point);
    }
    return true;
}

bool View::PenMove(Point point)
{
    if (m_tracking && m_enabled) {
        OnPenMove(point);
    }
    return true;
}

// The key handlers' results are dropped, so the returned true does not mean that a key was
// consumed.
bool View::HandleEvent(const InputEvent& event)
{
    switch (event.type) {
    case InputPenMove:
        PenMove(Point{event.pen.x, event.pen.y});
        break;
    case InputPenDown:
        PenDown(Point{event.pen.x, event.pen.y});
        break;
    case InputPenUp:
        PenUp(Point{event.pen.x, event.pen.y});
        break;
    case InputKeyDown:
        OnKeyDown(event.key);
        break;
    case InputKeyUp:
        OnKeyUp(event.key);
        break;
    default:
        break;
    }
    return true;
}

void View::Paint(Rect& dirtyRect)
{
    // A hidden view returns with its dirty flag still set, and its area is reported once it is
    // painted visible again.
    if (!m_visible) {
        return;
    }
    Draw();
    // Index loop: a child's Draw must not add or remove children, but stay within bounds if one does.
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i] != nullptr) {
            m_children[i]->Paint(dirtyRect);
        }
    }
    // Cleared after drawing, so an Invalidate this view receives from its own Draw or its
    // children's is absorbed into this pass.
    if (m_dirty) {
        UnionRect(dirtyRect, AbsoluteRect());
        m_dirty = 0;
    }
}

ViewWatch::ViewWatch(View* view) : m_view(view)
{
    // Added at the head, so nested handler calls can watch the same view at once.
    if (m_view != nullptr) {
        m_next = m_view->m_watches;
        m_view->m_watches = this;
    }
}

ViewWatch::~ViewWatch()
{
    // Either nothing was watched or the view died first; its list must not be walked then.
    if (m_view == nullptr) {
        return;
    }
    // Walks the links themselves, so removing the head needs no special case.
    for (ViewWatch** link = &m_view->m_watches; *link != nullptr; link = &(*link)->m_next) {
        if (*link == this) {
            *link = m_next;
            break;
        }
    }
}

bool RectContainsPoint(const Rect& rect, Point point)
{
    // Wide, so that rects near the i32 limits do not overflow.
    int64_t px = point.x;
    int64_t py = point.y;
    return px >= rect.x && px < int64_t{rect.x} + rect.w && py >= rect.y && py < int64_t{rect.y} + rect.h;
}

void UnionRect(Rect& acc, const Rect& rect)
{
    if (acc.w == 0 || acc.h == 0) {
        acc = rect;
    }
    // The result is the bounding box, gaps included: {0, 0, 10, 10} and {20, 5, 10, 10} give {0,
    // 0, 30, 15}.
    int64_t left = std::min(acc.x, rect.x);
    int64_t top = std::min(acc.y, rect.y);
    int64_t right = std::max(int64_t{acc.x} + acc.w, int64_t{rect.x} + rect.w);
    int64_t bottom = std::max(int64_t{acc.y} + acc.h, int64_t{rect.y} + rect.h);
    acc = Rect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
               static_cast<int32_t>(bottom - top)};
}

int32_t ChebyshevDistance(Point a, Point b)
{
    // Differences of 32-bit coordinates can exceed 32 bits, so they are taken wide and the result
    // is capped at INT32_MAX. (0, 0) and (3, -7) are 7 apart.
    int64_t dx = int64_t{a.x} - b.x;
    int64_t dy = int64_t{a.y} - b.y;
    int64_t d = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    return static_cast<int32_t>(std::min<int64_t>(d, INT32_MAX));
}

/*
 * Picks one root for each input event, fires due timers and draws the roots, each time inside a
 * DispatchScope that counts how deeply such work is nested. The main view, the captured view, the
 * modal stack and the timer handlers are plain pointers that own nothing; ForgetTree and
 * ForgetView remove them when views go away, and the other methods rely on that when they follow
 * them. Only m_popup and m_deferred own views. ClosePopup and DeleteLater park a view in
 * m_deferred while the depth is above zero, and the last scope to end empties that list through
 * FlushDeferred.
 */
#include "vuvoz/ui/ViewDispatcher.h"

#include <algorithm>

#include "vuvoz/gfx/Surface.h"
#include "vuvoz/ui/AppClient.h"
#include "vuvoz/ui/Application.h"
#include "vuvoz/ui/PopupView.h"
#include "vuvoz/ui/View.h"

namespace {

// The logical screen when no back buffer is known yet.
constexpr int32_t DefaultScreenWidth = 320;
constexpr int32_t DefaultScreenHeight = 240;

}  // namespace

ViewDispatcher::DispatchScope::DispatchScope(ViewDispatcher& dispatcher) : m_dispatcher(dispatcher)
{
    ++m_dispatcher.m_dispatchDepth;
}

ViewDispatcher::DispatchScope::~DispatchScope()
{
    // A handler that runs its own frame loop nests dispatches: the depth goes from 1 to 2 and back
    // to 1, so nothing is freed until the outer handler has returned and the depth reaches 0.
    if (--m_dispatcher.m_dispatchDepth == 0) {
        m_dispatcher.FlushDeferred();
    }
}

ViewDispatcher::ViewDispatcher(Application* application) : m_application(application)
{ }

ViewDispatcher::~ViewDispatcher()
{
    m_timers.clear();
    m_modalStack.clear();
    m_mainView = nullptr;
    m_captured = nullptr;
    // The popup is moved out first, so m_popup is already null while its destructor runs and
    // ForgetView cannot find it there.
    std::unique_ptr<PopupView> popup = std::move(m_popup);
    popup.reset();
    // Parked views go here, while the other members still exist, because a view's destructor calls
    // back into ForgetView.
    FlushDeferred();
}

AppClient* ViewDispatcher::Client() const
{
    if (m_client != nullptr) {
        return m_client;
    }
    return m_application != nullptr ? m_application->Client() : nullptr;
}

bool ViewDispatcher::RunFrame()
{
    if (m_frameFunction) {
        return m_frameFunction();
    }
    return m_application != nullptr ? m_application->RunFrame() : false;
}

Surface* ViewDispatcher::BackBuffer() const
{
    return m_backBuffer;
}

// Width and height fall back separately: a surface of width 0 and height 100 gives a 320 x 100
// screen.
int32_t ViewDispatcher::ScreenWidth() const
{
    Surface* surface = BackBuffer();
    if (surface != nullptr && surface->Width() > 0) {
        return surface->Width();
    }
    return DefaultScreenWidth;
}

int32_t ViewDispatcher::ScreenHeight() const
{
    Surface* surface = BackBuffer();
    if (surface != nullptr && surface->Height() > 0) {
        return surface->Height();
    }
    return DefaultScreenHeight;
}

void ViewDispatcher::SetMainView(View* view)
{
    m_mainView = view;
}

void ViewDispatcher::PushModal(View* view)
{
    if (view != nullptr) {
        m_modalStack.push_back(view);
    }
}

View* ViewDispatcher::PopModal()
{
    // The main view is painted only when dirty, so without this the pixels of the departed modal
    // view could stay on screen. It happens even when the stack turns out to be empty.
    if (m_mainView != nullptr) {
        m_mainView->Invalidate();
    }
    if (m_modalStack.empty()) {
        return nullptr;
    }
    View* top = m_modalStack.back();
    m_modalStack.pop_back();
    return top;
}

void ViewDispatcher::RemoveModal(View* view)
{
    if (m_mainView != nullptr) {
        m_mainView->Invalidate();
    }
    // Removes every entry equal to the view, and does nothing when it is not on the stack.
    std::erase(m_modalStack, view);
}

void ViewDispatcher::ShowPopup(std::unique_ptr<PopupView> popup, Point anchor, const Rect& area, uint32_t flags)
{
    // A null popup changes nothing; one that is already open stays open.
    if (popup == nullptr) {
        return;
    }
    if (m_popup != nullptr) {
        ClosePopup();
    }
    // Stored before it is placed, so any call back into the dispatcher from PlaceAt already finds
    // the new popup.
    m_popup = std::move(popup);
    m_popup->PlaceAt(anchor, area, flags);
}

void ViewDispatcher::ClosePopup()
{
    if (m_popup != nullptr) {
        // m_popup becomes null before anything else happens, so a nested ClosePopup finds no popup
        // to close a second time.
        std::unique_ptr<PopupView> popup = std::move(m_popup);
        ForgetTree(popup.get());
        if (m_dispatchDepth > 0) {
            // Most likely the popup's own handler asked: it goes on running after this returns.
            m_deferred.push_back(std::move(popup));
        } else {
            popup.reset();
        }
    }
    if (m_mainView != nullptr) {
        m_mainView->Invalidate();
    }
}

void ViewDispatcher::SetCapture(View* view)
{
    m_captured = view;
}

View* ViewDispatcher::ReleaseCapture()
{
    View* held = m_captured;
    m_captured = nullptr;
    return held;
}

bool ViewDispatcher::DispatchEvent(const InputEvent& event)
{
    DispatchScope scope(*this);
    // A popup that is hidden but not yet closed still counts here, so the pen up that ends a tap
    // beside it does not reach the views below.
    if (m_popup != nullptr) {
        DispatchToPopup(event);
    } else if (!m_modalStack.empty()) {
        if (m_modalStack.back()->TakesInput()) {
            DispatchToRoot(m_modalStack.back(), event);
        } else if (event.IsKey()) {
            KeyToClient(event);
        }
    } else if (m_mainView != nullptr) {
        DispatchToRoot(m_mainView, event);
    } else if (event.IsKey()) {
        KeyToClient(event);
    }
    return true;
}

void ViewDispatcher::DispatchToPopup(const InputEvent& event)
{
    Point point{event.pen.x, event.pen.y};
    switch (event.type) {
    case InputPenMove:
        (m_captured != nullptr ? m_captured : m_popup.get())->PenMove(point);
        break;
    case InputPenDown:
        // Capture is tested before the popup's bounds, so a pen down outside the popup does not
        // hide it while a view holds the pen.
        if (m_captured != nullptr) {
            m_captured->PenDown(point);
        } else if (m_popup->IsVisible() && RectContainsPoint(m_popup->GetRect(), point)) {
            m_popup->PenDown(point);
        } else if (m_popup->IsVisible()) {
            // A tap beside the popup closes it and goes nowhere else; the pen up that follows deletes it.
            m_popup->Hide();
            if (m_mainView != nullptr) {
                m_mainView->Invalidate();
            }
        }
        break;
    case InputPenUp:
        if (m_captured != nullptr) {
            m_captured->PenUp(point);
        } else if (m_popup->IsVisible()) {
            m_popup->PenUp(point);
        } else {
            // Reached when the popup is hidden and nothing is captured. DispatchEvent's scope is
            // still active, so the popup moves to m_deferred and is freed when the outermost scope
            // ends.
            ClosePopup();
        }
        break;
    case InputKeyDown:
    case InputKeyUp:
        // No view sees keys while a popup is open.
        KeyToClient(event);
        break;
    default:
        break;
    }
}

void ViewDispatcher::DispatchToRoot(View* root, const InputEvent& event)
{
    Point point{event.pen.x, event.pen.y};
    View* target = m_captured != nullptr ? m_captured : root;
    switch (event.type) {
    case InputPenMove:
        target->PenMove(point);
        break;
    case InputPenDown:
        target->PenDown(point);
        break;
    case InputPenUp:
        target->PenUp(point);
        break;
    case InputKeyDown:
        // The root may be gone after its handler (a key that switches screens); only the client is used.
        if (!root->OnKeyDown(event.key)) {
            KeyToClient(event);
        }
        break;
    case InputKeyUp:
        if (!root->OnKeyUp(event.key)) {
            KeyToClient(event);
        }
        break;
    default:
        break;
    }
}

void ViewDispatcher::KeyToClient(const InputEvent& event)
{
    AppClient* client = Client();
    if (client == nullptr) {
        return;
    }
    if (event.type == InputKeyDown) {
        client->OnKeyDown(event.key);
    } else if (event.type == InputKeyUp) {
        client->OnKeyUp(event.key);
    }
}

void ViewDispatcher::AddTimer(uint32_t delayMs, int32_t param, View* handler)
{
    if (handler == nullptr) {
        return;
    }
    TimerEntry entry{0, param, handler, m_timerSerial++};
    if (m_timers.empty()) {
        // The clock runs only while timers are queued: it restarts with the first one.
        m_elapsedTotal = 0;
        entry.due = delayMs;
        m_timers.push_back(entry);
        return;
    }
    // Due times are absolute on the m_elapsedTotal clock: with 50 ms elapsed, a delay of 150 gives
    // 200.
    entry.due = m_elapsedTotal + delayMs;
    if (m_timers.back().due >= entry.due) {
        m_timers.push_back(entry);
        return;
    }
    // Before the first entry, counted from the latest, that is due no later than the new one.
    auto it = std::find_if(m_timers.begin(), m_timers.end(), [&](const TimerEntry& e) { return e.due <= entry.due; });
    // Keeps the descending order AdvanceTimers depends on: adding 200 to a queue of 300, 100 gives
    // 300, 200, 100.
    m_timers.insert(it, entry);
}

void ViewDispatcher::AdvanceTimers(uint32_t elapsedMs)
{
    if (m_timers.empty()) {
        return;
    }
    DispatchScope scope(*this);
    m_elapsedTotal += elapsedMs;
    // Only the timers queued before this advance fire now; one a handler re-arms (even with no delay)
    // waits for the next frame instead of looping here.
    const uint64_t firstNewSerial = m_timerSerial;
    for (;;) {
        size_t pick = m_timers.size();
        // Scans from the soonest entry and stops at the first one not yet due, since all entries
        // before it are due even later. With dues 30, 10 and a clock that reaches 20, the 10 fires
        // and the 30 ends the search. Entries added during this advance are stepped over, not
        // removed.
        for (size_t i = m_timers.size(); i-- > 0;) {
            if (m_timers[i].due > m_elapsedTotal) {
                break;
            }
            if (m_timers[i].serial < firstNewSerial) {
                pick = i;
                break;
            }
        }
        if (pick == m_timers.size()) {
            break;
        }
        // The entry is copied and erased before the call because the handler may add or remove
        // timers, or delete its view. The search then starts afresh, so no index is kept across a
        // handler.
        TimerEntry entry = m_timers[pick];
        m_timers.erase(m_timers.begin() + static_cast<std::ptrdiff_t>(pick));
        entry.handler->OnTimer(entry.param);
    }
}

void ViewDispatcher::RemoveTimers(View* handler)
{
    if (handler == nullptr) {
        m_timers.clear();
        return;
    }
    std::erase_if(m_timers, [handler](const TimerEntry& e) { return e.handler == handler; });
}

void ViewDispatcher::Paint(Rect& dirtyRect)
{
    DispatchScope scope(*this);
    if (m_mainView != nullptr && m_mainView->IsDirty()) {
        m_mainView->Paint(dirtyRect);
    }
    // The index and the size read again each round keep the loop in bounds even if a Paint call
    // changes the stack; iterators could be left invalid.
    for (size_t i = 0; i < m_modalStack.size(); ++i) {
        m_modalStack[i]->Paint(dirtyRect);
    }
    if (m_popup != nullptr) {
        m_popup->Paint(dirtyRect);
    }
    if (m_overlay != nullptr) {
        m_overlay->Paint();
    }
}

void ViewDispatcher::DeleteLater(std::unique_ptr<View> view)
{
    if (view == nullptr) {
        return;
    }
    if (view->Parent() != nullptr) {
        // RemoveChild hands back an owning pointer, but the parameter already owns the view;
        // releasing the returned one leaves a single owner and avoids a double delete.
        view->Parent()->RemoveChild(view.get()).release();
    }
    ForgetTree(view.get());
    // With no dispatch running the view is not moved away, so the by-value parameter frees it as
    // the call ends.
    if (m_dispatchDepth > 0) {
        m_deferred.push_back(std::move(view));
    }
}

// Meant for a view already being destroyed, so owning pointers are released, not reset: a reset
// would delete it a second time. An entry released in m_deferred stays as a null, which
// FlushDeferred discards harmlessly.
void ViewDispatcher::ForgetView(View* view)
{
    if (m_captured == view) {
        m_captured = nullptr;
    }
    if (m_mainView == view) {
        m_mainView = nullptr;
    }
    std::erase(m_modalStack, view);
    if (m_popup.get() == view) {
        m_popup.release();
    }
    for (auto& deferred : m_deferred) {
        if (deferred.get() == view) {
            deferred.release();
        }
    }
    RemoveTimers(view);
}

// Must run while the stored views are still alive, because it calls IsWithin on the captured view,
// the roots and the timer handlers. It leaves m_popup and m_deferred alone; ClosePopup has already
// taken the popup out by then.
void ViewDispatcher::ForgetTree(View* root)
{
    if (m_captured != nullptr && m_captured->IsWithin(root)) {
        // A parked view lives on until the flush, so its own tracking state is cleared together
        // with the capture.
        m_captured->m_tracking = 0;
        m_captured = nullptr;
    }
    if (m_mainView != nullptr && m_mainView->IsWithin(root)) {
        m_mainView = nullptr;
    }
    std::erase_if(m_modalStack, [root](View* v) { return v->IsWithin(root); });
    std::erase_if(m_timers, [root](const TimerEntry& e) { return e.handler->IsWithin(root); });
}

void ViewDispatcher::FlushDeferred()
{
    // A destructor may defer further deletions; keep going until none is left.
    while (!m_deferred.empty()) {
        // The batch is moved to a local list so that destructors calling ForgetView or DeleteLater
        // work on an m_deferred that is not itself being cleared.
        std::vector<std::unique_ptr<View>> doomed = std::move(m_deferred);
        m_deferred.clear();
        doomed.clear();
    }
}

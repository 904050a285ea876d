#pragma once

// ViewDispatcher: between the Application's frame loop and the view trees.
//
// It knows the roots on screen: one main view (the current screen, owned by the game), a stack of modal
// views (running dialogs, which live on their callers' stacks) and at most one popup (owned here). Every
// frame the Application hands it the queued input events, advances its millisecond timers and asks it to
// paint.
//
// - Routing: the popup first, else the top of the modal stack, else the main view. Pen events go to the
//   captured view when there is one; keys go to the target root and, when it leaves them, to the client.
//   While a popup is open, keys go to the client only and a pen down outside it closes it. A modal root
//   that takes no input (a dialog that has its result) hears nothing more: its pen events are dropped
//   and its keys go to the client.
// - Painting: the main view when it is dirty, every modal view bottom up, the popup, the overlay.
// - Timers are one-shot and keyed to the views that handle them; a view's destruction drops its timers.
// - Views deleted through the dispatcher while it is routing an event or firing timers (a popup row that
//   closes its popup, a handler that deletes its own view with DeleteLater) are freed once the outermost
//   dispatch returns, so the code still running in them never touches freed memory.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "vuvoz/base/Rect.h"
#include "vuvoz/platform/InputEvent.h"

class AppClient;
class Application;
class PopupView;
class Surface;
class View;

// Something drawn over every root, last in each paint.
class ViewOverlay {
public:
    virtual ~ViewOverlay() = default;
    virtual void Paint() = 0;
};

class ViewDispatcher {
public:
    explicit ViewDispatcher(Application* application);
    ~ViewDispatcher();

    ViewDispatcher(const ViewDispatcher&) = delete;
    ViewDispatcher& operator=(const ViewDispatcher&) = delete;

    Application* GetApplication() const { return m_application; }
    // The client that receives the keys no view took: the application's client, unless one was set here
    // (a test's fake client, or a dispatcher that runs without an application).
    AppClient* Client() const;
    void SetClient(AppClient* client) { m_client = client; }
    // The surface every view paints into (the display's back buffer); its size is the logical screen.
    // The application hands it over once the display is open.
    Surface* BackBuffer() const;
    void SetBackBuffer(Surface* backBuffer) { m_backBuffer = backBuffer; }
    // One frame of the application's frame function, as modal loops run it; false when a quit message
    // arrived (or when there is no application to run). A frame function set here replaces the
    // application's (a test that drives the loop itself).
    bool RunFrame();
    void SetFrameFunction(std::function<bool()> frame) { m_frameFunction = std::move(frame); }
    // Width and height of the logical screen (the back buffer's size; 320 x 240 without one).
    int32_t ScreenWidth() const;
    int32_t ScreenHeight() const;

    // Roots.
    void SetMainView(View* view);
    View* MainView() const { return m_mainView; }
    void PushModal(View* view);
    // Invalidates the main view and removes the top of the modal stack; returns it (null when empty).
    View* PopModal();
    bool HasModal() const { return !m_modalStack.empty(); }
    View* TopModal() const { return m_modalStack.empty() ? nullptr : m_modalStack.back(); }
    size_t ModalCount() const { return m_modalStack.size(); }
    // Takes ownership of the popup and places and shows it (PopupView::PlaceAt). A popup still open is
    // closed first.
    void ShowPopup(std::unique_ptr<PopupView> popup, Point anchor, const Rect& area, uint32_t flags);
    // Deletes the popup (deferred while a dispatch is running), forgets it and invalidates the main view.
    void ClosePopup();
    PopupView* Popup() const { return m_popup.get(); }
    // Takes a modal view off the stack wherever it stands (a dialog whose loop ends while a dialog it did
    // not open still sits above it); invalidates the main view like PopModal.
    void RemoveModal(View* view);
    void SetOverlay(ViewOverlay* overlay) { m_overlay = overlay; }
    ViewOverlay* Overlay() const { return m_overlay; }

    // Pen capture, set by View::PenDown and released by View::PenUp.
    void SetCapture(View* view);
    View* ReleaseCapture();
    View* CapturedView() const { return m_captured; }

    // Routes one input event; always true.
    bool DispatchEvent(const InputEvent& event);

    // Timers, one-shot, in milliseconds of frame time.
    void AddTimer(uint32_t delayMs, int32_t param, View* handler);
    void AdvanceTimers(uint32_t elapsedMs);
    // Removes every queued timer of the handler; null empties the queue.
    void RemoveTimers(View* handler);
    size_t TimerCount() const { return m_timers.size(); }

    // Paints the roots into the back buffer and grows dirtyRect by the area to present.
    void Paint(Rect& dirtyRect);

    // Frees the view once no dispatch is running (at once when none is). The view leaves its parent and
    // the dispatcher forgets it and its subtree now.
    void DeleteLater(std::unique_ptr<View> view);

private:
    friend class View;

    struct TimerEntry {
        uint32_t due;
        int32_t param;
        View* handler;
        uint64_t serial;  // order of adding: a timer added while timers fire waits for the next advance
    };

    // Keeps a dispatch (input, timers, paint) counted so that deferred deletions wait for the outermost.
    class DispatchScope {
    public:
        explicit DispatchScope(ViewDispatcher& dispatcher);
        ~DispatchScope();

    private:
        ViewDispatcher& m_dispatcher;
    };

    // Called by a view's destructor and before a deferred deletion: drops every reference to the view.
    void ForgetView(View* view);
    // The same for a whole subtree (capture held below it, timers of any view in it).
    void ForgetTree(View* root);
    void FlushDeferred();
    void DispatchToPopup(const InputEvent& event);
    void DispatchToRoot(View* root, const InputEvent& event);
    void KeyToClient(const InputEvent& event);

    Surface* m_backBuffer = nullptr;
    Application* m_application = nullptr;
    AppClient* m_client = nullptr;
    std::function<bool()> m_frameFunction;
    View* m_mainView = nullptr;
    View* m_captured = nullptr;
    ViewOverlay* m_overlay = nullptr;
    std::unique_ptr<PopupView> m_popup;
    std::vector<View*> m_modalStack;
    std::vector<TimerEntry> m_timers;  // descending due time: the soonest entry is last
    uint32_t m_elapsedTotal = 0;
    uint64_t m_timerSerial = 0;
    int32_t m_dispatchDepth = 0;
    std::vector<std::unique_ptr<View>> m_deferred;
};

#pragma once

// Fakes for the toolkit's tests: views that record what reaches them (and can run a hook at any event,
// to delete themselves or open a dialog), a client that records keys, a popup of a chosen size, and a
// frame function that plays scripted events into the dispatcher the way the application's frame does.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "vuvoz/gfx/Surface.h"
#include "vuvoz/platform/InputEvent.h"
#include "vuvoz/ui/AppClient.h"
#include "vuvoz/ui/PopupView.h"
#include "vuvoz/ui/View.h"
#include "vuvoz/ui/ViewDispatcher.h"

using EventLog = std::vector<std::string>;

inline std::string Pt(Point p)
{
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

class RecordingView : public View {
public:
    RecordingView(ViewDispatcher* owner, EventLog* log, std::string name, const Rect& rect,
                  uint32_t flags = ViewVisibleEnabled, int32_t id = 0)
        : View(owner, rect, ViewKindPlain, id, flags), m_log(log), m_name(std::move(name))
    { }
    ~RecordingView() override
    {
        if (destroyed != nullptr) {
            ++*destroyed;
        }
    }

    void OnTimer(int32_t param) override
    {
        Note("timer " + std::to_string(param));
        if (onTimer) {
            onTimer(param);
        }
    }
    void Draw() override { Note("draw"); }
    void OnPenDown(Point p) override
    {
        Note("down " + Pt(p));
        if (onPenDown) {
            onPenDown(p);
        }
    }
    void OnPenUp(Point p) override
    {
        Note("up " + Pt(p));
        if (onPenUp) {
            onPenUp(p);
        }
    }
    void OnClick(Point p) override
    {
        Note("click " + Pt(p));
        if (onClick) {
            onClick(p);
        }
    }
    void OnPenMove(Point p) override { Note("move " + Pt(p)); }
    bool OnKeyDown(int32_t key) override
    {
        Note("keydown " + std::to_string(key));
        return handlesKeys;
    }
    bool OnKeyUp(int32_t key) override
    {
        Note("keyup " + std::to_string(key));
        return handlesKeys;
    }

    const std::string& Name() const { return m_name; }

    bool handlesKeys = false;
    int* destroyed = nullptr;
    std::function<void(Point)> onPenDown;
    std::function<void(Point)> onPenUp;
    std::function<void(Point)> onClick;
    std::function<void(int32_t)> onTimer;

private:
    void Note(const std::string& what)
    {
        if (m_log != nullptr) {
            m_log->push_back(m_name + " " + what);
        }
    }

    EventLog* m_log;
    std::string m_name;
};

class RecordingClient : public AppClient {
public:
    explicit RecordingClient(EventLog* log) : m_log(log) { }
    void Tick(int32_t) override { }
    void OnKeyDown(int32_t key) override { m_log->push_back("client keydown " + std::to_string(key)); }
    void OnKeyUp(int32_t key) override { m_log->push_back("client keyup " + std::to_string(key)); }
    void OnSuspend() override { }
    void OnResume() override { }

private:
    EventLog* m_log;
};

class TestPopup : public PopupView {
public:
    TestPopup(ViewDispatcher* owner, EventLog* log, Size size, Size minSize = Size{0, 0})
        : PopupView(owner), m_log(log), m_size(size), m_minSize(minSize)
    { }
    ~TestPopup() override
    {
        if (destroyed != nullptr) {
            ++*destroyed;
        }
    }
    Size GetSize() override { return m_size; }
    Size GetMinSize() override { return m_minSize; }
    void OnLayout(const Rect& rect) override { laidOut = rect; }
    void OnClose() override
    {
        if (m_log != nullptr) {
            m_log->push_back("popup close");
        }
    }
    void Draw() override
    {
        if (m_log != nullptr) {
            m_log->push_back("popup draw");
        }
    }
    void OnPenDown(Point p) override
    {
        if (m_log != nullptr) {
            m_log->push_back("popup down " + Pt(p));
        }
    }
    void OnClick(Point p) override
    {
        if (m_log != nullptr) {
            m_log->push_back("popup click " + Pt(p));
        }
        if (onClick) {
            onClick(p);
        }
    }

    Rect laidOut{};
    int* destroyed = nullptr;
    std::function<void(Point)> onClick;

private:
    EventLog* m_log;
    Size m_size;
    Size m_minSize;
};

// The application's frame, played from a script: each frame dispatches the next batch of events,
// advances the timers by a fixed step and paints when the frame period has gathered. A batch marked
// quit ends the frame with false, as a quit message would. Runs at most frameLimit frames in all, so a
// loop that never ends fails the test instead of hanging it.
class ScriptedFrames {
public:
    struct Batch {
        std::vector<InputEvent> events;
        bool quit = false;
        std::function<void()> action;  // runs at the start of the frame (the client's tick)
    };

    explicit ScriptedFrames(ViewDispatcher& dispatcher, uint32_t stepMs = 10)
        : m_dispatcher(dispatcher), m_stepMs(stepMs)
    {
        dispatcher.SetFrameFunction([this] { return RunFrame(); });
    }
    ~ScriptedFrames() { m_dispatcher.SetFrameFunction(nullptr); }

    void Tap(int16_t x, int16_t y) { Events({InputEvent::Pen(InputPenDown, x, y), InputEvent::Pen(InputPenUp, x, y)}); }
    void Events(std::vector<InputEvent> events)
    {
        Batch batch;
        batch.events = std::move(events);
        m_script.push_back(std::move(batch));
    }
    void Idle(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            m_script.push_back(Batch{});
        }
    }
    void Quit()
    {
        Batch batch;
        batch.quit = true;
        m_script.push_back(std::move(batch));
    }
    void Action(std::function<void()> action)
    {
        Batch batch;
        batch.action = std::move(action);
        m_script.push_back(std::move(batch));
    }

    bool RunFrame()
    {
        if (++m_frames > frameLimit) {
            return false;
        }
        Batch batch;
        if (!m_script.empty()) {
            batch = std::move(m_script.front());
            m_script.pop_front();
        }
        if (batch.quit) {
            return false;
        }
        if (batch.action) {
            batch.action();
        }
        for (const InputEvent& event : batch.events) {
            m_dispatcher.DispatchEvent(event);
        }
        m_dispatcher.AdvanceTimers(m_stepMs);
        m_accumulated += m_stepMs;
        if (m_accumulated > 30) {
            m_accumulated = 0;
            Rect dirty{};
            m_dispatcher.Paint(dirty);
            lastDirty = dirty;
            ++paints;
        }
        return true;
    }

    int Frames() const { return m_frames; }
    size_t Pending() const { return m_script.size(); }

    int frameLimit = 1000;
    int paints = 0;
    Rect lastDirty{};

private:
    ViewDispatcher& m_dispatcher;
    uint32_t m_stepMs;
    uint32_t m_accumulated = 0;
    int m_frames = 0;
    std::deque<Batch> m_script;
};

// A dispatcher with a 320 x 240 back buffer and a recording client, as most tests want it.
struct DispatcherFixture {
    EventLog log;
    Surface backBuffer{Size{320, 240}};
    RecordingClient client{&log};
    ViewDispatcher dispatcher{nullptr};

    DispatcherFixture()
    {
        dispatcher.SetBackBuffer(&backBuffer);
        dispatcher.SetClient(&client);
    }

    void Dispatch(const InputEvent& event) { dispatcher.DispatchEvent(event); }
    void Down(int16_t x, int16_t y) { Dispatch(InputEvent::Pen(InputPenDown, x, y)); }
    void Up(int16_t x, int16_t y) { Dispatch(InputEvent::Pen(InputPenUp, x, y)); }
    void Move(int16_t x, int16_t y) { Dispatch(InputEvent::Pen(InputPenMove, x, y)); }
    void Tap(int16_t x, int16_t y)
    {
        Down(x, y);
        Up(x, y);
    }
    void KeyDown(int32_t key) { Dispatch(InputEvent::Key(InputKeyDown, key)); }
    void KeyUp(int32_t key) { Dispatch(InputEvent::Key(InputKeyUp, key)); }
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> out = std::move(log);
        log.clear();
        return out;
    }
};

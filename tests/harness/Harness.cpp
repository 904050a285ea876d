/*
 * Runs an Application without a screen inside a Google Test test, frame by frame, on a simulated
 * clock with injected pen and key input. The application is started with a wrapper client, so
 * every frame's tick first goes through BeforeTick, which counts it and runs the per-frame hook
 * and the scheduled actions, and then reaches the test's own client. Step and StepUntil are what
 * make frames happen; the input methods hand events to the headless device and, except for the
 * Post forms, step one frame themselves. Failed expectations between construction and destruction
 * are caught by a listener that saves the back buffer.
 */
#include "tests/harness/Harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "vuvoz/gfx/Surface.h"
#include "vuvoz/platform/Input.h"
#include "vuvoz/ui/Application.h"
#include "vuvoz/ui/ViewDispatcher.h"

// Stands between the application and the test's client: runs the scripted actions inside the frame
// function and keeps the simulated clock moving, so that the next frame paints.
class Harness::Client : public AppClient {
public:
    Client(Harness& harness, AppClient* inner) : m_harness(harness), m_inner(inner) { }

    void Tick(int32_t elapsed) override
    {
        if (!m_forwarding)
            return;
        m_harness.BeforeTick();
        if (m_inner != nullptr)
            m_inner->Tick(elapsed);
        // With the frame's 1 ms sleep the next frame measures one more than the period: it paints.
        device::headless::AdvanceClock(m_harness.m_framePeriod);
    }
    void OnKeyDown(int32_t key) override
    {
        if (m_inner != nullptr)
            m_inner->OnKeyDown(key);
    }
    void OnKeyUp(int32_t key) override
    {
        if (m_inner != nullptr)
            m_inner->OnKeyUp(key);
    }
    void OnSuspend() override
    {
        if (m_inner != nullptr)
            m_inner->OnSuspend();
    }
    void OnResume() override
    {
        if (m_inner != nullptr)
            m_inner->OnResume();
    }

    // Gates Tick alone: keys, suspend and resume reach the inner client whatever its value. While
    // it is false no frame is counted, no action runs and the clock is not advanced here.
    bool m_forwarding = false;

private:
    Harness& m_harness;
    AppClient* m_inner;
};

// Writes the frame as a PNG whenever an expectation fails while the harness lives.
class Harness::FailureDump : public ::testing::EmptyTestEventListener {
public:
    // The test's name is taken now: while a result is being reported the framework holds its own lock,
    // and asking it anything then would wait for ever.
    explicit FailureDump(Harness& harness) : m_harness(harness)
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "harness";
        // Parameterized tests have slashes in their names, which would turn into folders in the
        // dump's path.
        for (char& ch : m_name) {
            if (ch == '/')
                ch = '_';
        }
    }

    void OnTestPartResult(const ::testing::TestPartResult& result) override
    {
        if (!result.failed() || m_dumping)
            return;
        // A failure reported while the picture is being written must not start another dump from
        // within this one.
        m_dumping = true;
        const std::string path = m_harness.DumpPng(m_name + "-" + std::to_string(++m_count));
        if (!path.empty())
            std::fprintf(stderr, "harness: the frame at the failure is in %s\n", path.c_str());
        m_dumping = false;
    }

private:
    Harness& m_harness;
    std::string m_name;
    int m_count = 0;
    bool m_dumping = false;
};

Harness::Harness(AppClient* client, const HarnessSetup& setup)
    : Harness(std::make_unique<Application>(), nullptr, client, setup)
{ }

Harness::Harness(Application& application, AppClient* client, const HarnessSetup& setup)
    : Harness(nullptr, &application, client, setup)
{ }

// Exactly one of own and given is set. The reference binds through m_ownApplication when given is
// null, so that member has to be initialized, and hence declared, before m_application. The Client
// gets a reference to a harness still under construction and may only store it.
Harness::Harness(std::unique_ptr<Application> own, Application* given, AppClient* client, const HarnessSetup& setup)
    : m_ownApplication(std::move(own)),
      m_application(given != nullptr ? *given : *m_ownApplication),
      m_client(std::make_unique<Client>(*this, client)),
      m_framePeriod(setup.framePeriod)
{
    device::headless::Reset(setup.device);
    m_ready = m_application.Init(nullptr, u"Harness", m_client.get(), setup.framePeriod, setup.flags);
    EXPECT_TRUE(m_ready) << "the application did not start headless";
    if (m_ready) {
        // The loop's first frame only starts its clock; the test's client does not see it.
        m_application.RunFrame();
        // Tick was not forwarding during that first frame, so the step it normally gives the clock
        // is made by hand.
        device::headless::AdvanceClock(m_framePeriod);
    }
    // From here on ticks count: the first frame a test steps is frame 1.
    m_client->m_forwarding = true;
    // The listener list takes ownership of what is appended, while m_dump owns it too; the
    // destructor's Release gives it back, so it is deleted once.
    m_dump = std::make_unique<FailureDump>(*this);
    ::testing::UnitTest::GetInstance()->listeners().Append(m_dump.get());
}

Harness::~Harness()
{
    ::testing::UnitTest::GetInstance()->listeners().Release(m_dump.get());
    // Ticks during the teardown must not run leftover actions or reach the test's client. Shutdown
    // is called on an application the caller gave as well as on an owned one.
    m_client->m_forwarding = false;
    m_application.Dispatcher().SetMainView(nullptr);
    m_application.Dispatcher().RemoveTimers(nullptr);
    m_application.Shutdown();
}

Application& Harness::App()
{
    return m_application;
}

ViewDispatcher& Harness::Dispatcher()
{
    return m_application.Dispatcher();
}

Surface& Harness::BackBuffer()
{
    return *m_application.Dispatcher().BackBuffer();
}

// The hook runs before the actions. Whatever either of them schedules gets a later frame number,
// so it never runs in the current frame.
void Harness::BeforeTick()
{
    const uint32_t frame = ++m_frame;
    if (m_everyFrame)
        m_everyFrame(frame);
    // Actions may schedule further actions: take the due ones out first.
    std::vector<std::function<void()>> due;
    // The index moves on only past an entry that stays, since erasing shifts the next one into its
    // place. Due actions keep the order in which they were scheduled.
    for (size_t i = 0; i < m_pending.size();) {
        if (m_pending[i].frame <= frame) {
            due.push_back(std::move(m_pending[i].action));
            m_pending.erase(m_pending.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (auto& action : due)
        action();
}

bool Harness::Step(int32_t frames)
{
    for (int32_t i = 0; i < frames; ++i) {
        if (!m_application.RunFrame())
            return false;
    }
    return true;
}

// The condition is tested before each frame and once more at the end: with maxFrames 3 there are
// at most three frames and four tests, and a condition that already holds runs none. If the
// application stops, the condition still decides the result.
bool Harness::StepUntil(const std::function<bool()>& condition, int32_t maxFrames)
{
    for (int32_t i = 0; i < maxFrames; ++i) {
        if (condition())
            return true;
        if (!m_application.RunFrame())
            return condition();
    }
    return condition();
}

// Runs no frame, so a scheduled action can use it; Tap would enter RunFrame again from inside a
// tick.
void Harness::PostTap(int32_t x, int32_t y)
{
    device::headless::PenDown(x, y);
    device::headless::PenUp(x, y);
}

// The first table entry with a usable positive code wins; 0 means that no entry fits.
uint16_t Harness::DeviceKeyFor(int32_t logicalKey)
{
    const Input& input = m_application.GetInput();
    for (uint32_t i = 0; i < input.KeyTableCount(); ++i) {
        const Input::KeyEntry& entry = input.KeyTable()[i];
        if (entry.logicalKey == logicalKey && entry.virtualKey > 0 && entry.virtualKey <= 0x7FFF)
            return static_cast<uint16_t>(entry.virtualKey);
    }
    return 0;
}

void Harness::PostPress(int32_t logicalKey)
{
    const uint16_t code = DeviceKeyFor(logicalKey);
    EXPECT_NE(code, 0) << "no device key gives logical key " << logicalKey;
    device::headless::KeyDown(code);
    device::headless::KeyUp(code);
}

void Harness::Tap(int32_t x, int32_t y)
{
    PostTap(x, y);
    Step(1);
}

// A frame runs with the pen still down, unlike Tap, where both events are sent before the one
// frame.
void Harness::PenDown(int32_t x, int32_t y)
{
    device::headless::PenDown(x, y);
    Step(1);
}

void Harness::PenMove(int32_t x, int32_t y)
{
    device::headless::PenMove(x, y);
    Step(1);
}

void Harness::PenUp(int32_t x, int32_t y)
{
    device::headless::PenUp(x, y);
    Step(1);
}

void Harness::Press(int32_t logicalKey)
{
    PostPress(logicalKey);
    Step(1);
}

void Harness::KeyDown(int32_t logicalKey)
{
    const uint16_t code = DeviceKeyFor(logicalKey);
    EXPECT_NE(code, 0) << "no device key gives logical key " << logicalKey;
    device::headless::KeyDown(code);
    Step(1);
}

void Harness::KeyUp(int32_t logicalKey)
{
    const uint16_t code = DeviceKeyFor(logicalKey);
    EXPECT_NE(code, 0) << "no device key gives logical key " << logicalKey;
    device::headless::KeyUp(code);
    Step(1);
}

// With m_frame at 5, After(0) runs in frame 6, the next one, and After(2) in frame 8. From inside
// frame 6, After(0) means frame 7.
void Harness::After(uint32_t frames, std::function<void()> action)
{
    m_pending.push_back(Pending{m_frame + 1 + frames, std::move(action)});
}

void Harness::OnEveryFrame(std::function<void(uint32_t frame)> hook)
{
    m_everyFrame = std::move(hook);
}

// A point outside fails the test and gives 0, which is also a possible pixel value.
uint16_t Harness::Pixel(int32_t x, int32_t y)
{
    Surface* surface = m_application.Dispatcher().BackBuffer();
    if (surface == nullptr || x < 0 || y < 0 || x >= surface->Width() || y >= surface->Height()) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is outside the back buffer";
        return 0;
    }
    return surface->At(x, y);
}

std::string Harness::DumpPng(const std::string& name)
{
    Surface* surface = m_application.Dispatcher().BackBuffer();
    if (surface == nullptr || surface->Width() <= 0 || surface->Height() <= 0)
        return {};
    device::headless::Picture picture;
    picture.width = surface->Width();
    picture.height = surface->Height();
    picture.pixels.assign(surface->Pixels(), surface->Pixels() + surface->PixelCount());

    const char* folder = std::getenv("ZV_TEST_DUMP_DIR");
    std::filesystem::path path = folder != nullptr && *folder != 0 ? folder : "harness-dumps";
    std::error_code error;
    // An error here is not checked: if the folder cannot be used, WritePng fails and the empty
    // result tells the caller that there is no picture.
    std::filesystem::create_directories(path, error);
    path /= name + ".png";
    return device::headless::WritePng(picture, path.string()) ? path.string() : std::string();
}

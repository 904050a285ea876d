/*
 * These tests drive a small text language for simulated input, first through its parser alone and
 * then through the device's message queue. The parser tests feed ParseInputScript a script and
 * check the event list it fills, or the error text it returns with that list left alone. The
 * delivery test loads a script, opens a window and drains the queue between presented frames, so
 * the frame number on a line decides when its message reaches the window procedure. Record keeps
 * the messages it is handed in the shared vector seen, which has to be cleared before a test
 * counts them.
 */
#include "device/InputScript.h"
#include "device/KeyCodes.h"
#include "device/Session.h"
#include "device/Window.h"
#include "tests/device/DeviceTestSupport.h"

namespace {

TEST(InputScript, ReadsEveryKindOfLine)
{
    std::vector<device::ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(device::ParseInputScript("# a comment\n"
                                         "5 pen down 10 20   # trailing comment\n"
                                         "\n"
                                         "5\tpen move -3 239\r\n"
                                         "2 tap 319 0\n"
                                         "6 key down up\n"
                                         "7 press a\n"
                                         "8 key up 0xC5\n"
                                         "9 focus lost\n"
                                         "9 focus gained\n"
                                         "10 close\n",
                                         events, error))
        << error;
    using E = device::ScriptEvent;
    // Nine lines carry input, and tap and press each expand to a down and an up event: 9 + 2 = 11.
    ASSERT_EQ(events.size(), 11u);
    // Sorted by frame, lines of one frame in their order.
    EXPECT_EQ(events[0].frame, 2u);
    EXPECT_EQ(events[0].kind, E::PenDown);
    EXPECT_EQ(events[1].kind, E::PenUp);
    EXPECT_EQ(events[1].x, 319);
    EXPECT_EQ(events[2].kind, E::PenDown);
    EXPECT_EQ(events[2].x, 10);
    EXPECT_EQ(events[2].y, 20);
    EXPECT_EQ(events[3].kind, E::PenMove);
    EXPECT_EQ(events[3].x, -3);
    EXPECT_EQ(events[4].kind, E::KeyDown);
    EXPECT_EQ(events[4].key, device::KeyCodeUp);
    // A named arrow key is marked to follow the view's rotation, while the letter key below is
    // not.
    EXPECT_TRUE(events[4].turnsWithView);
    EXPECT_EQ(events[5].key, device::DeviceKeyA);
    EXPECT_FALSE(events[5].turnsWithView);
    EXPECT_EQ(events[6].kind, E::KeyUp);
    // The press of a fills events 5 and 6, so the raw hexadecimal code of frame 8 lands at index
    // 7.
    EXPECT_EQ(events[7].key, 0xC5);
    EXPECT_EQ(events[8].kind, E::FocusLost);
    EXPECT_EQ(events[9].kind, E::FocusGained);
    EXPECT_EQ(events[10].kind, E::Close);
}

TEST(InputScript, RefusesABadLineWholeAndNamesIt)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"x pen down 1 2", "line 1:"},
        {"1 pen down 1", "line 1:"},
        {"1 pen down 1 2 3", "line 1:"},
        {"1 pen sideways 1 2", "line 1:"},
        {"1 pen down 40000 2", "line 1:"},
        {"1 pen down 1 -32769", "line 1:"},
        {"\n\n1 key down nosuchkey", "line 3:"},
        {"1 key down 0x0", "line 1:"},
        {"1 key down 0x10000", "line 1:"},
        {"1 press", "line 1:"},
        {"100000001 close", "line 1:"},
        {"-1 close", "line 1:"},
        {"1 focus away", "line 1:"},
        {"1 close now", "line 1:"},
        {"1 jump", "line 1:"},
        {"1", "line 1:"},
    };
    for (const auto& c : cases) {
        // One default event goes in as a marker, so both a cleared list and a half-filled one
        // would change the size.
        std::vector<device::ScriptEvent> events(1);
        std::string error;
        EXPECT_FALSE(device::ParseInputScript(c.text, events, error)) << c.text;
        // rfind with position 0 can match only at the start, so this is a prefix test and the
        // wording after the line number stays free.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
        EXPECT_EQ(events.size(), 1u) << "the old events stay";
    }
}

// Lives outside the test because the window procedure is a plain function and cannot capture a
// local.
std::vector<device::Message> seen;

device::MessageResult Record(device::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    seen.push_back({window, message, wParam, lParam});
    return 0;
}

class ScriptDeliveryTest : public DeviceTest { };

TEST_F(ScriptDeliveryTest, EventsArriveWhenTheirFrameHasBeenPresented)
{
    seen.clear();
    std::string error;
    ASSERT_TRUE(device::headless::LoadInputScript("0 key down left\n2 tap 0 0\n", error)) << error;
    device::Message message;
    EXPECT_FALSE(device::PeekMessage(message, true)) << "events wait for the window";
    device::WindowClass windowClass;
    windowClass.name = u"SCRIPTWND";
    windowClass.procedure = &Record;
    device::RegisterWindowClass(windowClass);
    device::CreateWindow(u"SCRIPTWND", u"", 0, 0, 0, 240, 320);
    // The script is already loaded here, so the expectations below hold only if events are turned
    // after parsing, not during it.
    device::SetViewRotation(device::ViewRotation::Clockwise);
    const auto pump = [] {
        device::Message m;
        while (device::PeekMessage(m, true))
            device::DispatchMessage(m);
    };
    pump();
    ASSERT_EQ(seen.size(), 2u);  // create, then frame 0's key
    EXPECT_EQ(seen[1].message, device::MessageKeyDown);
    // The player's left on a device held left side up is the device's down key.
    EXPECT_EQ(seen[1].wParam, device::KeyCodeDown);
    // One presented frame is not enough for the tap of frame 2, so the count stays at 2 until the
    // second.
    device::NotePresentedFrame();
    pump();
    EXPECT_EQ(seen.size(), 2u);
    device::NotePresentedFrame();
    pump();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2].message, device::MessageLeftButtonDown);
    // The tap at x 0 comes out on the last of the window's 320 rows, 319, because the view is
    // turned.
    EXPECT_EQ(device::PointY(seen[2].lParam), 319);
    EXPECT_EQ(seen[3].message, device::MessageLeftButtonUp);
}

}  // namespace

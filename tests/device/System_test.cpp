/*
 * Exercises the device layer's system services: memory figures, message boxes, debug output,
 * events, loadable modules and text conversion. Most tests make the ordinary device calls and then
 * check what the headless side recorded, such as printed lines, counters and flags, or first use
 * it to set figures or hide modules and exports. The conversion test needs no fixture, since it
 * only compares strings.
 */
#include <cstdio>
#include <png.h>
#include <thread>

#include "device/Debug.h"
#include "device/Event.h"
#include "device/Memory.h"
#include "device/MessageBox.h"
#include "device/Module.h"
#include "device/Shell.h"
#include "device/Utf16.h"
#include "tests/device/DeviceTestSupport.h"

namespace {

using SystemTest = DeviceTest;

TEST_F(SystemTest, MemoryStatusComesFromTheSystemUnlessATestSetsIt)
{
    device::MemoryStatus status;
    ASSERT_TRUE(device::GetMemoryStatus(status));
    // The real figures differ from machine to machine, so only their relation can be checked
    // before the test sets its own.
    EXPECT_GT(status.totalPhysical, 0u);
    EXPECT_LE(status.availablePhysical, status.totalPhysical);
    device::headless::SetMemoryStatus({64ull << 20, 3584ull << 10});
    ASSERT_TRUE(device::GetMemoryStatus(status));
    EXPECT_EQ(status.totalPhysical, 64ull << 20);
    EXPECT_EQ(status.availablePhysical, 3584ull << 10);
}

TEST_F(SystemTest, HeadlessMessageBoxesPrintAndAnswerTheirDefault)
{
    struct Case {
        uint32_t style;
        int32_t answer;
    };
    // The default bits pick a button by its position: the second of Yes and No answers No, the
    // third of Yes, No and Cancel answers Cancel. The last row names a third button in a box that
    // has only one, and the answer falls back to OK.
    const Case cases[] = {
        {device::MessageBoxOk, device::ResultOk},
        {device::MessageBoxOkCancel, device::ResultOk},
        {device::MessageBoxOkCancel | device::MessageBoxDefaultSecond, device::ResultCancel},
        {device::MessageBoxYesNo, device::ResultYes},
        {device::MessageBoxYesNo | device::MessageBoxDefaultSecond, device::ResultNo},
        {device::MessageBoxYesNoCancel | device::MessageBoxDefaultThird, device::ResultCancel},
        {device::MessageBoxOk | device::MessageBoxDefaultThird, device::ResultOk},
    };
    for (const Case& c : cases)
        EXPECT_EQ(device::ShowMessageBox(nullptr, u"text", u"cap", c.style), c.answer) << c.style;
    // The seven boxes of the table were recorded too. Without this reset they would stand before
    // the two lines expected from MessageBoxLines.
    device::headless::Reset();
    testing::internal::CaptureStderr();
    device::ShowMessageBox(nullptr, u"Not enough mana found!", u"Startup error", 0);
    // A null caption is printed as "Error".
    device::ShowMessageBox(nullptr, u"Unable to init text composer!", nullptr, 0);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "Startup error: Not enough mana found!\nError: Unable to init text composer!\n");
    EXPECT_EQ(
        device::headless::MessageBoxLines(),
        (std::vector<std::string>{"Startup error: Not enough mana found!", "Error: Unable to init text composer!"}));
}

TEST_F(SystemTest, DebugOutputGoesToStandardErrorAsItIs)
{
    testing::internal::CaptureStderr();
    device::DebugOutput(u"Accepted: (Distance = 3, Index = 4)\n");
    // U+00E9 comes out as the two UTF-8 bytes c3 a9, with no line break added.
    device::DebugOutput(u"\u00e9");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Accepted: (Distance = 3, Index = 4)\n\xc3\xa9");
}

TEST_F(SystemTest, NamedEventsAreSharedAndCounted)
{
    // The second create with the same name yields the same handle, yet each create is paired with
    // a close of its own. With both flags false the event starts unset and resets itself when a
    // wait succeeds.
    device::EventHandle first = device::CreateEvent(u"BackLightChangeEvent", false, false);
    device::EventHandle second = device::CreateEvent(u"BackLightChangeEvent", false, false);
    EXPECT_EQ(first, second);
    EXPECT_FALSE(device::WaitForEvent(first, 0));
    device::SetEvent(second);
    EXPECT_TRUE(device::WaitForEvent(first, 0));
    EXPECT_FALSE(device::WaitForEvent(first, 0)) << "an automatic event lets one waiter through";
    EXPECT_EQ(device::headless::EventSetCount(u"BackLightChangeEvent"), 1u);
    device::CloseEvent(first);
    device::CloseEvent(second);

    // With both flags true the event starts set and stays set through any number of waits, until
    // ResetEvent.
    device::EventHandle manual = device::CreateEvent(nullptr, true, true);
    EXPECT_TRUE(device::WaitForEvent(manual, 0));
    EXPECT_TRUE(device::WaitForEvent(manual, 0));
    device::ResetEvent(manual);
    // The event is unset now, so the endless wait below returns only through this thread. It does
    // not matter which comes first, because a manual event stays set for a wait that begins later.
    std::thread setter([manual] { device::SetEvent(manual); });
    EXPECT_TRUE(device::WaitForEvent(manual, device::WaitForever));
    // The thread uses the handle, so it has to finish before the event is closed.
    setter.join();
    device::CloseEvent(manual);
}

TEST_F(SystemTest, LibrariesBindTheirExportsByName)
{
    device::ModuleHandle shell = device::LoadModule(u"AYGSHELL.DLL");
    ASSERT_NE(shell, nullptr);
    // Nothing checks this cast: the signature written here must match the function behind the
    // name.
    auto fullScreen =
        reinterpret_cast<int32_t (*)(device::WindowHandle, uint32_t)>(device::FindExport(shell, "SHFullScreen"));
    ASSERT_NE(fullScreen, nullptr);
    EXPECT_EQ(device::FindExport(shell, "SHCloseApps"), nullptr) << "there are no other applications to close";
    fullScreen(nullptr, 0x2A);
    EXPECT_EQ(device::headless::LastFullScreenFlags(), 0x2Au);
    device::FreeModule(shell);

    device::ModuleHandle core = device::LoadModule(u"coredll.dll");
    auto idle = reinterpret_cast<void (*)()>(device::FindExport(core, "SystemIdleTimerReset"));
    ASSERT_NE(idle, nullptr);
    idle();
    idle();
    EXPECT_EQ(device::headless::IdleTimerResets(), 2u);
    device::FreeModule(core);
    EXPECT_EQ(device::LoadModule(u"nothing.dll"), nullptr);
}

TEST_F(SystemTest, HiddenLibrariesAndExportsCanBeMissing)
{
    device::headless::SetModuleHidden(u"gx.dll", true);
    EXPECT_EQ(device::LoadModule(u"gx.dll"), nullptr);
    device::headless::SetModuleHidden(u"gx.dll", false);
    device::headless::SetExportHidden(u"gx.dll", "?GXSuspend@@YAHXZ", true);
    // The module may already be held elsewhere, so the count is compared with its starting value,
    // not with zero.
    const int32_t before = device::headless::ModuleReferences(u"gx.dll");
    // Loaded as GX.DLL but counted and hidden as gx.dll: letter case makes no difference to module
    // names.
    device::ModuleHandle gx = device::LoadModule(u"GX.DLL");
    ASSERT_NE(gx, nullptr);
    EXPECT_EQ(device::headless::ModuleReferences(u"gx.dll"), before + 1);
    EXPECT_EQ(device::FindExport(gx, "?GXSuspend@@YAHXZ"), nullptr);
    EXPECT_NE(device::FindExport(gx, "?GXResume@@YAHXZ"), nullptr);
    device::FreeModule(gx);
    EXPECT_EQ(device::headless::ModuleReferences(u"gx.dll"), before);
}

TEST(Utf16, RoundTripsAndReplacesWhatIsMalformed)
{
    // The text covers UTF-8 forms of one to four bytes; U+1F600 also needs a surrogate pair in
    // UTF-16.
    const std::u16string text = u"Zov \u00e9\u4e2d\U0001F600";
    EXPECT_EQ(device::Utf16FromUtf8(device::Utf8FromUtf16(text)), text);
    // Half a surrogate pair has no character of its own and becomes U+FFFD, which is ef bf bd in
    // UTF-8.
    EXPECT_EQ(device::Utf8FromUtf16(std::u16string(1, char16_t(0xD800))), "\xef\xbf\xbd");
    // The literal is split because a hex escape takes every hex digit that follows: "\xffb" would
    // be a single escape, too large for a char.
    EXPECT_EQ(device::Utf16FromUtf8("a\xff"
                                    "b"),
              u"a\ufffdb");
    // A three-byte character cut short after two bytes: each byte left over gives its own U+FFFD.
    EXPECT_EQ(device::Utf16FromUtf8("\xe4\xb8"), u"\ufffd\ufffd");
    EXPECT_EQ(device::Utf16FromUtf8("\xc0\xaf"), u"\ufffd\ufffd") << "overlong forms are refused";
    EXPECT_EQ(device::Utf8FromUtf16(static_cast<const char16_t*>(nullptr)), "");
}

}  // namespace

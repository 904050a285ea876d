/*
 * Checks how the global Gapi table loads gx.dll, binds its functions and releases it again. The
 * entries called without the library answer zero or null instead of failing. The fixture gives
 * each test an unloaded table and a fresh simulated device, and the tests of loading compare
 * module references with a baseline to see that a refused or unloaded library is not kept.
 */
#include <gtest/gtest.h>

#include "device/Headless.h"
#include "vuvoz/platform/Gapi.h"

namespace {

class GapiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The table is global and outlives a test, so it is unloaded before the device beneath it
        // is reset.
        Gapi.Unload();
        device::headless::Reset();
        m_references = device::headless::ModuleReferences(u"gx.dll");
    }
    void TearDown() override
    {
        Gapi.Unload();
        device::headless::Reset();
    }
    // The count taken right after the reset; a loaded library shows as one more.
    int32_t m_references = 0;
};

TEST_F(GapiTest, ClosingBeforeAnyLoadDoesNothing)
{
    EXPECT_FALSE(Gapi.IsLoaded());
    EXPECT_EQ(Gapi.closeDisplay(), 0);
    EXPECT_EQ(Gapi.closeInput(), 0);
    EXPECT_EQ(Gapi.beginDraw(), nullptr);
}

TEST_F(GapiTest, LoadsOnceAndBindsTheDevicesFunctions)
{
    ASSERT_TRUE(Gapi.Load());
    EXPECT_TRUE(Gapi.IsLoaded());
    EXPECT_EQ(device::headless::ModuleReferences(u"gx.dll"), m_references + 1);
    EXPECT_TRUE(Gapi.Load());
    EXPECT_EQ(device::headless::ModuleReferences(u"gx.dll"), m_references + 1) << "the second load loads nothing";
    EXPECT_EQ(Gapi.displayProperties().cxWidth, 240u);
    EXPECT_EQ(Gapi.defaultKeys(2).a, 0xC1);
    EXPECT_EQ(Gapi.openInput(), 1);
    EXPECT_TRUE(device::headless::IsInputOpen());
    EXPECT_EQ(Gapi.closeInput(), 1);
    Gapi.Unload();
    EXPECT_FALSE(Gapi.IsLoaded());
    EXPECT_EQ(device::headless::ModuleReferences(u"gx.dll"), m_references);
    EXPECT_EQ(Gapi.closeDisplay(), 0) << "closing after the unload does nothing";
    EXPECT_EQ(Gapi.closeInput(), 0);
}

TEST_F(GapiTest, OptionalFunctionsMayBeMissingAndAnswerZero)
{
    // The exports must be hidden before Load, because that is when the functions are bound.
    device::headless::SetExportHidden(u"gx.dll", device::GapiSetViewportName, true);
    device::headless::SetExportHidden(u"gx.dll", device::GapiIsDisplayDRAMBufferName, true);
    ASSERT_TRUE(Gapi.Load());
    EXPECT_EQ(Gapi.setViewport(0, 320, 0, 0), 0);
    EXPECT_EQ(Gapi.isDisplayDramBuffer(), 0);
}

TEST_F(GapiTest, ALibraryMissingARequiredFunctionIsRefusedAndReleased)
{
    const char* required[] = {device::GapiOpenDisplayName,       device::GapiCloseDisplayName,
                              device::GapiBeginDrawName,         device::GapiEndDrawName,
                              device::GapiSuspendName,           device::GapiResumeName,
                              device::GapiDisplayPropertiesName, device::GapiOpenInputName,
                              device::GapiCloseInputName,        device::GapiDefaultKeysName};
    for (const char* name : required) {
        // One function is hidden at a time and shown again at the end of the pass, so each refusal
        // is due to that name alone.
        device::headless::SetExportHidden(u"gx.dll", name, true);
        EXPECT_FALSE(Gapi.Load()) << name;
        EXPECT_FALSE(Gapi.IsLoaded());
        EXPECT_EQ(device::headless::ModuleReferences(u"gx.dll"), m_references) << "released: " << name;
        EXPECT_EQ(Gapi.closeDisplay(), 0) << "the table is as it was";
        EXPECT_EQ(Gapi.openInput(), 0);
        device::headless::SetExportHidden(u"gx.dll", name, false);
    }
    device::headless::SetModuleHidden(u"gx.dll", true);
    EXPECT_FALSE(Gapi.Load());
    device::headless::SetModuleHidden(u"gx.dll", false);
    // After ten refused loads and one without the library, the same table must still load.
    EXPECT_TRUE(Gapi.Load());
}

}  // namespace

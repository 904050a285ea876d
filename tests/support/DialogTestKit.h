#pragma once
// What the dialog and widget suites share: the generated sample sprites and fonts loaded into the game's
// sprite manager and text composer, the game's dialog look installed, a plain screen to host widgets, a
// listener that records what it hears, and reference drawings on a scratch surface of the screen's size.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/programharness/ProgramHarness.h"
#include "tests/support/ScopedGameDialogLook.h"
#include "tests/support/ScopedWidgetDialogs.h"
#include "vuvoz/gfx/Surface.h"
#include "vuvoz/ui/CommandListener.h"
#include "vuvoz/ui/Screen.h"

// Loads Data/game.gfx and Data/fonts.dat of the assembled program folder once per process; false (and
// the test should stop) when they are missing.
bool LoadSampleMedia();

struct Heard {
    int32_t id;
    int32_t code;
    int32_t value;
    bool operator==(const Heard&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Heard& heard);

class RecordingListener : public CommandListener {
public:
    void OnCommand(View* sender, int32_t code, int32_t value) override
    {
        heard.push_back(Heard{sender != nullptr ? sender->Id() : -1, code, value});
        if (onCommand)
            onCommand(sender, code, value);
    }
    std::vector<Heard> heard;
    std::function<void(View*, int32_t, int32_t)> onCommand;
};

// A dark full screen that hosts widgets as children.
class HostScreen : public Screen {
public:
    explicit HostScreen(ViewDispatcher* owner);
    void Draw() override;
};

// The harness with the media loaded, the look installed and a host screen as the main view.
class DialogFixture : public ::testing::Test {
protected:
    DialogFixture();
    ~DialogFixture() override;
    void SetUp() override { ASSERT_TRUE(h.Ready() && mediaLoaded) << "the sample data is not built"; }

    // A surface of the screen's size painted as the host paints its background.
    Surface ReferenceSurface();
    // True when the rect of the back buffer equals the same rect of the reference, pixel for pixel; the
    // first difference is reported.
    ::testing::AssertionResult SameRegion(Surface& reference, const Rect& rect);
    // The outer ring of the rect (6 pixels wide) equals the game's lit dialog background in the colour.
    ::testing::AssertionResult FramedIn(const Rect& rect, int32_t colour);
    // How often the sprite stands whole in the rect of the picture (its opaque pixels all equal).
    int CountSprite(const Rect& rect, uint32_t sprite);
    // How many pixels of the rect have the colour.
    int CountColour(const Rect& rect, uint16_t colour);
    // Writes the picture as a PNG named after the test (the harness dump folder).
    void Snapshot(const std::string& suffix = "");

    ProgramHarness h;
    bool mediaLoaded;
    ScopedGameDialogLook look;
    ScopedWidgetDialogs widgetDialogs;
    std::unique_ptr<HostScreen> host;
    RecordingListener listener;
};

/*
 * Runs widgets over a host screen of one flat colour and checks the harness's back buffer against
 * references painted on scratch surfaces. The fixture's constructor makes the host the main view
 * and steps the harness once before the test body starts. A test draws the expected widget on a
 * ReferenceSurface and hands it to SameRegion, or asks FramedIn and the counting methods about the
 * picture directly. None of these checks steps the harness, so a test steps it after changing a
 * widget.
 */
#include "tests/support/DialogTestKit.h"

#include <ostream>

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "tests/programharness/SpriteSearch.h"
#include "tests/support/SampleMedia.h"
#include "vuvoz/base/Rect.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// HostScreen::Draw and ReferenceSurface both fill with this value; were they to differ, SameRegion
// would fail on bare background.
constexpr uint16_t HostColour = 0x2104;

}  // namespace

bool LoadSampleMedia()
{
    // The static keeps the first result, a failure included, so later fixtures neither load again
    // nor retry.
    static const bool loaded = LoadSampleSpritesAndFonts();
    return loaded;
}

std::ostream& operator<<(std::ostream& out, const Heard& heard)
{
    return out << "{id " << heard.id << ", code " << heard.code << ", value " << heard.value << "}";
}

HostScreen::HostScreen(ViewDispatcher* owner) : Screen(owner)
{ }

void HostScreen::Draw()
{
    if (Surface* surface = BackBuffer())
        FillRect(*surface, AbsoluteRect(), HostColour, 255);
}

// A failed load is only remembered here; SetUp turns it into a test failure, because a constructor
// cannot use ASSERT_TRUE.
DialogFixture::DialogFixture() : mediaLoaded(LoadSampleMedia())
{
    host = std::make_unique<HostScreen>(&h.Dispatcher());
    h.Dispatcher().SetMainView(host.get());
    h.Step(1);
}

DialogFixture::~DialogFixture()
{
    // The host is declared after the harness and so destroyed before it; without this the
    // dispatcher would still point at a dead view.
    h.Dispatcher().SetMainView(nullptr);
}

Surface DialogFixture::ReferenceSurface()
{
    Surface surface;
    surface.Create(Size{h.BackBuffer().Width(), h.BackBuffer().Height()});
    FillRect(surface, Rect{0, 0, surface.Width(), surface.Height()}, HostColour, 255);
    return surface;
}

::testing::AssertionResult DialogFixture::SameRegion(Surface& reference, const Rect& rect)
{
    // The rect is not clipped, so it has to lie inside both pictures; an empty one compares
    // nothing and succeeds.
    for (int32_t y = rect.y; y < rect.y + rect.h; ++y) {
        for (int32_t x = rect.x; x < rect.x + rect.w; ++x) {
            const uint16_t want = reference.At(x, y);
            const uint16_t got = h.Pixel(x, y);
            if (want != got)
                return ::testing::AssertionFailure()
                    << "pixel (" << x << ", " << y << ") is " << std::hex << got << ", the reference has " << want;
        }
    }
    return ::testing::AssertionSuccess();
}

void DialogFixture::Snapshot(const std::string& suffix)
{
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    name += std::string("-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + suffix;
    // Parameterised tests carry slashes in their names, which a path would take for folders: suite
    // A/B with test C/0 gives A_B-C_0.
    for (char& ch : name)
        ch = (ch == '/' ? '_' : ch);
    h.DumpPng(name);
}

int DialogFixture::CountSprite(const Rect& rect, uint32_t sprite)
{
    return CountWholeSprite(h.BackBuffer(), rect, sprite);
}

int DialogFixture::CountColour(const Rect& rect, uint16_t colour)
{
    int count = 0;
    for (int32_t y = rect.y; y < rect.y + rect.h; ++y)
        for (int32_t x = rect.x; x < rect.x + rect.w; ++x)
            count += h.Pixel(x, y) == colour ? 1 : 0;
    return count;
}

::testing::AssertionResult DialogFixture::FramedIn(const Rect& rect, int32_t colour)
{
    // Drawn over black and over white: where the two agree the frame covers what lies behind it.
    Surface dark(Size{h.BackBuffer().Width(), h.BackBuffer().Height()});
    Surface light(Size{h.BackBuffer().Width(), h.BackBuffer().Height()});
    Fill(dark, 0x0000, 255);
    Fill(light, 0xFFFF, 255);
    DrawDialogBackground(dark, rect, colour, true);
    DrawDialogBackground(light, rect, colour, true);
    int compared = 0;
    // The strips overlap in the corners, so those pixels are compared and counted twice.
    for (const Rect& edge : {Rect{rect.x, rect.y, rect.w, 6}, Rect{rect.x, rect.y + rect.h - 6, rect.w, 6},
                             Rect{rect.x, rect.y, 6, rect.h}, Rect{rect.x + rect.w - 6, rect.y, 6, rect.h}}) {
        for (int32_t y = edge.y; y < edge.y + edge.h; ++y) {
            for (int32_t x = edge.x; x < edge.x + edge.w; ++x) {
                if (x < 0 || y < 0 || x >= dark.Width() || y >= dark.Height() || dark.At(x, y) != light.At(x, y))
                    continue;
                ++compared;
                if (h.Pixel(x, y) != dark.At(x, y))
                    return ::testing::AssertionFailure() << "frame pixel (" << x << ", " << y << ") is " << std::hex
                                                         << h.Pixel(x, y) << ", the frame has " << dark.At(x, y);
            }
        }
    }
    // Keeps a frame that is off the screen or see-through from passing with hardly a pixel
    // compared. A 100 x 50 rect visits 1200 + 600 = 1800 pixels, of which at least 200 must be
    // comparable.
    if (compared < 2 * rect.w)
        return ::testing::AssertionFailure() << "the frame covers only " << compared << " pixels of the ring";
    return ::testing::AssertionSuccess();
}

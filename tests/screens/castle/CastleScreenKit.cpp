/*
 * Reads the harness's drawn picture, pixel by pixel or through the shared sprite search, saves it
 * under the running test's name, and turns a view's screen rectangle into a point to tap.
 */
#include "tests/screens/castle/CastleScreenKit.h"

#include "tests/programharness/SpriteSearch.h"
#include "vuvoz/ui/View.h"

int CountColourIn(Harness& h, const Rect& rect, uint16_t colour)
{
    int count = 0;
    // The right and bottom edges are exclusive, so an empty rectangle counts 0.
    for (int32_t y = rect.y; y < rect.y + rect.h; ++y)
        for (int32_t x = rect.x; x < rect.x + rect.w; ++x)
            count += h.Pixel(x, y) == colour ? 1 : 0;
    return count;
}

int CountSpriteIn(Harness& h, const Rect& rect, uint32_t sprite)
{
    return CountWholeSprite(h.BackBuffer(), rect, sprite);
}

void SnapshotTest(Harness& h, const std::string& suffix)
{
    // Null outside a running test, so call this only from within one.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name() + suffix;
    // Parameterised tests have slashes in their names, which a path would take for folders.
    for (char& ch : name)
        ch = ch == '/' ? '_' : ch;
    h.DumpPng(name);
}

Point CentreOf(const View& view)
{
    const Rect r = view.AbsoluteRect();
    return Point{r.x + r.w / 2, r.y + r.h / 2};
}

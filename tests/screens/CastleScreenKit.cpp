/*
 * Gives screen tests their media, a dialog look for the length of a scope, and ways to measure or
 * save what was drawn. Sprites and fonts go into program-wide managers, so a test loads them
 * before it draws. The counting and snapshot functions then read the harness's picture as it
 * stands at the call.
 */
#include "tests/screens/CastleScreenKit.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "tests/harness/SpriteSearch.h"
#include "vuvoz/FramedDialogLook.h"
#include "vuvoz/View.h"

namespace {

std::vector<uint8_t> ReadHostFile(const std::string& path)
{
    // A file that can't be opened gives an empty vector, which the loader reports as false.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

bool LoadCastleScreenMedia()
{
    // Read once; loaded again every time, since other suites of this program free or replace them.
    static const std::string data = std::string(ZV_TEST_PROGRAM_DIR) + "/Data/";
    static const std::vector<uint8_t> bank = ReadHostFile(data + "game.gfx");
    static const std::vector<uint8_t> fonts = ReadHostFile(data + "fonts.dat");
    return !bank.empty() && !fonts.empty() && TheSpriteManager.LoadBankFromMemory(0, bank.data(), bank.size()) &&
        TheTextComposer.LoadFontsFromMemory(fonts.data(), static_cast<uint32_t>(fonts.size()));
}

ScopedCastleDialogLook::ScopedCastleDialogLook()
{
    SetFramedDialogLook(&m_look);
}

ScopedCastleDialogLook::~ScopedCastleDialogLook()
{
    // A look installed by other code in the meantime is left in place.
    if (GetFramedDialogLook() == &m_look)
        SetFramedDialogLook(nullptr);
}

int CountColourIn(Harness& h, const Rect& rect, uint16_t colour)
{
    int count = 0;
    // Right and bottom edges are excluded: {10, 5, 2, 3} reads 6 pixels, and an empty rect gives
    // 0.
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
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name() + suffix;
    // Parameterized tests carry '/' in their names, which a file path would take as a folder.
    for (char& ch : name)
        ch = ch == '/' ? '_' : ch;
    h.DumpPng(name);
}

Point CentreOf(const View& view)
{
    const Rect r = view.AbsoluteRect();
    return Point{r.x + r.w / 2, r.y + r.h / 2};
}

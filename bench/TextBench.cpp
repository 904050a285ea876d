// A screen of marked-up text: 21 wrapped lines of mixed fonts, colours, alpha and inline icons drawn into
// 320 x 240, beside the bare glyph drawing of the same characters line by line (no mark-up, no wrapping).
#include "game/media/SpriteBankWriter.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "tests/media/TextTestFonts.h"
#include "vuvoz/gfx/Surface.h"

#include <benchmark/benchmark.h>

namespace {

const char16_t* const MarkedUp =
    u"#S2#FFE0Week of the Griffin#S1#FFFF: all dwellings grow by #FAF5+5#FFFF this week. "
    u"Your scouts report #I0553 #FFF0 1500 gold and #I0554 #FFF0 20 ore in the hills to the north. "
    u"#A80The old mill is quiet.#AFF Knights, archers and pikemen wait at the gate for their orders, "
    u"while the enemy gathers beyond the river.\n#S0#F7EEThe Blue player has finished the turn.";

struct TextFixture {
    TextComposer composer;
    SpriteManager sprites;
    String text{MarkedUp};
    String plain;

    TextFixture()
    {
        composer.SetFonts(TestFonts());
        SpriteBankWriter w;
        SpriteImage icon;
        icon.Resize(12, 11, 0xFFE0, false);
        icon.rle = true;
        // The inset is the distance of y from 5, which shapes a diamond: row 0 fills x 5 to 6, row
        // 5 fills 0 to 11, row 10 again 5 to 6.
        for (int y = 0; y < 11; ++y)
            for (int x = (y < 5 ? 5 - y : y - 5); x < 12 - (y < 5 ? 5 - y : y - 5); ++x)
                icon.Put(x, y, 0xFFE0);
        // Both ids must match the #I0553 and #I0554 codes in MarkedUp.
        w.Set(0x0553, icon);
        w.Set(0x0554, icon);
        const auto bank = w.Build();
        sprites.LoadBankFromMemory(0, bank.data(), bank.size());
        composer.SetSpriteManager(&sprites);
        // Only the # signs are dropped: "#S1#FFFF:" becomes "S1FFFF:", so the letters and digits
        // of the codes stay in plain, as does the newline.
        for (const char16_t* p = MarkedUp; *p; ++p)
            if (*p != u'#')
                plain.Append(*p);
    }
};

TextFixture& Shared()
{
    // Built on the first call, which both benchmarks make before their timed loop, so the setup is
    // not measured.
    static TextFixture fixture;
    return fixture;
}

void BM_DrawMarkedUpText(benchmark::State& state)
{
    TextFixture& f = Shared();
    Surface screen(Size{320, 240});
    const TextStyle style(1, 0xFFFF, 0, TextDecoration::DropShadow);
    int32_t height = 0;
    for (auto _ : state) {
        // Leaves 4 pixels free on each side (4 + 312 + 4 = 320). The screen is not cleared between
        // iterations, so each draws over the last.
        height = f.composer.DrawWrapped(style, screen, f.text, Rect{4, 4, 312, 232});
        benchmark::DoNotOptimize(screen.Pixels());
    }
    state.counters["lines"] = height / WrappedLineHeight;
    state.SetItemsProcessed(state.iterations() * f.text.Length());
}
BENCHMARK(BM_DrawMarkedUpText);

void BM_DrawMarkedUpTextBaseline(benchmark::State& state)
{
    TextFixture& f = Shared();
    Surface screen(Size{320, 240});
    DrawStyle style;
    style.colour = 0xFFFF;
    const Font& font = f.composer.GetFont(1);
    const uint32_t perLine = 60;
    for (auto _ : state) {
        int32_t y = 4;
        for (uint32_t at = 0; at < f.plain.Length(); at += perLine, y += WrappedLineHeight) {
            const String line = f.plain.Mid(at, perLine);
            // Two passes per line, set against the drop shadow of the marked-up run; the second
            // goes on top.
            font.DrawText(screen, Point{4, y}, style, line, Point{1, 1});
            font.DrawText(screen, Point{4, y}, style, line, Point{});
        }
        benchmark::DoNotOptimize(screen.Pixels());
    }
    // Counts the marked-up length, not that of plain, so both benchmarks report the same items per
    // iteration and their rates compare directly.
    state.SetItemsProcessed(state.iterations() * f.text.Length());
}
BENCHMARK(BM_DrawMarkedUpTextBaseline);

}  // namespace

#include "tools/builder/RaceLooks.h"
#include "tools/builder/SpriteArt.h"
#include "tools/builder/SpriteBankBuilder.h"
#include "tools/builder/SpriteManifest.h"

#include "game/media/CreaturePortraitCrop.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/MapSprite.h"
#include "game/media/SpriteBank.h"
#include "game/media/SpriteManager.h"
#include "game/media/UiSprite.h"
#include "game/model/armies/CreatureTable.h"
#include "game/screens/map/HeroFlagOffsets.h"
#include "game/screens/map/MapView.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <utility>

namespace {

// A decoded sprite: its size and its pixels, -1 where it is transparent.
struct Decoded {
    int32_t width = 0, height = 0;
    std::vector<int32_t> pixels;
    bool operator==(const Decoded&) const = default;
    int32_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * width + x]; }
    Decoded Mirrored() const
    {
        Decoded m = *this;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                m.pixels[size_t(y) * width + x] = At(width - 1 - x, y);
        return m;
    }
    // The mean of the opaque pixels in 8-bit channels.
    std::array<int32_t, 3> MeanColour() const
    {
        std::array<int64_t, 3> sum{};
        int64_t n = 0;
        for (int32_t p : pixels)
            if (p >= 0) {
                sum[0] += (p >> 11) * 255 / 31;
                sum[1] += ((p >> 5) & 63) * 255 / 63;
                sum[2] += (p & 31) * 255 / 31;
                ++n;
            }
        n = std::max<int64_t>(n, 1);
        return {int32_t(sum[0] / n), int32_t(sum[1] / n), int32_t(sum[2] / n)};
    }
};

Decoded DecodeImage(const SpriteImage& image)
{
    Decoded d{image.width, image.height, std::vector<int32_t>(size_t(image.width) * image.height)};
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            d.pixels[size_t(y) * image.width + x] =
                image.IsOpaque(x, y) ? image.pixels[size_t(y) * image.width + x] : -1;
    return d;
}

class SampleBankTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        file = BuildSampleSpriteBank().Build();
        loaded = bank.LoadFromMemory(file.data(), file.size(), 0);
    }
    static const SpriteRecord& R(uint32_t i) { return *bank.Record(i); }
    static uint32_t OpaqueCount(uint32_t i)
    {
        const SpriteRecord& r = R(i);
        if (!r.IsRle())
            return uint32_t(r.width) * r.height;
        const uint16_t* p = bank.Pixels() + r.pixelOffset;
        const uint32_t total = *p++;
        uint32_t n = 0;
        for (uint32_t k = 0; k < total;) {
            const uint32_t count = p[k] & 0xFF;
            n += count;
            k += count + 1;
        }
        return n;
    }
    // The sprite's pixels as the bank holds them, walking the run words of a run-length sprite.
    static Decoded Decode(uint32_t i)
    {
        const SpriteRecord& r = R(i);
        Decoded d{r.width, r.height, std::vector<int32_t>(size_t(r.width) * r.height, -1)};
        const uint16_t* p = bank.Pixels() + r.pixelOffset;
        if (!r.IsRle()) {
            for (size_t k = 0; k < d.pixels.size(); ++k)
                d.pixels[k] = p[k];
            return d;
        }
        const uint32_t total = *p++;
        int32_t x = 0, y = 0;
        for (uint32_t k = 0; k < total && y < r.height;) {
            const uint16_t run = p[k++];
            x += (run >> 8) & 0x7F;
            for (uint32_t n = 0; n < (run & 0xFFu); ++n, ++x)
                d.pixels[size_t(y) * r.width + x] = p[k++];
            if (run & 0x8000) {
                x = 0;
                ++y;
            }
        }
        return d;
    }
    static inline std::vector<uint8_t> file;
    static inline SpriteBank bank;
    static inline bool loaded = false;
};

TEST_F(SampleBankTest, LoadsWithEveryIndexTheGameDraws)
{
    ASSERT_TRUE(loaded) << "the loader's checks accept the sample bank";
    EXPECT_EQ(bank.Count(), SpriteManifest::Count);
    for (uint32_t i = 0; i < bank.Count(); ++i)
        EXPECT_GT(uint32_t(R(i).width) * R(i).height, 0u) << i;
}

TEST_F(SampleBankTest, BothPixelFormatsAreUsed)
{
    uint32_t raw = 0, rle = 0;
    for (uint32_t i = 0; i < bank.Count(); ++i)
        (R(i).IsRle() ? rle : raw)++;
    EXPECT_GT(raw, 100u);
    EXPECT_GT(rle, 100u);
}

TEST_F(SampleBankTest, TerrainTilesAreRawCellsAndMasksMatchThem)
{
    for (uint32_t t = 200; t < 248; ++t) {
        EXPECT_FALSE(R(t).IsRle()) << t;
        EXPECT_EQ(R(t).width, 40);
        EXPECT_EQ(R(t).height, 20);
    }
    for (uint32_t m = 248; m <= 262; ++m) {
        EXPECT_TRUE(R(m).IsRle()) << m;
        EXPECT_EQ(R(m).width, 40);
        EXPECT_EQ(R(m).height, 20);
        EXPECT_EQ(R(m).anchorX, R(200).anchorX);
        EXPECT_EQ(R(m).anchorY, R(200).anchorY);
    }
    // One corner covers about a quarter of the diamond, three about three quarters, all four the whole.
    const uint32_t whole = OpaqueCount(262);
    EXPECT_GT(whole, 350u);
    EXPECT_LT(OpaqueCount(248), whole / 2);
    EXPECT_GT(OpaqueCount(247 + 7), whole / 2);
    EXPECT_EQ(OpaqueCount(247 + 5) + 0, OpaqueCount(247 + 10) + 0) << "opposite corner pairs cover alike";
    for (uint32_t w = 262; w <= 275; ++w)
        EXPECT_EQ(OpaqueCount(w), whole) << "water blends are whole diamonds (262 is also the full mask)";
}

TEST_F(SampleBankTest, SizesTheScreensExpect)
{
    EXPECT_EQ(R(1).width, 32);  // background tile
    EXPECT_EQ(R(44).width % 3, 0);  // button face nine-slice
    EXPECT_EQ(R(18).height, 10);  // frame borders are 10 deep
    EXPECT_EQ(R(25).width, 10);
    EXPECT_EQ(R(36).width, 10);
    for (uint32_t c = 31; c <= 34; ++c)
        EXPECT_EQ(R(c).width, 30);
    for (uint32_t hero = 291; hero < 723; ++hero)
        ASSERT_TRUE(R(hero).IsRle()) << hero;  // drawn with shadows
    for (uint32_t creature = 861; creature < 1311; ++creature)
        ASSERT_TRUE(R(creature).IsRle()) << creature;
    EXPECT_GT(R(861 + 4).width, R(861 + 0).width) << "two-cell creatures are wider";
    EXPECT_EQ(R(861 + 3).width, R(1086 + 3).width) << "both facings";
    for (uint32_t p = 0; p < 24; ++p) {
        EXPECT_EQ(R(SpriteManifest::HeroPortrait + p).width, 32);
        EXPECT_EQ(R(SpriteManifest::HeroPortrait + p).height, 20);
        // Inside the screens' 50 x 50 sunken bevels, whose four sides stay in sight.
        EXPECT_EQ(R(SpriteManifest::HeroPicture + p).width, 48);
        EXPECT_EQ(R(SpriteManifest::HeroPicture + p).height, 48);
    }
}

TEST_F(SampleBankTest, SameBytesOnEveryBuild)
{
    EXPECT_EQ(BuildSampleSpriteBank().Build(), file);
}

}  // namespace

namespace {

TEST_F(SampleBankTest, StandingMapObjectsCastShadowsAndFlatOnesDoNot)
{
    EXPECT_EQ(R(SpriteManifest::MapCastle).Kind(), 1);
    EXPECT_EQ(R(SpriteManifest::Tree).Kind(), 1);
    EXPECT_EQ(R(SpriteManifest::Mine + 3).Kind(), 1);
    EXPECT_EQ(R(SpriteManifest::Lake).Kind(), 0);
    EXPECT_EQ(R(SpriteManifest::Road + 5).Kind(), 0);
    EXPECT_EQ(R(SpriteManifest::River).Kind(), 0);
}

}  // namespace

namespace {

// Fixed indexes that no screen, dialog or map object draws; they keep the placeholder.
bool NothingDraws(uint32_t i)
{
    static const std::set<uint32_t> unnamed = {0,  10,  11,  12,  13,  14,  15,  46,  47,   51,   52,   75,
                                               93, 108, 109, 110, 111, 136, 781, 832, 1390, 1391, 1392, 1393};
    return unnamed.count(i) != 0;
}

TEST_F(SampleBankTest, EverySpriteTheGameDrawsIsPaintedAndTheUnusedRangeIsEmpty)
{
    const Decoded placeholder = DecodeImage(PlaceholderSprite());
    // Among them the adventure menu's icons, the hero panel's buttons, the spell book's tabs and the
    // map items (campfire, chest, lamp, crystal, scroll, the eight key guards).
    for (uint32_t i : {49u, 50u, 53u, 57u, 58u, 59u, 60u, 147u, 148u, 1377u, 1381u, 1382u, 1389u})
        EXPECT_FALSE(NothingDraws(i)) << i;
    for (uint32_t i = 0; i < bank.Count(); ++i) {
        if (i >= SpriteManifest::Unused && i < SpriteManifest::Unused + SpriteManifest::UnusedCount) {
            EXPECT_EQ(R(i).width * R(i).height, 1) << i;
            continue;
        }
        if (!NothingDraws(i)) {
            EXPECT_NE(Decode(i), placeholder) << "sprite " << i << " is the placeholder";
        }
    }
}

struct DistinctGroup {
    const char* what;
    uint32_t first, count, step;
};

TEST_F(SampleBankTest, PicturesOfDifferentThingsDiffer)
{
    const DistinctGroup groups[] = {
        {"standing creatures", 861, 45, 1},
        {"striking creatures", 906, 45, 1},
        {"creatures facing left", 1086, 45, 1},
        {"creature icons", 1311, 45, 1},
        {"mines and lookouts", SpriteManifest::Mine, SpriteManifest::MineCount + 2, 1},
        {"visitable kinds and the gate exit", SpriteManifest::Visitable, SpriteManifest::VisitableCount + 1, 1},
        {"hero classes and facings", 291, 48, 9},
        {"resources", 1356, 7, 1},
        {"large resources", 1370, 7, 1},
        {"map items", 1377, 13, 1},
        {"hero portraits", SpriteManifest::HeroPortrait, 24, 1},
        {"hero pictures", SpriteManifest::HeroPicture, 24, 1},
        {"skills", 738, 22, 1},
        {"spells", 784, 46, 1},
        {"creature abilities", 839, 21, 1},
        {"artifacts", SpriteManifest::Artifact, SpriteManifest::ArtifactCount, 1},
    };
    for (const DistinctGroup& g : groups)
        for (uint32_t a = 0; a < g.count; ++a)
            for (uint32_t b = a + 1; b < g.count; ++b)
                EXPECT_NE(Decode(g.first + a * g.step), Decode(g.first + b * g.step))
                    << g.what << ": " << g.first + a * g.step << " and " << g.first + b * g.step;
}

// The picture with every pixel that is the banner pole's in it or in the other picture left out.
Decoded WithoutPole(const Decoded& d, const Decoded& other)
{
    Decoded out = d;
    for (size_t k = 0; k < out.pixels.size() && k < other.pixels.size(); ++k)
        if (d.pixels[k] == HeroBannerPole || other.pixels[k] == HeroBannerPole)
            out.pixels[k] = -2;
    return out;
}

// The screen pixels of a sprite drawn at a point.
std::set<std::pair<int32_t, int32_t>> DrawnAt(const SpriteRecord& r, const Decoded& d, Point at)
{
    std::set<std::pair<int32_t, int32_t>> drawn;
    for (int32_t y = 0; y < d.height; ++y)
        for (int32_t x = 0; x < d.width; ++x)
            if (d.At(x, y) >= 0)
                drawn.insert({at.x + r.anchorX + x, at.y + r.anchorY + y});
    return drawn;
}

TEST_F(SampleBankTest, HeroFlagsFlyFromTheirOwnHeroes)
{
    for (int32_t c = 0; c < MapSprite::HeroClasses; ++c)
        for (int32_t d = 0; d < MapSprite::HeroFacings; ++d)
            for (int32_t f = 0; f < MapSprite::HeroFrames; ++f) {
                const SpriteId hero = HeroSprite(c, d, f), flag = HeroFlagSprite(0, d);
                const Point offset = HeroFlagOffsets[size_t(d)][size_t(f)];
                const auto figure = DrawnAt(R(hero), Decode(hero), Point{0, 0});
                const auto cloth =
                    DrawnAt(R(flag), Decode(flag), Point{offset.x + HeroFlagBase.x, offset.y + HeroFlagBase.y});
                bool held = false;
                for (auto [x, y] : cloth)
                    held = held || figure.count({x, y}) != 0 || figure.count({x, y + 1}) != 0;
                EXPECT_TRUE(held) << "the flag floats free of class " << c << " facing " << d << " frame " << f;
            }
}

TEST_F(SampleBankTest, HeroesFaceTheWayTheyWalk)
{
    for (uint32_t c = 0; c < 6; ++c) {
        auto hero = [&](uint32_t d) { return Decode(291 + 9 * (d + 8 * c)); };
        EXPECT_NE(hero(2), hero(2).Mirrored()) << "a side view is not symmetric, class " << c;
        // The figures mirror each other; the banner pole follows the map's flag, which does not.
        for (auto [right, left] : {std::pair{1u, 7u}, {2u, 6u}, {3u, 5u}})
            EXPECT_EQ(WithoutPole(hero(left), hero(right).Mirrored()), WithoutPole(hero(right).Mirrored(), hero(left)))
                << "class " << c << " facing " << left;
        EXPECT_NE(hero(1), hero(2)) << c;
        EXPECT_NE(hero(3), hero(2)) << c;
        EXPECT_NE(hero(0), hero(4)) << c;
    }
}

// The share of a sprite's opaque pixels (in percent) whose 8-bit channels pass a test.
template <typename Test>
int32_t PercentOf(const Decoded& d, Test test)
{
    int32_t n = 0, pass = 0;
    for (int32_t p : d.pixels)
        if (p >= 0) {
            ++n;
            pass += test((p >> 11) * 255 / 31, ((p >> 5) & 63) * 255 / 63, (p & 31) * 255 / 31);
        }
    return n ? 100 * pass / n : 0;
}

TEST_F(SampleBankTest, ColoursSayWhatThingsAre)
{
    EXPECT_GT(PercentOf(Decode(861 + 23), [](int r, int g, int b) { return r > 150 && r > g + 60 && r > b + 60; }), 40)
        << "the red dragon is red";
    EXPECT_GT(PercentOf(Decode(861 + 43), [](int r, int, int b) { return r > 200 && b < 120; }), 60)
        << "the fire elemental burns";
    EXPECT_LT(PercentOf(Decode(861 + 44), [](int r, int, int b) { return r > 200 && b < 120; }), 10)
        << "the water elemental does not";
    const auto gold = Decode(1370).MeanColour(), sulfur = Decode(1376).MeanColour();
    EXPECT_GT(std::abs(gold[1] - sulfur[1]) + std::abs(gold[2] - sulfur[2]), 40) << "gold and sulfur differ";
}

TEST_F(SampleBankTest, EveryTwoTerrainKindsDifferInColour)
{
    for (uint32_t a = 0; a < 12; ++a)
        for (uint32_t b = a + 1; b < 12; ++b) {
            const auto x = Decode(200 + 4 * a).MeanColour(), y = Decode(200 + 4 * b).MeanColour();
            EXPECT_GE(std::abs(x[0] - y[0]) + std::abs(x[1] - y[1]) + std::abs(x[2] - y[2]), 45)
                << "terrain " << a << " and " << b;
        }
}

TEST_F(SampleBankTest, WholeTowersWearARoofAndBrokenOnesLoseTheirTop)
{
    for (uint32_t tower : {1401u, 1404u, 1409u, 1412u}) {
        const Decoded d = Decode(tower);
        int32_t apex = 0, eaves = 0;
        for (int32_t x = 0; x < d.width; ++x) {
            apex += d.At(x, 1) >= 0;
            eaves += d.At(x, 11) >= 0;
        }
        EXPECT_GT(apex, 0) << tower;
        EXPECT_LT(apex * 3, eaves) << "the roof narrows to its apex, tower " << tower;
    }
    for (uint32_t broken : {1402u, 1403u}) {
        const Decoded d = Decode(broken);
        for (int32_t x = 0; x < d.width; ++x)
            EXPECT_LT(d.At(x, 1), 0) << broken;
    }
}

TEST_F(SampleBankTest, PlayerFlagsAreEdgedDarkAroundTheirColour)
{
    // Map flags in both facings and the interface flags, by player.
    for (uint32_t first : {156u, 162u, 168u})
        for (uint32_t p = 0; p < 6; ++p) {
            const Decoded d = Decode(first + p);
            auto opaque = [&](int32_t x, int32_t y) {
                return x >= 0 && y >= 0 && x < d.width && y < d.height && d.At(x, y) >= 0;
            };
            int32_t edge = 0, light = 0;
            for (int32_t y = 0; y < d.height; ++y)
                for (int32_t x = 0; x < d.width; ++x) {
                    if (!opaque(x, y))
                        continue;
                    const int32_t c = d.At(x, y);
                    const int32_t brightest =
                        std::max({(c >> 11) * 255 / 31, ((c >> 5) & 63) * 255 / 63, (c & 31) * 255 / 31});
                    if (!opaque(x - 1, y) || !opaque(x + 1, y) || !opaque(x, y - 1) || !opaque(x, y + 1)) {
                        ++edge;
                        EXPECT_LT(brightest, 80) << "flag " << first + p << " at " << x << ", " << y;
                    } else {
                        light += brightest > 150;
                    }
                }
            EXPECT_GT(edge, 0) << first + p;
            EXPECT_GT(light, 0) << "the player's colour inside flag " << first + p;
        }
}

TEST_F(SampleBankTest, FileStaysWithinTwiceTheSizeOfTheFirstSampleBank)
{
    // The first sample bank, with letters and numbers in place of pictures, was 2,016,804 bytes.
    EXPECT_LE(file.size(), 2u * 2016804u);
}

}  // namespace

namespace {

namespace U = UiSprite;

// The opaque pixels of the left and the right half.
std::pair<int32_t, int32_t> OpaqueHalves(const Decoded& d)
{
    int32_t left = 0, right = 0;
    for (int32_t y = 0; y < d.height; ++y)
        for (int32_t x = 0; x < d.width; ++x)
            if (d.At(x, y) >= 0)
                (2 * x + 1 < d.width ? left : right) += 1;
    return {left, right};
}

TEST_F(SampleBankTest, ArrowsPointTheWayTheirButtonsMove)
{
    const struct {
        const char* what;
        SpriteId right, left;
    } pairs[] = {
        {"arrow scroll bar", U::ArrowBarRight, U::ArrowBarLeft},
        {"list scroll bar", U::ScrollRight, U::ScrollLeft},
        {"next and previous", U::NextArrow, U::PreviousArrow},
    };
    for (const auto& p : pairs) {
        const Decoded right = Decode(p.right), left = Decode(p.left);
        EXPECT_EQ(left, right.Mirrored()) << p.what;
        // A head pointing right is broad on its left and comes to a point on its right.
        const auto [broad, point] = OpaqueHalves(right);
        EXPECT_GT(broad, point + point / 2) << p.what;
    }
    // Up is broad at the bottom, down at the top.
    const Decoded up = Decode(U::ScrollUp), down = Decode(U::ScrollDown);
    auto rowCount = [](const Decoded& d, int32_t y) {
        int32_t n = 0;
        for (int32_t x = 0; x < d.width; ++x)
            n += d.At(x, y) >= 0;
        return n;
    };
    EXPECT_GT(rowCount(up, up.height - 4), rowCount(up, 4));
    EXPECT_GT(rowCount(down, 4), rowCount(down, down.height - 4));
}

TEST_F(SampleBankTest, EveryButtonOfABarShowsAPictureOfItsOwn)
{
    const struct {
        const char* bar;
        std::vector<SpriteId> sprites;
    } bars[] = {
        {"castle pages", {U::BuildPage, U::RecruitPage, U::MageGuildPage, U::MarketplacePage, U::TavernPage}},
        {"hero panel", {U::OpenHeroScreen, U::ShowOnMap, U::NextHero, U::ContinuePath, U::HeroSpellBook, U::Dig}},
        {"castle panel", {U::OpenCastleScreen, U::ShowOnMap, U::NextCastle}},
        {"battle toolbar",
         {U::TapMove, U::TapShoot, U::TapLook, U::EndTurn, U::Defend, U::BattleSpellBook, U::AutoCombat, U::CombatLog,
          U::MenuButton}},
        {"hero screen", {U::SkillsPage, U::EquipmentPage, U::BattleSpellBook, U::DismissHero, U::Exit}},
        {"empty buttons", {U::NoHero, U::NoCastle}},
        {"scenario settings",
         {U::Difficulty, U::Difficulty + 1, U::Difficulty + 2, U::Difficulty + 3, U::Difficulty + 4, U::ComputerPlayer,
          U::HumanPlayer}},
        {"scenario list", {U::SortBySize, U::SortByPlayers}},
        {"world overview", {U::ZoomIn, U::ZoomOut, U::Exit}},
        {"floating marks", {U::SpellPointsMark, U::ExperienceMark}},
    };
    for (const auto& bar : bars)
        for (size_t a = 0; a < bar.sprites.size(); ++a)
            for (size_t b = a + 1; b < bar.sprites.size(); ++b)
                EXPECT_NE(Decode(bar.sprites[a]), Decode(bar.sprites[b]))
                    << bar.bar << ": " << bar.sprites[a] << " and " << bar.sprites[b];
}

// A lit dialog draws its corners 2 pixels outside the frame, so the frame's inside begins 12 pixels
// into each corner picture: nothing of the corner may lie there, where the dialogs put their buttons.
TEST_F(SampleBankTest, LitCornersLeaveTheDialogsInsideClear)
{
    constexpr int32_t Inside = 12;
    for (int32_t corner = 0; corner < U::LitCorners; ++corner) {
        const Decoded d = Decode(U::LitCorner + static_cast<uint32_t>(corner));
        const bool right = corner % 2 == 1, bottom = corner >= 2;
        int32_t onInside = 0, onBand = 0;
        for (int32_t y = 0; y < d.height; ++y)
            for (int32_t x = 0; x < d.width; ++x) {
                const int32_t fromEdgeX = right ? d.width - 1 - x : x, fromEdgeY = bottom ? d.height - 1 - y : y;
                if (d.At(x, y) < 0)
                    continue;
                (fromEdgeX >= Inside && fromEdgeY >= Inside ? onInside : onBand) += 1;
            }
        EXPECT_EQ(onInside, 0) << "corner " << corner;
        EXPECT_GT(onBand, 100) << "corner " << corner << " still closes the frame's bend";
    }
}

// A guild place without a spell shows the empty spell cell: a picture that reads as an empty place, not
// a clear one that leaves the place invisible. It fits the guild's 61 x 36 buttons and covers nearly all
// of its box.
TEST_F(SampleBankTest, AnEmptySpellCellShowsAnEmptyPlace)
{
    EXPECT_LE(R(U::NoSpell).width, 61);
    EXPECT_LE(R(U::NoSpell).height, 36);
    const uint32_t box = uint32_t(R(U::NoSpell).width) * R(U::NoSpell).height;
    EXPECT_GE(box, 61u * 36 / 2);
    EXPECT_GE(OpaqueCount(U::NoSpell), box * 9 / 10);
}

// The equipment page darkens the doll with these shapes laid at the doll's own point: they are the doll's
// size, and they leave most of it lit.
TEST_F(SampleBankTest, DollShadesLieOverTheWholeDoll)
{
    const uint32_t doll = uint32_t(R(U::Doll).width) * R(U::Doll).height;
    for (SpriteId shade : {U::DollShade, U::DollDeepShade}) {
        EXPECT_EQ(R(shade).width, R(U::Doll).width) << shade;
        EXPECT_EQ(R(shade).height, R(U::Doll).height) << shade;
        EXPECT_GT(OpaqueCount(shade), 0u) << shade;
        EXPECT_LT(OpaqueCount(shade), doll / 4) << shade;
    }
}

// The pixels a portrait paints into a box: those that come out the same over black and over white.
struct PortraitInk {
    int32_t pixels = 0;
    int32_t rows = 0;
};

PortraitInk InkOfPortrait(int32_t creature, bool large, Size box)
{
    Surface overBlack(box), overWhite(box);
    Fill(overBlack, 0x0000, 255);
    Fill(overWhite, 0xFFFF, 255);
    DrawCreaturePortrait(overBlack, Rect{0, 0, box.w, box.h}, creature, large);
    DrawCreaturePortrait(overWhite, Rect{0, 0, box.w, box.h}, creature, large);
    PortraitInk ink;
    for (int32_t y = 0; y < box.h; ++y) {
        int32_t inRow = 0;
        for (int32_t x = 0; x < box.w; ++x)
            inRow += overBlack.At(x, y) == overWhite.At(x, y);
        ink.pixels += inRow;
        ink.rows += inRow > 0;
    }
    return ink;
}

TEST_F(SampleBankTest, PortraitsShowEveryCreaturesFaceAndBody)
{
    // The battle's turn strip (28 x 24, defenders facing left) and the combat result's casualty cells
    // (26 x 31 inside the cell) show the standing picture's top rows: a picture whose figure stood low in
    // a tall canvas showed a hat there.
    ASSERT_TRUE(TheSpriteManager.LoadBankFromMemory(0, file.data(), file.size()));
    for (int32_t c = 0; c < CreatureCount; ++c)
        for (bool large : {false, true})
            for (Size box : {Size{28, 24}, Size{26, 31}}) {
                // At least 14 of the box's rows, or the whole of a lower figure: the picture less the room
                // left above it.
                const int32_t figure = TheSpriteManager.GetSize(static_cast<SpriteId>((large ? 1086 : 861) + c)).h -
                    std::max(0, PortraitCropOf(c).sourceY);
                const PortraitInk ink = InkOfPortrait(c, large, box);
                EXPECT_GE(ink.rows, std::min(14, figure))
                    << "creature " << c << (large ? " facing left" : "") << " in " << box.w;
                EXPECT_GE(ink.pixels, 110) << "creature " << c << (large ? " facing left" : "") << " in " << box.w;
            }
    TheSpriteManager.FreeBank(0);
}

}  // namespace

namespace {

TEST_F(SampleBankTest, MapItemsLieClearOfThePathsCostLabel)
{
    // The label at a planned path's end starts right of and below the end cell's middle and runs right
    // and down from there; an item on that cell keeps out of that corner, so the label never covers it.
    const Point labelAt[] = {PathEndLabel(120, 100, 100, true).offset, PathEndLabel(500, 100, 100, false).offset};
    std::vector<uint32_t> items;
    for (uint32_t i = 1377; i <= 1381; ++i)  // campfire, chest, lamp, mana crystal, spell scroll
        items.push_back(i);
    for (uint32_t a = 0; a < SpriteManifest::ArtifactCount; ++a)
        items.push_back(SpriteManifest::Artifact + a);
    for (uint32_t item : items) {
        const SpriteRecord& r = R(item);
        const Decoded d = Decode(item);
        int32_t covered = 0;
        for (int32_t y = 0; y < d.height; ++y)
            for (int32_t x = 0; x < d.width; ++x)
                for (Point label : labelAt)
                    covered += d.At(x, y) >= 0 && r.anchorX + x >= label.x && r.anchorY + y >= label.y;
        EXPECT_EQ(covered, 0) << "item sprite " << item;
        EXPECT_EQ(r.Kind(), 1) << "item sprite " << item << " casts the shadow of a standing thing";
    }
}

// The mean colour of a sprite's opaque pixels, 0-255 a channel, and the distance of two such colours.
std::array<int64_t, 3> MeanColour(const Decoded& d)
{
    std::array<int64_t, 3> sum{};
    int64_t n = 0;
    for (int32_t p : d.pixels) {
        if (p < 0)
            continue;
        sum[0] += ((p >> 11) & 31) * 255 / 31;
        sum[1] += ((p >> 5) & 63) * 255 / 63;
        sum[2] += (p & 31) * 255 / 31;
        ++n;
    }
    for (int64_t& c : sum)
        c = n > 0 ? c / n : 0;
    return sum;
}
int64_t ColourDistance(const std::array<int64_t, 3>& a, const std::array<int64_t, 3>& b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// Pictures a player tells apart on the map: the mana crystal from the crystal resource's heap, and the
// tent of each key from every other key's, in more than a few pixels.
TEST_F(SampleBankTest, TheManaCrystalAndEachKeysTentAreDrawnApart)
{
    auto differing = [](const Decoded& a, const Decoded& b) {
        if (a.width != b.width || a.height != b.height)
            return static_cast<int32_t>(a.pixels.size() + b.pixels.size());
        int32_t n = 0;
        for (size_t k = 0; k < a.pixels.size(); ++k)
            n += a.pixels[k] != b.pixels[k] ? 1 : 0;
        return n;
    };
    const Decoded crystal = Decode(MapSprite::ManaCrystal);
    const Decoded heap = Decode(UiSprite::ResourceIcon + 5);
    EXPECT_GT(differing(crystal, heap), 40);
    // Their mean colours lie far apart: a tinted copy of the heap would stand beside it.
    const std::array<int64_t, 3> a = MeanColour(crystal), b = MeanColour(heap);
    const int64_t distance = ColourDistance(a, b);
    EXPECT_GT(distance, 120) << a[0] << "," << a[1] << "," << a[2] << " against " << b[0] << "," << b[1] << "," << b[2];
    for (uint32_t a = 0; a < SpriteManifest::KeymasterTentCount; ++a)
        for (uint32_t b = a + 1; b < SpriteManifest::KeymasterTentCount; ++b)
            EXPECT_GT(differing(Decode(SpriteManifest::KeymasterTent + a), Decode(SpriteManifest::KeymasterTent + b)),
                      40)
                << a << " and " << b;
}

// A lord standing at his own castle's gate stands out from its walls: few of his figure's pixels are of
// the colour of his race's walls, in any facing.
TEST_F(SampleBankTest, EveryClassStandsOutFromItsOwnRacesCastle)
{
    auto channels = [](int32_t p) {
        return std::array<int64_t, 3>{((p >> 11) & 31) * 255 / 31, ((p >> 5) & 63) * 255 / 63, (p & 31) * 255 / 31};
    };
    for (int32_t heroClass = 0; heroClass < MapSprite::HeroClasses; ++heroClass) {
        const std::array<int64_t, 3> wall = channels(RaceLooks[static_cast<size_t>(heroClass)].wall);
        for (int32_t facing = 0; facing < 8; ++facing) {
            const Decoded hero = Decode(HeroSprite(heroClass, facing, 0));
            int32_t opaque = 0;
            int32_t likeTheWall = 0;
            for (int32_t p : hero.pixels) {
                if (p < 0)
                    continue;
                ++opaque;
                likeTheWall += ColourDistance(channels(p), wall) < 60 ? 1 : 0;
            }
            EXPECT_LT(likeTheWall * 4, opaque)
                << "class " << heroClass << " facing " << facing << ": " << likeTheWall << " of " << opaque;
        }
    }
}
}  // namespace

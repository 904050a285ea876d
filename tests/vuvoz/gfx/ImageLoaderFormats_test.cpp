// .gif and .jpg files through the system image decoder: pictures made here with the same libraries'
// encoders, decoded and compared pixel by pixel; damaged, cut and oversized files refused with the target
// left as it was.
#include "tests/vuvoz/gfx/DrawTestSupport.h"

#include "device/FileSystem.h"
#include "device/Headless.h"
#include "device/ImageDecoder.h"
#include "device/Module.h"
#include "vuvoz/gfx/ImageLoader.h"
#include "vuvoz/io/FileStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>

using namespace drawtest;

namespace {

using FileBytes = std::vector<uint8_t>;

struct Rgb {
    uint8_t r, g, b;
};

uint16_t To565(Rgb c)
{
    return uint16_t((c.r & 0xF8) << 8 | (c.g & 0xFC) << 3 | c.b >> 3);
}

// --- GIF files made with giflib's encoder ---

int GifAppend(GifFileType* file, const GifByteType* data, int n)
{
    auto* out = static_cast<FileBytes*>(file->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

struct GifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlace = false;
    std::vector<uint8_t> indices;  // width x height, rows top first
    int transparent = -1;  // written in a graphic control block before the frame
};

struct GifPicture {
    int width = 0, height = 0;
    int background = 0;
    std::vector<Rgb> palette;  // a power of two in size
    std::vector<GifFrame> frames;
};

ColorMapObject* MakeMap(const std::vector<Rgb>& palette)
{
    std::vector<GifColorType> colours;
    for (const Rgb& c : palette)
        colours.push_back({c.r, c.g, c.b});
    return GifMakeMapObject(int(colours.size()), colours.data());
}

FileBytes WriteGif(const GifPicture& picture)
{
    FileBytes out;
    int error = 0;
    GifFileType* file = EGifOpen(&out, GifAppend, &error);
    EXPECT_NE(file, nullptr);
    if (file == nullptr)
        return out;
    EGifSetGifVersion(file, true);
    ColorMapObject* map = MakeMap(picture.palette);
    EXPECT_EQ(EGifPutScreenDesc(file, picture.width, picture.height, 8, picture.background, map), GIF_OK);
    GifFreeMapObject(map);
    for (const GifFrame& frame : picture.frames) {
        if (frame.transparent >= 0) {
            GraphicsControlBlock control{};
            control.DisposalMode = DISPOSAL_UNSPECIFIED;
            control.TransparentColor = frame.transparent;
            GifByteType block[4];
            EGifGCBToExtension(&control, block);
            EXPECT_EQ(EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, 4, block), GIF_OK);
        }
        EXPECT_EQ(EGifPutImageDesc(file, frame.left, frame.top, frame.width, frame.height, frame.interlace, nullptr),
                  GIF_OK);
        // An interlaced frame is written in the order of its passes.
        std::vector<int> order;
        if (frame.interlace) {
            const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = start[pass]; y < frame.height; y += step[pass])
                    order.push_back(y);
        } else {
            for (int y = 0; y < frame.height; ++y)
                order.push_back(y);
        }
        for (int y : order) {
            std::vector<GifPixelType> line(frame.indices.begin() + y * frame.width,
                                           frame.indices.begin() + (y + 1) * frame.width);
            EXPECT_EQ(EGifPutLine(file, line.data(), frame.width), GIF_OK);
        }
    }
    EXPECT_EQ(EGifCloseFile(file, &error), GIF_OK);
    return out;
}

const std::vector<Rgb> Palette = {{0, 0, 0},   {255, 255, 255}, {255, 0, 0},   {0, 255, 0},
                                  {0, 0, 255}, {255, 128, 16},  {12, 200, 99}, {77, 77, 77}};

// A frame whose index at (x, y) is (x + 2y) mod 8: every colour, in no row the same pattern as the next.
GifFrame IndexFrame(int left, int top, int w, int h)
{
    GifFrame f;
    f.left = left;
    f.top = top;
    f.width = w;
    f.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            f.indices.push_back(uint8_t((x + 2 * y) % 8));
    return f;
}

GifPicture SimpleGif(int w = 7, int h = 5)
{
    GifPicture p;
    p.width = w;
    p.height = h;
    p.palette = Palette;
    p.frames.push_back(IndexFrame(0, 0, w, h));
    return p;
}

// --- JPEG files made with libjpeg's encoder ---

struct JpegOptions {
    int quality = 95;
    bool grey = false;
    bool progressive = false;
    bool everyCoefficientApart = false;  // a valid progressive script of 380 scans
};

// Smooth colours (as a photograph has), which a JPEG keeps close at a high quality.
Rgb JpegColour(int x, int y, int w, int h)
{
    const int dx = std::max(w - 1, 1), dy = std::max(h - 1, 1);
    return Rgb{uint8_t(255 * x / dx), uint8_t(255 * y / dy), uint8_t(200 - 150 * (x + y) / (dx + dy))};
}

FileBytes WriteJpeg(int w, int h, const JpegOptions& options = {})
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(w);
    info.image_height = JDIMENSION(h);
    info.input_components = options.grey ? 1 : 3;
    info.in_color_space = options.grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    if (options.progressive)
        jpeg_simple_progression(&info);
    // DC in two steps, then each AC coefficient of each component alone, first its high bits, then its
    // lowest bit.
    std::vector<jpeg_scan_info> script;
    if (options.everyCoefficientApart) {
        script.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 1});
        script.push_back({3, {0, 1, 2, 0}, 0, 0, 1, 0});
        for (int c = 0; c < 3; ++c)
            for (int k = 1; k < 64; ++k) {
                script.push_back({1, {c, 0, 0, 0}, k, k, 0, 1});
                script.push_back({1, {c, 0, 0, 0}, k, k, 1, 0});
            }
        info.scan_info = script.data();
        info.num_scans = int(script.size());
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(size_t(w) * 3);
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        for (int x = 0; x < w; ++x) {
            const Rgb c = JpegColour(x, y, w, h);
            if (options.grey)
                row[size_t(x)] = c.g;
            else {
                row[size_t(x) * 3] = c.r;
                row[size_t(x) * 3 + 1] = c.g;
                row[size_t(x) * 3 + 2] = c.b;
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    FileBytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

// The largest difference of one channel, counted in 8-bit steps, between a pixel and a colour.
int ChannelError(uint16_t p, Rgb c)
{
    const int r = (p >> 11) << 3, g = ((p >> 5) & 0x3F) << 2, b = (p & 0x1F) << 3;
    const int er = std::abs(r - (c.r & 0xF8)), eg = std::abs(g - (c.g & 0xFC)), eb = std::abs(b - (c.b & 0xF8));
    return std::max(er, std::max(eg, eb));
}

// --- The fixture ---

class ImageFormats : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zv-img-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_host = pattern;
        m_loader = ImageLoader::Create();
        ASSERT_TRUE(m_loader->LoadDecoder());
    }
    void TearDown() override { std::filesystem::remove_all(m_host); }

    String Path(const std::string& name) const
    {
        const std::u16string game = device::GamePath(m_host + "/" + name);
        return String(game.c_str(), uint32_t(game.size()));
    }
    void Put(const std::string& name, const FileBytes& bytes) const
    {
        std::ofstream out(m_host + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Decoded from memory into a surface that held a pattern before; a refusal must leave it.
    bool Decode(const FileBytes& bytes, Surface& out)
    {
        out = MakePattern(3, 2);
        const Surface before = out;
        const bool ok = m_loader->ReadSystemImage(out, bytes.data(), uint32_t(bytes.size()));
        if (!ok) {
            EXPECT_TRUE(SamePixels(out, before)) << "a refused file changed the target";
        }
        return ok;
    }

    std::string m_host;
    std::unique_ptr<ImageLoader> m_loader;
};

TEST_F(ImageFormats, GifPixelsAreThePaletteColours)
{
    struct Case {
        const char* what;
        int w, h;
        bool interlace;
    };
    // Interlaced pictures of 1 to 17 rows cover passes that are empty, short and full.
    const Case cases[] = {
        {"plain", 7, 5, false},      {"one pixel", 1, 1, false},         {"wide", 300, 2, false},
        {"interlaced", 5, 17, true}, {"interlaced, 3 rows", 4, 3, true}, {"interlaced, 1 row", 6, 1, true}};
    for (const Case& c : cases) {
        GifPicture picture = SimpleGif(c.w, c.h);
        picture.frames[0].interlace = c.interlace;
        Surface s;
        ASSERT_TRUE(Decode(WriteGif(picture), s)) << c.what;
        ASSERT_EQ(s.Width(), c.w) << c.what;
        ASSERT_EQ(s.Height(), c.h) << c.what;
        EXPECT_EQ(s.Format(), Rgb565) << c.what;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                ASSERT_EQ(s.At(x, y), To565(Palette[(x + 2 * y) % 8])) << c.what << " at " << x << ", " << y;
    }
    // The colour conversion is the 24-bit .bmp's: red 0xFF, green 0x80, blue 0x10 is 0xFC02.
    EXPECT_EQ(To565(Palette[5]), 0xFC02);
}

TEST_F(ImageFormats, GifFrameOnItsScreenWithBackgroundAndTransparency)
{
    GifPicture picture;
    picture.width = 6;
    picture.height = 4;
    picture.background = 4;  // blue
    picture.palette = Palette;
    GifFrame frame = IndexFrame(2, 1, 3, 2);
    frame.indices[0] = 7;  // the frame's top-left pixel: transparent
    frame.transparent = 7;
    picture.frames.push_back(frame);
    // A later frame of an animation is not drawn.
    GifFrame later = IndexFrame(0, 0, 6, 4);
    later.indices.assign(24, 2);
    picture.frames.push_back(later);

    Surface s;
    ASSERT_TRUE(Decode(WriteGif(picture), s));
    ASSERT_EQ(s.Width(), 6);
    ASSERT_EQ(s.Height(), 4);
    const uint16_t blue = To565(Palette[4]);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool inFrame = x >= 2 && x < 5 && y >= 1 && y < 3;
            uint16_t expected = blue;
            if (inFrame && !(x == 2 && y == 1))
                expected = To565(Palette[((x - 2) + 2 * (y - 1)) % 8]);
            EXPECT_EQ(s.At(x, y), expected) << x << ", " << y;
        }
}

// A picture is measured by the size it declares before any of its data is decoded: a tiny frame on a
// screen past the pixel limit (or a frame reaching past it) is refused at once, without the memory and
// the seconds that filling such a screen would take; a screen at the limit decodes.
TEST_F(ImageFormats, GifScreenPastThePixelLimitIsRefusedBeforeDecoding)
{
    static_assert(device::MaxDecodedPixels == 2048u * 2048u);
    struct Case {
        const char* what;
        int screenWidth, screenHeight, left, top;
        bool decodes;
    };
    const Case cases[] = {
        {"at the limit", 2048, 2048, 0, 0, true},
        {"one column past it", 2049, 2048, 0, 0, false},
        {"within the sides, past the pixels", 9000, 9000, 0, 0, false},
        {"a frame that widens its screen past it", 2048, 2048, 2047, 0, false},
    };
    for (const Case& c : cases) {
        GifPicture picture;
        picture.width = c.screenWidth;
        picture.height = c.screenHeight;
        picture.palette = Palette;
        picture.frames.push_back(IndexFrame(c.left, c.top, 2, 1));
        const FileBytes file = WriteGif(picture);
        EXPECT_LT(file.size(), 100u) << c.what;
        Surface s;
        EXPECT_EQ(Decode(file, s), c.decodes) << c.what;
        if (c.decodes) {
            EXPECT_EQ(s.Width(), c.screenWidth);
            EXPECT_EQ(s.Height(), c.screenHeight);
        }
    }
}

TEST_F(ImageFormats, JpegPixelsCloseToTheOriginal)
{
    struct Case {
        const char* what;
        int w, h;
        JpegOptions options;
        int tolerance;  // per channel, in 8-bit steps
    };
    const Case cases[] = {{"colour", 40, 24, {}, 24},
                          {"odd size", 17, 9, {}, 24},
                          {"progressive", 33, 31, {95, false, true}, 24},
                          {"grey", 24, 16, {95, true, false}, 12},
                          {"one pixel", 1, 1, {}, 24}};
    for (const Case& c : cases) {
        Surface s;
        ASSERT_TRUE(Decode(WriteJpeg(c.w, c.h, c.options), s)) << c.what;
        ASSERT_EQ(s.Width(), c.w) << c.what;
        ASSERT_EQ(s.Height(), c.h) << c.what;
        int worst = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                Rgb want = JpegColour(x, y, c.w, c.h);
                if (c.options.grey)
                    want = Rgb{want.g, want.g, want.g};
                worst = std::max(worst, ChannelError(s.At(x, y), want));
            }
        EXPECT_LE(worst, c.tolerance) << c.what;
    }
}

TEST_F(ImageFormats, TheLoaderReadsGifAndJpgFilesByExtension)
{
    const FileBytes gif = WriteGif(SimpleGif());
    const FileBytes jpg = WriteJpeg(16, 8);
    Put("PICTURE.GIF", gif);
    Put("photo.Jpg", jpg);
    Put("photo.jpeg", jpg);  // the extension is the last four characters: ".jpeg" is none of ours
    Put("swapped.gif", jpg);  // the decoder goes by the content, whatever the name says
    struct Case {
        const char* name;
        bool loads;
        int width;
    };
    const Case cases[] = {{"PICTURE.GIF", true, 7},
                          {"photo.Jpg", true, 16},
                          {"photo.jpeg", false, 3},
                          {"swapped.gif", true, 16},
                          {"missing.gif", false, 3}};
    for (const Case& c : cases) {
        Surface s = MakePattern(3, 2);
        EXPECT_EQ(m_loader->Load(s, Path(c.name)), c.loads) << c.name;
        EXPECT_EQ(s.Width(), c.width) << c.name;
    }
    Surface s;
    ASSERT_TRUE(m_loader->Load(s, Path("PICTURE.GIF")));
    EXPECT_EQ(s.At(1, 0), To565(Palette[1]));
    EXPECT_EQ(s.At(0, 1), To565(Palette[2]));
}

TEST_F(ImageFormats, WithoutTheDecoderGifAndJpgAreRefused)
{
    Put("a.gif", WriteGif(SimpleGif()));
    const int32_t references = device::headless::ModuleReferences(u"imgdecmp.dll");
    m_loader->UnloadDecoder();
    EXPECT_EQ(device::headless::ModuleReferences(u"imgdecmp.dll"), references - 1);
    Surface s = MakePattern(3, 2);
    EXPECT_FALSE(m_loader->Load(s, Path("a.gif")));
    EXPECT_EQ(s.Width(), 3);

    // A library without the function is freed again; a missing library loads nothing.
    device::headless::SetExportHidden(u"imgdecmp.dll", device::DecompressImageIndirectName, true);
    EXPECT_FALSE(m_loader->LoadDecoder());
    EXPECT_EQ(device::headless::ModuleReferences(u"imgdecmp.dll"), references - 1);
    device::headless::SetExportHidden(u"imgdecmp.dll", device::DecompressImageIndirectName, false);
    device::headless::SetModuleHidden(u"IMGDECMP.DLL", true);
    EXPECT_FALSE(m_loader->LoadDecoder());
    device::headless::SetModuleHidden(u"IMGDECMP.DLL", false);
    EXPECT_FALSE(m_loader->DecoderLoaded());

    ASSERT_TRUE(m_loader->LoadDecoder());
    EXPECT_TRUE(m_loader->LoadDecoder()) << "a second load loads nothing more";
    EXPECT_EQ(device::headless::ModuleReferences(u"imgdecmp.dll"), references);
    EXPECT_TRUE(m_loader->Load(s, Path("a.gif")));
    m_loader.reset();
    EXPECT_EQ(device::headless::ModuleReferences(u"imgdecmp.dll"), references - 1) << "freed with the loader";
}

TEST_F(ImageFormats, EveryCutFileIsRefused)
{
    const FileBytes files[] = {WriteGif(SimpleGif()), WriteJpeg(20, 12), WriteJpeg(9, 9, {90, false, true})};
    for (const FileBytes& file : files) {
        Surface s;
        ASSERT_TRUE(Decode(file, s));
        for (size_t cut = 0; cut < file.size(); ++cut) {
            const FileBytes part(file.begin(), file.begin() + long(cut));
            EXPECT_FALSE(Decode(part, s)) << "cut at " << cut << " of " << file.size();
        }
    }
}

// Flips that no reader can take for a picture: each must be refused.
TEST_F(ImageFormats, DamagedFilesAreRefused)
{
    const FileBytes gif = WriteGif(SimpleGif());
    const FileBytes jpg = WriteJpeg(20, 12);
    auto find = [](const FileBytes& b, std::initializer_list<uint8_t> marker) {
        const std::vector<uint8_t> m(marker);
        return size_t(std::search(b.begin(), b.end(), m.begin(), m.end()) - b.begin());
    };
    // The GIF's image descriptor: separator, left, top, width 7, height 5, flags, then the code size.
    const size_t frame = find(gif, {0x2C, 0, 0, 0, 0, 7, 0, 5, 0});
    ASSERT_LT(frame, gif.size());
    const size_t sof = find(jpg, {0xFF, 0xC0});
    const size_t sos = find(jpg, {0xFF, 0xDA});
    const size_t dht = find(jpg, {0xFF, 0xC4});
    ASSERT_LT(sos, jpg.size());
    struct Case {
        const char* what;
        const FileBytes* file;
        size_t at;
        uint8_t bit;
    };
    const Case cases[] = {
        {"GIF signature", &gif, 0, 0x01},
        {"GIF image separator", &gif, frame, 0x01},
        {"GIF frame wider than the limit", &gif, frame + 6, 0x80},
        {"GIF code size past 8 bits", &gif, frame + 10, 0x08},
        {"GIF code size below 2", &gif, frame + 10, 0x02},  // 3 -> 1
        {"GIF trailer", &gif, gif.size() - 1, 0x01},
        {"JPEG start marker", &jpg, 1, 0x01},
        {"JPEG frame precision", &jpg, sof + 4, 0x01},
        {"JPEG frame wider than the limit", &jpg, sof + 7, 0x80},
        {"JPEG component count", &jpg, sof + 9, 0x04},
        {"JPEG scan component count", &jpg, sos + 4, 0x04},
        {"JPEG Huffman table class", &jpg, dht + 4, 0x20},
        {"JPEG end marker", &jpg, jpg.size() - 1, 0x40},
    };
    for (const Case& c : cases) {
        ASSERT_LT(c.at, c.file->size()) << c.what;
        FileBytes damaged = *c.file;
        damaged[c.at] ^= c.bit;
        Surface s;
        EXPECT_FALSE(Decode(damaged, s)) << c.what;
    }

    // A pixel index past the colour map: a 4-colour picture whose map is cut to 2 colours afterwards
    // (the code size stays 2, so index 3 still decodes).
    GifPicture four;
    four.width = 4;
    four.height = 1;
    four.palette = {Palette.begin(), Palette.begin() + 4};
    GifFrame line = IndexFrame(0, 0, 4, 1);
    line.indices = {0, 1, 2, 3};
    four.frames.push_back(line);
    FileBytes cut = WriteGif(four);
    Surface s;
    ASSERT_TRUE(Decode(cut, s));
    ASSERT_EQ(cut[10] & 7, 1) << "a map of 2 to the power 1 + 1 colours";
    cut[10] = uint8_t(cut[10] & ~7);
    cut.erase(cut.begin() + 13 + 6, cut.begin() + 13 + 12);
    EXPECT_FALSE(Decode(cut, s)) << "index 3 of a 2-colour map";
    line.indices = {0, 1, 1, 0};
    four.frames = {line};
    FileBytes fits = WriteGif(four);
    fits[10] = uint8_t(fits[10] & ~7);
    fits.erase(fits.begin() + 13 + 6, fits.begin() + 13 + 12);
    ASSERT_TRUE(Decode(fits, s)) << "the same cut map with indices inside it";
    EXPECT_EQ(s.At(1, 0), To565(Palette[1]));
}

// Every single-bit flip anywhere: either refused, with the target left alone (checked by Decode), or a
// picture of a size the file could name; never a crash or a read out of bounds (the sanitizer build).
TEST_F(ImageFormats, EveryFlippedBitIsSafe)
{
    const FileBytes files[] = {WriteGif(SimpleGif(5, 9)), WriteJpeg(16, 8)};
    for (const FileBytes& file : files) {
        int refused = 0;
        for (size_t at = 0; at < file.size(); ++at)
            for (int bit = 0; bit < 8; ++bit) {
                FileBytes damaged = file;
                damaged[at] ^= uint8_t(1 << bit);
                Surface s;
                if (!Decode(damaged, s)) {
                    ++refused;
                    continue;
                }
                EXPECT_GT(s.Width(), 0);
                EXPECT_EQ(int64_t(s.PixelCount()), int64_t(s.Width()) * s.Height());
            }
        EXPECT_GT(refused, 0);
    }
}

TEST_F(ImageFormats, OversizedAndForeignFilesAreRefused)
{
    // Sizes past the loader's limit are refused before the pixels are made.
    Surface s;
    EXPECT_FALSE(Decode(WriteJpeg(ImageLoader::MaxDecodedSide + 1, 1), s));
    EXPECT_TRUE(Decode(WriteJpeg(ImageLoader::MaxDecodedSide, 1), s));
    EXPECT_EQ(s.Width(), ImageLoader::MaxDecodedSide);
    GifPicture wide = SimpleGif(1, 1);
    wide.width = ImageLoader::MaxDecodedSide + 1;  // the screen, not the frame, is too wide
    EXPECT_FALSE(Decode(WriteGif(wide), s));
    GifPicture tall = SimpleGif(1, 1);
    tall.frames[0].top = ImageLoader::MaxDecodedSide;  // a frame past its screen widens it
    EXPECT_FALSE(Decode(WriteGif(tall), s));

    // A progressive file of far more scans than any real picture has (each scan costs a pass over the
    // whole picture) is refused; the same picture in a few scans is not.
    JpegOptions manyScans;
    manyScans.everyCoefficientApart = true;
    EXPECT_FALSE(Decode(WriteJpeg(16, 16, manyScans), s));
    EXPECT_TRUE(Decode(WriteJpeg(16, 16, {95, false, true}), s));

    const FileBytes foreign[] = {{}, {'B', 'M', 0, 0}, {'G', 'I'}, {0xFF, 0xD8}, FileBytes(64, 0)};
    for (const FileBytes& f : foreign)
        EXPECT_FALSE(Decode(f, s)) << f.size() << " bytes";
}

// --- The decoder as the device offers it ---

struct Pull {
    const FileBytes* file;
    size_t at = 0;
    size_t chunk = 1024;  // the most handed over per call
    int progress = 0, completes = 0;
    bool completeLast = false;
};

uint32_t PullData(uint8_t* buffer, uint32_t bytes, void* user)
{
    auto* pull = static_cast<Pull*>(user);
    const size_t n = std::min({size_t(bytes), pull->chunk, pull->file->size() - pull->at});
    std::copy(pull->file->begin() + long(pull->at), pull->file->begin() + long(pull->at + n), buffer);
    pull->at += n;
    return uint32_t(n);
}

void CountProgress(device::BitmapHandle bitmap, bool complete, void* user)
{
    auto* pull = static_cast<Pull*>(user);
    EXPECT_NE(bitmap, nullptr);
    ++pull->progress;
    pull->completes += complete ? 1 : 0;
    pull->completeLast = complete;
}

class SystemImageDecoder : public ::testing::Test {
protected:
    device::DecompressImageRequest Request(Pull& pull)
    {
        device::DecompressImageRequest r;
        r.buffer = m_buffer;
        r.bufferBytes = sizeof m_buffer;
        r.bitmap = &m_bitmap;
        r.user = &pull;
        r.maxWidth = 100;
        r.maxHeight = 100;
        r.readData = PullData;
        r.progress = CountProgress;
        return r;
    }
    void TearDown() override { device::DeleteBitmap(m_bitmap); }

    uint8_t m_buffer[64] = {};
    device::BitmapHandle m_bitmap = nullptr;
};

TEST_F(SystemImageDecoder, BitmapIsBottomUpPaddedBgr)
{
    const FileBytes gif = WriteGif(SimpleGif(5, 3));
    // One byte per call, through a buffer much smaller than the file.
    Pull pull{&gif};
    pull.chunk = 1;
    device::DecompressImageRequest r = Request(pull);
    ASSERT_TRUE(device::DecompressImageIndirect(&r));
    device::BitmapInfo info;
    ASSERT_TRUE(device::GetBitmapInfo(m_bitmap, info));
    EXPECT_EQ(info.width, 5);
    EXPECT_EQ(info.height, 3);
    EXPECT_EQ(info.bitsPerPixel, 24);
    EXPECT_EQ(info.bytesPerRow, 16) << "15 bytes padded to 16";
    for (int row = 0; row < 3; ++row) {
        const uint8_t* p = info.bits + row * info.bytesPerRow;
        const int y = 2 - row;
        for (int x = 0; x < 5; ++x) {
            const Rgb c = Palette[(x + 2 * y) % 8];
            EXPECT_EQ(p[3 * x], c.b);
            EXPECT_EQ(p[3 * x + 1], c.g);
            EXPECT_EQ(p[3 * x + 2], c.r);
        }
        EXPECT_EQ(p[15], 0) << "padding";
    }
    EXPECT_EQ(pull.completes, 1);
    EXPECT_TRUE(pull.completeLast);
    EXPECT_GE(pull.progress, 4) << "a call per row, then the whole";
}

TEST_F(SystemImageDecoder, DataAlreadyInTheBufferComesFirst)
{
    const FileBytes jpg = WriteJpeg(8, 8);
    Pull pull{&jpg};
    pull.at = 10;
    device::DecompressImageRequest r = Request(pull);
    std::copy(jpg.begin(), jpg.begin() + 10, m_buffer);
    r.bufferCurrent = 10;
    ASSERT_TRUE(device::DecompressImageIndirect(&r));
    device::BitmapInfo info;
    ASSERT_TRUE(device::GetBitmapInfo(m_bitmap, info));
    EXPECT_EQ(info.width, 8);
}

TEST_F(SystemImageDecoder, TransparentColourOverride)
{
    GifPicture picture = SimpleGif(2, 1);
    picture.frames[0].transparent = 0;  // the pixel at (0, 0)
    const FileBytes gif = WriteGif(picture);
    Pull pull{&gif};
    device::DecompressImageRequest r = Request(pull);
    r.transparentColour = 0x123456;
    ASSERT_TRUE(device::DecompressImageIndirect(&r));
    device::BitmapInfo info;
    ASSERT_TRUE(device::GetBitmapInfo(m_bitmap, info));
    EXPECT_EQ(info.bits[0], 0x56);
    EXPECT_EQ(info.bits[1], 0x34);
    EXPECT_EQ(info.bits[2], 0x12);
    EXPECT_EQ(info.bits[5], 255) << "index 1 is white";
}

TEST_F(SystemImageDecoder, RequestsItCannotServeAreRefused)
{
    const FileBytes jpg = WriteJpeg(8, 4);
    struct Case {
        const char* what;
        void (*change)(device::DecompressImageRequest&);
    };
    const Case cases[] = {
        {"record size", [](device::DecompressImageRequest& r) { r.size = 56; }},
        {"16 bits per pixel", [](device::DecompressImageRequest& r) { r.bitsPerPixel = 16; }},
        {"half scale", [](device::DecompressImageRequest& r) { r.scale = 50; }},
        {"narrower than the picture", [](device::DecompressImageRequest& r) { r.maxWidth = 7; }},
        {"lower than the picture", [](device::DecompressImageRequest& r) { r.maxHeight = 3; }},
        {"tiny buffer", [](device::DecompressImageRequest& r) { r.bufferBytes = 2; }},
        {"more current than the buffer", [](device::DecompressImageRequest& r) { r.bufferCurrent = 65; }},
        {"no data callback", [](device::DecompressImageRequest& r) { r.readData = nullptr; }},
    };
    for (const Case& c : cases) {
        Pull pull{&jpg};
        device::DecompressImageRequest r = Request(pull);
        c.change(r);
        EXPECT_FALSE(device::DecompressImageIndirect(&r)) << c.what;
        EXPECT_EQ(m_bitmap, nullptr) << c.what;
    }
    Pull pull{&jpg};
    device::DecompressImageRequest r = Request(pull);
    r.maxWidth = 8;
    r.maxHeight = 4;
    EXPECT_TRUE(device::DecompressImageIndirect(&r)) << "exactly the limits";
    EXPECT_FALSE(device::DecompressImageIndirect(nullptr));
}

}  // namespace

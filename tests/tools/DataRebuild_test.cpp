// The sample data rebuilt under a running game: the builder writes a new file and renames it over the old
// one, so a game drawing from its mapped game.gfx (--map_sprite_file) keeps the bytes it mapped, even when
// the new file is shorter. The bank is checked against its directory once, when it is mapped.
#include "tools/builder/SpriteBankBuilder.h"

#include "device/FileSystem.h"
#include "game/media/SpriteBank.h"
#include "game/media/SpriteManager.h"
#include "vuvoz/gfx/Surface.h"
#include "vuvoz/io/FileStream.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

ino_t FileIdentity(const std::string& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Every sprite of bank 0 drawn through the manager, and every pixel word of its block, folded into one
// number. Reading a mapped bank whose file was cut short under it raises SIGBUS here.
uint64_t DrawnFingerprint(const SpriteManager& sprites)
{
    const SpriteBank* bank = sprites.Bank(0);
    uint64_t h = 1469598103934665603ull;
    auto fold = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (uint32_t i = 0; i < bank->PixelDataSize() / 2; ++i)
        fold(bank->Pixels()[i]);
    Surface canvas(Size{48, 48});
    for (uint32_t i = 0; i < bank->Count(); ++i) {
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 48; ++x)
                canvas.At(x, y) = 0;
        sprites.Draw(MakeSpriteId(0, i), canvas, 24, 24);
        for (int32_t y = 0; y < 48; y += 3)
            for (int32_t x = 0; x < 48; x += 3)
                fold(canvas.At(x, y));
    }
    return h;
}

TEST(DataRebuild, AMappedSpriteBankKeepsDrawingWhileTheBuilderReplacesItsFile)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = std::string(tmp ? tmp : "/tmp") + "/zv_data_rebuild_" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "game.gfx";
    const String gamePath(device::GamePath(path).c_str());
    ASSERT_TRUE(BuildSpriteBankFile(folder));
    const ino_t first = FileIdentity(path);

    SpriteManager running;
    ASSERT_TRUE(running.LoadBank(0, gamePath, SpriteBankMode::Mapped));
    ASSERT_GT(running.Bank(0)->Count(), 0u);
    const uint64_t drawn = DrawnFingerprint(running);

    // The builder run again: its file takes the name, the mapped one stays whole.
    ASSERT_TRUE(BuildSpriteBankFile(folder));
    EXPECT_NE(FileIdentity(path), first);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_EQ(DrawnFingerprint(running), drawn);

    // A new bank far shorter than the mapped one: the game still draws what it mapped, and the next start
    // refuses the short bank when it checks it against its directory.
    std::vector<uint8_t> shortBank(SpriteBankHeaderSize + 4, 0);
    shortBank[4] = 200;  // 200 sprites whose records are not there
    ASSERT_TRUE(ReplaceWholeFile(gamePath, shortBank.data(), static_cast<uint32_t>(shortBank.size())));
    EXPECT_EQ(std::filesystem::file_size(path), shortBank.size());
    EXPECT_EQ(DrawnFingerprint(running), drawn);
    SpriteManager next;
    EXPECT_FALSE(next.LoadBank(0, gamePath, SpriteBankMode::Mapped));

    running.FreeBank(0);
    std::filesystem::remove_all(folder);
}

}  // namespace

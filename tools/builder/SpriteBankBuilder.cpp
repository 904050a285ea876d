/*
 * Assembles the sample sprite bank in memory and writes it out as game.gfx. The bank is sized
 * first, the painters then set their pictures by index, and two fill passes cover the rest.
 * Writing goes ahead only if the finished bank still has the manifest's count.
 */
#include "tools/builder/SpriteBankBuilder.h"

#include "device/FileSystem.h"
#include "vuvoz/io/FileStream.h"

#include "tools/builder/SpriteArt.h"
#include "tools/builder/SpriteManifest.h"

#include <cstdio>

SpriteImage PlaceholderSprite()
{
    SpriteImage s = NewSprite(8, 8, false, 0, 0, Rgb(90, 90, 100));
    for (int32_t i = 0; i < 8; ++i) {
        s.At(i, i) = Rgb(200, 60, 200);
        s.At(7 - i, i) = Rgb(200, 60, 200);
    }
    return s;
}

SpriteBankWriter BuildSampleSpriteBank()
{
    SpriteBankWriter bank;
    bank.Resize(SpriteManifest::Count);
    PaintInterfaceSprites(bank);
    PaintMapSprites(bank);
    PaintBattleSprites(bank);
    PaintMapObjectSprites(bank);
    PaintSiteSprites(bank);
    PaintHeroPortraits(bank);
    const SpriteImage blank = NewSprite(1, 1, true);
    for (uint32_t i = SpriteManifest::Unused; i < SpriteManifest::Unused + SpriteManifest::UnusedCount; ++i)
        bank.Set(i, blank);
    const SpriteImage placeholder = PlaceholderSprite();
    // Has to come after the painters and the blank range, since IsSet is what tells a gap from a
    // finished picture.
    for (uint32_t i = 0; i < SpriteManifest::Count; ++i)
        if (!bank.IsSet(i))
            bank.Set(i, placeholder);
    return bank;
}

bool BuildSpriteBankFile(const std::string& dataFolder)
{
    const SpriteBankWriter bank = BuildSampleSpriteBank();
    // A bank of another size would shift no index but break the manifest's range, so the old file
    // is left alone.
    if (bank.Count() != SpriteManifest::Count)
        return false;
    const std::vector<uint8_t> file = bank.Build();
    // A new file renamed over the old one: a running game that maps or reads the old one keeps its bytes.
    const String path(device::GamePath(dataFolder + "game.gfx").c_str());
    return ReplaceWholeFile(path, file.data(), static_cast<uint32_t>(file.size()));
}

#include "tools/builder/SpriteBankBuilder.h"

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
    for (uint32_t i = 0; i < SpriteManifest::Count; ++i)
        if (!bank.IsSet(i))
            bank.Set(i, placeholder);
    return bank;
}

bool BuildSpriteBankFile(const std::string& dataFolder)
{
    const SpriteBankWriter bank = BuildSampleSpriteBank();
    if (bank.Count() != SpriteManifest::Count)
        return false;
    const std::vector<uint8_t> file = bank.Build();
    const std::string path = dataFolder + "game.gfx";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    return std::fclose(f) == 0 && ok;
}

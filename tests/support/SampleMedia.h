#pragma once
// The generated sample sprites and fonts of the assembled program folder for suites that draw the game's
// own pictures and texts. The files are read from disk once a process; each call loads them again into the
// game's sprite manager (bank 0) and text composer, since other suites of the same program free or replace
// them.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"

// The bytes of a file of the program folder's Data folder; empty when it is missing.
inline std::vector<uint8_t> ReadSampleDataFile(const std::string& name)
{
    std::ifstream in(std::string(ZV_TEST_PROGRAM_DIR) + "/Data/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Loads Data/game.gfx and Data/fonts.dat; false when they are missing or do not load (the test should stop).
inline bool LoadSampleSpritesAndFonts()
{
    static const std::vector<uint8_t> bank = ReadSampleDataFile("game.gfx");
    static const std::vector<uint8_t> fonts = ReadSampleDataFile("fonts.dat");
    return !bank.empty() && !fonts.empty() && TheSpriteManager.LoadBankFromMemory(0, bank.data(), bank.size()) &&
        TheTextComposer.LoadFontsFromMemory(fonts.data(), static_cast<uint32_t>(fonts.size()));
}

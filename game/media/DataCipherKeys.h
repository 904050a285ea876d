#pragma once

// The key material of the data-file cipher, in one place: the game reads with it and the sample-data
// builder writes with it, so changing any value here makes every existing data file unreadable.
//
// The cipher state uses the standard Salsa20 constant words ("expand 32-byte k") with the 16-byte key in
// both key halves, which makes it byte-for-byte the common Salsa20/12 stream with a 32-byte key made of the
// 16-byte key twice.

#include <array>
#include <cstdint>

// The kinds of data file whose bodies are enciphered; each has its own key word pair.
enum class DataFileKind : int {
    Objects = 0,  // objects.dat
    Fonts = 1,  // fonts.dat
    Map = 2,  // a scenario map whose header kind is 0
    MapKind1 = 3,  // a scenario map whose header kind is 1
    SavedGame = 4,  // a saved game (header kind 2)
};
inline constexpr int DataFileKindCount = 5;

struct CipherKeyWords {
    uint32_t a = 0;
    uint32_t b = 0;
};

// Indexed by DataFileKind.
inline constexpr std::array<CipherKeyWords, DataFileKindCount> DataFileKeyWords = {{
    {0x6F2A91C4u, 0x1D83E57Bu},  // objects.dat
    {0xB45C0E39u, 0x8E17A2D6u},  // fonts.dat
    {0x3A9D64F1u, 0xC7205B8Eu},  // map, header kind 0
    {0x52E8B70Du, 0x09F4C36Au},  // map, header kind 1
    {0xE1367A5Fu, 0x74BD1890u},  // saved game
}};

// The four constants of the key derivation.
inline constexpr uint32_t CipherDerivationC1 = 0x9E3779B9u;
inline constexpr uint32_t CipherDerivationC2 = 0x7F4A7C15u;
inline constexpr uint32_t CipherDerivationC3 = 0x85EBCA6Bu;
inline constexpr uint32_t CipherDerivationC4 = 0xC2B2AE35u;

// The nonce, state words 6 and 7.
inline constexpr std::array<uint32_t, 2> CipherNonce = {0x5A6F7256u, 0x616E6531u};

// State words 0, 5, 10 and 15: "expand 32-byte k" as four little-endian words.
inline constexpr std::array<uint32_t, 4> CipherStateConstants = {0x61707865u, 0x3320646Eu, 0x79622D32u, 0x6B206574u};

// Salsa20 reduced to twelve rounds (six double rounds).
inline constexpr int CipherRounds = 12;

#pragma once

// The data-file cipher: Salsa20/12 over the packed bodies of objects.dat, fonts.dat, maps and saved games.
// The key depends on the file kind's key words and on the enciphered length, so the same body at another
// length enciphers differently. The same call enciphers and deciphers (the keystream is combined by
// exclusive-or); it allocates nothing and wipes its key and state before returning.

#include "game/media/DataCipherKeys.h"

#include <array>
#include <cstdint>

// Folds two words into one with 32-bit additions, exclusive-ors and rotations only.
uint32_t DecipherKeyMix(uint32_t a, uint32_t b);

// The 16-byte key k0..k3 for a key word pair and a data length.
std::array<uint32_t, 4> DeriveCipherKey(uint32_t keyWordA, uint32_t keyWordB, uint32_t length);

// The Salsa20 core: `rounds` rounds (an even number) over the input state, the input added back word by
// word. Twenty rounds give Salsa20/20, twelve Salsa20/12.
void Salsa20Core(const uint32_t input[16], uint32_t output[16], int rounds);

// Enciphers or deciphers length bytes in place.
void DecipherData(uint32_t keyWordA, uint32_t keyWordB, uint8_t* data, uint32_t length);
void DecipherData(DataFileKind kind, uint8_t* data, uint32_t length);

// The file kind of a scenario header's kind: 0 and 1 are maps, 2 a saved game; nothing else.
bool DataFileKindForScenario(int32_t headerKind, DataFileKind& kind);

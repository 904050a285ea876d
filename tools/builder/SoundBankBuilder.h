#pragma once
// Synthesises every sound effect of game.sfx at build time (tones, noise bursts, sweeps and soft
// ambient loops, 8-bit signed mono at 22,050 Hz) and writes the file through the game's own bank
// layout. Only basic floating-point arithmetic and the game's LCG are used, so the output is the same
// on every build.

#include "game/media/SoundIds.h"

#include <cstdint>
#include <string>
#include <vector>

// The samples of one sound id of the bank; empty for an id the bank does not hold.
std::vector<int8_t> SynthesiseSound(SoundId id);
// Entry i is sound id i, for every id below SoundCount.
std::vector<std::vector<int8_t>> SynthesiseSounds();
// The whole game.sfx image.
bool BuildSoundBankImage(std::vector<uint8_t>& image);
// Writes game.sfx into the data folder (a host path ending in '/').
bool BuildSoundBankFile(const std::string& dataFolder);

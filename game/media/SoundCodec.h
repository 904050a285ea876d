#pragma once

// SoundCodec: the lossless coding of the sound effects in game.sfx.
//
// Each 8-bit signed sample is predicted by an adaptive eight-tap filter (sign-sign weight updates over
// the last sample and its first, second and third differences); the residual is folded to an unsigned
// number (1, 2, 3, 4 ... for +1, -1, +2, -2 ...; 0 for 0) and written as an adaptive Rice code: a unary
// part, then either k0 bits (small values) or k1 bits of the excess. Both parameters follow running
// sums of the coded values. Bits are packed most significant first.
//
// All arithmetic of the filter wraps in unsigned 32 bits, so any input, however corrupt, decodes to
// some samples without undefined behaviour; the Rice parameters are kept within 0..MaxRiceParameter.
// The encoder runs the very same adaptation, so Encode followed by Decode gives the samples back
// exactly.

#include <cstdint>
#include <vector>

class SoundCodec {
public:
    // The largest Rice parameter either side adapts to. Residuals of 8-bit samples stay below 2^24,
    // whose running sums never call for more than 23.
    static constexpr uint32_t MaxRiceParameter = 24;

    // Decodes sampleCount samples into output (which holds sampleCount bytes). Bits beyond the encoded
    // data read as 0; a unary run that reaches the end of the data ends the decoding, and the samples
    // not decoded are 0. Returns the number of samples decoded before the data ran out: sampleCount
    // for a whole stream, fewer for a cut or damaged one (0 for 0).
    static uint32_t Decode(const uint8_t* encoded, uint32_t encodedSize, int8_t* output, uint32_t sampleCount);

    // Encodes count samples; the stream replaces the contents of encoded. False only when no memory is
    // left or the stream would pass 4 GB.
    static bool Encode(const int8_t* samples, uint32_t count, std::vector<uint8_t>& encoded);
};

#include "game/model/world/CellRuns.h"

#include "game/model/mapobjects/Avatar.h"
#include "game/model/world/Passability.h"
#include "game/model/world/Terrain.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZV_CELL_RUNS_SSSE3 1
#endif

namespace {

// Copies `count` cells and answers non-zero when any of them is damaged: a corner kind of 12 to 15 (both
// top bits of its nibble set), or a decoration that is no avatar, no known road or river and not nothing
// (unsigned: a value below 0xFF00 wraps high in the road's test). The checks are folded into one value, so
// the loop has no early exit.
inline uint32_t CellFault(uint32_t cell, uint32_t avatarCount, uint32_t pathElementCount)
{
    const uint32_t decoration = cell >> 16;
    return (cell & (cell << 1) & 0x8888u) |
        (static_cast<uint32_t>(decoration >= avatarCount) &
         static_cast<uint32_t>(decoration - PathElementDecoration >= pathElementCount) &
         static_cast<uint32_t>(decoration != NoDecoration));
}

template <size_t count>
uint32_t CellFaults(const uint8_t* __restrict from, uint32_t* __restrict to, uint32_t avatarCount,
                    uint32_t pathElementCount)
{
    uint32_t bad = 0;
    for (size_t k = 0; k < count; ++k) {
        uint32_t cell;
        std::memcpy(&cell, from + 4 * k, 4);
        if constexpr (std::endian::native == std::endian::big)
            cell = __builtin_bswap32(cell);
        to[k] = cell;
        bad |= CellFault(cell, avatarCount, pathElementCount);
    }
    return bad;
}

// CellFaults for cells already in place, which are only checked.
uint32_t CellFaultsInPlace(const uint32_t* cells, size_t count, uint32_t avatarCount, uint32_t pathElementCount)
{
    uint32_t bad = 0;
    for (size_t k = 0; k < count; ++k)
        bad |= CellFault(cells[k], avatarCount, pathElementCount);
    return bad;
}

// Runs `first` onwards cell by cell: the form for any host, and for a short last run.
uint32_t ReadRunsPlainly(const uint8_t* bytes, size_t count, size_t first, uint32_t* cells, int8_t* costs,
                         uint32_t* decorated, uint32_t avatarCount, uint32_t pathElementCount)
{
    uint32_t bad = 0;
    for (size_t i = first * PassabilityRun; i < count; i += PassabilityRun) {
        const size_t n = std::min(PassabilityRun, count - i);
        if (bytes == nullptr)
            bad |= CellFaultsInPlace(cells + i, n, avatarCount, pathElementCount);
        else if (n == PassabilityRun)
            bad |= CellFaults<PassabilityRun>(bytes + 4 * i, cells + i, avatarCount, pathElementCount);
        else
            for (size_t k = 0; k < n; ++k)
                bad |= CellFaults<1>(bytes + 4 * (i + k), cells + i + k, avatarCount, pathElementCount);
        const uint32_t bits = LayGround(cells + i, n, costs + i);
        if (decorated)
            decorated[i / PassabilityRun] = bits;
    }
    return bad;
}

#if ZV_CELL_RUNS_SSSE3

// The ground cost of each lowest corner kind, 12 to 15 included (they block).
constexpr std::array<int8_t, 16> KindCosts = [] {
    std::array<int8_t, 16> costs{};
    for (int kind = 0; kind < 16; ++kind)
        costs[static_cast<size_t>(kind)] = TerrainStepCost(kind);
    return costs;
}();

// Whole runs, sixteen cells to a few vector steps. A byte shuffle splits each four cells into their low
// halves (the corners) and their high halves (the decorations). The lowest corner is the smaller nibble
// of each byte, then the smaller of the two bytes; a second shuffle looks its cost up in KindCosts. The
// decorations are compared as unsigned 16-bit values by offsetting both sides by 0x8000. The highest
// corner kind seen and every decoration's verdict are gathered and tested once at the end. Nothing in it
// branches on a cell, so the fuzzers' coverage (clang's) is kept out: it would only count the loop, at a
// cost that held the largest maps' reads to a few hundred a second.
#if defined(__clang__)
#define ZV_WITHOUT_FUZZER_COVERAGE no_sanitize("coverage")
#else
#define ZV_WITHOUT_FUZZER_COVERAGE
#endif
__attribute__((target("ssse3"), ZV_WITHOUT_FUZZER_COVERAGE)) bool
ReadRunsSsse3(const uint8_t* bytes, size_t runs, uint32_t* cells, int8_t* costs, uint32_t* decorated,
              uint32_t avatarCount, uint32_t pathElementCount)
{
    static_assert(PassabilityRun == 32, "a run is two steps of sixteen cells");
    const __m128i split = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15);
    const __m128i kindCosts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(KindCosts.data()));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i none = _mm_set1_epi16(-1);
    const __m128i offset = _mm_set1_epi16(static_cast<int16_t>(0x8000));
    // decoration - PathElementDecoration + 0x8000, in 16 bits.
    const __m128i pathOffset = _mm_set1_epi16(static_cast<int16_t>(0x8000 - PathElementDecoration));
    const __m128i avatarLimit = _mm_set1_epi16(static_cast<int16_t>(avatarCount ^ 0x8000u));
    // A road or river value is at most 0xFF bytes past PathElementDecoration.
    const uint32_t pathKinds = std::min<uint32_t>(pathElementCount, 0x10000u - PathElementDecoration);
    const __m128i pathLimit = _mm_set1_epi16(static_cast<int16_t>(pathKinds ^ 0x8000u));
    __m128i highest = _mm_setzero_si128();
    __m128i valid = none;
    // Cells already in place are only read.
    const uint8_t* const from = bytes ? bytes : reinterpret_cast<const uint8_t*>(cells);
    for (size_t run = 0; run < runs; ++run) {
        uint32_t bits = 0;
        for (size_t half = 0; half < 2; ++half) {
            const size_t first = run * PassabilityRun + half * 16;
            __m128i kinds[2];
            __m128i empty[2];
            for (size_t eighth = 0; eighth < 2; ++eighth) {
                const size_t at = first + eighth * 8;
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * at));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * at + 16));
                if (bytes) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + at), a);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + at + 4), b);
                }
                const __m128i sa = _mm_shuffle_epi8(a, split);
                const __m128i sb = _mm_shuffle_epi8(b, split);
                const __m128i corners = _mm_unpacklo_epi64(sa, sb);
                const __m128i decoration = _mm_unpackhi_epi64(sa, sb);
                const __m128i low = _mm_and_si128(corners, nibble);
                const __m128i high = _mm_and_si128(_mm_srli_epi16(corners, 4), nibble);
                highest = _mm_max_epu8(highest, _mm_max_epu8(low, high));
                const __m128i pairs = _mm_min_epu8(low, high);
                kinds[eighth] = _mm_min_epu8(pairs, _mm_srli_epi16(pairs, 8));  // the high byte of a lane is 0
                empty[eighth] = _mm_cmpeq_epi16(decoration, none);
                const __m128i avatar = _mm_cmplt_epi16(_mm_xor_si128(decoration, offset), avatarLimit);
                const __m128i path = _mm_cmplt_epi16(_mm_add_epi16(decoration, pathOffset), pathLimit);
                valid = _mm_and_si128(valid, _mm_or_si128(_mm_or_si128(avatar, path), empty[eighth]));
            }
            const __m128i kind = _mm_packus_epi16(kinds[0], kinds[1]);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(costs + first), _mm_shuffle_epi8(kindCosts, kind));
            const auto emptyBits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(empty[0], empty[1])));
            bits |= (~emptyBits & 0xFFFFu) << (16 * half);
        }
        if (decorated)
            decorated[run] = bits;
    }
    const bool cornersKnown = _mm_movemask_epi8(_mm_cmpgt_epi8(highest, _mm_set1_epi8(TerrainKindCount - 1))) == 0;
    const bool decorationsKnown = _mm_movemask_epi8(valid) == 0xFFFF;
    return cornersKnown && decorationsKnown;
}

#endif

}  // namespace

bool ReadCellRuns(const uint8_t* bytes, size_t count, uint32_t* cells, int8_t* costs, uint32_t* decorated,
                  uint32_t avatarCount, uint32_t pathElementCount)
{
    // Avatar indices stay below the road and river values, whatever the caller's count.
    avatarCount = std::min<uint32_t>(avatarCount, PathElementDecoration);
    size_t first = 0;
    bool ok = true;
#if ZV_CELL_RUNS_SSSE3
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3) {
        first = count / PassabilityRun;
        ok = ReadRunsSsse3(bytes, first, cells, costs, decorated, avatarCount, pathElementCount);
    }
#endif
    return ReadRunsPlainly(bytes, count, first, cells, costs, decorated, avatarCount, pathElementCount) == 0 && ok;
}

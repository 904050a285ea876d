#include "vuvoz/base/MathTables.h"

#include <cmath>

float SinTable[SinCosSteps];
float CosTable[SinCosSteps];
int32_t FixedSinTable[SinCosSteps] = {};
int32_t FixedCosTable[SinCosSteps] = {};

namespace {

constexpr std::array<uint32_t, 256> MakeCrc32Table()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        table[i] = c;
    }
    return table;
}

}  // namespace

constinit const std::array<uint32_t, 256> Crc32Table = MakeCrc32Table();

void InitSinCosTables()
{
    // Single precision for the angle, with pi the float nearest to it, as the tables always had.
    const float pi = 3.14159274f;
    for (int i = 0; i < SinCosSteps; ++i) {
        float angle = (static_cast<float>(i) / 256.0f) * (2.0f * pi) - pi / 2.0f;
        double s = std::sin(static_cast<double>(angle));
        double c = std::cos(static_cast<double>(angle));
        SinTable[i] = static_cast<float>(s);
        CosTable[i] = static_cast<float>(c);
        FixedSinTable[i] = static_cast<int32_t>(s * 65536.0 + 0.5);
        FixedCosTable[i] = static_cast<int32_t>(c * 65536.0 + 0.5);
    }
}

uint32_t PositionHash(Point position, uint32_t n)
{
    // No bound leaves no choice to make; the modulo by 0 would be undefined.
    if (n == 0)
        return 0;
    // 32-bit wrap-around throughout, done on unsigned values; the shifts of x are arithmetic.
    const int32_t x = position.x;
    const uint32_t ux = static_cast<uint32_t>(x);
    const uint32_t uy = static_cast<uint32_t>(position.y);
    uint32_t h = ux + ~(uy << 16);
    h ^= static_cast<uint32_t>(x >> 5);
    h += uy << 3;
    h ^= static_cast<uint32_t>(x >> 13);
    h += ~(uy << 9);
    h ^= h >> 17;
    uint32_t index = (h ^ (h >> 8) ^ (h >> 16)) & 0xFF;
    return Crc32Table[index] % n;
}

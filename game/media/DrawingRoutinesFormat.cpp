// The wording routines: numbers, creature counts and resource amounts in mark-up.
#include "game/media/DrawingRoutines.h"

#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"

namespace {

// First of eight consecutive texts, one for each bucket 0-7 of FormatCreatureCount.
constexpr int32_t CreatureCountWordText = 1040;

}  // namespace

// Division drops the remainder: 123,999 gives "123K" and 99,999,999 gives "99999K". Negative
// values miss both thresholds and are printed in full.
String FormatNumber(int32_t value, bool plus)
{
    const char16_t* suffix = u"";
    int32_t shown = value;
    if (value >= 100000000) {
        shown = value / 1000000;
        suffix = u"M";
    } else if (value >= 100000) {
        shown = value / 1000;
        suffix = u"K";
    }
    return String::Format(plus && shown > 0 ? u"+%d%s" : u"%d%s", shown, suffix);
}

String FormatMemorySize(int32_t value)
{
    if (value >= 1000000)
        return String::Format(u"%dM", value / 1000000);
    if (value < 1000)
        return String::Format(u"%d", value);
    return String::Format(u"%dK", value / 1000);
}

String FormatCreatureCount(int32_t count, int32_t mode)
{
    if (mode == 1) {
        static constexpr int32_t limits[] = {5, 10, 20, 50, 100, 250, 500};
        int32_t bucket = 0;
        // The bucket is the number of limits the count has reached: 4 gives 0, 5 gives 1, 499
        // gives 6, and 500 or more gives 7. The bound is tested first so that limits[7] is not
        // read.
        while (bucket < 7 && count >= limits[bucket])
            ++bucket;
        return UiTextString(CreatureCountWordText + bucket);
    }
    if (mode == 2)
        return FormatNumber(count, false);
    return String(u"?");
}

String FormatCreatureGroup(int32_t creature, int32_t count, int32_t mode)
{
    // Each creature takes three texts, the first being the one used here. An index outside the
    // table leaves the name empty after the count and space.
    const int64_t text = int64_t{UiTextId::CreatureGroupNames} + 3 * int64_t{creature};
    return FormatCreatureCount(count, mode) + u" " +
        (text >= 0 && text < UiTextCount ? UiTextString(static_cast<int32_t>(text)) : String());
}

String FormatResourceAmount(int32_t resource, int32_t amount)
{
    // %04X sets only a minimum width; the mask stops a fifth digit running into the amount, which
    // follows without a separator.
    return String::Format(u"#I%04X%d", static_cast<uint32_t>(UiSprite::ResourceInline + resource) & 0xFFFF, amount);
}

String FormatResourceList(const int32_t (&amounts)[7])
{
    String list;
    for (int32_t r = 0; r < 7; ++r)
        if (amounts[r] != 0)
            list.AppendFormat(u"#I%04X%d  ", static_cast<uint32_t>(UiSprite::ResourceInline + r), amounts[r]);
    return list.IsEmpty() ? String(u"-") : list;
}

uint32_t ISqrt(uint32_t value)
{
    uint32_t root = 0;
    uint32_t bit = 1u << 30;
    // Starts at the largest power of four not above the value; for 0 the bit reaches 0 and the
    // root stays 0. For 10, bit 4 leaves 6 with root 4, then bit 1 leaves 1 with root 3.
    while (bit > value)
        bit >>= 2;
    while (bit != 0) {
        if (value >= root + bit) {
            value -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return root;
}

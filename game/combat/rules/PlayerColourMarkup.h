#pragma once

// The colour mark-up of a player id in texts; unowned sides use the grey entry.

#include <array>
#include <cstdint>

inline constexpr std::array<const char16_t*, 6> PlayerColourMarkups = {
    u"#FF99", u"#F8E8", u"#F99F", u"#F7EE", u"#FE7E", u"#FEE7",
};
inline constexpr const char16_t* NeutralColourMarkup = u"#FAAA";

constexpr const char16_t* PlayerColourMarkup(int32_t player)
{
    return player >= 0 && player < static_cast<int32_t>(PlayerColourMarkups.size())
        ? PlayerColourMarkups[static_cast<size_t>(player)]
        : NeutralColourMarkup;
}

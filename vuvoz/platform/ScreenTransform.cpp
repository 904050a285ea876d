/*
 * Chooses from the flags how the landscape picture is turned and maps points between picture and
 * screen. For stores the turn and the logical size; ToScreen and ToLogical work from that stored
 * state, and each turn's case in one must stay the inverse of the same case in the other.
 */
#include "vuvoz/platform/ScreenTransform.h"

ScreenTransform ScreenTransform::For(int32_t screenWidth, int32_t screenHeight, uint32_t flags)
{
    ScreenTransform transform;
    transform.screenWidth = screenWidth;
    transform.screenHeight = screenHeight;
    transform.logicalWidth = screenWidth;
    transform.logicalHeight = screenHeight;
    const bool landscape = (flags & FlagLandscape) != 0;
    const bool wide = (flags & FlagWide) != 0;
    const bool rotation = (flags & FlagRotation) != 0;
    if (!landscape)
        return transform;
    if (wide) {
        transform.turn = rotation ? ScreenTurn::HalfTurn : ScreenTurn::None;
        return transform;
    }
    transform.turn = rotation ? ScreenTurn::RightEdgeUp : ScreenTurn::LeftEdgeUp;
    // A quarter turn swaps the sides: a 240 x 320 screen carries a 320 x 240 picture.
    transform.logicalWidth = screenHeight;
    transform.logicalHeight = screenWidth;
    return transform;
}

namespace {

int32_t Narrow(int64_t value)
{
    // Saturates, because a plain cast would wrap a far-off point to the opposite side.
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace

Point ScreenTransform::ToScreen(Point p) const
{
    const int64_t x = p.x;
    const int64_t y = p.y;
    switch (turn) {
    case ScreenTurn::LeftEdgeUp:
        // On a 240 x 320 screen logical (10, 20) lands at (20, 309), and ToLogical gives 319 - 309
        // = 10 and 20 again.
        return {Narrow(y), Narrow(screenHeight - 1 - x)};
    case ScreenTurn::RightEdgeUp:
        return {Narrow(screenWidth - 1 - y), Narrow(x)};
    case ScreenTurn::HalfTurn:
        return {Narrow(screenWidth - 1 - x), Narrow(screenHeight - 1 - y)};
    case ScreenTurn::None:
    default:
        return p;
    }
}

Point ScreenTransform::ToLogical(Point s) const
{
    const int64_t column = s.x;
    const int64_t row = s.y;
    switch (turn) {
    case ScreenTurn::LeftEdgeUp:
        return {Narrow(screenHeight - 1 - row), Narrow(column)};
    case ScreenTurn::RightEdgeUp:
        return {Narrow(row), Narrow(screenWidth - 1 - column)};
    case ScreenTurn::HalfTurn:
        // A half turn undoes itself, so this is the same formula as in ToScreen.
        return {Narrow(screenWidth - 1 - column), Narrow(screenHeight - 1 - row)};
    case ScreenTurn::None:
    default:
        return s;
    }
}

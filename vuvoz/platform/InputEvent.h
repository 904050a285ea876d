#pragma once

// One entry of the input ring: what the window procedure saw, already in the game's terms (logical
// screen coordinates for the pen, logical key numbers for the keys). Eight bytes, as the ring stores it.

#include <cstdint>

enum InputEventType : int32_t {
    InputNone = 0,
    InputPenMove = 1,
    InputPenDown = 2,
    InputPenUp = 3,
    InputKeyDown = 4,
    InputKeyUp = 5,
};

// The logical keys the game knows. 1-4 are the directions as the player sees them on the landscape
// screen (the input rotates the device's direction keys to match); 5-7 are the device's keys A, B and C.
enum LogicalKey : int32_t {
    KeyNone = -1,
    KeyAction = 0,  // Return, and the device's action code
    KeyArrowUp = 1,
    KeyArrowDown = 2,
    KeyArrowLeft = 3,
    KeyArrowRight = 4,
    KeyA = 5,
    KeyB = 6,
    KeyC = 7,
    KeyApp1 = 8,
    KeyApp2 = 9,
    KeyApp3 = 10,
    KeyF10 = 11,
    KeyF3 = 12,
    KeyF4 = 13,
    KeyEscape = 14,
    KeyUnreachable = 15,  // its table code lies outside the 16-bit key range: no key produces it
    KeyF1 = 16,
    KeyF2 = 17,
    LogicalKeyCount = 18,
};

struct InputEvent {
    int32_t type = InputNone;
    union {
        struct {
            int16_t x;
            int16_t y;
        } pen;
        int32_t key;
    };

    InputEvent() : key(0) { }

    static InputEvent Pen(InputEventType type, int16_t x, int16_t y)
    {
        InputEvent e;
        e.type = type;
        e.pen.x = x;
        e.pen.y = y;
        return e;
    }
    static InputEvent Key(InputEventType type, int32_t key)
    {
        InputEvent e;
        e.type = type;
        e.key = key;
        return e;
    }
    bool IsPen() const { return type >= InputPenMove && type <= InputPenUp; }
    bool IsKey() const { return type == InputKeyDown || type == InputKeyUp; }
};

static_assert(sizeof(InputEvent) == 8, "the input ring stores 8-byte events");

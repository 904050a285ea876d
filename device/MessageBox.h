#pragma once

// The system's message boxes. In a window they are SDL's; a headless process prints one line,
// "caption: text", on standard error and answers the box's default button at once.

#include <cstdint>

#include "device/Window.h"

namespace device {

// The buttons and default button of a box (the low nibble and bits 8-9 of the style).
enum MessageBoxStyle : uint32_t {
    MessageBoxOk = 0x0,
    MessageBoxOkCancel = 0x1,
    MessageBoxYesNoCancel = 0x3,
    MessageBoxYesNo = 0x4,
    MessageBoxDefaultSecond = 0x100,
    MessageBoxDefaultThird = 0x200,
    MessageBoxIconError = 0x10,
};

// The button the user chose.
enum MessageBoxResult : int32_t {
    MessageBoxFailed = 0,
    ResultOk = 1,
    ResultCancel = 2,
    ResultYes = 6,
    ResultNo = 7,
};

// The caption used when none is given.
inline constexpr char16_t DefaultMessageBoxCaption[] = u"Error";

// owner may be null; a null caption shows the default caption.
int32_t ShowMessageBox(WindowHandle owner, const char16_t* text, const char16_t* caption, uint32_t style);

}  // namespace device

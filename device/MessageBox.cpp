/*
 * Asks the user a question through SDL, or answers it without the user when no box can be shown.
 * The style word is first turned into a button list and the index of its default button. The text
 * is recorded in the shared state before any attempt to show it, so the record holds shown and
 * unshown boxes alike. If SDL is not used or gives no answer, the text goes to standard error and
 * the default button's result is returned.
 */
#include "device/MessageBox.h"

#include "device/SdlLibrary.h"
#include <cstdio>
#include <string>
#include <vector>

#include "device/DesktopWindow.h"
#include "device/DeviceState.h"
#include "device/DisplayConnection.h"
#include "device/Utf16.h"

namespace device {

namespace {

struct ButtonChoice {
    int32_t result;
    const char* label;
};

std::vector<ButtonChoice> ButtonsOf(uint32_t style)
{
    // A low nibble with no case here, such as 2, gets the single OK button.
    switch (style & 0x0F) {
    case MessageBoxOkCancel:
        return {{ResultOk, "OK"}, {ResultCancel, "Cancel"}};
    case MessageBoxYesNoCancel:
        return {{ResultYes, "Yes"}, {ResultNo, "No"}, {ResultCancel, "Cancel"}};
    case MessageBoxYesNo:
        return {{ResultYes, "Yes"}, {ResultNo, "No"}};
    default:
        return {{ResultOk, "OK"}};
    }
}

size_t DefaultIndex(uint32_t style, size_t count)
{
    // The third-button bit is tested first and wins if both are set. A default past the last
    // button falls back to the first: style 0x204 asks for index 2 of a two-button box and gets 0.
    size_t index = 0;
    if ((style & MessageBoxDefaultThird) != 0)
        index = 2;
    else if ((style & MessageBoxDefaultSecond) != 0)
        index = 1;
    return index < count ? index : 0;
}

}  // namespace

int32_t ShowMessageBox(WindowHandle owner, const char16_t* text, const char16_t* caption, uint32_t style)
{
    DeviceState& state = State();
    const std::string captionText = Utf8FromUtf16(caption != nullptr ? caption : DefaultMessageBoxCaption);
    const std::string bodyText = Utf8FromUtf16(text);
    const std::vector<ButtonChoice> buttons = ButtonsOf(style);
    const size_t defaultIndex = DefaultIndex(style, buttons.size());
    const std::string line = captionText + ": " + bodyText;
    state.messageBoxLines.push_back(line);

    // A box cannot be shown on a display server that is gone.
    if (!state.headless && !DisplayConnectionLost() && OpenSdl()) {
        std::vector<SDL_MessageBoxButtonData> data;
        for (size_t i = 0; i < buttons.size(); ++i) {
            SDL_MessageBoxButtonData button{};
            // SDL reports the pressed button by this id, so the result code can be returned as it
            // comes back.
            button.buttonid = buttons[i].result;
            button.text = buttons[i].label;
            if (i == defaultIndex)
                button.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            // A Yes/No box has neither a Cancel nor a single button, so none of its buttons is
            // tied to Escape.
            if (buttons[i].result == ResultCancel || (buttons.size() == 1))
                button.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            data.push_back(button);
        }
        // The structure only points at the strings and the button array, which must stay alive and
        // unchanged until the call returns.
        SDL_MessageBoxData box{};
        box.flags = (style & MessageBoxIconError) != 0 ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
        box.window = (owner != nullptr && owner->desktop) ? owner->desktop->SdlWindow() : nullptr;
        box.title = captionText.c_str();
        box.message = bodyText.c_str();
        box.numbuttons = static_cast<int>(data.size());
        box.buttons = data.data();
        int chosen = -1;
        if (Sdl().ShowMessageBox(&box, &chosen) == 0 && chosen >= 0)
            return chosen;
        // No desktop to show it on: say it on the terminal instead.
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    return buttons[defaultIndex].result;
}

namespace headless {

std::vector<std::string> MessageBoxLines()
{
    return State().messageBoxLines;
}

}  // namespace headless

}  // namespace device

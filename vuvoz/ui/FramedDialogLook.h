#pragma once

// FramedDialogLook: what the framed dialogs draw and measure with, and the buttons they build. The
// toolkit sits below the game's media and widgets, so it reaches the game's dialog frame, its text
// composer, its sprites and its text buttons through this interface, which the game installs once at
// start-up (SetFramedDialogLook). Without a look the framed dialogs still run: they draw nothing,
// measure every text as empty and build plain Buttons.

#include <cstdint>
#include <memory>

#include "vuvoz/base/Rect.h"

class CommandListener;
class String;
class Surface;
class View;
class ViewDispatcher;
// The text composer's style record. The toolkit only hands pointers to it back to the look; a dialog
// keeps the pointer, so the style must outlive it (the global presets do).
struct TextStyle;

// The global text presets the message dialogs use.
enum DialogTextPreset : int32_t {
    DialogTextTitle = 0,  // titles
    DialogTextBody = 1,  // texts
    DialogTextCaption = 2,  // captions
};

class FramedDialogLook {
public:
    virtual ~FramedDialogLook() = default;

    // The game's dialog frame and background inside rect, with the shadow strip outside it.
    virtual void DrawDialogBackground(Surface& surface, const Rect& rect, int32_t frameColour, bool shaded) = 0;
    // Marked-up text wrapped at width: the size DrawWrapped would use (height 0 for an empty text).
    virtual Size MeasureWrapped(const String& text, int32_t width, const TextStyle* style) = 0;
    // Draws it wrapped to the rect's width from the rect's top-left; the height used.
    virtual int32_t DrawWrapped(const TextStyle* style, Surface& surface, const String& text, const Rect& rect) = 0;
    virtual Size SpriteSize(uint32_t sprite) = 0;
    virtual Point SpriteAnchor(uint32_t sprite) = 0;
    // Draws a whole sprite with its anchor at (x, y).
    virtual void DrawSprite(uint32_t sprite, Surface& surface, int32_t x, int32_t y) = 0;
    virtual const TextStyle* PresetStyle(DialogTextPreset preset) = 0;
    // The game's push button with a caption from the text table; a click notifies the listener with
    // NotifyClick and the button's id.
    virtual std::unique_ptr<View> CreateTextButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect,
                                                   int32_t captionTextId, int32_t id, uint32_t flags) = 0;
};

// The look in use (not owned); null removes it.
void SetFramedDialogLook(FramedDialogLook* look);
FramedDialogLook* GetFramedDialogLook();

#pragma once
// GameDialogLook: the game's look of the toolkit's framed dialogs: the dialog frame in a player's colour,
// the text composer and its Title, Body and Caption presets, the sprites of the sprite manager and the
// game's TextButton. The program installs one at start-up (SetFramedDialogLook).

#include "vuvoz/ui/FramedDialogLook.h"

class GameDialogLook : public FramedDialogLook {
public:
    void DrawDialogBackground(Surface& surface, const Rect& rect, int32_t frameColour, bool shaded) override;
    Size MeasureWrapped(const String& text, int32_t width, const TextStyle* style) override;
    int32_t DrawWrapped(const TextStyle* style, Surface& surface, const String& text, const Rect& rect) override;
    Size SpriteSize(uint32_t sprite) override;
    Point SpriteAnchor(uint32_t sprite) override;
    void DrawSprite(uint32_t sprite, Surface& surface, int32_t x, int32_t y) override;
    const TextStyle* PresetStyle(DialogTextPreset preset) override;
    std::unique_ptr<View> CreateTextButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect,
                                           int32_t captionTextId, int32_t id, uint32_t flags) override;
};

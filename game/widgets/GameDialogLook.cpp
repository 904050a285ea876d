/*
 * Answers the toolkit's calls for drawing and measuring dialogs by forwarding them to the game's
 * drawing routines, text composer and sprite manager. It keeps no state of its own. Measuring and
 * drawing wrapped text resolve a missing style in the same way, so a text is measured in the style
 * it is drawn in.
 */
#include "game/widgets/GameDialogLook.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/widgets/TextButton.h"

namespace {

// A dialog built without a style draws in the composer's default one.
const TextStyle& StyleOrDefault(const TextStyle* style)
{
    return style != nullptr ? *style : TheTextComposer.DefaultStyle();
}

}  // namespace

// The leading :: picks the free function; without it the method would call itself without end.
void GameDialogLook::DrawDialogBackground(Surface& surface, const Rect& rect, int32_t frameColour, bool shaded)
{
    ::DrawDialogBackground(surface, rect, frameColour, shaded);
}

Size GameDialogLook::MeasureWrapped(const String& text, int32_t width, const TextStyle* style)
{
    return TheTextComposer.MeasureWrapped(text, width, StyleOrDefault(style));
}

int32_t GameDialogLook::DrawWrapped(const TextStyle* style, Surface& surface, const String& text, const Rect& rect)
{
    return TheTextComposer.DrawWrapped(StyleOrDefault(style), surface, text, rect);
}

// Sprite numbers go to the sprite manager unchanged, so a dialog must be given the game's own
// sprite ids.
Size GameDialogLook::SpriteSize(uint32_t sprite)
{
    return TheSpriteManager.GetSize(sprite);
}

Point GameDialogLook::SpriteAnchor(uint32_t sprite)
{
    return TheSpriteManager.GetAnchor(sprite);
}

void GameDialogLook::DrawSprite(uint32_t sprite, Surface& surface, int32_t x, int32_t y)
{
    TheSpriteManager.Draw(sprite, surface, x, y);
}

// The result points at a shared preset and is never null; the caller must not delete it.
const TextStyle* GameDialogLook::PresetStyle(DialogTextPreset preset)
{
    switch (preset) {
    case DialogTextTitle:
        return &TextStylePreset::Title;
    case DialogTextBody:
        return &TextStylePreset::Body;
    case DialogTextCaption:
        return &TextStylePreset::Caption;
    }
    // A value outside the three cases falls back to the body style.
    return &TextStylePreset::Body;
}

// The caller owns the new button. The caption travels as a text id, not as a string.
std::unique_ptr<View> GameDialogLook::CreateTextButton(ViewDispatcher* owner, CommandListener* listener,
                                                       const Rect& rect, int32_t captionTextId, int32_t id,
                                                       uint32_t flags)
{
    return std::make_unique<TextButton>(owner, listener, rect, captionTextId, id, flags);
}

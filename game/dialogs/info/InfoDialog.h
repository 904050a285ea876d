#pragma once
// InfoDialog: the base of the small framed dialogs that explain one thing and close on a tap: any pen
// up on the dialog ends it with 0, and a click of a child ends it with the child's id. Beside it the
// pieces those dialogs draw alike: texts wrapped at the top of a running rectangle and the framed skill
// icon box.

#include "game/media/TextStyle.h"
#include "game/widgets/SkillEntry.h"
#include "vuvoz/base/String.h"
#include "vuvoz/ui/FramedDialog.h"

class Surface;

class InfoDialog : public FramedDialog {
public:
    static constexpr int32_t TextGap = 10;

    InfoDialog(ViewDispatcher* owner, int32_t frameColour) : FramedDialog(owner, frameColour) { }

    void OnPenUp(Point point) override;
    void OnCreate() override { }
};

// The height of the text wrapped at the width (0 for an empty text).
int32_t WrappedHeight(const String& text, int32_t width, const TextStyle& style);
// Draws the text wrapped at the top of the rect and moves the rect's top below it and the gap.
void DrawWrappedAtTop(Surface& surface, const String& text, const TextStyle& style, Rect& rect, int32_t gap);
// A skill's icon in a darkened, raised box with a black corner-cut frame around it.
void DrawSkillIconBox(Surface& surface, const Rect& box, int32_t skill);

#pragma once
// TextLabel: one line of marked-up text placed in its rectangle by align flags (AlignLeft, AlignRight,
// AlignTop, AlignBottom; an axis without a flag is centred). Never takes the pen.

#include "game/media/TextStyle.h"
#include "vuvoz/base/String.h"
#include "vuvoz/ui/Control.h"

class TextLabel : public Control {
public:
    TextLabel(ViewDispatcher* owner, const Rect& rect, const String& text, uint32_t alignFlags, const TextStyle& style);

    void SetText(const String& text) { m_text = text; }
    const String& Text() const { return m_text; }
    void Draw() override;

private:
    String m_text;
    uint32_t m_alignFlags;
    TextStyle m_style;
};

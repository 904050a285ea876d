/*
 * Draws its text with the rectangle as both origin and bounds. It has no listener and is not
 * enabled, and setting a text only stores it, so a repaint must be requested separately.
 */
#include "game/widgets/TextLabel.h"

#include "game/media/TextComposer.h"

TextLabel::TextLabel(ViewDispatcher* owner, const Rect& rect, const String& text, uint32_t alignFlags,
                     const TextStyle& style)
    : Control(owner, nullptr, rect, ViewKindPlain, 0, ViewVisible),
      m_text(text),
      m_alignFlags(alignFlags),
      m_style(style)
{ }

void TextLabel::Draw()
{
    if (Surface* surface = BackBuffer()) {
        const Rect rect = AbsoluteRect();
        TheTextComposer.Draw(m_style, *surface, rect.Origin(), m_text, rect, m_alignFlags, Point{});
    }
}

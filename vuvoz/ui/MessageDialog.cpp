/*
 * Measures texts, stacks them from the top of the body and puts buttons at its bottom.
 * GetContentSize and DrawBody must agree on texts, styles and wrapping width, because the frame is
 * sized from the one and the other draws inside it. The helpers ask for the installed look at each
 * use and cope without one. A button reports to its dialog, which ends with the button's id, while
 * a plain message ends on a pen up.
 */
#include "vuvoz/ui/MessageDialog.h"

#include <algorithm>

#include "vuvoz/gfx/Surface.h"
#include "vuvoz/ui/Button.h"

namespace {

// The sprite and question dialogs call this once, while being constructed, and keep the pointer;
// TripleTextDialog asks again at each measuring and drawing.
const TextStyle* Preset(DialogTextPreset preset)
{
    FramedDialogLook* look = GetFramedDialogLook();
    return look != nullptr ? look->PresetStyle(preset) : nullptr;
}

int32_t Measure(const String& text, int32_t width, const TextStyle* style)
{
    FramedDialogLook* look = GetFramedDialogLook();
    if (text.IsEmpty() || look == nullptr) {
        return 0;
    }
    return look->MeasureWrapped(text, width, style).h;
}

// Draws at the top of rect and moves rect's top below the text and the gap.
void DrawAtTop(const String& text, const TextStyle* style, Surface* surface, Rect& rect, int32_t gap)
{
    // Leaves the gap out too, as the measuring does, so an empty title does not push the text
    // down.
    if (text.IsEmpty()) {
        return;
    }
    FramedDialogLook* look = GetFramedDialogLook();
    int32_t used = 0;
    if (look != nullptr && surface != nullptr) {
        used = look->DrawWrapped(style, *surface, text, rect);
    }
    // A rect at y 16 and 100 high, after a text of 14 and a gap of 10, becomes y 40 and 76 high.
    // Without a look only the gap is taken.
    rect.y += used + gap;
    rect.h -= used + gap;
}

// A button of the game's look, or a plain one when none is installed.
void AddButton(View& parent, ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t caption,
               int32_t id)
{
    FramedDialogLook* look = GetFramedDialogLook();
    std::unique_ptr<View> button;
    if (look != nullptr) {
        button = look->CreateTextButton(owner, listener, rect, caption, id, ViewVisibleEnabled);
    }
    // Also covers a look that returns no button, so the dialog still gets one that can end it.
    if (button == nullptr) {
        button = std::make_unique<Button>(owner, listener, rect, id, ViewVisibleEnabled);
    }
    parent.AddChild(std::move(button));
}

}  // namespace

// ---- MessageDialog.

MessageDialog::MessageDialog(ViewDispatcher* owner, const String& title, const String& text,
                             const MessageDialogStyle& style)
    : FramedDialog(owner, style.frameColour),
      m_titleStyle(style.titleStyle),
      m_textStyle(style.textStyle),
      m_title(title),
      m_text(text)
{ }

void MessageDialog::SetText(const String& text)
{
    m_text = text;
}

int32_t MessageDialog::ContentWidthFor(uint32_t length)
{
    if (length <= 20) {
        return 130;
    }
    // The integer division adds one pixel for every four characters: 21 characters give 135, and
    // 280 or more give the largest width, 200.
    return 130 + static_cast<int32_t>(std::min<uint32_t>(length / 4, 70));
}

void MessageDialog::OnPenUp(Point)
{
    // The point is ignored because taps outside the dialog arrive here as well.
    EndDialog(DialogOk);
}

void MessageDialog::OnCreate()
{ }

Size MessageDialog::GetContentSize()
{
    // With the frame the width lies between 162 and 232, within the limits of a 320 wide screen,
    // so there DrawBody wraps at the width measured here.
    int32_t width = ContentWidthFor(m_text.Length());
    int32_t height = 0;
    if (!m_title.IsEmpty()) {
        height += Measure(m_title, width, m_titleStyle) + TextGap;
    }
    if (!m_text.IsEmpty()) {
        height += Measure(m_text, width, m_textStyle) + TextGap;
    }
    // A title 14 high and a text 28 high give 14 + 10 + 28 + 10 + 19 = 81.
    return Size{width, height + ButtonRowHeight};
}

void MessageDialog::DrawBody(const Rect& bodyRect)
{
    // A copy, since DrawAtTop cuts each text's height off the rect it is given.
    Rect rect = bodyRect;
    DrawAtTop(m_title, m_titleStyle, BackBuffer(), rect, TextGap);
    DrawAtTop(m_text, m_textStyle, BackBuffer(), rect, 0);
}

// ---- SpriteMessageDialog.

SpriteMessageDialog::SpriteMessageDialog(ViewDispatcher* owner, const String& title, const String& text,
                                         uint32_t sprite, int32_t frameColour)
    : MessageDialog(owner, title, text,
                    MessageDialogStyle{frameColour, Preset(DialogTextTitle), Preset(DialogTextBody)}),
      m_sprite(sprite)
{ }

Size SpriteMessageDialog::GetContentSize()
{
    Size size = MessageDialog::GetContentSize();
    FramedDialogLook* look = GetFramedDialogLook();
    int32_t spriteHeight = look != nullptr ? look->SpriteSize(m_sprite).h : 0;
    // Added on top of the button row the base has already counted; both gaps and that row make 39
    // px besides the sprite.
    size.h += spriteHeight + TextGap;
    return size;
}

void SpriteMessageDialog::DrawBody(const Rect& bodyRect)
{
    MessageDialog::DrawBody(bodyRect);
    FramedDialogLook* look = GetFramedDialogLook();
    Surface* surface = BackBuffer();
    if (look == nullptr || surface == nullptr) {
        return;
    }
    Size size = look->SpriteSize(m_sprite);
    Point anchor = look->SpriteAnchor(m_sprite);
    int32_t x = bodyRect.x + bodyRect.w / 2 - size.w / 2 - anchor.x;
    // Measured up from the body's bottom, not down from the text. With a zero anchor and an
    // unclamped height, 39 - 26 = 13 px remain between the text and the sprite.
    int32_t y = bodyRect.y + bodyRect.h - size.h - anchor.y - SpriteBottomGap;
    look->DrawSprite(m_sprite, *surface, x, y);
}

// ---- QuestionDialog.

QuestionDialog::QuestionDialog(ViewDispatcher* owner, const String& title, const String& text, int32_t frameColour)
    : MessageDialog(owner, title, text,
                    MessageDialogStyle{frameColour, Preset(DialogTextTitle), Preset(DialogTextBody)})
{ }

void QuestionDialog::OnPenUp(Point)
{ }

void QuestionDialog::OnCreate()
{
    Rect client = GetClientRect();
    int32_t cx = client.x + client.w / 2;
    int32_t bottom = client.y + client.h;
    // The two buttons stand 10 px apart around the centre: a client 130 wide starting at 16 has
    // its centre at 81, so Yes spans 36 to 76 and No 86 to 126. The id passed here becomes the
    // dialog's result.
    AddButton(*this, Owner(), this, Rect{cx - 45, bottom - 20, 40, 19}, YesCaption, DialogYes);
    AddButton(*this, Owner(), this, Rect{cx + 5, bottom - 20, 40, 19}, NoCaption, DialogNo);
}

// ---- TripleTextDialog.

TripleTextDialog::TripleTextDialog(ViewDispatcher* owner, const String& first, const String& second,
                                   const String& third, int32_t frameColour)
    : FramedDialog(owner, frameColour), m_first(first), m_second(second), m_third(third)
{ }

void TripleTextDialog::OnCreate()
{
    Rect client = GetClientRect();
    int32_t cx = client.x + client.w / 2;
    int32_t bottom = client.y + client.h;
    AddButton(*this, Owner(), this, Rect{cx - 20, bottom - 20, 40, 19}, OkCaption, DialogOk);
}

Size TripleTextDialog::GetContentSize()
{
    // Only the second text sets the width; a long first or third text wraps at it and adds height
    // instead.
    int32_t width = MessageDialog::ContentWidthFor(m_second.Length());
    int32_t height = 0;
    const String* texts[] = {&m_first, &m_second, &m_third};
    const DialogTextPreset presets[] = {DialogTextTitle, DialogTextBody, DialogTextCaption};
    for (int i = 0; i < 3; ++i) {
        if (!texts[i]->IsEmpty()) {
            height += Measure(*texts[i], width, Preset(presets[i])) + MessageDialog::TextGap;
        }
    }
    return Size{width, height + MessageDialog::ButtonRowHeight};
}

void TripleTextDialog::DrawBody(const Rect& bodyRect)
{
    Rect rect = bodyRect;
    // The gaps drawn are smaller than the 10 px measured after each text, so with three texts 30 -
    // 15 = 15 px stay free above the button row.
    DrawAtTop(m_first, Preset(DialogTextTitle), BackBuffer(), rect, 10);
    DrawAtTop(m_second, Preset(DialogTextBody), BackBuffer(), rect, 5);
    DrawAtTop(m_third, Preset(DialogTextCaption), BackBuffer(), rect, 0);
}

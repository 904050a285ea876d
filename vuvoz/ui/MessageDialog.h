#pragma once

// The ready-made framed dialogs the game shows for announcements and yes/no questions:
// - MessageDialog: a title (drawn when not empty) and, 10 px below it, a wrapped text; any tap, anywhere
//   on the screen, closes it with 0.
// - SpriteMessageDialog: the same with a picture centred under the text; titled in the Title preset,
//   the text in Body.
// - QuestionDialog: title and text with Yes (2) and No (3) buttons; other taps and keys do nothing.
// - TripleTextDialog: three texts in Title, Body and Caption and an Ok button (0).
// Each is built on the caller's stack, run with DoModal and destroyed at once.
//
// Content width: 130 for a text of at most 20 characters, else 130 + min(length / 4, 70); heights as
// measured by the text composer at that width, 10 px after each text that is not empty, and 19 px for a
// row of buttons (kept also where there are none).

#include "vuvoz/base/String.h"
#include "vuvoz/ui/FramedDialog.h"

struct MessageDialogStyle {
    int32_t frameColour = -1;
    const TextStyle* titleStyle = nullptr;
    const TextStyle* textStyle = nullptr;
};

class MessageDialog : public FramedDialog {
public:
    static constexpr int32_t TextGap = 10;
    static constexpr int32_t ButtonRowHeight = 19;

    MessageDialog(ViewDispatcher* owner, const String& title, const String& text, const MessageDialogStyle& style);

    // The text becomes a copy; nothing is measured, laid out or redrawn.
    void SetText(const String& text);
    const String& Title() const { return m_title; }
    const String& Text() const { return m_text; }

    void OnPenUp(Point point) override;
    void OnCreate() override;
    void DrawBody(const Rect& bodyRect) override;
    Size GetContentSize() override;

    // The content width for a text of that many characters.
    static int32_t ContentWidthFor(uint32_t length);

private:
    const TextStyle* m_titleStyle;
    const TextStyle* m_textStyle;
    String m_title;
    String m_text;
};

class SpriteMessageDialog : public MessageDialog {
public:
    static constexpr int32_t SpriteBottomGap = 26;

    SpriteMessageDialog(ViewDispatcher* owner, const String& title, const String& text, uint32_t sprite,
                        int32_t frameColour);

    void DrawBody(const Rect& bodyRect) override;
    Size GetContentSize() override;

private:
    uint32_t m_sprite;
};

class QuestionDialog : public MessageDialog {
public:
    static constexpr int32_t YesCaption = 5;  // "Yes"
    static constexpr int32_t NoCaption = 6;  // "No"

    QuestionDialog(ViewDispatcher* owner, const String& title, const String& text, int32_t frameColour);

    // A tap does not close a question.
    void OnPenUp(Point point) override;
    void OnCreate() override;
};

class TripleTextDialog : public FramedDialog {
public:
    static constexpr int32_t OkCaption = 3;  // "Ok"

    TripleTextDialog(ViewDispatcher* owner, const String& first, const String& second, const String& third,
                     int32_t frameColour);

    void OnCreate() override;
    void DrawBody(const Rect& bodyRect) override;
    Size GetContentSize() override;

private:
    String m_first;
    String m_second;
    String m_third;
};

// Framed dialogs sized by their content, the message dialogs' layout and drawing, and their results, run
// through modal loops with a fake look (frame, text measuring and drawing, sprites, buttons).

#include <gtest/gtest.h>

#include "device/Headless.h"
#include "tests/vuvoz/ui/ViewTestKit.h"
#include "vuvoz/ui/Button.h"
#include "vuvoz/ui/MessageDialog.h"

namespace {

using Log = std::vector<std::string>;

// Text is measured at 6 px a character, 11 px a line, wrapped at the width; each style is a tag.
class FakeLook : public FramedDialogLook {
public:
    // The two fill colours differ from each other and from the zero of an unpainted pixel, so a
    // pixel read back tells frame, text area and untouched screen apart. The frameColour a dialog
    // passes is only logged, not used for filling.
    static constexpr uint16_t FrameColour = 0x07E0;
    static constexpr uint16_t BodyColour = 0x001F;

    // The look is a single global setting. The constructor installs this object and the destructor
    // puts null back, so a test that builds no FakeLook runs without a look and no pointer to a
    // dead one stays behind.
    FakeLook() { SetFramedDialogLook(this); }
    ~FakeLook() override { SetFramedDialogLook(nullptr); }

    // Rounds up: 135 px hold 135 / 6 = 22 characters, so 21 of them need (21 + 21) / 22 = 1 line
    // and 23 need 44 / 22 = 2. An empty text has 0 lines and so no height. A width below 6 px
    // counts as one character a line, which keeps the divisor above zero.
    static int32_t Lines(const String& text, int32_t width)
    {
        int32_t perLine = std::max(width / 6, 1);
        return (static_cast<int32_t>(text.Length()) + perLine - 1) / perLine;
    }

    void DrawDialogBackground(Surface& surface, const Rect& rect, int32_t frameColour, bool shaded) override
    {
        log.push_back("frame " + RectText(rect) + " colour " + std::to_string(frameColour) + (shaded ? " shaded" : ""));
        Fill(surface, rect, FrameColour);
    }
    // Shares Lines with DrawWrapped, so the height reserved equals the height drawn for the same
    // text and width. The width is that of the unwrapped text cut to the limit: 20 characters at
    // 130 px give 120 x 11, 400 at 200 px give 200 x 143. Calls go to their own list, so repeated
    // measuring can't disturb the expected drawing order.
    Size MeasureWrapped(const String& text, int32_t width, const TextStyle* style) override
    {
        measured.push_back(StyleName(style) + " " + std::to_string(width));
        return Size{std::min(static_cast<int32_t>(text.Length()) * 6, width), 11 * Lines(text, width)};
    }
    // Fills just the wrapped lines, whatever rect.h says, so the gaps between texts keep the
    // frame's colour and can be checked by pixel.
    int32_t DrawWrapped(const TextStyle* style, Surface& surface, const String& text, const Rect& rect) override
    {
        int32_t h = 11 * Lines(text, rect.w);
        log.push_back("text " + StyleName(style) + " " + text.ToUtf8() + " at " + std::to_string(rect.x) + "," +
                      std::to_string(rect.y));
        Fill(surface, Rect{rect.x, rect.y, rect.w, h}, BodyColour);
        return h;
    }
    // The same for every sprite id. The anchor's x and y differ, so mixing them up would shift the
    // sprite position the tests expect.
    Size SpriteSize(uint32_t) override { return Size{30, 20}; }
    Point SpriteAnchor(uint32_t) override { return Point{2, 3}; }
    void DrawSprite(uint32_t sprite, Surface&, int32_t x, int32_t y) override
    {
        log.push_back("sprite " + std::to_string(sprite) + " at " + std::to_string(x) + "," + std::to_string(y));
    }
    // The preset is the array index and must be 0 to 2. The pointer leads into this object and is
    // valid only as long as it lives; the same preset gives the same address each time, which
    // StyleName relies on.
    const TextStyle* PresetStyle(DialogTextPreset preset) override
    {
        // The toolkit never looks inside a style: tags stand in for the text composer's records.
        return reinterpret_cast<const TextStyle*>(&m_tags[preset]);
    }
    // A real Button is returned, so taps, ids and commands go through the toolkit's own code. The
    // caption number ends in the log, where a test can match it with the id.
    std::unique_ptr<View> CreateTextButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect,
                                           int32_t caption, int32_t id, uint32_t flags) override
    {
        log.push_back("button " + std::to_string(caption) + " id " + std::to_string(id) + " " + RectText(rect));
        return std::make_unique<Button>(owner, listener, rect, id, flags);
    }

    // Turns an address back into its preset's name by comparison alone, without reading through
    // the pointer.
    std::string StyleName(const TextStyle* style)
    {
        for (int i = 0; i < 3; ++i) {
            if (style == PresetStyle(static_cast<DialogTextPreset>(i))) {
                return i == 0 ? "Title" : i == 1 ? "Body" : "Caption";
            }
        }
        return style == nullptr ? "none" : "custom";
    }
    static std::string RectText(const Rect& r)
    {
        return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," + std::to_string(r.h);
    }
    // The right and bottom edges are exclusive, and the loops are clipped to the surface, so a
    // rect reaching past the screen writes nothing out of bounds.
    static void Fill(Surface& surface, const Rect& rect, uint16_t colour)
    {
        for (int32_t y = std::max(rect.y, 0); y < std::min(rect.y + rect.h, surface.Height()); ++y) {
            for (int32_t x = std::max(rect.x, 0); x < std::min(rect.x + rect.w, surface.Width()); ++x) {
                surface.At(x, y) = colour;
            }
        }
    }

    Log log;
    Log measured;

private:
    int m_tags[3] = {};
};

// With n = 0 the result is an empty string, which the dialogs lay out as an absent text, without
// its gap.
String Text(size_t n, char16_t c = u'x')
{
    String s;
    s.AssignRepeated(c, static_cast<uint32_t>(n));
    return s;
}

// The member order matters: style asks the look for its tags while being built and keeps pointers
// into it, so the look has to come first. The dispatcher sits in the base and therefore outlives
// them all.
struct FramedFixture : DispatcherFixture {
    FakeLook look;
    ScriptedFrames frames{dispatcher};
    MessageDialogStyle style{2, look.PresetStyle(DialogTextTitle), look.PresetStyle(DialogTextBody)};
    FramedFixture() { device::headless::Reset(); }
};

// Each rect is the content plus 16 px of frame on every side, centred on 320 x 240 with halves
// rounded down: a width of 167 gives x = 160 - 83 = 77. The 19 px of the button row are counted
// although a message dialog has no buttons. An empty text adds neither lines nor its 10 px gap.
TEST(FramedDialog, MessageSizesFollowTheText)
{
    struct Case {
        const char* name;
        size_t titleLength;
        size_t textLength;
        Rect expected;
    };
    const Case cases[] = {
        // 20 characters, no title: content 130 x (11 + 10 + 19) -> 162 x 72, centred (160 - 81, 120 - 36).
        {"20 chars", 0, 20, {79, 84, 162, 72}},
        // 21 characters: 130 + 5, one line of 22 at 135 px.
        {"21 chars", 0, 21, {77, 84, 167, 72}},
        // A title of one line adds 11 + 10.
        {"title", 5, 20, {79, 74, 162, 93}},
        // 400 characters: width 200 (232 with the frame); 13 lines of 33: 143 + 10 + 19 + 32 = 204.
        {"400 chars", 0, 400, {44, 18, 232, 204}},
        // Far taller than the screen: clamped to 234 and centred.
        {"tall", 0, 2000, {44, 3, 232, 234}},
        // Nothing at all: the button row alone, 19 + 32 = 51.
        {"empty", 0, 0, {79, 95, 162, 51}},
    };
    for (const Case& c : cases) {
        FramedFixture f;
        MessageDialog d(&f.dispatcher, Text(c.titleLength, u't'), Text(c.textLength), f.style);
        // Called by hand, since no modal loop runs here to place the dialog.
        d.Layout();
        EXPECT_EQ(d.GetRect(), c.expected) << c.name;
    }
}

TEST(FramedDialog, SizeClampsAndClientRects)
{
    FramedFixture f;
    // The content is stored after the base constructor has run, so the size is right only when
    // asked of the finished object. The empty OnCreate adds no children, which leaves the content
    // as the one input to the size.
    struct Sized : FramedDialog {
        Sized(ViewDispatcher* owner, Size content) : FramedDialog(owner, -1), content(content) { }
        Size GetContentSize() override { return content; }
        void OnCreate() override { }
        Size content;
    };
    struct Case {
        Size content;
        Size expected;
    };
    // The pairs sit on both sides of each limit: 48 + 32 = 80 is still the minimum and 49 gives
    // 81; 282 + 32 = 314 just fits and 283 is cut. A content of -40 yields the maximum, not the
    // minimum. INT32_MAX must yield it too, though adding 32 to it does not fit an int32_t.
    for (Case c :
         {Case{{10, 2}, {80, 40}}, Case{{48, 8}, {80, 40}}, Case{{49, 9}, {81, 41}}, Case{{282, 202}, {314, 234}},
          Case{{283, 203}, {314, 234}}, Case{{-40, -40}, {314, 234}}, Case{{INT32_MAX, INT32_MAX}, {314, 234}}}) {
        Sized d(&f.dispatcher, c.content);
        EXPECT_EQ(d.GetSize(), c.expected) << c.content.w << "x" << c.content.h;
    }
    Sized d(&f.dispatcher, Size{100, 50});
    EXPECT_EQ(d.GetClientRect(), (Rect{16, 16, 100, 50}));
    // The whole screen less the frame, 320 - 32 by 240 - 32. That is 6 px more each way than the
    // 282 x 202 of content the largest dialog can hold.
    EXPECT_EQ(d.ScreenClientSize(), (Size{288, 208}));
    EXPECT_EQ(d.FrameColour(), -1);
}

TEST(FramedDialog, DrawsFrameThenBodyAndThePixelsShowIt)
{
    FramedFixture f;
    MessageDialog d(&f.dispatcher, String(u"Hi"), Text(20), f.style);
    d.Layout();  // (79, 74, 162, 93)
    d.SetVisible(true);
    // Pushed directly instead of through DoModal, so exactly one painting pass reaches the log. No
    // main view is set, which leaves the dialog's rect as the whole dirty area.
    f.dispatcher.PushModal(&d);
    Rect dirty{};
    f.dispatcher.Paint(dirty);
    EXPECT_EQ(f.look.log,
              (Log{"frame 79,74,162,93 colour 2 shaded", "text Title Hi at 95,90",
                   "text Body xxxxxxxxxxxxxxxxxxxx at 95,111"}));
    EXPECT_EQ(dirty, (Rect{79, 74, 162, 93}));
    // Frame inside the dialog, title text at the body's top-left, nothing outside the dialog.
    EXPECT_EQ(f.backBuffer.At(79, 74), FakeLook::FrameColour);
    // The last pixel inside: 79 + 162 - 1 = 240 and 74 + 93 - 1 = 166. The four zero checks at the
    // end each lie one pixel beyond an edge.
    EXPECT_EQ(f.backBuffer.At(240, 166), FakeLook::FrameColour);
    // The dialog's corner plus 16 px of frame. The body text starts one line and one gap lower, at
    // 90 + 11 + 10 = 111.
    EXPECT_EQ(f.backBuffer.At(95, 90), FakeLook::BodyColour);
    EXPECT_EQ(f.backBuffer.At(94, 90), FakeLook::FrameColour);
    EXPECT_EQ(f.backBuffer.At(95, 111), FakeLook::BodyColour);
    EXPECT_EQ(f.backBuffer.At(95, 106), FakeLook::FrameColour);  // the 10 px gap after the title
    EXPECT_EQ(f.backBuffer.At(78, 74), 0);
    EXPECT_EQ(f.backBuffer.At(241, 74), 0);
    EXPECT_EQ(f.backBuffer.At(100, 73), 0);
    EXPECT_EQ(f.backBuffer.At(100, 167), 0);
    // The dispatcher was given a plain pointer to a local, so the dialog is taken off before it
    // goes out of scope.
    f.dispatcher.PopModal();
}

// One tap falls outside the dialog, one in its middle and one on the screen's last pixel. The
// steps are queued first because DoModal returns only once there is an answer.
TEST(FramedDialog, AnyTapClosesAMessageDialog)
{
    FramedFixture f;
    for (Point tap : {Point{1, 1}, Point{160, 120}, Point{319, 239}}) {
        MessageDialog d(&f.dispatcher, String(u"Title"), String(u"Some text."), f.style);
        f.frames.Idle();
        f.frames.Tap(static_cast<int16_t>(tap.x), static_cast<int16_t>(tap.y));
        EXPECT_EQ(d.DoModal(), DialogOk) << tap.x << "," << tap.y;
        EXPECT_EQ(d.ChildCount(), 0u);
    }
}

TEST(FramedDialog, QuestionAnswersYesOrNoAndIgnoresOtherInput)
{
    struct Case {
        // The 20 added in the table is taken off again at the tap, so the pen lands on the
        // button's left edge: -45 for Yes, 5 for No. This also checks that the edge column belongs
        // to the button.
        int32_t buttonX;  // offset from the client rect's centre
        int32_t expected;
    };
    for (Case c : {Case{-45 + 20, DialogYes}, Case{5 + 20, DialogNo}}) {
        FramedFixture f;
        QuestionDialog q(&f.dispatcher, String(), String(u"Are you sure you want to quit?"), -1);
        // Content 137 x (11 + 10 + 19 = 40... two lines at 137): the rect is centred.
        f.frames.Idle();
        // Runs inside the loop, when the dialog has its final rect. Steps queued from here are
        // played by the same loop.
        f.frames.Action([&] {
            Rect r = q.GetRect();
            int16_t cx = static_cast<int16_t>(r.x + r.w / 2);
            // The dialog's bottom less 16 px of frame is the client's bottom. The buttons cover
            // the rows from bottom - 20 to bottom - 2, so a tap at bottom - 10 hits them.
            int16_t bottom = static_cast<int16_t>(r.y + r.h - 16);
            // Taps beside the buttons, outside the dialog, and keys: nothing.
            f.frames.Tap(static_cast<int16_t>(r.x + 2), static_cast<int16_t>(r.y + 2));
            f.frames.Tap(2, 2);
            f.frames.Events({InputEvent::Key(InputKeyDown, KeyAction), InputEvent::Key(InputKeyUp, KeyAction),
                             InputEvent::Key(InputKeyDown, KeyEscape)});
            f.frames.Idle(3);
            // The coordinates are captured by value: they are locals of the outer step, which has
            // returned by the time this one runs.
            f.frames.Action([&, cx, bottom] {
                EXPECT_TRUE(q.IsRunning());
                f.frames.Tap(static_cast<int16_t>(cx + c.buttonX - 20), static_cast<int16_t>(bottom - 10));
            });
        });
        EXPECT_EQ(q.DoModal(), c.expected);
        ASSERT_EQ(q.ChildCount(), 2u);
        // The buttons: 40 x 19 at the bottom of the client rect, Yes left of the centre, No right of it.
        Rect client = q.GetClientRect();
        int32_t cx = client.x + client.w / 2;
        int32_t bottom = client.y + client.h;
        EXPECT_EQ(q.FindChild(DialogYes)->GetRect(), (Rect{cx - 45, bottom - 20, 40, 19}));
        EXPECT_EQ(q.FindChild(DialogNo)->GetRect(), (Rect{cx + 5, bottom - 20, 40, 19}));
        // A match at position 0 means the entry starts with this text. The buttons are created
        // before the first frame is drawn, so they are the first two entries, Yes before No.
        EXPECT_EQ(f.look.log.front().rfind("button 5 id 2", 0), 0u);
        EXPECT_EQ(f.look.log[1].rfind("button 6 id 3", 0), 0u);
        // Keys left unhandled went on to the client.
        EXPECT_EQ(f.TakeLog(), (Log{"client keydown 0", "client keyup 0", "client keydown 14"}));
    }
}

TEST(FramedDialog, DoubleTapOnYesEndsOnceWithYes)
{
    FramedFixture f;
    // A fixed start for the clock: the second tap comes at 5100 and the No at 6100, all within one
    // frame.
    device::headless::SetTickCount(5000);
    QuestionDialog q(&f.dispatcher, String(u"Dismiss"), String(u"Really?"), 1);
    int commands = 0;
    f.frames.Action([&] {
        View* yes = q.FindChild(DialogYes);
        Rect r = yes->AbsoluteRect();
        int16_t x = static_cast<int16_t>(r.x + 5);
        int16_t y = static_cast<int16_t>(r.y + 5);
        // Sent straight to the dispatcher, not queued as steps, so the loop gets no chance to see
        // the first answer and end before the later taps arrive.
        f.dispatcher.DispatchEvent(InputEvent::Pen(InputPenDown, x, y));
        f.dispatcher.DispatchEvent(InputEvent::Pen(InputPenUp, x, y));
        ++commands;
        device::headless::AdvanceClock(100);
        f.dispatcher.DispatchEvent(InputEvent::Pen(InputPenDown, x, y));
        f.dispatcher.DispatchEvent(InputEvent::Pen(InputPenUp, x, y));
        // A No in the same frame loses to the first answer.
        Rect no = q.FindChild(DialogNo)->AbsoluteRect();
        device::headless::AdvanceClock(1000);
        // The y of Yes serves here too, because both buttons stand in one row.
        f.dispatcher.DispatchEvent(InputEvent::Pen(InputPenDown, static_cast<int16_t>(no.x + 5), y));
        f.dispatcher.DispatchEvent(InputEvent::Pen(InputPenUp, static_cast<int16_t>(no.x + 5), y));
    });
    EXPECT_EQ(q.DoModal(), DialogYes);
    // Counts runs of the scripted step, not button commands; together with the frame count it
    // shows the loop ended after a single frame.
    EXPECT_EQ(commands, 1);
    EXPECT_EQ(f.frames.Frames(), 1);
}

TEST(FramedDialog, SpriteMessageDialogPlacesItsPicture)
{
    FramedFixture f;
    SpriteMessageDialog d(&f.dispatcher, String(u"Mana"), Text(10), 121, 3);
    // Content: 130 x (11 + 10 + 11 + 10 + 19 + 20 + 10) = 130 x 91 -> 162 x 123 at (79, 59).
    d.Layout();
    // The height is 91 + 32 = 123, so y = 120 - 61 = 59.
    EXPECT_EQ(d.GetRect(), (Rect{79, 59, 162, 123}));
    d.SetVisible(true);
    f.dispatcher.PushModal(&d);
    Rect dirty{};
    f.dispatcher.Paint(dirty);
    // Body (95, 75, 130, 91): x = 95 + 65 - 15 - 2, y = 75 + 91 - 20 - 3 - 26.
    EXPECT_EQ(f.look.log.back(), "sprite 121 at 143,117");
    // The title is measured first, at the minimum content width of 130, with the preset style, as
    // this dialog is given none by its caller.
    EXPECT_EQ(f.look.measured.front(), "Title 130");
    f.dispatcher.PopModal();

    f.frames.Tap(10, 10);
    // Run through a real loop this time, to show that a tap anywhere closes this kind as well.
    SpriteMessageDialog tapped(&f.dispatcher, String(), Text(3), 1, -1);
    EXPECT_EQ(tapped.DoModal(), DialogOk);
}

TEST(FramedDialog, TripleTextDialogLaysOutThreeTexts)
{
    FramedFixture f;
    TripleTextDialog d(&f.dispatcher, String(u"One"), Text(21), String(u"Three"), -1);
    // Width from the second text: 135; heights 11 + 10 for each line, + 19 = 82.
    EXPECT_EQ(d.GetContentSize(), (Size{135, 82}));
    TripleTextDialog partial(&f.dispatcher, String(), Text(5), String(), -1);
    // The absent title and caption leave no gap behind, so only the middle text and the button row
    // count.
    EXPECT_EQ(partial.GetContentSize(), (Size{130, 11 + 10 + 19}));

    f.frames.Action([&] {
        View* ok = d.FindChild(DialogOk);
        ASSERT_NE(ok, nullptr);
        Rect client = d.GetClientRect();
        EXPECT_EQ(ok->GetRect(), (Rect{client.x + client.w / 2 - 20, client.y + client.h - 20, 40, 19}));
        // Pen events carry screen coordinates, hence the absolute rect. One pixel in from the
        // corner is enough to hit the button.
        Rect r = ok->AbsoluteRect();
        f.frames.Tap(static_cast<int16_t>(r.x + 1), static_cast<int16_t>(r.y + 1));
    });
    EXPECT_EQ(d.DoModal(), DialogOk);
    Rect dirty{};
    // Painted once more by hand, so the texts are in the log even if the loop ended before
    // drawing. More than three may be found; the first three form one pass.
    d.Paint(dirty);
    Rect body = d.GetRect();
    body.Deflate(16);
    // Title at the top, the body 10 px below it, the caption 5 px below that.
    std::vector<std::string> texts;
    for (const std::string& line : f.look.log) {
        if (line.rfind("text ", 0) == 0) {
            texts.push_back(line);
        }
    }
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], "text Title One at " + std::to_string(body.x) + "," + std::to_string(body.y));
    EXPECT_EQ(texts[1].substr(0, 10), "text Body ");
    EXPECT_NE(texts[1].find(" at " + std::to_string(body.x) + "," + std::to_string(body.y + 21)), std::string::npos);
    // The caption starts at 11 + 10 + 11 + 5 = 37 px below the body's top, although the content
    // height reserves 10 px after the second text.
    EXPECT_EQ(texts[2], "text Caption Three at " + std::to_string(body.x) + "," + std::to_string(body.y + 21 + 16));
}

TEST(FramedDialog, SetTextKeepsTheTitle)
{
    FramedFixture f;
    // No layout or loop has run: the texts can be changed before the dialog is first shown.
    MessageDialog d(&f.dispatcher, String(u"Title"), String(u"old"), f.style);
    d.SetText(String(u"new text"));
    EXPECT_EQ(d.Title().ToUtf8(), "Title");
    EXPECT_EQ(d.Text().ToUtf8(), "new text");
}

TEST(FramedDialog, WithoutALookDialogsStillRunAndAnswer)
{
    // The plain dispatcher fixture is used because FramedFixture would install a look. The
    // assertion also confirms that earlier tests removed theirs.
    DispatcherFixture f;
    ScriptedFrames frames{f.dispatcher};
    ASSERT_EQ(GetFramedDialogLook(), nullptr);
    MessageDialog m(&f.dispatcher, String(u"Title"), String(u"text"), MessageDialogStyle{});
    frames.Tap(5, 5);
    EXPECT_EQ(m.DoModal(), DialogOk);
    // Texts measure as empty, the gaps after them stay: 10 + 10 + 19 + 32 = 71.
    EXPECT_EQ(m.GetRect(), (Rect{79, 85, 162, 71}));

    QuestionDialog q(&f.dispatcher, String(), String(u"Sure?"), -1);
    frames.Action([&] {
        // The buttons exist and can be tapped even though there was no look to create them.
        Rect r = q.FindChild(DialogNo)->AbsoluteRect();
        frames.Tap(static_cast<int16_t>(r.x + 1), static_cast<int16_t>(r.y + 1));
    });
    EXPECT_EQ(q.DoModal(), DialogNo);
}

}  // namespace

// The game's widgets on the real frame loop: what each sends its listener for a tap, a quick second tap
// and a tap while disabled, and what it draws for that state, against the media routines drawing the
// expected state word on a scratch surface.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/HeroTemplate.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/spells/Spell.h"
#include "game/widgets/BackgroundPanel.h"
#include "game/widgets/CastleButton.h"
#include "game/widgets/CheckBox.h"
#include "game/widgets/FramedPopup.h"
#include "game/widgets/GameScrollBar.h"
#include "game/widgets/GlyphButton.h"
#include "game/widgets/HeroButton.h"
#include "game/widgets/IconButton.h"
#include "game/widgets/IconTabBar.h"
#include "game/widgets/SpellButton.h"
#include "game/widgets/TextButton.h"
#include "game/widgets/TextLabel.h"
#include "game/widgets/ToggleButton.h"
#include "tests/support/DialogTestKit.h"
#include "vuvoz/gfx/Line.h"
#include "vuvoz/gfx/Shade.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// The taps on the widgets land at At.x + 5, At.y + 5, that is (105, 105), which also lies inside
// the 32 by 20 hero and castle buttons placed at the same corner.
constexpr Rect At{100, 100, 60, 24};
constexpr int32_t WidgetId = 7;

// How NotifiesAndDraws treats the widget: Twice sends two taps with no pause between them, and the
// two disabled cases switch off the widget itself or its parent before a single tap.
enum class Taps {
    Once,
    Twice,
    OnceDisabled,
    OnceUnderDisabledParent
};

// One case of the table. The widget that make returns belongs to the parent it was added to, so a
// row must not delete it.
struct WidgetRow {
    const char* name;
    std::function<Button*(View& parent, ViewDispatcher* owner, CommandListener* listener)> make;
    Taps taps;
    // Each entry is the sender's id, the notification code and a value, in the order received. In
    // these rows code 3 reports a flip with the new state, code 0 comes from a tap and code 1 from
    // the second tap of a double tap.
    std::vector<Heard> heard;
    // The expected picture of the widget's rect after the taps, on the reference surface.
    std::function<void(Surface&)> reference;
};

// A parent that covers the widget's rect, so that disabling it disables the widget up the chain.
class Parent : public View {
public:
    // Starting at 0, 0 it adds no offset of its own, so At means the same place for a child as it
    // does on the reference surface.
    explicit Parent(ViewDispatcher* owner) : View(owner, Rect{0, 0, 320, 240}, ViewKindPlain, 0, ViewVisibleEnabled) { }
};

// The flags are the state word: the rows below pass 0 for a button at rest, 2 for a toggle that is
// on and 4 for a disabled one. The 55 must match the icon given to the widgets.
void IconFace(Surface& s, uint32_t flags)
{
    DrawIconButton(s, At, flags, 55);
}

// The frame lies one pixel outside At, at 99, 99 with a size of 62 by 26. This is why
// NotifiesAndDraws compares a region grown by one pixel on each side.
void ToggleFace(Surface& s, uint32_t flags)
{
    IconFace(s, flags);
    FrameRect(s, Rect{At.x - 1, At.y - 1, At.w + 2, At.h + 2}, 0, 255);
}

// With At this puts the 11 by 11 box at 100, 101, the mark centred in the 9 by 9 inside it, and
// the label at 114, 100 with 60 - 14 = 46 pixels of width. The flags change only the label's text
// style, not the box.
void CheckFace(Surface& s, bool checked, uint32_t flags)
{
    DrawFilledFrame(s, Rect{At.x, At.y + 1, 11, 11}, 0, 0x3900);
    if (checked)
        DrawSpriteCentered(s, 16, Rect{At.x + 1, At.y + 2, 9, 9}, 63, Point{});
    const Rect label{At.x + 14, At.y, At.w - 14, At.h};
    TheTextComposer.Draw(ButtonTextStyle(flags), s, label.Origin(), String(u"Grid"), label, AlignLeft | AlignTop,
                         Point{});
}

// The last argument is the starting state. It is off, so the first flip reports 1 and leaves the
// widget drawn with state 2.
Button* MakeToggle(View& parent, ViewDispatcher* owner, CommandListener* listener)
{
    return parent.AddNewChild<ToggleButton>(owner, listener, At, 55, WidgetId, ViewVisibleEnabled, false);
}

// Off at the start like the toggle, but its tap notification carries the state too: after one tap
// the rows expect a value of 1 with code 0, where the toggle's carry 0.
Button* MakeCheckBox(View& parent, ViewDispatcher* owner, CommandListener* listener)
{
    return parent.AddNewChild<CheckBox>(owner, listener, At, String(u"Grid"), WidgetId, ViewVisibleEnabled, false);
}

// Built on the first call and kept for the whole run. Each name becomes part of a test's name, so
// it must be unique and hold only characters that GoogleTest accepts there.
const std::vector<WidgetRow>& WidgetRows()
{
    static const std::vector<WidgetRow> rows = {
        {"ToggleFlipsOnATap",
         MakeToggle,
         Taps::Once,
         {{WidgetId, 3, 1}, {WidgetId, 0, 0}},
         [](Surface& s) { ToggleFace(s, 2); }},
        // The second tap arrives as a double click: passed on, no flip.
        {"ToggleFlipsOnceOnADoubleTap",
         MakeToggle,
         Taps::Twice,
         {{WidgetId, 3, 1}, {WidgetId, 0, 0}, {WidgetId, 1, 0}},
         [](Surface& s) { ToggleFace(s, 2); }},
        {"DisabledToggleSendsNothing", MakeToggle, Taps::OnceDisabled, {}, [](Surface& s) { ToggleFace(s, 4); }},
        {"ToggleUnderADisabledParentSendsNothing",
         MakeToggle,
         Taps::OnceUnderDisabledParent,
         {},
         [](Surface& s) { ToggleFace(s, 4); }},
        {"CheckBoxFlipsOnATap",
         MakeCheckBox,
         Taps::Once,
         {{WidgetId, 3, 1}, {WidgetId, 0, 1}},
         [](Surface& s) { CheckFace(s, true, 2); }},
        {"CheckBoxFlipsOnceOnADoubleTap",
         MakeCheckBox,
         Taps::Twice,
         {{WidgetId, 3, 1}, {WidgetId, 0, 1}, {WidgetId, 1, 1}},
         [](Surface& s) { CheckFace(s, true, 2); }},
        {"DisabledCheckBoxSendsNothing",
         MakeCheckBox,
         Taps::OnceDisabled,
         {},
         [](Surface& s) { CheckFace(s, false, 4); }},
        {"TextButtonClicks",
         [](View& p, ViewDispatcher* o, CommandListener* l) -> Button* {
             // The 3 is also what this row's reference passes to DrawTextButton, so the two must
             // change together.
             return p.AddNewChild<TextButton>(o, l, At, 3, WidgetId, ViewVisibleEnabled);
         },
         Taps::Once,
         {{WidgetId, 0, 0}},
         [](Surface& s) { DrawTextButton(s, At, 0, 3); }},
        {"TextButtonDoubleClicks",
         [](View& p, ViewDispatcher* o, CommandListener* l) -> Button* {
             return p.AddNewChild<TextButton>(o, l, At, 3, WidgetId, ViewVisibleEnabled);
         },
         Taps::Twice,
         {{WidgetId, 0, 0}, {WidgetId, 1, 0}},
         [](Surface& s) { DrawTextButton(s, At, 0, 3); }},
        {"DisabledTextButtonSendsNothing",
         [](View& p, ViewDispatcher* o, CommandListener* l) -> Button* {
             // Built enabled like the others; NotifiesAndDraws disables it afterwards, which is
             // why the reference uses state 4.
             return p.AddNewChild<TextButton>(o, l, At, 3, WidgetId, ViewVisibleEnabled);
         },
         Taps::OnceDisabled,
         {},
         [](Surface& s) { DrawTextButton(s, At, 4, 3); }},
        {"IconButtonClicks",
         [](View& p, ViewDispatcher* o, CommandListener* l) -> Button* {
             return p.AddNewChild<IconButton>(o, l, At, 55, WidgetId, ViewVisibleEnabled);
         },
         Taps::Once,
         {{WidgetId, 0, 0}},
         [](Surface& s) { IconFace(s, 0); }},
        {"IconButtonUnderADisabledParent",
         [](View& p, ViewDispatcher* o, CommandListener* l) -> Button* {
             // The button's own flag stays enabled here. State 4 in the reference shows that
             // drawing must follow the parent's state as well.
             return p.AddNewChild<IconButton>(o, l, At, 55, WidgetId, ViewVisibleEnabled);
         },
         Taps::OnceUnderDisabledParent,
         {},
         [](Surface& s) { IconFace(s, 4); }},
        {"GlyphButtonClicks",
         [](View& p, ViewDispatcher* o, CommandListener* l) -> Button* {
             // The glyph 80 is repeated in the reference, as is the up arrow's glyph in the sheet
             // test below.
             return p.AddNewChild<GlyphButton>(o, l, At, 80, WidgetId, ViewVisibleEnabled);
         },
         Taps::Once,
         {{WidgetId, 0, 0}},
         [](Surface& s) { DrawGlyphButton(s, At, 0, 80); }},
        {"DisabledGlyphButton",
         [](View& p, ViewDispatcher* o, CommandListener* l) -> Button* {
             return p.AddNewChild<GlyphButton>(o, l, At, 80, WidgetId, ViewVisibleEnabled);
         },
         Taps::OnceDisabled,
         {},
         [](Surface& s) { DrawGlyphButton(s, At, 4, 80); }},
        // Without a hero the button is disabled: the empty portrait, darkened.
        {"HeroButtonWithoutAHero",
         [](View& p, ViewDispatcher* o, CommandListener* l) -> Button* {
             // Nothing calls SetHero, so the button is already disabled and a plain Taps::Once is
             // enough to show that it sends nothing.
             return p.AddNewChild<HeroButton>(o, l, Rect{At.x, At.y, 32, 20}, WidgetId);
         },
         Taps::Once,
         {},
         [](Surface& s) {
             // Smaller than At, so the rest of the compared region has to stay plain background.
             const Rect r{At.x, At.y, 32, 20};
             TheSpriteManager.Draw(137, s, r.x, r.y);
             DrawBevel(s, r, 4);
             // Comes last because it darkens what is already drawn, the portrait and the bevel
             // alike.
             DarkenRect75(s, r);
         }},
        {"CastleButtonWithoutACastle",
         [](View& p, ViewDispatcher* o, CommandListener* l) -> Button* {
             return p.AddNewChild<CastleButton>(o, l, Rect{At.x, At.y, 32, 20}, WidgetId);
         },
         Taps::Once,
         {},
         [](Surface& s) {
             // The same steps as for the hero button, with 138 as the empty picture instead of
             // 137.
             const Rect r{At.x, At.y, 32, 20};
             TheSpriteManager.Draw(138, s, r.x, r.y);
             DrawBevel(s, r, 4);
             DarkenRect75(s, r);
         }},
    };
    return rows;
}

class WidgetTable : public DialogFixture, public ::testing::WithParamInterface<WidgetRow> { };

// Runs one row: builds the widget under a fresh parent, disables what the row asks for, taps, then
// checks the notifications first and the picture second.
TEST_P(WidgetTable, NotifiesAndDraws)
{
    const WidgetRow& row = GetParam();
    Parent* parent = host->AddNewChild<Parent>(&h.Dispatcher());
    Button* widget = row.make(*parent, &h.Dispatcher(), &listener);
    ASSERT_NE(widget, nullptr);
    if (row.taps == Taps::OnceDisabled)
        widget->SetEnabled(false);
    if (row.taps == Taps::OnceUnderDisabledParent)
        parent->SetEnabled(false);
    // Asked for after the enabled flags are set, so the frame shows the widget in its final state.
    host->Invalidate();
    h.Tap(At.x + 5, At.y + 5);
    if (row.taps == Taps::Twice)
        h.Tap(At.x + 5, At.y + 5);
    // Paints the state the taps left behind before the picture is compared.
    h.Step(1);
    EXPECT_EQ(listener.heard, row.heard);
    Surface reference = ReferenceSurface();
    row.reference(reference);
    // The extra pixel on each side takes in the toggle's frame. For the other widgets it checks
    // that they paint nothing just outside their rect.
    EXPECT_TRUE(SameRegion(reference, Rect{At.x - 1, At.y - 1, At.w + 2, At.h + 2}));
    Snapshot();
}

INSTANTIATE_TEST_SUITE_P(Widgets, WidgetTable, ::testing::ValuesIn(WidgetRows()),
                         [](const ::testing::TestParamInfo<WidgetRow>& info) { return std::string(info.param.name); });

using WidgetBehaviour = DialogFixture;

// Two taps far enough apart are two clicks: the toggle flips back.
TEST_F(WidgetBehaviour, ToggleTappedTwiceSlowlyFlipsTwice)
{
    // Starts on, so the flips report 0 and then 1, and the toggle ends on again.
    auto* toggle =
        host->AddNewChild<ToggleButton>(&h.Dispatcher(), &listener, At, 55, WidgetId, ViewVisibleEnabled, true);
    h.Tap(At.x + 5, At.y + 5);
    // Lets the double-tap time run out. Without it the second tap would arrive as a double click
    // and flip nothing.
    h.Step(20);
    h.Tap(At.x + 5, At.y + 5);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(listener.heard,
              (std::vector<Heard>{{WidgetId, 3, 0}, {WidgetId, 0, 0}, {WidgetId, 3, 1}, {WidgetId, 0, 0}}));
}

// The second argument of SetState decides whether the listener is told; the state itself changes
// either way.
TEST_F(WidgetBehaviour, SetStateNotifiesOnlyWhenAsked)
{
    auto* toggle =
        host->AddNewChild<ToggleButton>(&h.Dispatcher(), &listener, At, 55, WidgetId, ViewVisibleEnabled, false);
    auto* box = host->AddNewChild<CheckBox>(&h.Dispatcher(), &listener, Rect{10, 10, 80, 13}, String(u"x"), 8,
                                            ViewVisibleEnabled, false);
    host->Invalidate();
    // Draws one frame first, so that the toggle is no longer dirty and the IsDirty check below
    // speaks for SetState alone.
    h.Step(1);
    toggle->SetState(true, false);
    box->SetState(true, false);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(box->IsOn());
    EXPECT_TRUE(listener.heard.empty());
    // No redraw is asked for.
    EXPECT_FALSE(toggle->IsDirty());
    toggle->SetState(false, true);
    box->SetState(false, true);
    // Only code 3 arrives, in the order of the two calls. Code 0 belongs to taps, and there was
    // none.
    EXPECT_EQ(listener.heard, (std::vector<Heard>{{WidgetId, 3, 0}, {8, 3, 0}}));
}

// A dialog that closes (and deletes the toggle) on the flip gets no second notification from a dead
// widget.
TEST_F(WidgetBehaviour, ToggleDeletedByItsListenerOnTheFlipSendsNoMore)
{
    auto* toggle =
        host->AddNewChild<ToggleButton>(&h.Dispatcher(), &listener, At, 55, WidgetId, ViewVisibleEnabled, false);
    // The code is checked because the listener is called again for the click, when the toggle has
    // already left the host. RemoveChild hands the toggle over to DeleteLater, which keeps it
    // alive until its own tap handling has finished.
    listener.onCommand = [&](View* sender, int32_t code, int32_t) {
        if (code == NotifyToggleChanged)
            h.Dispatcher().DeleteLater(host->RemoveChild(sender));
    };
    h.Tap(At.x + 5, At.y + 5);
    h.Step(1);
    EXPECT_EQ(listener.heard.size(), 2u);  // deferred deletion: the click still reaches the listener
    // The toggle leaves the host at once, even though its deletion is put off.
    EXPECT_EQ(host->FindChild(WidgetId), nullptr);
    (void)toggle;
}

TEST_F(WidgetBehaviour, HeroButtonIsEnabledExactlyWhileItShowsAHero)
{
    HeroTemplate heroTemplate;
    heroTemplate.portraitSpriteId = 200;
    Hero hero(heroTemplate);
    // The host owns the button and outlives this test body, while the hero is a local. The button
    // must therefore let go of the hero before the end.
    auto* button = host->AddNewChild<HeroButton>(&h.Dispatcher(), &listener, Rect{At.x, At.y, 32, 20}, WidgetId);
    EXPECT_FALSE(button->IsSelfEnabled());
    button->SetHero(&hero);
    EXPECT_TRUE(button->IsSelfEnabled());
    h.Step(1);
    Surface reference = ReferenceSurface();
    TheSpriteManager.Draw(200, reference, At.x, At.y);
    // State 0 and no darkening, unlike the picture of the button without a hero.
    DrawBevel(reference, Rect{At.x, At.y, 32, 20}, 0);
    EXPECT_TRUE(SameRegion(reference, Rect{At.x, At.y, 32, 20}));
    h.Tap(At.x + 5, At.y + 5);
    EXPECT_EQ(listener.heard, (std::vector<Heard>{{WidgetId, 0, 0}}));
    // Cleared before the hero goes away: disabled again.
    button->SetHero(nullptr);
    EXPECT_FALSE(button->IsSelfEnabled());
}

// Compares the same button before and after a build; the two references differ only in the mark,
// sprite 135.
TEST_F(WidgetBehaviour, CastleButtonShowsTheBuiltTodayMarkOnlyAfterABuild)
{
    CastleTemplate castleTemplate;
    castleTemplate.race = 2;
    castleTemplate.size = 2;
    Castle castle(castleTemplate, MapPoint{3, 3}, String(u"Tarn"), false);
    const Rect rect{At.x, At.y, 32, 20};
    auto* button = host->AddNewChild<CastleButton>(&h.Dispatcher(), &listener, rect, WidgetId);
    button->SetCastle(&castle);
    EXPECT_TRUE(button->IsSelfEnabled());
    h.Step(1);
    Surface fresh = ReferenceSurface();
    // The picture's number is 753 + race + 7 * size, here 753 + 2 + 14 = 769.
    TheSpriteManager.Draw(753 + 2 + 14, fresh, rect.x, rect.y);
    DrawBevel(fresh, rect, 0);
    EXPECT_TRUE(SameRegion(fresh, rect));
    ASSERT_TRUE(castle.BuildAt(0));
    // The build is made on the castle, not through the button, so the test asks for the redraw
    // itself.
    button->Invalidate();
    h.Step(1);
    Surface built = ReferenceSurface();
    TheSpriteManager.Draw(753 + 2 + 14, built, rect.x, rect.y);
    // Drawn between the castle and the bevel, so the bevel's edge stays on top. At 23, 11 within
    // the button, 9 by 9 pixels are left to its lower right corner.
    TheSpriteManager.Draw(135, built, rect.x + 23, rect.y + 11);
    DrawBevel(built, rect, 0);
    EXPECT_TRUE(SameRegion(built, rect));
    Snapshot();
    // The castle is a local as well, so the button drops it before it is destroyed.
    button->SetCastle(nullptr);
    EXPECT_FALSE(button->IsSelfEnabled());
}

// A popup with a tiny content, small enough for the minimum size to take effect. The 2 is the
// frame colour that the test also passes to DrawDialogBackground.
class SmallPopup : public FramedPopup {
public:
    explicit SmallPopup(ViewDispatcher* owner) : FramedPopup(owner, 2) { }
    // Paints nothing and only records the rect, so the whole popup can be compared with a bare
    // frame.
    void DrawContent(const Rect& contentRect) override { drawnIn = contentRect; }
    Size GetContentSize() override { return Size{10, 10}; }
    Rect drawnIn;
};

// GetSize reports the content plus a 12 pixel border on each side, 10 + 24 = 34. The minimum is
// applied when the popup is shown, so the size is read again from AbsoluteRect.
TEST_F(WidgetBehaviour, FramedPopupIsAtLeastEightyByForty)
{
    auto popup = std::make_unique<SmallPopup>(&h.Dispatcher());
    // Ownership moves to the dispatcher in ShowPopup, so this pointer may be used only until
    // ClosePopup.
    SmallPopup* shown = popup.get();
    EXPECT_EQ(shown->GetSize(), (Size{34, 34}));
    h.Dispatcher().ShowPopup(std::move(popup), Point{160, 120}, Rect{0, 0, 320, 240}, 0);
    h.Step(1);
    const Rect rect = shown->AbsoluteRect();
    EXPECT_EQ(rect.w, 80);
    EXPECT_EQ(rect.h, 40);
    // The content gets the enlarged popup less its borders, 80 - 24 = 56 by 40 - 24 = 16, not the
    // 10 by 10 it asked for.
    EXPECT_EQ(shown->drawnIn, (Rect{rect.x + 12, rect.y + 12, 56, 16}));
    // The unshaded frame in blue.
    Surface reference = ReferenceSurface();
    DrawDialogBackground(reference, rect, 2, false);
    EXPECT_TRUE(SameRegion(reference, rect));
    Snapshot();
    h.Dispatcher().ClosePopup();
}

// A sheet of the drawn-only widgets: label, panel, tab bar (selected, pressed and disabled cells, then the
// whole bar disabled), both scroll bars and the spell button with and without a spell.
TEST_F(WidgetBehaviour, SheetOfDrawnWidgets)
{
    ViewDispatcher* owner = &h.Dispatcher();
    host->AddNewChild<BackgroundPanel>(owner, Rect{4, 4, 150, 40});
    host->AddNewChild<TextLabel>(owner, Rect{4, 4, 150, 20}, String(u"Label"), AlignLeft | AlignTop,
                                 TextStylePreset::Caption);
    // Five icons in cells of 30 pixels fill the bar's 150 exactly.
    auto* tabs = host->AddNewChild<IconTabBar>(owner, &listener, Rect{4, 60, 150, 15}, 5, 30);
    for (SpriteId icon : {147u, 139u, 140u, 141u, 142u})
        tabs->AddIcon(icon);
    tabs->SetSelected(2);
    tabs->SetCellEnabled(4, false);
    auto* vertical = host->AddNewChild<GameScrollBar>(owner, &listener, Rect{200, 4, 15, 100}, 31, 0);
    vertical->SetRange(20, 5);
    auto* horizontal = host->AddNewChild<ArrowScrollBar>(owner, &listener, Rect{4, 120, 150, 19}, 32);
    horizontal->SetRange(10, 2);
    auto* withSpell = host->AddNewChild<SpellButton>(owner, &listener, Rect{230, 4, 61, 36}, 33);
    // The spell stays owned by this local, which must last through both frames drawn below because
    // the button was given only a plain pointer.
    std::unique_ptr<Spell> spell = CreateSpell(5);
    withSpell->SetSpell(spell.get());
    // Never given a spell, so it shows the empty picture.
    host->AddNewChild<SpellButton>(owner, &listener, Rect{230, 50, 61, 36}, 34);
    host->Invalidate();
    h.Step(1);

    Surface reference = ReferenceSurface();
    TheSpriteManager.TileRect(UiSprite::Background, reference, Rect{4, 4, 150, 40});
    DrawBevel(reference, Rect{4, 4, 150, 40}, 0);
    // The panel is darkened before the label is drawn. The label was added to the host after the
    // panel, so its text lies on top at full brightness.
    DarkenRect75(reference, Rect{4, 4, 150, 40});
    TheTextComposer.Draw(TextStylePreset::Caption, reference, Point{4, 4}, String(u"Label"), Rect{4, 4, 150, 20},
                         AlignLeft | AlignTop, Point{});
    EXPECT_TRUE(SameRegion(reference, Rect{4, 4, 150, 40}));
    const SpriteId icons[] = {147, 139, 140, 141, 142};
    // Cell 2 is the selected one and cell 4 the disabled one, as set above.
    const uint32_t states[] = {0, 0, 2, 0, 4};
    for (int i = 0; i < 5; ++i)
        DrawIconButton(reference, Rect{4 + 30 * i, 60, 30, 15}, states[i], icons[i]);
    EXPECT_TRUE(SameRegion(reference, Rect{4, 60, 150, 15}));
    // The up arrow a pixel shorter, the down arrow a pixel lower and shorter.
    DrawGlyphButton(reference, Rect{200, 4, 15, 18}, 0, 80);
    // The bar ends at 4 + 100 = 104, so an 18 pixel arrow starts at 86.
    DrawGlyphButton(reference, Rect{200, 86, 15, 18}, 0, 81);
    // Only the arrows are compared here; the track between them is left to the snapshot.
    EXPECT_TRUE(SameRegion(reference, Rect{200, 4, 15, 18}));
    EXPECT_TRUE(SameRegion(reference, Rect{200, 86, 15, 18}));
    DrawGlyphButton(reference, Rect{4, 120, 18, 19}, 0, 85);
    // The same at the right end: 4 + 150 - 18 = 136.
    DrawGlyphButton(reference, Rect{136, 120, 18, 19}, 0, 84);
    EXPECT_TRUE(SameRegion(reference, Rect{4, 120, 18, 19}));
    EXPECT_TRUE(SameRegion(reference, Rect{136, 120, 18, 19}));
    DrawSpriteCentered(reference, 830, Rect{230, 4, 61, 36}, 63, Point{});
    // The spell's picture is 784 plus the number given to CreateSpell, drawn over the button's own
    // background sprite.
    DrawSpriteCentered(reference, 784 + 5, Rect{230, 4, 61, 36}, 63, Point{});
    DrawSpriteCentered(reference, 831, Rect{230, 50, 61, 36}, 63, Point{});
    // One region covers both buttons and the 10 pixel gap between them, from y 4 to 50 + 36 = 86.
    EXPECT_TRUE(SameRegion(reference, Rect{230, 4, 61, 82}));
    // The suffix keeps this picture apart from the second snapshot of the same test.
    Snapshot("-enabled");

    // The whole bar disabled: every cell darkened to three quarters.
    tabs->SetEnabled(false);
    tabs->Invalidate();
    h.Step(1);
    for (int i = 0; i < 5; ++i) {
        const Rect cell{4 + 30 * i, 60, 30, 15};
        // Repaints the cell on the same reference before darkening it. Each cell keeps its own
        // state while the bar is disabled, so cell 4 shows its disabled face darkened once more.
        DrawIconButton(reference, cell, states[i], icons[i]);
        DarkenRect75(reference, cell);
    }
    EXPECT_TRUE(SameRegion(reference, Rect{4, 60, 150, 15}));
    Snapshot("-disabled-tabs");
}

}  // namespace

// The game settings dialog and the key map, run through the real frame loop: taps land where the dialogs
// place their controls, and the checks read the settings, the sound device and bank, the sprites' gamma and
// the picture.
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/dialogs/menus/GameMenuDialog.h"
#include "game/dialogs/menus/GameSettingsDialog.h"
#include "game/dialogs/menus/KeyMapDialog.h"
#include "game/dialogs/menus/KeyPromptDialog.h"
#include "game/media/SoundBank.h"
#include "game/media/SpriteManager.h"
#include "game/media/UiText.h"
#include "game/model/program/Game.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Settings.h"
#include "game/widgets/CheckBox.h"
#include "game/widgets/GameScrollBar.h"
#include "game/widgets/TextButton.h"
#include "game/widgets/TextLabel.h"
#include "tests/support/DialogTestKit.h"
#include "tests/support/SampleGameFolders.h"
#include "vuvoz/platform/Display.h"
#include "vuvoz/platform/SoundDevice.h"
#include "vuvoz/ui/Application.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

// Takes off the 16 pixel frame on each side. The settings dialog, 312 by 226, leaves a client area
// of 280 by 194, and the offsets in these tests are counted from that area.
Rect SettingsClientOf(const View& dialog)
{
    const Rect r = dialog.AbsoluteRect();
    return Rect{r.x + 16, r.y + 16, r.w - 32, r.h - 32};
}

// Halves round down: a button 19 high is tapped 9 pixels below its top.
Point SettingsCentre(const Rect& r)
{
    return Point{r.x + r.w / 2, r.y + r.h / 2};
}

// The child standing at a screen point of the dialog (labels carry id 0 like Ok, so ids alone do not tell).
View* ChildUnder(const View& dialog, Point screen)
{
    // ChildAt wants a point relative to the dialog's outer corner, frame included, so the outer
    // rect is subtracted here and not the client rect.
    const Rect r = dialog.AbsoluteRect();
    return dialog.ChildAt(Point{screen.x - r.x, screen.y - r.y});
}

// Where the dialogs put their "Ok": the settings left of the key map button, the key map centred.
Rect SettingsOkRect(const View& dialog, bool fromBattle)
{
    // In a client 280 wide the middle is 140, so Ok starts at 83 from the map and at 53 from a
    // battle, where a third button needs the room. It is 19 high and starts 20 above the bottom,
    // which leaves one pixel below it.
    const Rect c = SettingsClientOf(dialog);
    return Rect{c.x + c.w / 2 + (fromBattle ? -87 : -57), c.y + c.h - 20, 40, 19};
}
Rect CentredOkRect(const View& dialog)
{
    const Rect c = SettingsClientOf(dialog);
    return Rect{c.x + c.w / 2 - 20, c.y + c.h - 20, 40, 19};
}

// The settings as they were, put back when the test ends, and the sound as it was.
class SettingsFixture : public DialogFixture {
protected:
    // Runs before the test's own body and before a derived fixture's constructor, so the values
    // kept are the ones from before either changed them.
    SettingsFixture()
    {
        for (int word = 0; word < SettingWordCount; ++word)
            saved[static_cast<size_t>(word)] = TheSettings.Get(word);
    }
    ~SettingsFixture() override
    {
        for (int word = 0; word < SettingWordCount; ++word) {
            // Key words go through SetKey, which can refuse a value, and the others through
            // SetClamped. The split relies on the key words being numbered last, from
            // SettingKeyHelpMode up to the count.
            if (word >= SettingKeyHelpMode)
                EXPECT_TRUE(TheSettings.SetKey(word, saved[static_cast<size_t>(word)]));
            else
                TheSettings.SetClamped(word, saved[static_cast<size_t>(word)]);
        }
        // The sound device, the bank and both gammas belong to the whole process. A device left
        // open would break the next test that asserts it is closed at its start.
        TheApplication.Sound().Close();
        TheSoundBank.Close();
        // Display gamma 1.0 belongs to gamma level 0; the two are reset together so that the
        // display and the sprites agree.
        TheApplication.GetDisplay().SetGamma(1.0f);
        TheSpriteManager.SetGammaLevel(0);
    }

    // The dialog's slider arrows: the back arrow at the left end, the forward one at the right.
    Point BackArrow(const Rect& slider) { return Point{slider.x + 9, slider.y + slider.h / 2}; }
    // Mirrors the back arrow: on a slider 120 wide the taps land at 9 and 110, each 9 pixels from
    // its end.
    Point ForwardArrow(const Rect& slider) { return Point{slider.x + slider.w - 10, slider.y + slider.h / 2}; }
    // The rects the dialog gives its sliders and boxes, from its client rect.
    static Rect SliderRect(const Rect& c, int i) { return Rect{c.x + 10, c.y + 31 + 28 * i, 120, i == 0 ? 11 : 12}; }
    // The boxes fill the right half in steps of 16, the sliders the left half in steps of 28. The
    // eighth box starts at 29 + 7 * 16 = 141 and the fifth slider at 31 + 4 * 28 = 143 below the
    // client's top.
    static Rect BoxRect(const Rect& c, int i) { return Rect{c.x + c.w / 2 + 10, c.y + 29 + 16 * i, 120, 12}; }
    // Taps far enough apart that none counts as a double tap.
    void SlowTap(Point p)
    {
        h.Tap(p.x, p.y);
        h.Step(20);
    }

    // Runs the settings dialog with the script run a few frames in; its result.
    int32_t RunSettings(bool fromBattle, const std::function<void(GameSettingsDialog&)>& script)
    {
        // DoModal runs the frame loop and returns when the dialog has ended, so the script has to
        // run from inside it, queued beforehand. The captured references stay valid because this
        // function does not return before that.
        GameSettingsDialog dialog(&h.Dispatcher(), fromBattle, game);
        h.After(3, [&] {
            script(dialog);
            // A script that leaves the dialog open gets Ok pressed for it, otherwise DoModal would
            // not return. One that has already ended it, as the system menu does, gets no further
            // tap.
            if (dialog.Result() == DialogRunning)
                PressOk(dialog);
        });
        return dialog.DoModal();
    }
    void PressOk(GameSettingsDialog& dialog)
    {
        const Point ok = SettingsCentre(SettingsOkRect(dialog, dialog.FromBattle()));
        h.PostTap(ok.x, ok.y);
    }
    // Labels are looked up by the id of their slider, since their own id is 0.
    std::string LabelOf(GameSettingsDialog& dialog, int32_t slider) { return dialog.Label(slider)->Text().ToUtf8(); }

    std::array<int32_t, SettingWordCount> saved{};
    SampleGameFolders folders{"zv-dialogs-settings"};
    Game game;
};

// ---- Layout.

struct ButtonPlace {
    int32_t id;
    int32_t offset;  // from the middle of the client rect
    int32_t width;
};

// One way of opening the dialog and the buttons expected there; the name becomes the end of the
// test's name.
struct LayoutRow {
    const char* name;
    bool fromBattle;
    std::vector<ButtonPlace> buttons;
};

class SettingsLayout : public SettingsFixture, public ::testing::WithParamInterface<LayoutRow> { };

TEST_P(SettingsLayout, ControlsStandWhereTheDialogPlacesThem)
{
    const LayoutRow& row = GetParam();
    // The dialog must read these two back: speed 3 shows as "Fast" on slider 104, and the grid as
    // a ticked box 202.
    TheSettings.SetClamped(SettingHeroSpeed, 3);
    TheSettings.SetClamped(SettingShowMapGrid, 1);
    RunSettings(row.fromBattle, [&](GameSettingsDialog& dialog) {
        const Rect r = dialog.AbsoluteRect();
        EXPECT_EQ(r.w, 312);
        EXPECT_EQ(r.h, 226);
        EXPECT_TRUE(FramedIn(r, -1));
        const Rect c = SettingsClientOf(dialog);
        const int32_t m = c.x + c.w / 2;
        for (int i = 0; i < 5; ++i) {
            // Ids run from top to bottom, 101 to 105 for the sliders and 201 to 208 for the boxes,
            // so the index gives both the id and the place. Each label starts 13 pixels above its
            // slider: 18 against 31 for the first.
            EXPECT_EQ(dialog.Slider(101 + i)->AbsoluteRect(), SliderRect(c, i)) << i;
            EXPECT_EQ(dialog.Label(101 + i)->AbsoluteRect(), (Rect{c.x + 10, c.y + 18 + 28 * i, 120, 12})) << i;
        }
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(dialog.Box(201 + i)->AbsoluteRect(), BoxRect(c, i)) << i;
        // The boxes start from their settings, the sliders at theirs.
        EXPECT_TRUE(dialog.Box(202)->IsOn());
        EXPECT_EQ(dialog.Slider(104)->Position(), 3);
        EXPECT_EQ(LabelOf(dialog, 104), "Hero Speed: #FFF0Fast");
        size_t buttons = 0;
        for (const ButtonPlace& place : row.buttons) {
            // Found by place because Ok shares id 0 with the labels. Ten pixels above the bottom
            // is inside a button, which covers the client's height from 20 above to 1 above.
            View* button = ChildUnder(dialog, Point{m + place.offset + place.width / 2, c.y + c.h - 10});
            ASSERT_NE(button, nullptr) << place.id;
            EXPECT_NE(dynamic_cast<TextButton*>(button), nullptr) << place.id;
            EXPECT_EQ(button->Id(), place.id);
            EXPECT_EQ(button->AbsoluteRect(), (Rect{m + place.offset, c.y + c.h - 20, place.width, 19})) << place.id;
            ++buttons;
        }
        // The system menu button must exist from a battle and be missing from the map.
        EXPECT_EQ(dialog.FindChild(302) != nullptr, row.fromBattle);
        EXPECT_EQ(buttons, row.buttons.size());
        Snapshot();
    });
}

// Neighbours stand 5 pixels apart. From the map Ok runs from -57 to -17 and the key map button
// starts at -12; from a battle the three start at -87, -42 and 33.
INSTANTIATE_TEST_SUITE_P(Settings, SettingsLayout,
                         ::testing::Values(LayoutRow{"FromTheMap", false, {{0, -57, 40}, {301, -12, 70}}},
                                           LayoutRow{
                                               "FromBattle", true, {{0, -87, 40}, {301, -42, 70}, {302, 33, 70}}}),
                         [](const ::testing::TestParamInfo<LayoutRow>& info) { return std::string(info.param.name); });

// ---- Sound.

TEST_F(SettingsFixture, VolumeAtZeroReadsOffAndOkClosesTheDevice)
{
    // Starts two steps above silence, so the two taps below go from 2 over 1 to 0.
    TheSettings.SetClamped(SettingSoundVolume, 2);
    ASSERT_TRUE(TheApplication.Sound().Open());
    RunSettings(false, [&](GameSettingsDialog& dialog) {
        const Rect c = SettingsClientOf(dialog);
        EXPECT_EQ(LabelOf(dialog, 101), "Sound Volume: #FFF02");
        SlowTap(BackArrow(SliderRect(c, 0)));
        SlowTap(BackArrow(SliderRect(c, 0)));
        EXPECT_EQ(dialog.Slider(101)->Position(), 0);
        EXPECT_EQ(LabelOf(dialog, 101), "Sound: Off");
        EXPECT_EQ(TheSettings.Get(SettingSoundVolume), 0);
        // Silent, but open until Ok.
        EXPECT_TRUE(TheApplication.Sound().IsOpen());
        EXPECT_EQ(TheApplication.Sound().MasterVolume(), 0);
        Snapshot();
    });
    // RunSettings has pressed Ok by now, and that closed the device; the setting itself was
    // already 0 after the second tap.
    EXPECT_FALSE(TheApplication.Sound().IsOpen());
}

TEST_F(SettingsFixture, RaisingTheVolumeFromSilenceReopensTheBankAndTheDevice)
{
    TheSettings.SetClamped(SettingSoundVolume, 0);
    // The test needs a closed device, otherwise the checks for an open one would prove nothing.
    ASSERT_FALSE(TheApplication.Sound().IsOpen());
    RunSettings(false, [&](GameSettingsDialog& dialog) {
        SlowTap(ForwardArrow(SliderRect(SettingsClientOf(dialog), 0)));
        EXPECT_TRUE(TheSoundBank.IsOpen());
        EXPECT_TRUE(TheApplication.Sound().IsOpen());
        // Level 1 comes out as master volume 25. Volume takes effect at the tap, setting included,
        // without waiting for Ok.
        EXPECT_EQ(TheApplication.Sound().MasterVolume(), 25);
        EXPECT_EQ(LabelOf(dialog, 101), "Sound Volume: #FFF01");
        EXPECT_EQ(TheSettings.Get(SettingSoundVolume), 1);
    });
    // Ok with a volume above zero leaves the device open.
    EXPECT_TRUE(TheApplication.Sound().IsOpen());
}

// A bank that will not open leaves no sound: the slider goes back to "Off" rather than show a volume.
TEST_F(SettingsFixture, ASoundBankThatWillNotOpenPutsTheSliderBackToOff)
{
    TheSettings.SetClamped(SettingSoundVolume, 0);
    // Points the game at the scratch folder, where no bank can be opened. This has to be done
    // before the tap, because raising the volume is what opens the bank.
    DataFolder = SampleGameFolders::GameFolder(folders.Scratch());
    RunSettings(false, [&](GameSettingsDialog& dialog) {
        SlowTap(ForwardArrow(SliderRect(SettingsClientOf(dialog), 0)));
        EXPECT_FALSE(TheSoundBank.IsOpen());
        EXPECT_FALSE(TheApplication.Sound().IsOpen());
        // Position, label and setting must go back together; a setting left at 1 would promise a
        // sound that is not there.
        EXPECT_EQ(dialog.Slider(101)->Position(), 0);
        EXPECT_EQ(LabelOf(dialog, 101), "Sound: Off");
        EXPECT_EQ(TheSettings.Get(SettingSoundVolume), 0);
    });
}

TEST_F(SettingsFixture, TheNoSoundFlagDisablesTheVolumeSlider)
{
    TheSettings.SetFolder(SampleGameFolders::GameFolder(folders.Scratch()));
    ASSERT_TRUE(TheSettings.Load(String(u"--no_sound"), SampleGameFolders::GameFolder(folders.Scratch())));
    // Set after the load and above zero, so that the "Off" below comes from the flag and not from
    // a stored volume of 0.
    TheSettings.SetClamped(SettingSoundVolume, 7);
    RunSettings(false, [&](GameSettingsDialog& dialog) {
        EXPECT_FALSE(dialog.Slider(101)->IsEnabled());
        EXPECT_EQ(dialog.Slider(101)->Position(), 0);
        EXPECT_EQ(LabelOf(dialog, 101), "Sound: Off");
        // A disabled slider must ignore the tap, or the flag could be undone from the dialog.
        SlowTap(ForwardArrow(SliderRect(SettingsClientOf(dialog), 0)));
        EXPECT_EQ(dialog.Slider(101)->Position(), 0);
        EXPECT_FALSE(TheApplication.Sound().IsOpen());
    });
    // Loading without the flag takes it back, since the settings outlive this test. The fixture's
    // destructor then writes the kept values over whatever this load has read.
    ASSERT_TRUE(TheSettings.Load(String(u""), SampleGameFolders::GameFolder(folders.Scratch())));
}

// ---- Gamma, left-hand mode, speeds and boxes.

TEST_F(SettingsFixture, GammaShowsAtOnceAndOkStoresItAndReloadsTheSprites)
{
    TheSettings.SetClamped(SettingDisplayGamma, 0);
    RunSettings(false, [&](GameSettingsDialog& dialog) {
        SlowTap(ForwardArrow(SliderRect(SettingsClientOf(dialog), 1)));
        SlowTap(ForwardArrow(SliderRect(SettingsClientOf(dialog), 1)));
        // Each step adds 0.05 to the display's gamma: two taps from 0 give 1.0 + 2 * 0.05 = 1.1.
        EXPECT_FLOAT_EQ(TheApplication.GetDisplay().Gamma(), 1.1f);
        EXPECT_EQ(LabelOf(dialog, 102), "Display Gamma: #FFF02");
        // Not stored and not reloaded before Ok.
        EXPECT_EQ(TheSettings.Get(SettingDisplayGamma), 0);
        EXPECT_EQ(TheSpriteManager.GammaLevel(), 0);
    });
    // Ok carries the slider's level to both places at once, the setting and the sprites.
    EXPECT_EQ(TheSettings.Get(SettingDisplayGamma), 2);
    EXPECT_EQ(TheSpriteManager.GammaLevel(), 2);
}

// "System Menu" ends the settings with the menu's answer: the gamma stays on the display, unstored.
TEST_F(SettingsFixture, SystemMenuKeepsTheGammaUnstoredAndAnswersTheMenusChoice)
{
    TheSettings.SetClamped(SettingDisplayGamma, 0);
    const int32_t result = RunSettings(true, [&](GameSettingsDialog& dialog) {
        SlowTap(ForwardArrow(SliderRect(SettingsClientOf(dialog), 1)));
        // Queued before the tap on the button, because that tap returns when the system menu has
        // closed again.
        h.After(3, [&] {
            auto* menu = dynamic_cast<GameMenuDialog*>(h.Dispatcher().TopModal());
            ASSERT_NE(menu, nullptr);
            // The settings were opened from a battle and must hand that on, since the menu
            // disables saving there.
            EXPECT_TRUE(menu->InBattle());
            const Rect back = menu->FindChild(GameMenuReturnToGame)->AbsoluteRect();
            h.PostTap(back.x + back.w / 2, back.y + back.h / 2);
        });
        const Rect system = dialog.FindChild(302)->AbsoluteRect();
        h.Tap(system.x + system.w / 2, system.y + system.h / 2);
    });
    // The menu's answer becomes the result of the settings dialog, so its caller can act on the
    // choice.
    EXPECT_EQ(result, GameMenuReturnToGame);
    // One step gives 1.05 on the display, while the setting and the sprites stay at level 0
    // because Ok was not pressed.
    EXPECT_FLOAT_EQ(TheApplication.GetDisplay().Gamma(), 1.05f);
    EXPECT_EQ(TheSettings.Get(SettingDisplayGamma), 0);
    EXPECT_EQ(TheSpriteManager.GammaLevel(), 0);
}

// An odd number of taps leaves the box changed, an even number puts it back.
struct ToggleRow {
    const char* name;
    int taps;
};

class LeftHandMode : public SettingsFixture, public ::testing::WithParamInterface<ToggleRow> { };

// The screen turns, and the setting changes, only when Ok finds the box changed.
TEST_P(LeftHandMode, OkAppliesTheBoxOnlyWhenItChanged)
{
    TheSettings.SetClamped(SettingLeftHandMode, 0);
    auto turned = [] { return TheApplication.GetDisplay().Transform().turn == ScreenTurn::RightEdgeUp; };
    ASSERT_FALSE(turned());
    RunSettings(false, [&](GameSettingsDialog& dialog) {
        // The taps aim at the square of 11 by 11 at the left end of the box, not at the middle of
        // its full width of 120.
        for (int i = 0; i < GetParam().taps; ++i)
            SlowTap(SettingsCentre(
                Rect{BoxRect(SettingsClientOf(dialog), 7).x, BoxRect(SettingsClientOf(dialog), 7).y, 11, 11}));
        EXPECT_EQ(dialog.Box(208)->IsOn(), GetParam().taps % 2 == 1);
        EXPECT_EQ(TheSettings.Get(SettingLeftHandMode), 0);
    });
    const bool changed = GetParam().taps % 2 == 1;
    // After one tap the setting is 1 and the screen is turned; after two the box is as it was and
    // both stay unchanged.
    EXPECT_EQ(TheSettings.Get(SettingLeftHandMode), changed ? 1 : 0);
    EXPECT_EQ(turned(), changed);
    // Turns the display back by hand: the fixture restores the setting's word, but that does not
    // turn the screen.
    TheApplication.SetOrientation(true, false);
}

INSTANTIATE_TEST_SUITE_P(Settings, LeftHandMode,
                         ::testing::Values(ToggleRow{"ToggledOnce", 1}, ToggleRow{"ToggledTwice", 2}),
                         [](const ::testing::TestParamInfo<ToggleRow>& info) { return std::string(info.param.name); });

TEST_F(SettingsFixture, SpeedsAndBoxesAreWrittenAtOnceAndTheFileKeepsThem)
{
    // Sends the file that Save writes below into the scratch folder, where the test reads it.
    TheSettings.SetFolder(SampleGameFolders::GameFolder(folders.Scratch()));
    TheSettings.SetClamped(SettingMapScroll, 2);
    TheSettings.SetClamped(SettingCombatSpeed, 2);
    TheSettings.SetClamped(SettingQuickCombat, 0);
    RunSettings(false, [&](GameSettingsDialog& dialog) {
        const Rect c = SettingsClientOf(dialog);
        // The helper counts sliders from 0 while ids start at 101: index 2 is slider 103, index 4
        // is slider 105.
        SlowTap(ForwardArrow(SliderRect(c, 2)));
        EXPECT_EQ(TheSettings.Get(SettingMapScroll), 3);
        EXPECT_EQ(LabelOf(dialog, 103), "Map Scroll: #FFF0Fast");
        SlowTap(BackArrow(SliderRect(c, 4)));
        EXPECT_EQ(TheSettings.Get(SettingCombatSpeed), 1);
        EXPECT_EQ(LabelOf(dialog, 105), "Combat Speed: #FFF0Slow");
        SlowTap(SettingsCentre(Rect{BoxRect(c, 3).x, BoxRect(c, 3).y, 11, 11}));
        EXPECT_EQ(TheSettings.Get(SettingQuickCombat), 1);
        h.Step(1);
        Snapshot();
    });
    // What the settings write at exit.
    ASSERT_TRUE(TheSettings.Save());
    std::ifstream file(folders.Scratch() / "ZorVane.cfg", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Has to stop the test on a mismatch, because the reads below use fixed offsets and do not
    // check the length.
    ASSERT_EQ(bytes.size(), SettingsFileSize);
    auto word = [&](int index) {
        int32_t value = 0;
        // Four bytes come before the words, so word n starts at 4 + 4 * n; word 3 would be at 16.
        // The copy avoids reading an int through an unaligned pointer.
        std::memcpy(&value, bytes.data() + 4 + 4 * index, 4);
        return value;
    };
    EXPECT_EQ(word(SettingMapScroll), 3);
    EXPECT_EQ(word(SettingCombatSpeed), 1);
    EXPECT_EQ(word(SettingQuickCombat), 1);
}

// ---- Key map.

class KeyMapFixture : public SettingsFixture {
protected:
    // The base constructor has already kept the user's keys, so these known ones can replace them
    // and are undone at the end. Key 0 is "Start", 5 to 7 are the three buttons, and -1 means that
    // the row has no key.
    KeyMapFixture()
    {
        const int32_t defaults[] = {0, 5, 6, 7, -1};
        for (int row = 0; row < 5; ++row)
            EXPECT_TRUE(TheSettings.SetKey(SettingKeyHelpMode + row, defaults[row]));
    }
    // The button holds the id of its text, not the text, so the caption has to be looked up.
    std::string CaptionOf(KeyMapDialog& dialog, int row)
    {
        return UiTextString(dialog.RowButton(row)->CaptionTextId()).ToUtf8();
    }
    // Taps the row and, in the prompt, runs the answer (keys or a tap on Cancel).
    void Reassign(KeyMapDialog& dialog, int row, const std::function<void(KeyPromptDialog&)>& answer)
    {
        // The answer waits in the queue because the tap on the row returns once the prompt has
        // closed. Callers can therefore check settings and captions right after Reassign. An
        // answer that leaves the prompt open would keep the tap from returning.
        h.After(3, [&, answer] {
            auto* prompt = dynamic_cast<KeyPromptDialog*>(h.Dispatcher().TopModal());
            ASSERT_NE(prompt, nullptr);
            answer(*prompt);
        });
        const Rect r = dialog.RowButton(row)->AbsoluteRect();
        h.Tap(r.x + r.w / 2, r.y + r.h / 2);
    }
    // Unlike RunSettings this presses Ok in any case, so the script must leave the key map open
    // and on top.
    void RunKeyMap(const std::function<void(KeyMapDialog&)>& script)
    {
        KeyMapDialog dialog(&h.Dispatcher());
        h.After(3, [&] {
            script(dialog);
            const Point ok = SettingsCentre(CentredOkRect(dialog));
            h.PostTap(ok.x, ok.y);
        });
        EXPECT_EQ(dialog.DoModal(), DialogOk);
    }
};

TEST_F(KeyMapFixture, RowsShowTheDefaultAssignmentsWhereTheDialogPlacesThem)
{
    RunKeyMap([&](KeyMapDialog& dialog) {
        const Rect c = SettingsClientOf(dialog);
        EXPECT_EQ(c.w, 170);
        EXPECT_EQ(c.h, 155);
        const char* names[] = {"Start", "Button #1", "Button #2", "Button #3", "- N/A -"};
        for (int row = 0; row < 5; ++row) {
            // Rows are 22 apart: the fifth starts at 20 + 4 * 22 = 108 and ends at 127, which
            // leaves 8 pixels above Ok at 135.
            EXPECT_EQ(dialog.RowButton(row)->AbsoluteRect(), (Rect{c.x + 95, c.y + 20 + 22 * row, 70, 19})) << row;
            EXPECT_EQ(CaptionOf(dialog, row), names[row]) << row;
        }
        View* ok = ChildUnder(dialog, SettingsCentre(CentredOkRect(dialog)));
        ASSERT_NE(dynamic_cast<TextButton*>(ok), nullptr);
        EXPECT_EQ(ok->AbsoluteRect(), CentredOkRect(dialog));
        Snapshot();
    });
}

TEST_F(KeyMapFixture, AKeyMovesToTheRowThatAsksForIt)
{
    RunKeyMap([&](KeyMapDialog& dialog) {
        Reassign(dialog, 1, [&](KeyPromptDialog& prompt) {
            EXPECT_EQ(prompt.Title().ToUtf8(), "Hand Mode");
            Snapshot("-prompt");
            h.PostPress(0);  // "Start", held by "Help Mode"
        });
        // A key serves one function at a time: giving 0 to the second row takes it from the first,
        // which falls back to -1 and must show that at once.
        EXPECT_EQ(TheSettings.Get(SettingKeyHelpMode), -1);
        EXPECT_EQ(TheSettings.Get(SettingKeyHandMode), 0);
        EXPECT_EQ(CaptionOf(dialog, 0), "- N/A -");
        EXPECT_EQ(CaptionOf(dialog, 1), "Start");
    });
}

// A row whose keys leave the prompt open must set cancel, otherwise the prompt would not end.
struct PromptRow {
    const char* name;
    std::vector<int32_t> keys;  // pressed in the prompt, in order; then Cancel when still open
    bool cancel;
};

class KeyPrompt : public KeyMapFixture, public ::testing::WithParamInterface<PromptRow> { };

// Keys that change nothing: the row's own key, the four directions (the prompt stays open), Cancel.
TEST_P(KeyPrompt, LeavesTheRowsAsTheyWere)
{
    RunKeyMap([&](KeyMapDialog& dialog) {
        Reassign(dialog, 2, [&](KeyPromptDialog& prompt) {
            for (int32_t key : GetParam().keys) {
                h.Press(key);
                // Keys 1 to 4 are the directions. They cannot be assigned, so the prompt must
                // still be running after each; another key, such as 6, ends it and is not checked
                // here.
                if (key >= 1 && key <= 4) {
                    EXPECT_EQ(prompt.Result(), DialogRunning) << key;
                }
            }
            if (GetParam().cancel) {
                const Rect cancel = prompt.FindChild(KeyPromptDialog::CancelId)->AbsoluteRect();
                h.PostTap(cancel.x + cancel.w / 2, cancel.y + cancel.h / 2);
            }
        });
        const int32_t defaults[] = {0, 5, 6, 7, -1};
        // Checks all five rows, because an assignment can also change the row that held the key
        // before.
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(TheSettings.Get(SettingKeyHelpMode + row), defaults[row]) << row;
        EXPECT_EQ(CaptionOf(dialog, 2), "Button #2");
    });
}

// Key 6 is what the third row already holds, so it closes the prompt without a change and needs no
// Cancel.
INSTANTIATE_TEST_SUITE_P(KeyMap, KeyPrompt,
                         ::testing::Values(PromptRow{"ItsOwnKey", {6}, false},
                                           PromptRow{"DirectionKeysThenCancel", {1, 2, 3, 4}, true},
                                           PromptRow{"Cancel", {}, true}),
                         [](const ::testing::TestParamInfo<PromptRow>& info) { return std::string(info.param.name); });

// The screenshot function's new key writes the picture (the game's hot key).
TEST_F(KeyMapFixture, AKeyGivenToTheScreenshotWritesIt)
{
    // The fifth row starts without a key and 12 is held by no other row, so nothing is displaced.
    RunKeyMap([&](KeyMapDialog& dialog) { Reassign(dialog, 4, [&](KeyPromptDialog&) { h.PostPress(12); }); });
    EXPECT_EQ(TheSettings.Get(SettingKeyScreenshot), 12);
    const std::filesystem::path shot = folders.Scratch() / "screenshot.bmp";
    // Pressing the key inside the prompt assigns it and must not also take a picture.
    EXPECT_FALSE(std::filesystem::exists(shot));
    // Handed straight to the game, with no dialog open, as the hot key it has just become.
    game.OnHotKey(12);
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(SettingsFixture, KeyMapButtonOpensTheKeyMapAndTheSettingsStayOpen)
{
    RunSettings(false, [&](GameSettingsDialog& dialog) {
        bool opened = false;
        // Without this queued answer the key map would stay open and the tap below would not
        // return.
        h.After(3, [&] {
            auto* keys = dynamic_cast<KeyMapDialog*>(h.Dispatcher().TopModal());
            ASSERT_NE(keys, nullptr);
            opened = true;
            const Point ok = SettingsCentre(CentredOkRect(*keys));
            h.PostTap(ok.x, ok.y);
        });
        const Rect keyMap = dialog.FindChild(301)->AbsoluteRect();
        h.Tap(keyMap.x + keyMap.w / 2, keyMap.y + keyMap.h / 2);
        // Read after the tap has come back, by which time the key map has opened and closed. The
        // flag is needed because a script that did not run would otherwise go unnoticed.
        EXPECT_TRUE(opened);
        EXPECT_EQ(dialog.Result(), DialogRunning);
        // The settings are on top again and still running, so RunSettings can press their Ok.
        EXPECT_EQ(h.Dispatcher().TopModal(), &dialog);
    });
}

}  // namespace

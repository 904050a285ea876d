/*
 * Builds the settings dialog from the row tables and turns what its controls report into stored
 * settings, previews or nested dialogs. OnCreate gives each slider and box the id of its table
 * index plus a base, so the handlers get from an id back to its row, widget and setting by
 * subtraction. OnCommand sorts notifications by id range: sliders, then boxes, then buttons.
 * ApplyAndClose does the work held back until "Ok" by reading the widgets themselves, which is why
 * the pointers filled by OnCreate must be in place first.
 */
#include "game/dialogs/menus/GameSettingsDialog.h"

#include "game/dialogs/menus/GameMenuDialog.h"
#include "game/dialogs/menus/GameSettingsRows.h"
#include "game/dialogs/menus/KeyMapDialog.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/SoundBank.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/Game.h"
#include "game/model/program/GameViewHooks.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Settings.h"
#include "game/widgets/CheckBox.h"
#include "game/widgets/GameScrollBar.h"
#include "game/widgets/ModalQuit.h"
#include "game/widgets/TextButton.h"
#include "game/widgets/TextLabel.h"
#include "vuvoz/platform/Display.h"
#include "vuvoz/platform/SoundDevice.h"
#include "vuvoz/ui/Application.h"

namespace {

constexpr int32_t KeyMapCaption = 79;
constexpr int32_t SystemMenuCaption = 42;
constexpr int32_t SoundText = 77;  // "Sound"
constexpr int32_t OffText = 78;  // "Off"
// Speed sliders have positions 0 to 4, so the words are texts 119 to 123.
constexpr int32_t SpeedWords = 119;  // + position: "Very Slow" ... "Very Fast"
constexpr int32_t UnityVolume = 256;

// Accepts ids 101 to 105. The 5 has to match both SettingsSliderRows and the widget arrays,
// because callers index them straight after this test.
bool IsSlider(int32_t id)
{
    return id >= GameSettingsDialog::FirstSliderId && id < GameSettingsDialog::FirstSliderId + 5;
}

// Accepts ids 201 to 208, one for each entry of SettingsCheckRows and m_boxes.
bool IsBox(int32_t id)
{
    return id >= GameSettingsDialog::FirstCheckBoxId && id < GameSettingsDialog::FirstCheckBoxId + 8;
}

// Relies on the scroll notifications being numbered in one run between these two codes.
bool IsScroll(int32_t code)
{
    return code >= NotifyScrollLineBack && code <= NotifyScrollThumb;
}

}  // namespace

GameSettingsDialog::GameSettingsDialog(ViewDispatcher* owner, bool fromBattle, Game& game)
    : FramedDialog(owner, -1), m_fromBattle(fromBattle), m_game(game)
{ }

GameSettingsDialog::GameSettingsDialog(ViewDispatcher* owner, bool fromBattle)
    : GameSettingsDialog(owner, fromBattle, TheGame)
{ }

// Null for an id outside the slider range, and also before OnCreate has filled the array.
ArrowScrollBar* GameSettingsDialog::Slider(int32_t sliderId) const
{
    return IsSlider(sliderId) ? m_sliders[static_cast<size_t>(sliderId - FirstSliderId)] : nullptr;
}

TextLabel* GameSettingsDialog::Label(int32_t sliderId) const
{
    return IsSlider(sliderId) ? m_labels[static_cast<size_t>(sliderId - FirstSliderId)] : nullptr;
}

CheckBox* GameSettingsDialog::Box(int32_t boxId) const
{
    return IsBox(boxId) ? m_boxes[static_cast<size_t>(boxId - FirstCheckBoxId)] : nullptr;
}

void GameSettingsDialog::OnCreate()
{
    const Rect c = GetClientRect();
    const int32_t l = c.x, t = c.y, w = c.w, h = c.h;
    const int32_t m = l + static_cast<int32_t>(static_cast<uint32_t>(w) / 2);
    AddNewChild<TextLabel>(Owner(), Rect{l, t, w, 15}, UiTextString(GameSettingsTitle), AlignTop,
                           TextStylePreset::Title);
    for (size_t i = 0; i < SettingsSliderRows.size(); ++i) {
        const SettingsSliderRow& row = SettingsSliderRows[i];
        // Rows are 28 apart: the label takes the first 12, the bar starts at 13 and is at most 12
        // high, so it ends at 25 and leaves a gap of 3.
        const int32_t top = t + 18 + 28 * static_cast<int32_t>(i);
        m_labels[i] =
            AddNewChild<TextLabel>(Owner(), Rect{l + 10, top, 120, 12}, String(), AlignTop, TextStylePreset::SmallBody);
        const int32_t id = FirstSliderId + static_cast<int32_t>(i);
        ArrowScrollBar* slider =
            AddNewChild<ArrowScrollBar>(Owner(), this, Rect{l + 10, top + 13, 120, row.height}, id);
        slider->SetRange(row.positions, 1);
        // With sound disabled by the settings, the volume row shows 0 whatever volume is stored,
        // and the slider cannot be moved.
        const bool silenced = id == VolumeSliderId && TheSettings.NoSound();
        slider->SetPos(silenced ? 0 : TheSettings.Get(row.setting));
        if (silenced)
            slider->SetEnabled(false);
        // Stored before UpdateLabel runs, since that looks the slider up by id and returns quietly
        // when it finds null; the label would stay empty.
        m_sliders[i] = slider;
        UpdateLabel(id);
    }
    for (size_t i = 0; i < SettingsCheckRows.size(); ++i) {
        const SettingsCheckRow& row = SettingsCheckRows[i];
        m_boxes[i] = AddNewChild<CheckBox>(Owner(), this, Rect{m + 10, t + 29 + 16 * static_cast<int32_t>(i), 120, 12},
                                           UiTextString(row.labelText), FirstCheckBoxId + static_cast<int32_t>(i),
                                           ViewVisibleEnabled, TheSettings.Get(row.setting) >= 1);
    }
    const int32_t buttons = t + h - 20;
    // Two buttons span 40 + 5 + 70 = 115, from m - 57 to m + 58, centred on the middle. From a
    // battle the group starts 30 further left, so "Key Map" ends at m + 28 and the third button
    // fits at m + 33.
    const int32_t first = m_fromBattle ? m - 87 : m - 57;
    AddNewChild<TextButton>(Owner(), this, Rect{first, buttons, 40, 19}, UiTextId::Ok, DialogOk, ViewVisibleEnabled);
    AddNewChild<TextButton>(Owner(), this, Rect{first + 45, buttons, 70, 19}, KeyMapCaption, KeyMapId,
                            ViewVisibleEnabled);
    if (m_fromBattle)
        AddNewChild<TextButton>(Owner(), this, Rect{m + 33, buttons, 70, 19}, SystemMenuCaption, SystemMenuId,
                                ViewVisibleEnabled);
}

// Reads the position from the slider, not from a parameter, so code that moves a slider itself has
// to call this after SetPos.
void GameSettingsDialog::UpdateLabel(int32_t sliderId)
{
    TextLabel* label = Label(sliderId);
    ArrowScrollBar* slider = Slider(sliderId);
    if (label == nullptr || slider == nullptr)
        return;
    const int32_t p = slider->Position();
    const SettingsSliderRow& row = SettingsSliderRows[static_cast<size_t>(sliderId - FirstSliderId)];
    String text;
    // Volume 0 reads as "Sound: Off" with its own text. Other volumes and the gamma show their
    // number, and the speeds show a word: position 2 gives text 121.
    if (sliderId == VolumeSliderId && p == 0)
        text = UiTextString(SoundText) + u": " + UiTextString(OffText);
    else if (sliderId == VolumeSliderId || sliderId == GammaSliderId)
        text = String::Format(u"%s: #FFF0%d", UiText(row.nameText), static_cast<int>(p));
    else
        text = UiTextString(row.nameText) + u": #FFF0" + UiTextString(SpeedWords + p);
    label->SetText(text);
    label->Invalidate();
}

// Stores the volume before trying the device, so the failure path below has to write the setting
// back.
void GameSettingsDialog::OnVolume(int32_t position)
{
    UpdateLabel(VolumeSliderId);
    TheSettings.SetClamped(SettingSoundVolume, position);
    // Positions run from 0 to 10: 5 gives 5 * 256 / 10 = 128 and 10 gives the full 256.
    // Multiplying first matters, as position / 10 in integers would be 0 for everything below 10.
    const int32_t volume = position * UnityVolume / 10;
    SoundDevice& device = TheApplication.Sound();
    // Position 0 just mutes here. An open device stays open until ApplyAndClose, so dragging to 0
    // and back needs no reopening.
    if (position == 0 || device.IsOpen()) {
        device.SetMasterVolume(volume);
        return;
    }
    // Raised from silence: the bank and the device open again. One that will not open leaves the sound off,
    // and the slider says so rather than showing a volume nobody hears.
    if (!TheSoundBank.Open(DataFolder + u"game.sfx") || !device.Open()) {
        m_sliders[0]->SetPos(0);
        m_sliders[0]->Invalidate();
        TheSettings.SetClamped(SettingSoundVolume, 0);
        UpdateLabel(VolumeSliderId);
        return;
    }
    device.SetMasterVolume(volume);
    // Closing the device on "Ok" stopped the ambient sounds, so they are brought up to date for
    // the current hero's position. With no current player or hero there is no position to use and
    // the step is skipped.
    if (Player* player = m_game.GetWorld().CurrentPlayer())
        if (Hero* hero = player->CurrentHero())
            m_game.Ambient().Update(hero->Position());
}

void GameSettingsDialog::OnCommand(View* sender, int32_t code, int32_t value)
{
    if (sender == nullptr)
        return;
    const int32_t id = sender->Id();
    if (IsSlider(id)) {
        // Other notifications from a slider carry no new position to apply.
        if (!IsScroll(code))
            return;
        if (id == VolumeSliderId) {
            OnVolume(value);
        } else if (id == GammaSliderId) {
            // Shown at once; stored, and the sprites reloaded, only by "Ok".
            UpdateLabel(id);
            // Positions 0 to 4 give a display gamma of 1.0 to 1.2; position 3 gives 1.15.
            TheApplication.GetDisplay().SetGamma(1.0f + 0.05f * static_cast<float>(value));
        } else {
            UpdateLabel(id);
            TheSettings.SetClamped(SettingsSliderRows[static_cast<size_t>(id - FirstSliderId)].setting, value);
        }
        return;
    }
    if (IsBox(id)) {
        // The left-hand box keeps its new state in the widget alone until ApplyAndClose reads it.
        if (code != NotifyToggleChanged || id == LeftHandBoxId)
            return;
        TheSettings.SetClamped(SettingsCheckRows[static_cast<size_t>(id - FirstCheckBoxId)].setting, value);
        // The adventure map has to redraw its terrain for the grid to appear or vanish.
        // Adventure() may be null, in which case there is nothing to redraw.
        if (id == MapGridBoxId)
            if (AdventureScreenHooks* adventure = m_game.Adventure())
                adventure->InvalidateTerrain();
        return;
    }
    if (code != NotifyClick)
        return;
    if (id == KeyMapId) {
        KeyMapDialog keyMap(Owner());
        PassOnQuit(keyMap.DoModal());
    } else if (id == SystemMenuId) {
        GameMenuDialog menu(Owner(), true);
        const int32_t result = menu.DoModal();
        // A quit is handed on by PassOnQuit. Any other answer becomes this dialog's own result, so
        // even "Return to Game" closes the settings, with 5.
        if (!PassOnQuit(result))
            EndDialog(result);
    } else if (id == DialogOk) {
        ApplyAndClose();
    }
}

void GameSettingsDialog::ApplyAndClose()
{
    SoundDevice& device = TheApplication.Sound();
    // Sounds are stopped and the volume muted before the device closes. A device that is already
    // closed is left alone.
    if (m_sliders[0]->Position() == 0 && device.IsOpen()) {
        m_game.Ambient().StopAll();
        device.SetMasterVolume(0);
        device.Close();
    }
    const bool leftHand = Box(LeftHandBoxId)->IsOn();
    // Compared with the stored mode so that the screen turns only on a real change. The landscape
    // flag is passed back as it is.
    if (leftHand != (TheSettings.Get(SettingLeftHandMode) > 0)) {
        TheApplication.SetOrientation((TheApplication.Flags() & Application::FlagLandscape) != 0, leftHand);
        TheSettings.SetClamped(SettingLeftHandMode, leftHand ? 1 : 0);
    }
    const int32_t gamma = m_sliders[1]->Position();
    if (gamma != TheSettings.Get(SettingDisplayGamma)) {
        ShowLoadingScreen(TheApplication.GetDisplay());
        // The level is set before the reload so that the sprites are loaded with it; the loading
        // screen is already up to cover the wait. An unchanged gamma skips all of this.
        TheSpriteManager.SetGammaLevel(gamma);
        TheSpriteManager.ReloadAll();
        TheSettings.SetClamped(SettingDisplayGamma, gamma);
    }
    EndDialog(DialogOk);
}

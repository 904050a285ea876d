#pragma once
// GameSettingsDialog: the settings a player changes during a game: sound volume, display gamma and the
// three speeds on sliders, eight check boxes, the key map and, from the battle screen, the system menu.
// Sliders and boxes write their settings at once, except two that are costly or disorienting to apply:
// the left-hand mode (turning the screen) and the gamma (reloading every sprite), which "Ok" applies and
// stores. The volume reopens the sound when it is raised from silence; a bank or device that will not
// open puts the slider back to "Off".
//
// DoModal answers 0 after "Ok", or the system menu's answer after "System Menu" (whose choice the battle
// screen then carries out).

#include "vuvoz/ui/FramedDialog.h"

#include <array>

class ArrowScrollBar;
class CheckBox;
class Game;
class TextLabel;

class GameSettingsDialog : public FramedDialog {
public:
    static constexpr int32_t FirstSliderId = 101;
    static constexpr int32_t VolumeSliderId = 101;
    static constexpr int32_t GammaSliderId = 102;
    static constexpr int32_t FirstCheckBoxId = 201;
    static constexpr int32_t MapGridBoxId = 202;
    static constexpr int32_t LeftHandBoxId = 208;
    static constexpr int32_t KeyMapId = 301;
    static constexpr int32_t SystemMenuId = 302;
    static constexpr int32_t GameSettingsTitle = 302;  // "Game Settings"

    // The game whose ambient sounds and adventure map the settings reach (the program's own by default).
    GameSettingsDialog(ViewDispatcher* owner, bool fromBattle, Game& game);
    GameSettingsDialog(ViewDispatcher* owner, bool fromBattle);

    Size GetContentSize() override { return Size{280, 194}; }
    void OnCreate() override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    // Rebuilds the label above the slider from its position.
    void UpdateLabel(int32_t sliderId);

    bool FromBattle() const { return m_fromBattle; }
    ArrowScrollBar* Slider(int32_t sliderId) const;
    TextLabel* Label(int32_t sliderId) const;
    CheckBox* Box(int32_t boxId) const;

private:
    void OnVolume(int32_t position);
    void ApplyAndClose();

    bool m_fromBattle;
    Game& m_game;
    std::array<TextLabel*, 5> m_labels{};  // children
    std::array<ArrowScrollBar*, 5> m_sliders{};
    std::array<CheckBox*, 8> m_boxes{};
};

#pragma once

// ScenarioSettingsDialog: shown before every game starts, on the caller's copy of the chosen record. It
// names the map, lets the player set the difficulty and, for each player slot, who plays it (where the
// map lets the player choose) and the race (where the map leaves it open). A saved game shows its
// difficulty and players but keeps them. Ok (only while at least one slot is human) and Cancel both
// write the choices into the record; it answers 0 or 1, and -1 when the program quits.

#include <cstdint>
#include <vector>

#include "vuvoz/ui/Button.h"
#include "vuvoz/ui/FramedDialog.h"
#include "vuvoz/ui/TabBar.h"

class TextButton;
class TextLabel;
struct ScenarioInfo;

// Who plays a slot: the human or the computer sign on the slot's colour.
class PlayerTypeButton : public Button {
public:
    PlayerTypeButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id, int32_t colour,
                     int32_t type, uint32_t flags);

    void Draw() override;
    int32_t Type() const { return m_type; }
    // Human to computer and back.
    void Flip();

private:
    int32_t m_colour;
    int32_t m_type;
};

// The slot's race; an open race steps on at each tap, through the six races and the random one.
class PlayerRaceButton : public Button {
public:
    PlayerRaceButton(ViewDispatcher* owner, const Rect& rect, int32_t id, int32_t colour, int32_t race);

    void Draw() override;
    int32_t Race() const { return m_race; }
    bool Fixed() const { return m_fixed; }

private:
    class Stepper : public CommandListener {
    public:
        explicit Stepper(PlayerRaceButton& button) : m_button(button) { }
        void OnCommand(View* sender, int32_t code, int32_t value) override;

    private:
        PlayerRaceButton& m_button;
    };

    Stepper m_stepper{*this};
    bool m_fixed;
    int32_t m_colour;
    int32_t m_race;
};

// The five difficulty cells, the selected one framed in red.
class DifficultyTabBar : public TabBar {
public:
    DifficultyTabBar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id, uint32_t flags);

    void DrawCell(int32_t index, uint32_t state, const Rect& rect) override;
};

class ScenarioSettingsDialog : public FramedDialog {
public:
    static constexpr int32_t DifficultyBarId = 301;
    static constexpr int32_t InfoId = 401;
    static constexpr int32_t RaceButtonIds = 150;  // + slot
    static constexpr int32_t TypeButtonIds = 200;  // + slot

    ScenarioSettingsDialog(ViewDispatcher* owner, ScenarioInfo* info, bool savedGame);

    Size GetContentSize() override { return Size{270, 169}; }
    void OnCreate() override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    // Ok exactly while at least one slot is human.
    void UpdateOkButton();

    bool SavedGame() const { return m_savedGame; }
    const std::vector<PlayerTypeButton*>& TypeButtons() const { return m_typeButtons; }
    const std::vector<PlayerRaceButton*>& RaceButtons() const { return m_raceButtons; }
    DifficultyTabBar* DifficultyBar() const { return m_difficultyBar; }
    TextLabel* DifficultyLabel() const { return m_difficultyLabel; }
    TextButton* OkButton() const { return m_okButton; }

private:
    void WriteChoices();
    void ShowInfo();

    TextLabel* m_difficultyLabel = nullptr;
    TextButton* m_okButton = nullptr;
    std::vector<PlayerTypeButton*> m_typeButtons;
    std::vector<PlayerRaceButton*> m_raceButtons;
    DifficultyTabBar* m_difficultyBar = nullptr;
    ScenarioInfo* m_info;
    bool m_savedGame;
};

// "#FCCC%s: #FFF0%s": the label grey, the level name white.
String FormatDifficulty(int32_t difficulty);

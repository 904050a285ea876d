#pragma once

// HallOfFameDialog: the high-score table of ZorVane.hsc, ten rows of rank, land, date, days and score. Built
// with a new entry (after a victory) it inserts it, saves the table at once and highlights its row. Reset
// asks and then empties the table and its file. The table lives only as long as the dialog; the file is
// read at each construction. Callers ignore its result.
//
// HallOfFameEntry is the hall of fame the Game shows a finished game in.

#include <cstdint>

#include "game/dialogs/files/HighScoreTable.h"
#include "game/model/program/GameBattles.h"
#include "vuvoz/ui/FramedDialog.h"

class HallOfFameDialog : public FramedDialog {
public:
    static constexpr int32_t ResetId = 1000;
    static constexpr int32_t Rows = 10;

    HallOfFameDialog(ViewDispatcher* owner, const String& path);
    HallOfFameDialog(ViewDispatcher* owner, const String& path, const HighScoreEntry& entry);

    Size GetContentSize() override { return Size{280, 199}; }
    void OnCreate() override;
    void DrawBody(const Rect& bodyRect) override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    const HighScoreTable& Table() const { return m_table; }
    int32_t Highlight() const { return m_highlight; }

private:
    void Reset();

    String m_path;
    HighScoreTable m_table;
    int32_t m_highlight = -1;
};

// The Game's hall of fame: the dialog with the finished game's entry, on the program's dispatcher.
class HallOfFameEntry : public HallOfFame {
public:
    explicit HallOfFameEntry(ViewDispatcher& dispatcher) : m_dispatcher(dispatcher) { }
    void EnterFinishedGame(const String& path, const HighScoreEntry& entry) override;

private:
    ViewDispatcher& m_dispatcher;
};

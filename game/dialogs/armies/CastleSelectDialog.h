#pragma once
// CastleSelectDialog: a list of castles (picture, name, and who visits it) from which the player picks one
// that no hero is visiting, with a confirm button (its caption given) and "Cancel". DoModal answers 0 with
// ChosenCastle set, 1 for Cancel, -1 when a quit ended it (nothing chosen).

#include <vector>

#include "game/media/UiTextIds.h"
#include "vuvoz/base/String.h"
#include "vuvoz/ui/FramedDialog.h"
#include "vuvoz/ui/ListBox.h"

class Castle;
class GameScrollBar;

class CastleSelectList : public ListBox {
public:
    CastleSelectList(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id,
                     const std::vector<Castle*>& castles);

    Castle* CastleAt(int32_t row) const;
    // The row's castle has a visiting hero (or there is no castle there).
    bool IsOccupied(int32_t row) const;

    void DrawBackground(const Rect& rect) override;
    void DrawItem(int32_t index, bool selected, const Rect& rect) override;
    int32_t RowHeight() const override { return 26; }
    int32_t ItemCount() const override { return static_cast<int32_t>(m_castles.size()); }

private:
    const std::vector<Castle*>& m_castles;
};

class CastleSelectDialog : public FramedDialog {
public:
    static constexpr int32_t ListId = 101;
    static constexpr int32_t ScrollBarId = 102;

    CastleSelectDialog(ViewDispatcher* owner, const std::vector<Castle*>& castles, int32_t frameColour,
                       const String& title, int32_t confirmCaption);

    Size GetContentSize() override { return Size{200, 179}; }
    void OnCreate() override;
    void DrawBody(const Rect& bodyRect) override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    Castle* ChosenCastle() const { return m_chosen; }
    // The position of the chosen castle in the list handed in, -1 when none was chosen.
    int32_t ChosenIndex() const;
    CastleSelectList* List() const { return m_list; }
    View* ConfirmButton() const { return m_confirm; }

private:
    Castle* m_chosen = nullptr;
    std::vector<Castle*> m_castles;
    String m_title;
    int16_t m_confirmCaption;
    CastleSelectList* m_list = nullptr;  // children
    GameScrollBar* m_scrollBar = nullptr;
    View* m_confirm = nullptr;
};

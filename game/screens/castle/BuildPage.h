#pragma once
// The castle screen's build page: the castle's buildings in list order, each coloured by its build state,
// and beside them the selected building's name, description, missing prerequisites and cost with the
// Build button. The states are the castle's (Castle::RefreshBuildStates); the page only shows them and
// asks the castle to build.

#include <cstdint>
#include <vector>

#include "game/media/TextStyle.h"
#include "game/media/UiSprite.h"
#include "vuvoz/base/String.h"

#include "game/screens/castle/CastlePage.h"
#include "vuvoz/ui/CommandListener.h"
#include "vuvoz/ui/ListBox.h"

class Building;
class BuildingList;
class CastleScreen;
class GameScrollBar;
class TextButton;

// The row look of each build state: the name's colour and the icon beside it (0: none).
struct BuildStateLook {
    uint16_t colour;
    uint32_t icon;
};
// By BuildingState 0-3: built, can be built, cannot be paid, unavailable.
inline constexpr BuildStateLook BuildStateLooks[4] = {
    {0xFE00, UiSprite::CanBuild}, {0x87E8, 0}, {0xFC08, UiSprite::NotAffordable}, {0xFA08, UiSprite::CannotBuild}};

class BuildList : public ListBox {
public:
    static constexpr int32_t ListId = 111;
    static constexpr int32_t RowHeightPixels = 16;

    BuildList(ViewDispatcher* owner, CommandListener* listener, const Rect& rect);

    void SetCastle(Castle* castle) { m_castle = castle; }
    void DrawBackground(const Rect& rect) override;
    void DrawItem(int32_t index, bool selected, const Rect& rect) override;
    int32_t RowHeight() const override { return RowHeightPixels; }
    int32_t ItemCount() const override;

private:
    Castle* m_castle = nullptr;
};

// One line of the information panel, top down: a line centred in the 20-pixel box under the last one
// (the box then moves down by the advance), a text wrapped to the box's width (moving down by the height
// it takes), or a gap.
struct BuildInfoLine {
    enum Kind : uint8_t {
        Centred,
        Wrapped,
        Gap
    };
    Kind kind;
    TextStyle style;
    String text;
    int32_t advance;
};

class BuildInfoPanel : public View {
public:
    static constexpr int32_t BuildButtonId = 113;
    static constexpr uint32_t RequiresShownAtMost = 4;

    // listener: hears the Build button.
    BuildInfoPanel(ViewDispatcher* owner, CommandListener* listener, const Rect& rect);

    // The castle's building list (null: none) and the selected index in it (-1: none).
    void SetBuildings(const BuildingList* buildings, int32_t selected);
    void SetSelected(int32_t selected) { m_selected = selected; }
    int32_t Selected() const { return m_selected; }
    const BuildingList* Buildings() const { return m_buildings; }
    TextButton* BuildButton() const { return m_build; }
    const Building* SelectedBuilding() const;
    // The Build button follows the selected building's state: enabled exactly for state 1.
    void Refresh();
    // What the panel shows of the selected building; nothing without one.
    std::vector<BuildInfoLine> Lines() const;
    void Draw() override;

private:
    const BuildingList* m_buildings = nullptr;
    int32_t m_selected = -1;
    TextButton* m_build;  // a child
};

class BuildPage : public CastlePage, public CommandListener {
public:
    static constexpr int32_t ScrollBarId = 112;

    BuildPage(ViewDispatcher* owner, CastleScreen& screen);

    void SetCastle(Castle* castle) override;
    void OnShow() override;
    void Draw() override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    BuildList* List() const { return m_list; }
    BuildInfoPanel* Panel() const { return m_panel; }

private:
    void Build();

    CastleScreen& m_screen;
    Castle* m_castle = nullptr;
    BuildInfoPanel* m_panel;  // children
    BuildList* m_list;
    GameScrollBar* m_scrollBar;
};

#pragma once

// ScenarioSelectDialog: every map of the maps folder, to choose the one to start. The list sorts by size,
// by the number of players or by name (stable, so maps equal in size or players stay in name order); the
// sort key and the last selected row are kept in the settings (13 and 14) across runs. It answers 0 with
// a map chosen (SelectedScenario, copied by the caller before the dialog goes), 1 for Cancel and -1 when
// the program quits. A map no human may play disables Ok and Info; a double tap on it still chooses it,
// and the scenario settings then keep their Ok disabled.

#include <cstdint>
#include <vector>

#include "game/model/world/ScenarioInfo.h"
#include "vuvoz/ui/FramedDialog.h"
#include "vuvoz/ui/ListBox.h"

class TextButton;

enum class MapSortKey : int32_t {
    Size = 0,
    Players = 1,
    Name = 2,
};

// The key a record sorts by: the size class, the number of slots, or the name's first two UTF-16 units
// (the first in the high half; a missing unit counts as 0), unsigned so that every unit orders rightly.
uint32_t MapSortValue(const ScenarioInfo& info, MapSortKey key);
// Reorders the maps by the key, keeping the order of equal ones.
void SortMaps(std::vector<ScenarioInfo>& maps, MapSortKey key);

class ScenarioList : public ListBox {
public:
    static constexpr int32_t RowPixels = 15;

    ScenarioList(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id,
                 const std::vector<ScenarioInfo>& maps);

    int32_t RowHeight() const override { return RowPixels; }
    int32_t ItemCount() const override { return static_cast<int32_t>(m_maps.size()); }
    void DrawBackground(const Rect& rect) override;
    void DrawItem(int32_t index, bool selected, const Rect& rect) override;

private:
    const std::vector<ScenarioInfo>& m_maps;
};

class ScenarioSelectDialog : public FramedDialog {
public:
    static constexpr int32_t ListId = 100;
    static constexpr int32_t ScrollBarId = 300;
    static constexpr int32_t InfoId = 301;
    static constexpr int32_t SortBySizeId = 501;
    static constexpr int32_t SortByPlayersId = 502;
    static constexpr int32_t SortByNameId = 503;

    explicit ScenarioSelectDialog(ViewDispatcher* owner);

    Size GetContentSize() override { return Size{280, 188}; }
    void OnCreate() override;
    void DrawBody(const Rect& bodyRect) override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    void SortList(MapSortKey key) { SortMaps(m_maps, key); }

    int32_t SelectedIndex() const { return m_selectedMap; }
    const ScenarioInfo* SelectedScenario() const;
    const std::vector<ScenarioInfo>& Maps() const { return m_maps; }

private:
    void ShowInfo();

    int32_t m_selectedMap = -1;
    std::vector<ScenarioInfo> m_maps;
    ScenarioList* m_list = nullptr;
    TextButton* m_ok = nullptr;
    TextButton* m_info = nullptr;
};

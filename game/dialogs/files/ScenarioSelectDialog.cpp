/*
 * Lists the maps of the maps folder, sorts them and tracks which one is selected. OnCreate builds
 * the controls, fills m_maps, sorts it and restores the row kept in the settings. The list draws
 * straight from m_maps, and m_selectedMap is a row in that same vector, so sorting changes what
 * both refer to. OnCommand takes the notices of the list and the buttons: a selection updates Ok
 * and Info and is saved, and a sort button saves its key and reorders the maps.
 */
#include "game/dialogs/files/ScenarioSelectDialog.h"

#include <algorithm>

#include "game/dialogs/files/ScenarioRows.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiSprite.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Settings.h"
#include "game/model/world/World.h"
#include "game/widgets/GameScrollBar.h"
#include "game/widgets/GlyphButton.h"
#include "game/widgets/TextButton.h"
#include "vuvoz/gfx/Line.h"
#include "vuvoz/gfx/Shade.h"
#include "vuvoz/gfx/Surface.h"

namespace {

enum SelectText : int32_t {
    MapNameCaption = 38,  // "Map Name"
    Heading = 35,  // "Select a Scenario to Play:"
};

}  // namespace

uint32_t MapSortValue(const ScenarioInfo& info, MapSortKey key)
{
    switch (key) {
    case MapSortKey::Size:
        return static_cast<uint32_t>(info.mapSizeClass);
    case MapSortKey::Players:
        return static_cast<uint32_t>(info.slots.size());
    case MapSortKey::Name:
    default: {
        // For "Ab" this gives 0x0041 << 16 | 0x0062 = 0x00410062. Only two units count, so
        // "Island" and "Isle" compare equal and keep the order they had. An empty name gives 0 and
        // sorts first.
        const uint32_t first = info.name.Length() > 0 ? info.name[0] : 0;
        const uint32_t second = info.name.Length() > 1 ? info.name[1] : 0;
        return first << 16 | second;
    }
    }
}

void SortMaps(std::vector<ScenarioInfo>& maps, MapSortKey key)
{
    // Stability carries an earlier order through: after a sort by name, a sort by size leaves the
    // maps of one size in name order.
    std::stable_sort(maps.begin(), maps.end(), [key](const ScenarioInfo& a, const ScenarioInfo& b) {
        return MapSortValue(a, key) < MapSortValue(b, key);
    });
}

// Refers to the dialog's vector itself, not to its elements, so the maps may be loaded and sorted
// after the list is made.
ScenarioList::ScenarioList(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id,
                           const std::vector<ScenarioInfo>& maps)
    : ListBox(owner, listener, rect, id), m_maps(maps)
{ }

void ScenarioList::DrawBackground(const Rect& rect)
{
    if (Surface* surface = BackBuffer())
        DarkenRect75(*surface, rect);
}

void ScenarioList::DrawItem(int32_t index, bool selected, const Rect& rect)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect bevelled = DrawScenarioRow(*surface, rect, selected);
    // A second pixel is taken off each side, beyond the one DrawScenarioRow already removed, so a
    // row 15 high leaves 11 for the text.
    const Rect row{bevelled.x + 1, bevelled.y + 1, bevelled.w - 2, bevelled.h - 2};
    const ScenarioInfo& info = m_maps[static_cast<size_t>(index)];
    const TextStyle& style = TextStylePreset::Body;
    const Rect letter{row.x, row.y, 20, row.h};
    const Rect players{row.x + 23, row.y, 25, row.h};
    // The columns are the letter at 0 to 20, the players at 23 to 48, and the name in all that
    // remains.
    const Rect name{row.x + 48, row.y, row.w - 48, row.h};
    TheTextComposer.Draw(style, *surface, Point{letter.x, letter.y}, SizeClassLetter(info), letter, AlignNone,
                         Point{0, 0});
    TheTextComposer.Draw(style, *surface, Point{players.x, players.y}, FormatPlayerCount(info), players, AlignNone,
                         Point{0, 0});
    DrawRowName(*surface, style, info.name, name);
}

ScenarioSelectDialog::ScenarioSelectDialog(ViewDispatcher* owner) : FramedDialog(owner, -1)
{ }

const ScenarioInfo* ScenarioSelectDialog::SelectedScenario() const
{
    if (m_selectedMap < 0 || m_selectedMap >= static_cast<int32_t>(m_maps.size()))
        return nullptr;
    // Points into m_maps, so do not hold it across SortList, which moves the records, or beyond
    // the dialog's life.
    return &m_maps[static_cast<size_t>(m_selectedMap)];
}

void ScenarioSelectDialog::OnCreate()
{
    const Rect c = GetClientRect();
    AddNewChild<GlyphButton>(Owner(), this, Rect{c.x, c.y + 18, 24, 19}, UiSprite::SortBySize, SortBySizeId,
                             ViewVisibleEnabled);
    AddNewChild<GlyphButton>(Owner(), this, Rect{c.x + 25, c.y + 18, 24, 19}, UiSprite::SortByPlayers, SortByPlayersId,
                             ViewVisibleEnabled);
    AddNewChild<TextButton>(Owner(), this, Rect{c.x + 50, c.y + 18, 214, 19}, MapNameCaption, SortByNameId,
                            ViewVisibleEnabled);
    m_list = AddNewChild<ScenarioList>(Owner(), this, Rect{c.x, c.y + 38, 264, 120}, ListId, m_maps);
    auto* bar = AddNewChild<GameScrollBar>(Owner(), this, Rect{c.x + c.w - 15, c.y + 18, 15, 140}, ScrollBarId, 0);
    // Ok and Info start disabled and are enabled in OnCommand when a map with at least one player
    // slot is selected.
    m_ok = AddNewChild<TextButton>(Owner(), this, Rect{c.x + c.w / 2 - 80, c.y + c.h - 20, 50, 19}, UiTextId::Ok,
                                   DialogOk, ViewVisible);
    m_info = AddNewChild<TextButton>(Owner(), this, Rect{c.x + c.w / 2 - 25, c.y + c.h - 20, 50, 19}, UiTextId::Info,
                                     InfoId, ViewVisible);
    AddNewChild<TextButton>(Owner(), this, Rect{c.x + c.w / 2 + 30, c.y + c.h - 20, 50, 19}, UiTextId::Cancel,
                            DialogCancel, ViewVisibleEnabled);

    m_maps.clear();
    ScanScenarioMaps(MapsFolder, m_maps);
    // The name order is laid down first so that the saved key's stable sort keeps it among equal
    // maps. If the saved key is Name, the second sort changes nothing.
    SortList(MapSortKey::Name);
    // A saved number that matches no key takes the default branch of MapSortValue and sorts by
    // name.
    SortList(static_cast<MapSortKey>(TheSettings.Get(SettingMapListSortKey)));
    m_list->AttachScrollBar(bar);
    // With no maps, last would be -1 and std::clamp would get an upper bound below its lower one,
    // which is undefined.
    if (!m_maps.empty()) {
        const int32_t last = static_cast<int32_t>(m_maps.size()) - 1;
        // Maps may have gone since the row was saved: with 5 maps left, a saved row of 9 selects
        // row 4.
        m_list->Select(std::clamp(TheSettings.Get(SettingMapListLastEntry), 0, last), true);
    }
}

void ScenarioSelectDialog::DrawBody(const Rect& body)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    TheTextComposer.DrawWrapped(TextStylePreset::Title, *surface, UiTextString(Heading),
                                Rect{body.x, body.y, body.w, 24});
    // One pixel larger on each side than the 264 by 120 list placed in OnCreate, so their sizes
    // must change together.
    FrameRect(*surface, Rect{body.x - 1, body.y + 37, 266, 122}, 0, 255);
}

void ScenarioSelectDialog::ShowInfo()
{
    const ScenarioInfo* info = SelectedScenario();
    if (info == nullptr)
        return;
    ShowScenarioInfo(Owner(), *info);
}

void ScenarioSelectDialog::OnCommand(View* sender, int32_t code, int32_t value)
{
    if (sender == nullptr)
        return;
    const int32_t id = sender->Id();
    if (id == DialogOk || id == DialogCancel) {
        // The button's id doubles as the dialog's answer.
        EndDialog(id);
    } else if (id == ListId && code == NotifySelectionChanged) {
        m_selectedMap = value;
        // A negative value means no row is selected, and the remembered row is then left as it
        // was.
        if (value >= 0)
            TheSettings.SetClamped(SettingMapListLastEntry, value);
        const ScenarioInfo* info = SelectedScenario();
        const bool playable = info != nullptr && info->CountPlayerSlots() > 0;
        // Both buttons are used without a null test, so no selection may be reported before
        // OnCreate has made them.
        m_ok->SetEnabled(playable);
        m_info->SetEnabled(playable);
        if (playable)
            World::ExpectLoadOf(*info);
        m_ok->Invalidate();
        m_info->Invalidate();
    } else if (id == ListId && code == NotifyItemActivated) {
        if (SelectedScenario() != nullptr)
            EndDialog(DialogOk);
    } else if (id == InfoId) {
        ShowInfo();
    } else if (id == SortBySizeId || id == SortByPlayersId || id == SortByNameId) {
        // The three ids follow one another in the order of MapSortKey, so the difference is the
        // key: 503 - 501 = 2 is Name. Renumbering either side breaks the sort and the saved
        // setting.
        TheSettings.SetClamped(SettingMapListSortKey, id - SortBySizeId);
        SortList(static_cast<MapSortKey>(id - SortBySizeId));
        Invalidate();
    }
}

/*
 * Lets the player choose a building of a castle from a list, read its requirements and cost, and
 * order it. The page owns the flow: a selection change in the list is passed to the information
 * panel, and the panel's button comes back to the page as a command that builds. List and panel
 * read the castle's own building list, so build states must be refreshed on the castle before the
 * panel is refreshed. The panel first composes its content as a sequence of lines and then paints
 * them from top to bottom.
 */
#include "game/screens/castle/BuildPage.h"

#include <vector>

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Player.h"
#include "game/screens/castle/CastleScreen.h"
#include "game/widgets/GameScrollBar.h"
#include "game/widgets/TextButton.h"
#include "vuvoz/gfx/Shade.h"

namespace {

constexpr int32_t BuildText = 17;
constexpr int32_t RequiresText = 19;
constexpr int32_t PrerequisitesMetText = 147;
constexpr int32_t AlreadyBuiltText = 148;
constexpr int32_t CostItemsPerLine = 4;

constexpr TextStyle NameStyle{2, 0xFE00, 0, TextDecoration::DropShadow};
constexpr TextStyle DescriptionStyle{0, 0xA514, 0, TextDecoration::DropShadow};
constexpr TextStyle RequiresStyle{1, 0xFC00, 0, TextDecoration::DropShadow};
constexpr TextStyle MissingStyle{0, 0xC514, 0, TextDecoration::DropShadow};
constexpr TextStyle MetStyle{0, 0xA7F4, 0, TextDecoration::DropShadow};
constexpr TextStyle BuiltStyle{1, 0xFE00, 0, TextDecoration::DropShadow};
constexpr TextStyle ExtraStyle{0, 0xDEFB, 0, TextDecoration::DropShadow};
constexpr TextStyle CostStyle{1, 0xFE00, 0, TextDecoration::DropShadow};

const BuildStateLook& LookOf(int32_t state)
{
    // A state outside 0 to 3 takes the unavailable look instead of reading past the table.
    return BuildStateLooks[state >= 0 && state < 4 ? state : BuildingUnavailable];
}

}  // namespace

// ---- The list.

BuildList::BuildList(ViewDispatcher* owner, CommandListener* listener, const Rect& rect)
    : ListBox(owner, listener, rect, ListId)
{ }

int32_t BuildList::ItemCount() const
{
    // With no castle set the list is simply empty.
    return m_castle != nullptr ? m_castle->Buildings().Count() : 0;
}

void BuildList::DrawBackground(const Rect& rect)
{
    if (Surface* surface = BackBuffer())
        DarkenRect75(*surface, rect);
}

void BuildList::DrawItem(int32_t index, bool selected, const Rect& rect)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    Rect r = rect;
    DrawBevel(*surface, r, ButtonPressedFlag);
    // Keeps the selection highlight inside the bevel; the second deflation below moves icon and
    // name one more pixel inwards.
    r.Deflate(1);
    if (selected)
        DrawSelectedRow(*surface, r);
    const Building* building = m_castle != nullptr ? m_castle->Buildings().At(index) : nullptr;
    if (building == nullptr)
        return;
    r.Deflate(1);
    const BuildStateLook& look = LookOf(building->State());
    // A look with icon 0 has no state mark; otherwise the mark is centred in a strip 14 pixels
    // wide at the right end of the row.
    if (look.icon != 0)
        DrawSpriteCentered(*surface, look.icon, Rect{r.x + r.w - 15, r.y, 14, r.h}, SpriteAlphaOpaque, Point{});
    // Works on a copy of the shared preset, so the state's colour affects this row alone.
    TextStyle style = TextStylePreset::Body;
    style.draw.colour = look.colour;
    TheTextComposer.Draw(style, *surface, r.Origin(), building->GetName(), r, AlignLeft, Point{});
}

// ---- The information panel.

BuildInfoPanel::BuildInfoPanel(ViewDispatcher* owner, CommandListener* listener, const Rect& rect)
    : View(owner, rect, ViewKindPlain, 0, ViewVisibleEnabled),
      m_build(AddNewChild<TextButton>(owner, listener, Rect{rect.w - 58, rect.h - 22, 55, 19}, BuildText, BuildButtonId,
                                      ViewVisibleEnabled))
{
    // Nothing is selected yet; Refresh enables the button once a buildable building is chosen.
    m_build->SetEnabled(false);
}

// Stores the pointer and index without redrawing or touching the button, so a Refresh has to
// follow. The list still belongs to the castle and must stay alive while it is set here.
void BuildInfoPanel::SetBuildings(const BuildingList* buildings, int32_t selected)
{
    m_buildings = buildings;
    m_selected = selected;
}

const Building* BuildInfoPanel::SelectedBuilding() const
{
    // An index of -1 means no selection. Callers also have to expect null when a list is set.
    return m_buildings != nullptr && m_selected != -1 ? m_buildings->At(m_selected) : nullptr;
}

void BuildInfoPanel::Refresh()
{
    const Building* building = SelectedBuilding();
    // The button follows the state as last computed; this does not recompute it, which is why the
    // page refreshes the castle first.
    m_build->SetEnabled(building != nullptr && building->State() == BuildingBuildable);
    m_build->Invalidate();
    Invalidate();
}

// Builds the panel's content without drawing, in display order: name, description, a section
// depending on the state, then the cost. No selection gives no lines, leaving the panel blank.
std::vector<BuildInfoLine> BuildInfoPanel::Lines() const
{
    std::vector<BuildInfoLine> lines;
    const Building* building = SelectedBuilding();
    if (building == nullptr)
        return lines;
    // A centred line carries its own step to the next line. A wrapped one carries 0, since its
    // height is known only once Draw has laid it out.
    const auto centred = [&](const TextStyle& style, const String& text, int32_t advance) {
        lines.push_back(BuildInfoLine{BuildInfoLine::Centred, style, text, advance});
    };
    const auto wrapped = [&](const TextStyle& style, const String& text) {
        lines.push_back(BuildInfoLine{BuildInfoLine::Wrapped, style, text, 0});
    };
    const auto gap = [&](int32_t pixels) { lines.push_back(BuildInfoLine{BuildInfoLine::Gap, {}, String(), pixels}); };

    centred(NameStyle, building->GetName(), 16);
    String description;
    building->Description(description);
    wrapped(DescriptionStyle, description);

    switch (building->State()) {
    case BuildingUnavailable: {
        centred(RequiresStyle, UiTextString(RequiresText), 15);
        std::vector<uint16_t> missing;
        m_buildings->CollectMissingPrerequisites(*building, missing);
        // Five or more would not fit: three of them, then a mark that there are more.
        const bool cut = missing.size() > RequiresShownAtMost;
        // The mark takes the last row: four missing buildings are all named, while six give three
        // names and the mark, so the section never exceeds four rows.
        const size_t shown = cut ? RequiresShownAtMost - 1 : missing.size();
        for (size_t i = 0; i < shown; ++i)
            centred(MissingStyle, GetBuildingName(missing[i]), 12);
        if (cut)
            centred(MissingStyle, String(u"(...)"), 12);
        gap(8);
        break;
    }
    // Both states have their prerequisites met and read the same here; the colour of the lacking
    // amounts in the cost below tells them apart.
    case BuildingBuildable:
    case BuildingUnaffordable:
        wrapped(MetStyle, UiTextString(PrerequisitesMetText));
        break;
    // Any state not handled above is presented as already built.
    default: {
        gap(8);
        wrapped(BuiltStyle, UiTextString(AlreadyBuiltText));
        String extra;
        if (building->ExtraText(extra))
            wrapped(ExtraStyle, extra);
        break;
    }
    }

    centred(CostStyle, UiTextString(UiTextId::Cost), 15);
    const Player* owner = building->GetCastle().OwnerPlayer();
    const ResourceSet& cost = building->Cost();
    String line;
    int32_t items = 0;
    for (int kind = 0; kind < ResourceKindCount; ++kind) {
        const int32_t amount = cost[kind];
        if (amount == 0)
            continue;
        // A castle without an owner has no stock to pay from, so all its costs are coloured as
        // lacking.
        const bool lacking = owner == nullptr || owner->GetResource(kind) < amount;
        line.AppendFormat(u"  #I%04X%s%d  ", static_cast<unsigned>(UiSprite::ResourceInline + kind),
                          lacking ? u"#FF44" : u"#FCCC", amount);
        // Only resources that are really needed count towards a row. After the fourth the row is
        // emitted and the buffer cleared, so a cost of five kinds fills one row of four and one of
        // one.
        if (++items % CostItemsPerLine == 0) {
            centred(CostStyle, line, 15);
            line.Clear();
        }
    }
    // Emits the unfinished last row. With exactly four items the loop has already emitted it and
    // nothing is added; with none, an empty row still follows the cost heading.
    if (items == 0 || items % CostItemsPerLine != 0)
        centred(CostStyle, line, 15);
    return lines;
}

void BuildInfoPanel::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect r = AbsoluteRect();
    DarkenRect75(*surface, r);
    DrawBevel(*surface, r, ButtonPressedFlag);
    const Rect box{r.x + 5, r.y, r.w - 10, 20};
    int32_t y = r.y;
    // The lines are composed anew at each draw, so costs are coloured by the owner's stock at that
    // moment, while the state texts rely on the last refresh of the castle.
    for (const BuildInfoLine& line : Lines()) {
        switch (line.kind) {
        case BuildInfoLine::Centred: {
            const Rect at{box.x, y, box.w, box.h};
            TheTextComposer.Draw(line.style, *surface, at.Origin(), line.text, at, AlignNone, Point{});
            y += line.advance;
            break;
        }
        case BuildInfoLine::Wrapped:
            // DrawWrapped returns the height it used, which moves the following lines down; the
            // rectangle passed ends at the panel's lower edge.
            y += TheTextComposer.DrawWrapped(line.style, *surface, line.text, Rect{box.x, y, box.w, r.y + r.h - y});
            break;
        case BuildInfoLine::Gap:
            y += line.advance;
            break;
        }
    }
}

// ---- The page.

BuildPage::BuildPage(ViewDispatcher* owner, CastleScreen& screen)
    : CastlePage(owner),
      m_screen(screen),
      m_panel(AddNewChild<BuildInfoPanel>(owner, this, Rect{3, 3, 174, 176})),
      m_list(AddNewChild<BuildList>(owner, this, Rect{181, 3, 120, 176})),
      m_scrollBar(AddNewChild<GameScrollBar>(owner, nullptr, Rect{302, 4, 15, 174}, ScrollBarId, 0))
{
    // The scroll bar was created without a listener; its link to the list is made here, not
    // through the page's OnCommand.
    m_list->AttachScrollBar(m_scrollBar);
}

void BuildPage::SetCastle(Castle* castle)
{
    m_castle = castle;
    m_list->SetCastle(castle);
    // Must come after the list has its castle and before Selection is read below, so the panel
    // gets an index that belongs to the new castle and not to the previous one.
    m_list->Reset();
    // The list's own selection: an empty list has none, and its row 0 does not exist.
    m_panel->SetBuildings(castle != nullptr ? &castle->Buildings() : nullptr, m_list->Selection());
    m_panel->Refresh();
}

void BuildPage::OnShow()
{
    // States can change while the page is hidden, and the panel's button is enabled from them, so
    // the castle recomputes them before the panel refreshes.
    if (m_castle != nullptr)
        m_castle->RefreshBuildStates();
    m_panel->Refresh();
}

void BuildPage::Draw()
{
    CastlePage::Draw();
    if (Surface* surface = BackBuffer()) {
        const Rect r = AbsoluteRect();
        // Frames the scroll bar one pixel outside its rectangle: the bar is at 302, 4 with 15 by
        // 174 pixels, the bevel at 301, 3 with 17 by 176.
        DrawBevel(*surface, Rect{r.x + 301, r.y + 3, 17, 176}, ButtonPressedFlag);
    }
}

void BuildPage::OnCommand(View* sender, int32_t code, int32_t value)
{
    if (sender == nullptr)
        return;
    if (sender->Id() == BuildList::ListId) {
        // Other notifications from the list are dropped, so only a changed selection reaches the
        // panel.
        if (code != NotifySelectionChanged)
            return;
        if (m_castle != nullptr)
            m_panel->SetSelected(value);
        else
            m_panel->SetBuildings(nullptr, -1);
        m_panel->Refresh();
    } else if (sender->Id() == BuildInfoPanel::BuildButtonId) {
        Build();
    }
}

void BuildPage::Build()
{
    if (m_castle != nullptr) {
        // The states may be stale (the day, the stock or another castle's build moved on since the
        // button was enabled): the castle itself pays whatever it is asked to build.
        m_castle->RefreshBuildStates();
        const Building* building = m_castle->Buildings().At(m_panel->Selected());
        // Tested again on the fresh state, so a press on a button that was enabled too long ago
        // builds nothing.
        if (building != nullptr && building->State() == BuildingBuildable)
            m_castle->BuildAt(m_panel->Selected());
    }
    // Runs whether or not something was built: after a build the panel shows the new state, and
    // after a refusal the button is disabled if the building is no longer buildable.
    m_panel->Refresh();
    m_screen.UpdateTabs();
}

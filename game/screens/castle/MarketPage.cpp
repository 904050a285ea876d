/*
 * Trades one resource for another in whole units, each unit paying rate.pay of the first and
 * bringing rate.gain of the second. The panel listens to its own controls, and what it shows
 * follows from the castle, the two selections and the slider position. SetCastle resets all of
 * these; a selection recomputes the rates and the slider's range through UpdateTrade; moving the
 * slider only switches the Trade button and redraws the offer. Trade checks the quantity once
 * more, moves the resources and goes back through SetCastle, so each attempt ends with both
 * selections cleared.
 */
#include "game/screens/castle/MarketPage.h"

#include <algorithm>
#include <limits>

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Player.h"
#include "game/widgets/GameScrollBar.h"
#include "game/widgets/GlyphButton.h"
#include "game/widgets/TextButton.h"
#include "game/widgets/WidgetState.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/Line.h"

namespace {

constexpr int32_t TradeText = 27;
constexpr int32_t NotAvailableText = 8;
constexpr int32_t KingdomResourcesText = 60;
constexpr int32_t ForTradeText = 61;
constexpr int32_t InspectWaresText = 165;
constexpr int32_t TradeOfferText = 166;
constexpr int32_t OfferLineText = 167;
constexpr TextStyle ValueStyle{1, 0xC618, 0, TextDecoration::DropShadow};

// Where each resource's button stands in its block: column and row of three by three.
struct Cell {
    int32_t column;
    int32_t row;
};
// In ResourceKind order; gold stands at the left of the give block and at the right of the get block.
constexpr std::array<Cell, ResourceKindCount> GiveCells = {{{0, 2}, {2, 0}, {0, 0}, {1, 0}, {2, 1}, {1, 1}, {0, 1}}};
// Gold's place leaves the middle of the bottom row free: in a panel 310 wide the two gold buttons
// cover x 11 to 55 and 256 to 300, and Draw writes the offer from 67 to 243 between them.
constexpr std::array<Cell, ResourceKindCount> GetCells = {{{2, 2}, {2, 0}, {0, 0}, {1, 0}, {2, 1}, {1, 1}, {0, 1}}};
constexpr std::array<int32_t, 3> RowY = {14, 55, 96};

// The selections use -1 for none, which fails this test, so it comes before any use of a selection
// as an index.
bool IsResource(int resource)
{
    return resource >= 0 && resource < ResourceKindCount;
}

}  // namespace

// ---- A resource button.

MarketResourceButton::MarketResourceButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect,
                                           int resource, int32_t id)
    : Button(owner, listener, rect, id, ViewVisibleEnabled), m_resource(resource)
{ }

void MarketResourceButton::SetValues(int32_t first, int32_t second)
{
    m_first = first;
    m_second = second;
}

String MarketResourceButton::ValueText() const
{
    if (m_first == NoValue || m_second == NoValue)
        return UiTextString(NotAvailableText);
    // Reads as a ratio only when one unit costs more than it brings: gold for ore at level 1 is
    // {1, 2500} and reads "1 : 2500", while ore for gold is {25, 1} and reads just the 25. A stock
    // is paired with 1, so it is never shown as a ratio; the test for 0 keeps an empty stock from
    // reading "0 : 1".
    if (m_first != 0 && m_first < m_second)
        return String::Format(u"%d : %d", m_first, m_second);
    return FormatNumber(m_first, false);
}

void MarketResourceButton::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect r = AbsoluteRect();
    DrawBevel(*surface, r, WidgetState(*this));
    // Laid over the bevel but under the picture and the value, so the selection colours only the
    // background.
    if (m_selected != 0)
        FillRect(*surface, r, 0xFE00, 64);
    Rect outline = r;
    // The frame lies one pixel outside the button. Neighbours stand one pixel apart, so adjoining
    // frames fall on the same line.
    outline.Inflate(1);
    FrameRect(*surface, outline, 0, 255);
    DrawSpriteCentered(*surface, UiSprite::ResourcePicture + static_cast<SpriteId>(m_resource),
                       Rect{r.x, r.y, r.w, r.h - 13}, SpriteAlphaOpaque, Point{});
    const Rect row{r.x, r.y + r.h - 13, r.w, 13};
    TheTextComposer.Draw(ValueStyle, *surface, row.Origin(), ValueText(), row, AlignNone, Point{});
}

// ---- The panel.

MarketPanel::MarketPanel(ViewDispatcher* owner, CommandListener* pageListener, const Rect& rect)
    : View(owner, rect, ViewKindPlain, PanelId, ViewVisibleEnabled), m_pageListener(pageListener)
{
    const int32_t a = CellSize.w, b = CellSize.h, w = rect.w;
    // Each block is three buttons wide and centred in its half of the panel: for a width of 310,
    // giveX is 77 - 66 = 11 and getX is 11 + 155 = 166.
    const int32_t giveX = w / 4 - 3 * a / 2;
    const int32_t getX = giveX + w / 2;
    for (int resource = 0; resource < ResourceKindCount; ++resource) {
        const Cell give = GiveCells[static_cast<size_t>(resource)];
        const Cell get = GetCells[static_cast<size_t>(resource)];
        m_giveButtons[static_cast<size_t>(resource)] = AddNewChild<MarketResourceButton>(
            owner, this, Rect{giveX + give.column * (a + 1), RowY[static_cast<size_t>(give.row)], a, b}, resource,
            FirstGiveId + resource);
        m_getButtons[static_cast<size_t>(resource)] = AddNewChild<MarketResourceButton>(
            owner, this, Rect{getX + get.column * (a + 1), RowY[static_cast<size_t>(get.row)], a, b}, resource,
            FirstGetId + resource);
    }
    m_slider = AddNewChild<GameScrollBar>(owner, this, Rect{w / 2 - 2 * a, 3 * b + 14, 4 * a, 15}, SliderId,
                                          ScrollBar::Horizontal);
    m_max = AddNewChild<GlyphButton>(owner, this, Rect{w / 2 - 55, 3 * b + 34, 50, 19}, UiSprite::Maximum, MaxId,
                                     ViewVisibleEnabled);
    m_trade = AddNewChild<TextButton>(owner, this, Rect{w / 2 + 5, 3 * b + 34, 50, 19}, TradeText, TradeId,
                                      ViewVisibleEnabled);
    m_trade->SetEnabled(false);
}

Player* MarketPanel::Trader() const
{
    return m_castle != nullptr ? m_castle->OwnerPlayer() : nullptr;
}

void MarketPanel::SetCastle(Castle* castle)
{
    m_castle = castle;
    const Player* trader = Trader();
    // Without a trader the level is 0, which MarketTradeRate accepts. The level is read here only,
    // so a change in the number of marketplaces shows after the next SetCastle.
    m_rateLevel = std::min(trader != nullptr ? trader->CountMarketplaces() : 0, MarketRateLevelCap);
    for (auto* buttons : {&m_giveButtons, &m_getButtons})
        for (MarketResourceButton* button : *buttons) {
            button->SetSelected(false);
            button->Invalidate();
        }
    // Cleared before UpdateTrade, which reads both: with nothing to give, all rates become "n/a"
    // and the slider's range is empty.
    m_give = -1;
    m_get = -1;
    UpdateGiveButtons();
    UpdateTrade();
}

void MarketPanel::UpdateGiveButtons()
{
    const Player* trader = Trader();
    for (int resource = 0; resource < ResourceKindCount; ++resource) {
        GiveButton(resource)->SetValues(trader != nullptr ? trader->GetResource(resource) : 0, 1);
        GiveButton(resource)->Invalidate();
    }
}

void MarketPanel::UpdateRates()
{
    for (int resource = 0; resource < ResourceKindCount; ++resource) {
        MarketResourceButton* button = GetButton(resource);
        // A resource has no rate against itself, and none has a rate until something to give is
        // chosen.
        if (!IsResource(m_give) || resource == m_give) {
            button->SetValues(MarketResourceButton::NoValue, MarketResourceButton::NoValue);
        } else {
            const MarketRate rate = MarketTradeRate(m_give, resource, m_rateLevel);
            button->SetValues(rate.gain, rate.pay);
        }
        button->Invalidate();
    }
}

int32_t MarketPanel::MaxTrade() const
{
    const Player* trader = Trader();
    if (trader == nullptr || !IsResource(m_give) || !IsResource(m_get) || m_give == m_get)
        return 0;
    const MarketRate rate = MarketTradeRate(m_give, m_get, m_rateLevel);
    // Whole units only: 12000 gold at 2500 a unit buys 4, and 2000 gold stay behind.
    // MarketTradeRate gives a pay and a gain of at least 1 for the values in its table, so neither
    // division meets a zero.
    const int64_t affordable = int64_t{trader->GetResource(m_give)} / rate.pay;
    // What the received stock can still hold: a larger trade would be paid in full and kept in part.
    const int64_t room = (int64_t{std::numeric_limits<int32_t>::max()} - trader->GetResource(m_get)) / rate.gain;
    // The upper bound stops one short of the int32_t maximum because UpdateTrade adds 1 to the
    // result. The lower bound turns a negative stock into no trade.
    return static_cast<int32_t>(
        std::clamp<int64_t>(std::min(affordable, room), 0, std::numeric_limits<int32_t>::max() - 1));
}

void MarketPanel::UpdateTrade()
{
    UpdateRates();
    const int32_t most = MaxTrade();
    // The slider has to offer 0 as well as each quantity up to most, hence most + 1 positions with
    // a page of 1: for most = 4 the total is 5. The Max button gets back to most as total less
    // page.
    m_slider->SetRange(most > 0 ? most + 1 : 0, most > 0 ? 1 : 0);
    m_slider->SetPos(0);
    const bool possible = most > 0;
    m_max->SetEnabled(possible);
    m_slider->SetEnabled(possible);
    // The position has just gone back to 0, so there is nothing to trade until UpdateTradeButton
    // finds it above 0.
    m_trade->SetEnabled(false);
    m_max->Invalidate();
    m_slider->Invalidate();
    m_trade->Invalidate();
    Invalidate();
}

void MarketPanel::UpdateTradeButton()
{
    m_trade->SetEnabled(m_slider->Position() > 0);
    m_trade->Invalidate();
    // Draw takes the offered amounts from the slider, so the panel is redrawn even when the
    // button's state stays the same.
    Invalidate();
}

// Serves both sides: selected is a reference to m_give or m_get, and buttons must be the array of
// the same side. resource is used as an index unchecked; OnCommand derives it from an id already
// held to the side's range. The same resource may be chosen on both sides, in which case MaxTrade
// returns 0.
void MarketPanel::Select(std::array<MarketResourceButton*, ResourceKindCount>& buttons, int& selected, int resource)
{
    if (IsResource(selected)) {
        buttons[static_cast<size_t>(selected)]->SetSelected(false);
        buttons[static_cast<size_t>(selected)]->Invalidate();
    }
    selected = resource;
    buttons[static_cast<size_t>(resource)]->SetSelected(true);
    buttons[static_cast<size_t>(resource)]->Invalidate();
    UpdateTrade();
}

void MarketPanel::OnCommand(View* sender, int32_t code, int32_t value)
{
    (void)code;
    (void)value;
    if (sender == nullptr)
        return;
    const int32_t id = sender->Id();
    // The slider is told by its pointer, the other controls by their ids.
    if (sender == m_slider) {
        UpdateTradeButton();
    } else if (id >= FirstGiveId && id < FirstGiveId + ResourceKindCount) {
        Select(m_giveButtons, m_give, id - FirstGiveId);
    } else if (id >= FirstGetId && id < FirstGetId + ResourceKindCount) {
        Select(m_getButtons, m_get, id - FirstGetId);
    } else if (id == MaxId) {
        m_slider->SetPos(m_slider->Total() - m_slider->Page());
        UpdateTradeButton();
    } else if (id == TradeId) {
        Trade();
    }
}

void MarketPanel::Trade()
{
    Player* trader = Trader();
    // MaxTrade is 0 unless two different resources are selected, so passing the check below also
    // proves that m_give and m_get are valid indices.
    const int32_t n = m_slider->Position();
    // The stock or the received stock may have changed since the slider was set.
    if (trader != nullptr && n > 0 && n <= MaxTrade()) {
        const MarketRate rate = MarketTradeRate(m_give, m_get, m_rateLevel);
        // The product is formed in 64 bits, and the check against MaxTrade keeps both amounts
        // within int32_t. Three units of gold for ore at level 1 take 7500 gold and add 3 ore.
        trader->AddResource(m_give, static_cast<int32_t>(-(int64_t{rate.pay} * n)));
        trader->AddResource(m_get, static_cast<int32_t>(int64_t{rate.gain} * n));
    }
    // Runs after a refused trade too, so that the stocks and the slider's limit are read afresh.
    SetCastle(m_castle);
}

void MarketPanel::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect r = AbsoluteRect();
    const int32_t a = CellSize.w, b = CellSize.h;
    const Rect giveTitle{r.x + r.w / 4 - 3 * a / 2, r.y, 3 * a, 16};
    const Rect getTitle{r.x + r.w / 2 + r.w / 4 - 3 * a / 2, r.y, 3 * a, 16};
    TheTextComposer.Draw(TextStylePreset::Body, *surface, giveTitle.Origin(), UiTextString(KingdomResourcesText),
                         giveTitle, AlignTop, Point{});
    TheTextComposer.Draw(TextStylePreset::Body, *surface, getTitle.Origin(), UiTextString(ForTradeText), getTitle,
                         AlignTop, Point{});
    Rect offer{r.x + r.w / 2 - 2 * a, r.y + 2 * (b + 10), 4 * a, b / 2 + 12};
    if (m_trade->IsEnabled() && IsResource(m_give) && IsResource(m_get)) {
        // The wrapped text returns the height it took, and the offer line starts right under it.
        const int32_t used =
            TheTextComposer.DrawWrapped(TextStylePreset::SmallBody, *surface, UiTextString(TradeOfferText), offer);
        offer.y += used;
        offer.h -= used;
        const MarketRate rate = MarketTradeRate(m_give, m_get, m_rateLevel);
        // Held in 64 bits so that the products below are computed wide before they are narrowed.
        const int64_t n = m_slider->Position();
        const String line = String::Format(UiText(OfferLineText),
                                           FormatResourceAmount(m_get, static_cast<int32_t>(rate.gain * n)).Chars(),
                                           FormatResourceAmount(m_give, static_cast<int32_t>(rate.pay * n)).Chars());
        TheTextComposer.Draw(TextStylePreset::Caption, *surface, offer.Origin(), line, offer, AlignNone, Point{});
    } else {
        TheTextComposer.DrawWrapped(TextStylePreset::SmallBody, *surface, UiTextString(InspectWaresText), offer);
    }
}

// ---- The page.

MarketPage::MarketPage(ViewDispatcher* owner)
    : CastlePage(owner), m_panel(AddNewChild<MarketPanel>(owner, this, Rect{5, 5, 310, 200}))
{ }

void MarketPage::SetCastle(Castle* castle)
{
    // Kept so that OnShow can bind the same castle again and pick up stocks changed while the page
    // was hidden.
    m_castle = castle;
    m_panel->SetCastle(castle);
    Invalidate();
}

void MarketPage::OnCommand(View* sender, int32_t code, int32_t value)
{
    (void)sender;
    (void)code;
    (void)value;
}

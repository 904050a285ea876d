#pragma once
// The castle screen's marketplace page: the kingdom's resources to give (each showing the stock), the
// resources to get (each showing the rate against the one given), a slider and a max button for the
// quantity, and the Trade button. A trade never takes more than the stock nor gives more than the
// received stock can hold.

#include <array>
#include <cstdint>

#include "game/screens/castle/CastlePage.h"
#include "game/screens/castle/MarketRates.h"
#include "vuvoz/ui/Button.h"
#include "vuvoz/ui/CommandListener.h"

class GameScrollBar;
class GlyphButton;
class Player;
class TextButton;

class MarketResourceButton : public Button {
public:
    static constexpr int32_t NoValue = -1;

    MarketResourceButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int resource, int32_t id);

    void SetSelected(bool selected) { m_selected = selected ? 1 : 0; }
    bool IsSelected() const { return m_selected != 0; }
    int Resource() const { return m_resource; }
    // {stock, 1} on the give side; {gain, pay} or {-1, -1} ("n/a") on the get side.
    void SetValues(int32_t first, int32_t second);
    int32_t First() const { return m_first; }
    int32_t Second() const { return m_second; }
    // What the button's lower row reads.
    String ValueText() const;
    void Draw() override;

private:
    uint8_t m_selected = 0;
    int m_resource;
    int32_t m_first = NoValue;
    int32_t m_second = NoValue;
};

class MarketPanel : public View, public CommandListener {
public:
    static constexpr int32_t PanelId = 100;
    static constexpr int32_t SliderId = 100;
    static constexpr int32_t MaxId = 101;
    static constexpr int32_t TradeId = 102;
    static constexpr int32_t FirstGiveId = 201;
    static constexpr int32_t FirstGetId = 211;
    static constexpr Size CellSize{44, 40};

    MarketPanel(ViewDispatcher* owner, CommandListener* pageListener, const Rect& rect);

    // Binds the castle whose owner trades; both selections clear.
    void SetCastle(Castle* castle);
    void OnCommand(View* sender, int32_t code, int32_t value) override;
    void Draw() override;

    int32_t RateLevel() const { return m_rateLevel; }
    int SelectedGive() const { return m_give; }
    int SelectedGet() const { return m_get; }
    MarketResourceButton* GiveButton(int resource) const { return m_giveButtons[static_cast<size_t>(resource)]; }
    MarketResourceButton* GetButton(int resource) const { return m_getButtons[static_cast<size_t>(resource)]; }
    GameScrollBar* Slider() const { return m_slider; }
    GlyphButton* MaxButton() const { return m_max; }
    TextButton* TradeButton() const { return m_trade; }
    // The most units of trade the selected pair allows: the stock's worth, and no more than the received
    // stock can hold; 0 when no trade is possible.
    int32_t MaxTrade() const;

private:
    Player* Trader() const;
    void Select(std::array<MarketResourceButton*, ResourceKindCount>& buttons, int& selected, int resource);
    void UpdateGiveButtons();
    void UpdateRates();
    void UpdateTrade();
    void UpdateTradeButton();
    void Trade();

    CommandListener* m_pageListener;  // kept, not used
    Castle* m_castle = nullptr;
    int32_t m_rateLevel = 1;
    GlyphButton* m_max;  // children
    TextButton* m_trade;
    GameScrollBar* m_slider;
    int m_give = -1;
    int m_get = -1;
    std::array<MarketResourceButton*, ResourceKindCount> m_giveButtons{};
    std::array<MarketResourceButton*, ResourceKindCount> m_getButtons{};
};

class MarketPage : public CastlePage, public CommandListener {
public:
    explicit MarketPage(ViewDispatcher* owner);

    void SetCastle(Castle* castle) override;
    void OnShow() override { SetCastle(m_castle); }
    // The page's own controls are the panel's; it hears nothing.
    void OnCommand(View* sender, int32_t code, int32_t value) override;

    MarketPanel* Panel() const { return m_panel; }

private:
    MarketPanel* m_panel;  // a child
    Castle* m_castle = nullptr;
};

#pragma once
// The castle screen's tavern page: the week's hero for hire (portrait, name, class and level, primary
// skills, price and the Recruit button) and the barkeep's rumour on the left; the kingdom rankings on
// the right, recomputed whenever the page is bound or shown.

#include <cstdint>

#include "game/screens/castle/CastlePage.h"
#include "vuvoz/ui/CommandListener.h"

class RankingsPanel;
class TavernBuilding;
class TextButton;

class TavernPage : public CastlePage, public CommandListener {
public:
    static constexpr int32_t RecruitId = 110;

    explicit TavernPage(ViewDispatcher* owner);

    void SetCastle(Castle* castle) override;
    void OnShow() override { SetCastle(m_castle); }
    void OnCommand(View* sender, int32_t code, int32_t value) override;
    void Draw() override;

    TavernBuilding* Tavern() const { return m_tavern; }
    TextButton* RecruitButton() const { return m_recruit; }
    RankingsPanel* Rankings() const { return m_rankings; }

private:
    void DrawHero(Surface& surface, const Rect& r);
    void DrawRumour(Surface& surface, const Rect& r);

    RankingsPanel* m_rankings;  // children
    TextButton* m_recruit;
    Castle* m_castle = nullptr;
    TavernBuilding* m_tavern = nullptr;
};

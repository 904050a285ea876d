#pragma once
// The adventure screen's bottom bar (21 pixels): on the human's turn the side panel, with the hero page,
// the castle page and the world-overview and end-turn buttons; on another player's turn the banner that
// names that player. The pages show the current player's hero and castle as they are when drawn.

#include <cstdint>

#include "vuvoz/base/String.h"
#include "vuvoz/ui/CommandListener.h"
#include "vuvoz/ui/View.h"

class CastleButton;
class CastlePanel;
class HeroButton;
class HeroPanel;
class IconButton;

// The commands of the pages' buttons.
enum PanelCommand : int32_t {
    PanelOpenScreen = 110,  // the hero screen, the castle screen
    PanelShow = 111,  // back to the hero (resume its move), show the castle
    PanelNext = 112,  // the next hero, the next castle
    PanelProceed = 113,  // continue the stored path
    PanelSpellBook = 114,
    PanelDig = 115,
    PanelPortrait = 65736,  // the hero or castle list
    PanelBars = 65737,  // the bars' taps, which nobody hears
    PanelOverview = 65637,
    PanelEndTurn = 65639,
};

// A thin bar of the current hero's travel or spell points.
class PointsBar : public View {
public:
    PointsBar(ViewDispatcher* owner, const Rect& rect, bool spellPoints);
    void Draw() override;

private:
    bool m_spellPoints;
};

class HeroPanel : public View, public CommandListener {
public:
    HeroPanel(ViewDispatcher* owner, const Rect& rect);
    void Draw() override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;
    HeroButton* Portrait() const { return m_portrait; }
    // Shows the current player's hero (or none) on the portrait.
    void Refresh();

private:
    HeroButton* m_portrait;
};

class CastlePanel : public View, public CommandListener {
public:
    CastlePanel(ViewDispatcher* owner, const Rect& rect);
    void Draw() override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;
    CastleButton* Picture() const { return m_picture; }
    void Refresh();

private:
    CastleButton* m_picture;
};

class SidePanel : public View, public CommandListener {
public:
    // listener: hears the end-turn button.
    SidePanel(ViewDispatcher* owner, CommandListener* listener, const Rect& rect);
    void Draw() override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;
    HeroPanel* HeroPage() const { return m_heroPage; }
    CastlePanel* CastlePage() const { return m_castlePage; }

private:
    HeroPanel* m_heroPage;
    CastlePanel* m_castlePage;
};

// "Green player" on the player's tiles while a player other than the one at the device takes its turn.
class PlayerBanner : public View {
public:
    PlayerBanner(ViewDispatcher* owner, const Rect& rect);
    void Draw() override;
};

// The banner's text for a player colour (0-5).
String PlayerBannerText(int32_t colour);

#pragma once

// The castle screen: one castle of the current player, between the adventure map's information bar, a
// name bar with the previous and next castle buttons, and a toolbar with the castle list, the page
// selector and the exit. One of five pages shows at a time: build, recruit, mage guild, marketplace and
// tavern; the marketplace and tavern pages are offered only while the castle has built them. It returns
// to the adventure map. Left for the hero screen it stays alive and is shown again, page and selection
// kept, when the hero screen returns.

#include <array>
#include <cstdint>

#include "game/model/program/GameView.h"
#include "game/model/program/GameViewHooks.h"

class BuildPage;
class Castle;
class CastleNameBar;
class CastlePage;
class CastleToolbar;
class IconTabBar;
class InfoBar;

class CastleScreen : public GameView, public CastleScreenHooks {
public:
    enum PageIndex : int32_t {
        PageBuild = 0,
        PageRecruit = 1,
        PageMageGuild = 2,
        PageMarket = 3,
        PageTavern = 4
    };
    static constexpr int32_t PageCount = 5;
    static constexpr uint16_t BackgroundColour = 0x2210;

    // Shows the current player's current castle on the build page.
    explicit CastleScreen(ViewDispatcher* owner);

    CastleScreenHooks* CastleHooks() override { return this; }
    void SetCastle(Castle& castle) override { SetCastle(&castle); }
    // Binds the castle shown and every page to it; a page the castle cannot offer falls back to the
    // build page.
    void SetCastle(Castle* castle);
    Castle* ShownCastle() const { return m_castle; }

    // Shows the page of the index (the selector's selected cell is the caller's).
    void SelectTab(int32_t index);
    // The next (previous) enabled page, without wrapping round.
    void NextTab();
    void PrevTab();
    // The marketplace and tavern cells follow the castle's built Marketplace and Tavern.
    void UpdateTabs();

    int32_t CurrentPage() const { return m_currentPage; }
    CastlePage* Page(int32_t index) const;
    BuildPage* GetBuildPage() const;
    IconTabBar* PageSelector() const;
    CastleNameBar* NameBar() const { return m_nameBar; }
    CastleToolbar* Toolbar() const { return m_toolbar; }

    void Draw() override;
    bool OnKeyDown(int32_t key) override;
    // Repainted every frame.
    bool Update(int32_t elapsed) override;
    // Shown again (back from the hero screen): the page shown rebinds, so that it points at nothing the
    // hero screen let go of.
    void OnActivate(bool active) override;
    void OnCommand(View* sender, int32_t code, int32_t value) override;

private:
    void ShowCastleList(View& button);
    void ShowMenu();

    int32_t m_currentPage = -1;
    Castle* m_castle = nullptr;
    std::array<CastlePage*, PageCount> m_pages{};  // children
    InfoBar* m_infoBar = nullptr;
    CastleNameBar* m_nameBar = nullptr;
    CastleToolbar* m_toolbar = nullptr;
};

#include "game/model/program/Game.h"
#include "device/Session.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"

#include <algorithm>
#include <utility>

#include "game/media/UiText.h"
#include "game/model/files/ObjectsFile.h"
#include "game/model/files/SaveGame.h"
#include "game/model/files/WorldFileBuffers.h"
#include "game/model/mapobjects/VisitServices.h"
#include "game/model/program/CallCount.h"
#include "game/model/program/GameServices.h"
#include "game/model/program/GameViewFactory.h"
#include "game/model/program/GameViewHooks.h"
#include "game/model/program/Globals.h"
#include "game/model/program/ProgramFolderNames.h"
#include "game/model/program/Settings.h"
#include "game/model/spells/SpellTable.h"
#include "game/model/spells/TableAdventureSpells.h"
#include "vuvoz/gfx/BmpWriter.h"
#include "vuvoz/platform/Display.h"
#include "vuvoz/platform/SoundDevice.h"
#include "vuvoz/ui/Application.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

constexpr int32_t ScreenshotSavedText = 142;

bool IsViewIndex(GameViewIndex index)
{
    return index >= GameViewIndex::MainMenu && index <= GameViewIndex::WorldOverview;
}

// The spell rules the hero code asks for, from the spell table.
class TableSpellRules : public SpellRules {
public:
    int SpellLevel(int32_t spell) const override
    {
        return IsSpellId(spell) ? SpellTable[static_cast<size_t>(spell)].level : 0;
    }
};

}  // namespace

Game::Game() = default;

Game::~Game()
{
    DestroyViews();
    m_finishedDrivers.clear();
    m_battleDriver.reset();
    ModelServices& services = Services();
    if (services.world == &m_world)
        services.world = nullptr;
    if (services.database == &m_database)
        services.database = nullptr;
    if (services.game == this)
        services.game = nullptr;
    if (Services().feedback == this)
        Services().feedback = nullptr;
    if (Services().castleGame == this)
        Services().castleGame = nullptr;
    if (Services().spellFeedback == this)
        Services().spellFeedback = nullptr;
    if (Services().adventureSpells == &TheTableAdventureSpells())
        Services().adventureSpells = nullptr;
}

void Game::InstallServices()
{
    ModelServices& services = Services();
    services.world = &m_world;
    services.database = &m_database;
    services.game = this;
    services.settings = &TheSettings;
    if (services.spells == nullptr) {
        static TableSpellRules spellRules;
        services.spells = &spellRules;
    }
    services.feedback = this;
    services.castleGame = this;
    services.spellFeedback = this;
    if (services.adventureSpells == nullptr)
        services.adventureSpells = &TheTableAdventureSpells();
}

void Game::StartSiteBattle(Hero& hero, VisitableConstruction& site)
{
    Installed<BattleStarter>().HeroVsVisitableConstruction(hero, site);
}

// The World installed now: a game being read runs in the World it is read into.
void Game::ApplyTimedEvents(Player& player)
{
    if (World* world = Services().world)
        world->ApplyTimedEvents(player);
}

GameView* Game::ViewAt(GameViewIndex index) const
{
    return IsViewIndex(index) ? m_views[GameViewSlot(index)].get() : nullptr;
}

void Game::SwitchView(GameViewIndex index)
{
    const GameViewIndex old = m_currentView;
    if (!IsViewIndex(index) || index == old)
        return;
    ViewDispatcher& dispatcher = TheApplication.Dispatcher();

    GameView* leaving = ViewAt(old);
    if (leaving != nullptr) {
        {
            CallCount call(m_viewCalls);
            leaving->OnActivate(false);
        }
        leaving->SetVisible(false);
        leaving->Invalidate();
    }
    if (IsViewIndex(old))
        dispatcher.SetMainView(nullptr);

    // A castle or meeting screen waits for the hero screen opened from it; any other view left goes,
    // unless it is the adventure screen and the main menu is not coming.
    const bool keptForHeroScreen = index == GameViewIndex::Hero && old != GameViewIndex::Adventure;
    if (IsViewIndex(old) && !keptForHeroScreen) {
        if (old == GameViewIndex::WorldOverview && m_adventureScreen != nullptr && leaving != nullptr &&
            leaving->OverviewHooks() != nullptr)
            m_adventureScreen->CenterMapOn(leaving->OverviewHooks()->ChosenCell(), Point{0, 0});
        if (leaving == nullptr || !leaving->KeepAlive() || index == GameViewIndex::MainMenu)
            Retire(old);
    }

    // Nothing else outlives the switch: a screen kept for the hero screen goes once the hero screen is
    // left for another view (it would otherwise linger, and a later visit would build a second one over
    // it), and the main menu leaves no view of the game behind.
    const bool returningFromHeroScreen =
        old == GameViewIndex::Hero && (index == GameViewIndex::Castle || index == GameViewIndex::HeroMeeting);
    for (int32_t n = 0; n < GameViewCount; ++n) {
        const GameViewIndex i = NthGameView(n);
        GameView* view = ViewAt(i);
        if (view == nullptr || (i == old && keptForHeroScreen))
            continue;
        const bool reshown = i == index && (i == GameViewIndex::Adventure || returningFromHeroScreen);
        const bool kept = i == GameViewIndex::Adventure && view->KeepAlive() && index != GameViewIndex::MainMenu;
        if (!reshown && !kept)
            Retire(i);
    }

    GameView* shown = ViewAt(index);
    if (shown != nullptr) {
        shown->SetVisible(true);
        shown->Invalidate();
    } else if (m_viewFactory != nullptr) {
        // The hero screen returns to the view it was opened from.
        m_views[GameViewSlot(index)] = m_viewFactory->CreateView(index, dispatcher, old);
        shown = ViewAt(index);
        if (shown != nullptr) {
            shown->SetVisible(true);
            if (index == GameViewIndex::Adventure)
                m_adventureScreen = shown->AdventureHooks();
            if (index == GameViewIndex::WorldOverview && m_adventureScreen != nullptr &&
                shown->OverviewHooks() != nullptr)
                shown->OverviewHooks()->CenterOn(m_adventureScreen->MapCenterCell());
        }
    }

    if (shown != nullptr) {
        CallCount call(m_viewCalls);
        shown->OnActivate(true);
    }
    dispatcher.SetMainView(shown);
    m_currentView = index;
}

void Game::ReturnToView(GameViewIndex index)
{
    const GameView* view = ViewAt(index);
    if (view != nullptr)
        SwitchView(view->ReturnTo());
}

void Game::Retire(GameViewIndex index)
{
    std::unique_ptr<GameView> view = std::move(m_views[GameViewSlot(index)]);
    if (index == GameViewIndex::Adventure)
        m_adventureScreen = nullptr;
    if (view == nullptr)
        return;
    view->SetVisible(false);
    m_retired.push_back(std::move(view));
}

void Game::FreeRetired()
{
    // A destructor may itself leave views behind; keep going until none is left.
    while (!m_retired.empty()) {
        std::vector<std::unique_ptr<GameView>> retired = std::move(m_retired);
        m_retired.clear();
        for (std::unique_ptr<GameView>& view : retired) {
            // The dispatcher holds the deletion back while an event's dispatch is still running.
            ViewDispatcher* owner = view->Owner();
            if (owner != nullptr)
                owner->DeleteLater(std::move(view));
            else
                view.reset();
        }
    }
}

void Game::DestroyViews()
{
    for (int32_t n = 0; n < GameViewCount; ++n)
        Retire(NthGameView(n));
    m_currentView = GameViewIndex::None;
    // From inside a view's update the views wait for the next frame like any others left.
    if (m_viewCalls == 0)
        FreeRetired();
    if (m_databaseLoaded != 0) {
        m_database.ReleasePools();
        m_database.ClearTemplates();
        m_databaseLoaded = 0;
    }
}

void Game::DropGameLeftovers()
{
    if (m_stepSoundChannel != -1)
        TheApplication.Sound().StopChannel(m_stepSoundChannel);
    m_stepSoundChannel = -1;
    m_stepSoundId = -1;
    m_stepNow = nullptr;
    if (m_battleDriver)
        m_finishedDrivers.push_back(std::move(m_battleDriver));
}

void Game::EndGame(bool toMainMenu)
{
    // An end asked for is done with this one: it must not end the game that is started next.
    m_endGamePending = 0;
    DropGameLeftovers();
    m_ambient.Clear();
    m_world.Clear();
    m_database.ReleasePools();
    FreeFinishedDrivers();
    if (toMainMenu)
        SwitchView(GameViewIndex::MainMenu);
}

void Game::TouchAhead(int32_t elapsed)
{
    // A few pages for each millisecond of the frame (about sixty a frame): what a frame faults in for a
    // coming load or save costs it a tenth of a millisecond.
    constexpr int64_t PagesPerSecond = 2000;
    const auto pages = static_cast<uint32_t>((std::max<int64_t>(elapsed, 0) * PagesPerSecond + 0x8000) >> 16);
    if (pages != 0 && KeptWorldFileBuffers().TouchAhead(pages))
        return;
    // Once the coming load's or save's room is resident, the world's own room for what a month can bring,
    // a frame's share at the first tick after each presented frame: so never in the frame that opened the
    // world, whose own faults are enough for it.
    constexpr uint32_t WorldPagesPerFrame = 64;
    const uint32_t frame = device::PresentedFrameCount();
    if (frame != m_worldTouchFrame) {
        m_worldTouchFrame = frame;
        m_world.TouchAhead(WorldPagesPerFrame);
    }
}

void Game::Tick(int32_t elapsed)
{
    // The start of a frame: views left during the last one are freed, unless this frame runs inside a
    // view's own update (a dialog's loop), which must return first.
    if (m_viewCalls == 0)
        FreeRetired();
    FreeFinishedDrivers();
    // A save that the writer finished since the last frame is collected now, so its failure shows at once.
    ReportFinishedSaves();
    TouchAhead(elapsed);

    if (m_endGamePending != 0) {
        m_endGamePending = 0;
        EndGame(true);
        return;
    }
    GameView* view = CurrentGameView();
    if (view == nullptr)
        return;
    bool worldMayAdvance = false;
    {
        CallCount call(m_viewCalls);
        worldMayAdvance = view->Update(elapsed);
    }
    // The update may have switched away from the map: the World only advances under it.
    if (m_currentView == GameViewIndex::Battle)
        device::NoteFrameWork("battle");
    if (worldMayAdvance && m_currentView == GameViewIndex::Adventure) {
        const Player* player = m_world.CurrentPlayer();
        if (player != nullptr && player->Kind() == Player::KindComputer)
            device::NoteFrameWork("computer");
        m_world.Tick(elapsed);
    }
}

void Game::OnKeyDown(int32_t /*key*/)
{
    // The hot keys act on release.
}

void Game::OnHotKey(int32_t key)
{
    if (key == TheSettings.Get(SettingKeyMinimize)) {
        TheApplication.Minimize();
    } else if (key == TheSettings.Get(SettingKeyScreenshot)) {
        // An existing file is overwritten. The confirmation is shown only for a file that was written.
        const bool saved = SaveBmp16(TheApplication.GetDisplay().BackBuffer(), ProgramFolder + ScreenshotFileName);
        if (saved && m_adventureScreen != nullptr)
            m_adventureScreen->AddMessage(String(u"#F4B4") + UiText(ScreenshotSavedText));
    }
}

void Game::OnDeactivate()
{
    m_ambient.StopAll();
}

void Game::OnActivate()
{
    // Back at the device: the map is heard again around the human's hero.
    Player* human = m_world.ActiveHuman();
    if (human != nullptr && human->CurrentHero() != nullptr && m_currentView == GameViewIndex::Adventure)
        m_ambient.Update(human->CurrentHero()->Position());
}

void Game::QuitApplication()
{
    TheApplication.Quit();
}

// The Game's battles, the hot-seat turn notice, and the announcements of a vanquished player, a defeat
// and a victory.

#include "game/media/UiSprite.h"
#include "game/model/program/CallCount.h"
#include "game/model/program/Game.h"

#include "device/Clock.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/Globals.h"
#include "game/model/program/ProgramFolderNames.h"
#include "game/model/program/Settings.h"
#include "vuvoz/gfx/Shade.h"
#include "vuvoz/gfx/Surface.h"
#include "vuvoz/ui/Application.h"
#include "vuvoz/ui/MessageDialog.h"
#include "vuvoz/ui/Screen.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

constexpr int32_t VictoryTitleText = 36;
constexpr int32_t DefeatTitleText = 37;
constexpr int32_t VictoryText = 160;
constexpr int32_t DefeatText = 161;
constexpr int32_t VanquishedText = 162;
constexpr int32_t PlayersTurnText = 182;
constexpr int32_t UnderAttackText = 183;
constexpr uint32_t CurtainSprite = UiSprite::Background;
constexpr uint64_t FileTimeUnitsPerMinute = 600000000;

String ColourName(int32_t colour)
{
    return UiTextString(UiTextId::ColourNames + colour);
}

// Hides the map while the device passes from one player to the next: the background tile, darkened.
class CurtainView : public Screen {
public:
    explicit CurtainView(ViewDispatcher* owner) : Screen(owner) { }
    void Draw() override
    {
        Surface* surface = BackBuffer();
        if (surface == nullptr)
            return;
        const Rect rect = AbsoluteRect();
        TheSpriteManager.TileRect(CurtainSprite, *surface, rect);
        DarkenRect50(*surface, rect);
    }
};

void ShowModalMessage(const String& title, const String& text, int32_t frameColour)
{
    MessageDialogStyle style;
    style.frameColour = frameColour;
    style.titleStyle = &TextStylePreset::Title;
    style.textStyle = &TextStylePreset::Body;
    MessageDialog dialog(&TheApplication.Dispatcher(), title, text, style);
    dialog.DoModal();
}

// The game's messages of vanquished kingdoms and of its end are told to the humans playing; a game of
// computer players only (the soak tool plays them) has nobody to wait for.
bool HumanPlays(const World& world)
{
    for (int i = 0; i < world.PlayerCount(); ++i)
        if (world.PlayerAt(i)->Kind() == Player::KindHuman)
            return true;
    return false;
}

}  // namespace

void Game::StartBattle(const BattleSides& sides)
{
    if (sides.attacker == nullptr || sides.defender == nullptr || m_battleDrivers == nullptr || m_battleDriver)
        return;
    // A side whose player is gone has no one to fight for it: no battle.
    Player* attacker = m_world.FindPlayer(sides.attacker->OwnerPlayerId());
    if (attacker == nullptr)
        return;
    const int32_t defenderId = sides.defender->OwnerPlayerId();
    Player* defender = defenderId == -1 ? nullptr : m_world.FindPlayer(defenderId);

    const bool attackerHuman = attacker->Kind() == Player::KindHuman;
    const bool defenderHuman = defender != nullptr && defender->Kind() == Player::KindHuman;
    std::unique_ptr<BattleController> driver;
    if (attackerHuman || defenderHuman) {
        // The defender of a computer's attack is called to the device before the battle.
        if (defenderHuman && !attackerHuman && defender != m_world.ActiveHuman())
            m_world.SetActiveHuman(defender, true);
        if (Player* current = m_world.CurrentPlayer())
            if (Hero* hero = current->CurrentHero())
                StopHeroFeedback(*hero);
        if (TheSettings.Get(SettingQuickCombat) != 0)
            driver = m_battleDrivers->CreateAutomatic(true);
        else
            driver = m_battleDrivers->CreateInteractive();
    } else {
        driver = m_battleDrivers->CreateAutomatic(false);
    }
    if (!driver)
        return;
    m_ambient.StopAll();
    BattleController* running = driver.get();
    m_battleDriver = std::move(driver);
    {
        CallCount call(m_battleCalls);
        running->Begin(*sides.attacker, *sides.defender);
    }
    FreeFinishedDrivers();
}

void Game::EndBattle()
{
    // Called from inside the driver's own call: it is freed once that call has returned.
    if (m_battleDriver)
        m_finishedDrivers.push_back(std::move(m_battleDriver));
}

void Game::FreeFinishedDrivers()
{
    if (m_battleCalls == 0)
        m_finishedDrivers.clear();
}

void Game::ShowTurnNotice(Player& player, bool underAttack)
{
    ViewDispatcher& dispatcher = TheApplication.Dispatcher();
    GameView* view = CurrentGameView();
    if (view != nullptr) {
        view->SetVisible(false);
        view->Invalidate();
    }
    {
        CurtainView curtain(&dispatcher);
        dispatcher.SetMainView(&curtain);
        curtain.Invalidate();
        const String name = ColourName(player.Colour());
        const String text = String::Format(UiText(underAttack ? UnderAttackText : PlayersTurnText), name.Chars());
        SpriteMessageDialog notice(&dispatcher, String(), text,
                                   UiSprite::PlayerBanner + static_cast<uint32_t>(player.Colour()), player.Colour());
        notice.DoModal();
        dispatcher.SetMainView(nullptr);
    }
    // The notice may have ended the game or changed the view: show whatever is current now.
    view = CurrentGameView();
    if (view != nullptr) {
        view->SetVisible(true);
        view->Invalidate();
    }
    dispatcher.SetMainView(view);
}

void Game::ShowVanquished(int32_t colour)
{
    if (!HumanPlays(m_world))
        return;
    ShowModalMessage(String(), String::Format(UiText(VanquishedText), ColourName(colour).Chars()), colour);
}

void Game::OnDefeat(bool endGame)
{
    ShowModalMessage(UiTextString(DefeatTitleText), UiTextString(DefeatText), -1);
    // With another human left in a hot-seat game, play goes on for them.
    if (endGame)
        RequestEndGame();
}

void Game::OnVictory()
{
    // A computer player's win over the last other computer ends the game with nobody to tell or to enter.
    if (!HumanPlays(m_world)) {
        RequestEndGame();
        return;
    }
    ShowModalMessage(UiTextString(VictoryTitleText), UiTextString(VictoryText), -1);
    HighScoreEntry entry;
    // A map's name may be far longer than the table keeps; cut here, the entry reads back as it is shown.
    entry.landName = m_world.name.Length() > HighScoreEntry::MaxLandNameLength
        ? m_world.name.Left(HighScoreEntry::MaxLandNameLength)
        : m_world.name;
    uint64_t fileTime = 0;
    if (device::LocalTimeToFileTime(device::GetLocalTime(), fileTime))
        entry.date = static_cast<uint32_t>(fileTime / FileTimeUnitsPerMinute);
    entry.days = m_world.Day();
    entry.score = m_world.Score();
    if (m_hallOfFame != nullptr)
        m_hallOfFame->EnterFinishedGame(ProgramFolder + HighScoreFileName, entry);
    RequestEndGame();
}

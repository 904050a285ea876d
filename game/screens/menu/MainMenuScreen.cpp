/*
 * Shows the title and runs the main menu over it from the frame update. Update starts the menu
 * when it is due; RunMainMenu then repeats it until a game is loaded, the credits start or the
 * application quits. The steps for new and saved games return true when the menu must not come
 * back, and false to show it again. Two flags carry the state between frames: one asks for the
 * menu, the other marks it as running.
 */
#include "game/screens/menu/MainMenuScreen.h"

#include "game/dialogs/files/HallOfFameDialog.h"
#include "game/dialogs/files/SaveLoadDialog.h"
#include "game/dialogs/files/ScenarioSelectDialog.h"
#include "game/dialogs/files/ScenarioSettingsDialog.h"
#include "game/media/TextStylePreset.h"
#include "game/model/program/Game.h"
#include "game/model/program/Globals.h"
#include "game/model/program/ProgramFolderNames.h"
#include "game/model/world/ScenarioInfo.h"
#include "game/screens/menu/MainMenuDialog.h"
#include "vuvoz/ui/MessageDialog.h"

#include <tuple>

namespace {

constexpr char16_t TitleFileName[] = u"game.pix";

// Resets a flag when the scope ends.
class FlagScope {
public:
    // Being tied to the scope, the flag is cleared on each of RunMainMenu's many returns.
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

}  // namespace

MainMenuScreen::MainMenuScreen(ViewDispatcher* owner) : GameView(owner, GameViewIndex::None, false)
{
    std::ignore = m_title.Load(DataFolder + TitleFileName);  // without its picture the menu stands on black
}

void MainMenuScreen::Draw()
{
    Surface* surface = BackBuffer();
    if (surface != nullptr)
        m_title.DrawFrame(*surface, TheGame.Database().strings);
}

bool MainMenuScreen::Update(int32_t)
{
    // Credits that have run out bring the menu back, just as a click on them does in OnClick.
    if (m_title.CreditsRunning() && m_title.CreditsFinished()) {
        m_title.StopCredits();
        m_menuDue = true;
    }
    // The menu's own dialogs run frames, and with them this update: only the outermost runs the menu.
    if (m_menuDue && !m_menuRunning && TheGame.CurrentGameView() == this) {
        // The request is cleared before the menu runs, so one made during that time isn't lost
        // when it returns.
        m_menuDue = false;
        RunMainMenu();
    }
    Invalidate();
    return false;
}

void MainMenuScreen::OnClick(Point)
{
    if (m_title.CreditsRunning()) {
        m_title.StopCredits();
        m_menuDue = true;
    }
}

void MainMenuScreen::Quit()
{
    TheGame.QuitApplication();
}

// Each dialog that comes back with DialogRunning, so without a choice of its own, is taken as a
// wish to quit. Other outcomes that load nothing go round the loop to a new menu.
void MainMenuScreen::RunMainMenu()
{
    FlagScope running(m_menuRunning);
    for (;;) {
        int32_t choice = DialogRunning;
        {
            // The inner scope destroys the menu before the choice is acted on, so it doesn't
            // remain beneath the next dialog.
            MainMenuDialog menu(Owner());
            choice = menu.DoModal();
        }
        switch (choice) {
        case DialogRunning:
            Quit();
            return;
        case MainMenuNewGame:
            if (StartNewGame())
                return;
            break;
        case MainMenuLoadGame:
            if (LoadSavedGame())
                return;
            break;
        case MainMenuHallOfFame: {
            HallOfFameDialog hallOfFame(Owner(), ProgramFolder + HighScoreFileName);
            if (hallOfFame.DoModal() == DialogRunning) {
                Quit();
                return;
            }
            break;
        }
        case MainMenuCredits:
            // The credits run in the title's own frames, so the modal loop has to be left; Update
            // or OnClick asks for the menu again afterwards.
            m_title.StartCredits();
            return;
        case MainMenuQuit:
            Quit();
            return;
        default:
            break;
        }
    }
}

// Returns true also when quitting, since the caller must leave its loop then as well.
bool MainMenuScreen::StartNewGame()
{
    ScenarioInfo chosen;
    {
        ScenarioSelectDialog select(Owner());
        const int32_t result = select.DoModal();
        if (result == DialogRunning) {
            Quit();
            return true;
        }
        if (result != DialogOk || select.SelectedScenario() == nullptr)
            return false;
        // The choice is copied out because the dialog that holds it is gone at the end of this
        // scope.
        chosen = *select.SelectedScenario();
    }
    return SetUpAndLoad(chosen, true);
}

bool MainMenuScreen::LoadSavedGame()
{
    ScenarioInfo chosen;
    {
        SaveLoadDialog load(Owner(), false);
        const int32_t result = load.DoModal();
        if (result == DialogRunning) {
            Quit();
            return true;
        }
        // Confirming with no slot selected counts as going back to the menu.
        if (result != DialogOk || load.SelectedSlot() == nullptr)
            return false;
        chosen = *load.SelectedSlot();
    }
    return SetUpAndLoad(chosen, false);
}

// The last step for both new and saved games. The settings dialog works on the caller's info, so
// what it changes there is what gets loaded; cancelling returns to the menu.
bool MainMenuScreen::SetUpAndLoad(ScenarioInfo& info, bool newGame)
{
    {
        ScenarioSettingsDialog settings(Owner(), &info, !newGame);
        const int32_t result = settings.DoModal();
        if (result == DialogRunning) {
            Quit();
            return true;
        }
        if (result != DialogOk)
            return false;
    }
    // The players are normalized after the dialog, which may have changed them, and before the
    // load reads them.
    ScenarioInfo::NormalizePlayers(info);
    if (TheGame.LoadGame(info, newGame))
        return true;
    // The file was refused: the menu comes back rather than leaving the title without one.
    MessageDialogStyle style;
    style.titleStyle = &TextStylePreset::Title;
    style.textStyle = &TextStylePreset::Body;
    MessageDialog failure(Owner(), String(u"Failure"), String(u"Unable to load game!"), style);
    if (failure.DoModal() == DialogRunning) {
        Quit();
        return true;
    }
    // A load that got as far as a game without players has shown a fresh main menu of its own.
    return TheGame.CurrentGameView() != this;
}

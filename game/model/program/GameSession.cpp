// The Game's start, loads and the resume of the game left by the last quit.

#include "game/model/program/Game.h"
#include "game/model/program/GameViewHooks.h"

#include "device/MessageBox.h"
#include "game/model/files/ObjectsFile.h"
#include "game/model/files/SaveGame.h"
#include "game/model/files/ScenarioOpener.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Startup.h"
#include "game/model/world/ScenarioInfo.h"
#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/FileSystem.h"
#include "vuvoz/io/MemoryStream.h"
#include "vuvoz/platform/SoundDevice.h"
#include "vuvoz/ui/Application.h"

#include <tuple>
#include <utility>

void Game::SetLoadingProgress(LoadingProgress progress)
{
    m_loadingProgress = std::move(progress);
}

bool Game::Init(const String& /*commandLine*/)
{
    // The loader shows its own message when the file is missing or damaged.
    if (!LoadGameObjects(m_database, DataFolder))
        return false;
    m_databaseLoaded = 1;
    InstallServices();

    // The game running at the last quit continues. Its file is used once: it goes whether or not it
    // loads, so a damaged one cannot stop every later start.
    const String resumePath = SaveFolder + SessionFileName;
    if (GameFileExists(resumePath)) {
        bool opened = false;
        bool loaded = false;
        {
            FileStreamRef file(OpenGameFile(resumePath));
            opened = file.Get() != nullptr;
            if (opened) {
                ScenarioInfo info;
                if (ScenarioInfo::ReadMagic(*file))
                    std::ignore = ScenarioInfo::Read(info, *file);  // read again, and judged, by the load
                info.filePath = resumePath;
                info.isMap = 0;
                ScenarioInfo::NormalizePlayers(info);
                file.Reset();
                loaded = LoadGame(info, false);
            }
        }
        // A file that cannot be opened is left where it is.
        if (opened)
            DeleteGameFile(resumePath);
        if (loaded)
            return true;
    }
    SwitchView(GameViewIndex::MainMenu);
    return true;
}

bool Game::LoadGame(const ScenarioInfo& chosen, bool newGame)
{
    // Every step of the load is shown in the progress box, never quiet.
    auto Progress = [this](uint32_t percent, bool quiet) {
        if (m_loadingProgress)
            m_loadingProgress(percent, quiet);
        else
            ShowLoadingProgress(percent, quiet);
    };
    Progress(0, false);
    // A save still on its way to the disk may be the very file chosen: the read waits for it.
    MemoryStream image;
    if (!ReadGameFile(chosen.filePath, image, ScenarioFileLargestSize))
        return false;

    Progress(10, false);
    ScenarioOpener opener(m_world);
    if (!opener.ReadHeader(image))
        return false;
    // The body is read with the player's choices (controls, races, difficulty) over the file's header.
    opener.Choose(chosen, newGame);

    Progress(25, false);
    // Read whole into a World of its own: a refused body leaves the running game, and the view it is
    // shown in, untouched.
    Progress(30, false);
    if (!opener.ReadBody(image))
        return false;
    if (m_adventureScreen != nullptr)
        m_adventureScreen->OnWorldReplaced();

    // The old game is gone (the World took the new one's place): what it left behind goes too.
    DropGameLeftovers();
    InstallServices();
    SwitchView(GameViewIndex::Adventure);

    Progress(50, false);
    opener.Place();
    Progress(60, false);
    m_ambient.Start(m_world, m_database);
    Progress(75, false);
    Progress(85, false);
    // A game without a single player has no turn to begin: it is not left on the map with nothing to play.
    if (!opener.Begin()) {
        EndGame(false);
        SwitchView(GameViewIndex::MainMenu);
        return false;
    }
    Progress(100, false);
    return true;
}

bool Game::SaveSessionAtClose()
{
    const bool playing = m_endGamePending == 0 && m_world.PlayerCount() > 0 &&
        m_currentView != GameViewIndex::MainMenu && m_currentView != GameViewIndex::None;
    if (!playing)
        return true;
    if (m_battleDriver)
        m_battleDriver->Withdraw();
    if (SaveQuitSession(m_world, SaveFolder))
        return true;
    // The window is closing and no dialog of the game runs any more: the system's box tells it.
    device::ShowMessageBox(nullptr, SaveFailedText, FailureCaption, device::MessageBoxOk);
    return false;
}

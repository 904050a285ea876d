// The Game's start, loads and the resume of the game left by the last quit.

#include "game/model/program/Game.h"
#include "game/model/program/GameViewHooks.h"

#include "game/model/program/Globals.h"
#include "game/model/files/ObjectsFile.h"
#include "game/model/world/ScenarioInfo.h"
#include "game/model/program/Startup.h"
#include "game/model/world/UltimateArtifact.h"
#include "game/model/world/Passability.h"
#include "vuvoz/Application.h"
#include "vuvoz/FileStream.h"
#include "vuvoz/FileSystem.h"
#include "vuvoz/SoundDevice.h"

#include <utility>

namespace {

constexpr char16_t ResumeFileName[] = u"lastses.zvs";

}  // namespace

void Game::SetLoadingProgress(LoadingProgress progress) { m_loadingProgress = std::move(progress); }

bool Game::Init(const String& /*commandLine*/)
{
    // The loader shows its own message when the file is missing or damaged.
    if (!LoadGameObjects(m_database, DataFolder))
        return false;
    m_databaseLoaded = 1;
    InstallServices();

    // The game running at the last quit continues. Its file is used once: it goes whether or not it
    // loads, so a damaged one cannot stop every later start.
    const String resumePath = SaveFolder + ResumeFileName;
    if (FileSystem::FileExists(resumePath)) {
        bool opened = false;
        bool loaded = false;
        {
            FileStreamRef file(FileStream::Open(resumePath));
            opened = file.Get() != nullptr;
            if (opened) {
                ScenarioInfo info;
                uint8_t magic[4] = {};
                if (file->Read(magic, 4) == 4)
                    (void)ScenarioInfo::Read(info, *file);  // read again, and judged, by the load
                info.filePath = resumePath;
                info.isMap = 0;
                ScenarioInfo::NormalizePlayers(info);
                file.Reset();
                loaded = LoadGame(info, false);
            }
        }
        // A file that cannot be opened is left where it is.
        if (opened)
            FileSystem::DeleteFile(resumePath);
        if (loaded)
            return true;
    }
    SwitchView(GameViewMainMenu);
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
    FileStreamRef file(FileStream::Open(chosen.filePath));
    if (file.Get() == nullptr)
        return false;

    Progress(10, false);
    uint8_t magic[4] = {};
    ScenarioInfo header;
    if (file->Read(magic, 4) != 4 || magic[0] != ScenarioMagic[0] || magic[1] != ScenarioMagic[1] ||
        magic[2] != ScenarioMagic[2] || magic[3] != ScenarioMagic[3] || !ScenarioInfo::Read(header, *file))
        return false;

    // The body is read with the player's choices (controls, races, difficulty) over the file's header;
    // the file's own size and kind decide how it is read.
    ScenarioInfo info = chosen;
    info.kind = header.kind;
    info.width = header.width;
    info.height = header.height;
    info.mapSizeClass = header.mapSizeClass;
    info.name = header.name;
    info.description = header.description;
    info.thirdText = header.thirdText;
    info.author = header.author;
    if (!newGame) {
        info.day = header.day;
        info.seed = header.seed;
        if (info.currentPlayer == -1)
            info.currentPlayer = header.currentPlayer;
    }
    // The file's own player list decides the body's layout; choices made for another file do not apply.
    if (info.slots.size() != header.slots.size()) {
        info.slots = header.slots;
        ScenarioInfo::NormalizePlayers(info);
    }

    Progress(25, false);
    // Read whole into a World of its own: a refused body leaves the running game, and the view it is
    // shown in, untouched.
    Progress(30, false);
    if (!m_world.Load(info, *file))
        return false;
    if (m_adventureScreen != nullptr)
        m_adventureScreen->OnWorldReplaced();

    // The old game is gone (the World took the new one's place): what it left behind goes too.
    if (m_stepSoundChannel != -1)
        TheApplication.Sound().StopChannel(m_stepSoundChannel);
    m_stepSoundChannel = -1;
    m_stepSoundId = -1;
    m_stepNow = nullptr;
    if (m_battleDriver)
        m_finishedDrivers.push_back(std::move(m_battleDriver));
    InstallServices();
    SwitchView(GameViewAdventure);

    Progress(50, false);
    ComputePassability(m_world);
    Progress(60, false);
    PlaceUltimateArtifact(m_world);
    m_ambient.Start(m_world, m_database);
    Progress(75, false);
    Progress(85, false);
    // A loaded game does not replay the timed events of the day it was saved on. A game without a single
    // player has no turn to begin: it is not left on the map with nothing to play.
    if (!m_world.Begin(info.currentPlayer, !newGame)) {
        EndGame(false);
        SwitchView(GameViewMainMenu);
        return false;
    }
    Progress(100, false);
    return true;
}

#include "game/model/files/SaveGame.h"

#include "device/MessageBox.h"
#include "device/SaveWriter.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/GameServices.h"
#include "game/model/program/Globals.h"
#include "game/model/world/ScenarioInfo.h"
#include "game/model/world/World.h"
#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/FileSystem.h"
#include "vuvoz/io/MemoryStream.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace writer = device::FileSystem;

namespace {

int32_t MessageColour(const World* world)
{
    const Player* human = world ? world->ActiveHuman() : nullptr;
    return human ? human->Colour() : -1;
}

void ShowFailure(const World* world, const String& text)
{
    Installed<ModelDialogs>().ShowMessage(MessageColour(world), String(FailureCaption), text);
}

// What a save that failed on the writer says: its temporary file could not be made, or the game could not
// be written or moved over its target.
String FailureText(const writer::SaveWriterResult& result)
{
    if (!result.created) {
        const String target(result.target.c_str(), static_cast<uint32_t>(result.target.size()));
        return String::Format(u"Unable to save [%s], ErrorCode: 0x%08X", target.Chars(), result.error);
    }
    return String(SaveFailedText);
}

// Where the failures found are said: in the game's message dialog while the frame loop runs, in the
// system's box once it is over.
enum class FailureBox {
    GameDialog,
    SystemBox,
};

// A save whose line (the save dialog's "Game saved...") is said once the writer has it on the disk.
struct LineOnceWritten {
    writer::SaveTicket ticket = 0;
    String line;
};

std::vector<LineOnceWritten>& LinesOnceWritten()
{
    static std::vector<LineOnceWritten> lines;
    return lines;
}

// Says what a finished save found: its line when it went well and one waits for it (only while the frame
// loop runs: at the program's end no screen is left to show it), its failure otherwise. False on a failure.
bool Tell(const writer::SaveWriterResult& result, FailureBox box)
{
    std::vector<LineOnceWritten>& lines = LinesOnceWritten();
    const auto lined = std::find_if(lines.begin(), lines.end(),
                                    [&](const LineOnceWritten& waiting) { return waiting.ticket == result.ticket; });
    if (lined != lines.end()) {
        const String line = lined->line;
        lines.erase(lined);
        if (result.ok && box == FailureBox::GameDialog)
            Installed<ModelGame>().ShowMapMessage(line);
    }
    if (result.ok)
        return true;
    const String text = FailureText(result);
    if (box == FailureBox::GameDialog)
        ShowFailure(Services().world, text);
    else
        device::ShowMessageBox(nullptr, text.Chars(), FailureCaption, device::MessageBoxOk);
    return false;
}

bool TellAll(const std::vector<writer::SaveWriterResult>& results, FailureBox box)
{
    bool allWell = true;
    for (const writer::SaveWriterResult& result : results)
        allWell = Tell(result, box) && allWell;
    return allWell;
}

// Waits for every save whose line is still to come and answers their results. A save already answered
// elsewhere (by a wait of the writer's own) leaves its line unsaid.
std::vector<writer::SaveWriterResult> WaitForLinedSaves()
{
    std::vector<writer::SaveWriterResult> results;
    const std::vector<LineOnceWritten> pending = LinesOnceWritten();
    for (const LineOnceWritten& lined : pending) {
        writer::SaveWriterResult result = writer::WaitForSave(lined.ticket);
        if (result.ticket == lined.ticket) {
            results.push_back(std::move(result));
        } else {
            std::erase_if(LinesOnceWritten(),
                          [&](const LineOnceWritten& waiting) { return waiting.ticket == lined.ticket; });
        }
    }
    return results;
}

// Waits for a save of path still on its way, then says what the writer's finished saves found.
void WaitForPath(const String& path)
{
    writer::WaitForSaveTarget(path.View());
    ReportFinishedSaves();
}

// The save folder, named with its closing backslash, made when it is missing.
struct SaveFolderCheck {
    String name;  // without the closing backslash
    bool ready = false;
};

SaveFolderCheck EnsureSaveFolder(const String& saveFolder)
{
    SaveFolderCheck folder{saveFolder};
    if (folder.name.Length() > 0 && folder.name[folder.name.Length() - 1] == u'\\')
        folder.name.Truncate(folder.name.Length() - 1);
    folder.ready = FileSystem::IsDirectory(folder.name) || FileSystem::CreateDirectory(folder.name);
    return folder;
}

// The World's saved game handed to the writer: written once, straight into the room the writer gave back
// from an earlier save, which then goes to the writer as it is. Nothing when the game could not be written.
std::optional<writer::SaveTicket> QueueSavedGame(World& world, const String& tempPath, const String& path)
{
    MemoryStream image;
    image.Adopt(writer::TakeSpareSaveBuffer());
    if (!world.SaveImage(image))
        return std::nullopt;
    return writer::QueueSave(tempPath.View(), path.View(), image.Release());
}

// When a slot's save is done with: once the writer has it, or once it is on the disk.
enum class SaveWait {
    ForTheDisk,
    ForTheWriter,
};

// A slot's save through the save folder's temporary file, its failures shown; with a line, the line is
// said once the save is on the disk.
bool SaveSlot(World& world, const String& saveFolder, const String& path, SaveWait wait,
              const String* lineOnceWritten = nullptr)
{
    ReportFinishedSaves();
    const SaveFolderCheck folder = EnsureSaveFolder(saveFolder);
    if (!folder.ready) {
        Installed<ModelDialogs>().ShowMessage(MessageColour(&world), String(),
                                              String::Format(u"Unable to create '%s' folder: ErrorCode: 0x%08X",
                                                             folder.name.Chars(), FileSystem::LastError()));
    }
    const std::optional<writer::SaveTicket> ticket =
        QueueSavedGame(world, String::Concat(saveFolder, String(TempSaveFileName)), path);
    if (!ticket) {
        ShowFailure(&world, String(SaveFailedText));
        return false;
    }
    if (lineOnceWritten != nullptr)
        LinesOnceWritten().push_back({*ticket, *lineOnceWritten});
    if (wait == SaveWait::ForTheWriter)
        return true;
    const writer::SaveWriterResult result = writer::WaitForSave(*ticket);
    if (result.ok)
        return true;
    ShowFailure(&world, FailureText(result));
    return false;
}

// Every save lined up or under way finished, each failure told in `box`; false when one failed.
bool FinishAll(FailureBox box)
{
    const bool lined = TellAll(WaitForLinedSaves(), box);
    return TellAll(writer::WaitForSaveWriter(), box) && lined;
}

}  // namespace

bool SaveQuitSession(World& world, const String& saveFolder)
{
    if (!EnsureSaveFolder(saveFolder).ready)
        return false;
    const std::optional<writer::SaveTicket> ticket =
        QueueSavedGame(world, saveFolder + SessionTempFileName, saveFolder + SessionFileName);
    return ticket && writer::WaitForSave(*ticket).ok;
}

bool SaveGame(World& world, const String& saveFolder, const String& path)
{
    return SaveSlot(world, saveFolder, path, SaveWait::ForTheDisk);
}

bool SaveGameInBackground(World& world, const String& saveFolder, const String& path)
{
    return SaveSlot(world, saveFolder, path, SaveWait::ForTheWriter);
}

bool SaveGameThenSay(World& world, const String& saveFolder, const String& path, const String& line)
{
    return SaveSlot(world, saveFolder, path, SaveWait::ForTheWriter, &line);
}

bool SaveGame(const String& path)
{
    World* world = Services().world;
    if (!world)
        return false;
    return SaveGame(*world, SaveFolder, path);
}

bool SaveGameInBackground(const String& path)
{
    World* world = Services().world;
    if (!world)
        return false;
    return SaveGameInBackground(*world, SaveFolder, path);
}

bool ReadGameFile(const String& path, MemoryStream& out, uint32_t largestSize)
{
    WaitForPath(path);
    return ReadWholeFile(path, out, largestSize);
}

bool ReadGameHeader(const String& path, ScenarioInfo& info)
{
    WaitForPath(path);
    return ReadScenarioFile(path, info);
}

FileStream* OpenGameFile(const String& path)
{
    WaitForPath(path);
    return FileStream::Open(path);
}

bool GameFileExists(const String& path)
{
    WaitForPath(path);
    return FileSystem::FileExists(path);
}

bool DeleteGameFile(const String& path)
{
    WaitForPath(path);
    return FileSystem::DeleteFile(path);
}

bool ReportFinishedSaves()
{
    return TellAll(writer::TakeFinishedSaves(), FailureBox::GameDialog);
}

bool FinishSaves()
{
    return FinishAll(FailureBox::GameDialog);
}

bool FinishSavesAtProgramEnd()
{
    return FinishAll(FailureBox::SystemBox);
}

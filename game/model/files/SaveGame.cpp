#include "game/model/files/SaveGame.h"

#include "device/SaveWriter.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/GameServices.h"
#include "game/model/program/Globals.h"
#include "game/model/world/World.h"
#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/FileSystem.h"

namespace {

int32_t MessageColour(const World& world)
{
    const Player* human = world.ActiveHuman();
    return human ? human->Colour() : -1;
}

void ShowFailure(const World& world, const String& text)
{
    Installed<ModelDialogs>().ShowMessage(MessageColour(world), String(FailureCaption), text);
}

// How far a save went: the temporary file could not be made, it could not be written or moved, or the
// game is saved (or, in the background, written and its last stage started).
enum class SaveStep {
    NotCreated,
    NotWritten,
    Saved,
};

// When the written temporary file is moved over its target: in the call, or on the device's save writer
// once the call has returned.
enum class ReplaceTiming {
    InTheCall,
    InBackground,
};

// The game into a fresh temporary file and the file moved over the target; on any failure after the file
// was made the temporary one is removed. ReplaceFile writes the file through to storage before it moves
// it over the target, so it is not synced here as well: End Turn would wait for the disk twice.
SaveStep WriteThroughTemporary(World& world, const String& tempPath, const String& path, ReplaceTiming timing)
{
    bool written = false;
    {
        FileStreamRef file(FileStream::Create(tempPath));
        if (!file)
            return SaveStep::NotCreated;
        written = world.Save(*file);
    }
    if (written && timing == ReplaceTiming::InBackground) {
        device::FileSystem::ReplaceFileInBackground(tempPath.View(), path.View());
        return SaveStep::Saved;
    }
    if (written && FileSystem::ReplaceFile(tempPath, path))
        return SaveStep::Saved;
    FileSystem::DeleteFile(tempPath);
    return SaveStep::NotWritten;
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

// A slot's save through the save folder's temporary file, its failures shown.
bool SaveSlot(World& world, const String& saveFolder, const String& path, ReplaceTiming timing)
{
    FinishPendingSave();
    const SaveFolderCheck folder = EnsureSaveFolder(saveFolder);
    if (!folder.ready) {
        Installed<ModelDialogs>().ShowMessage(MessageColour(world), String(),
                                              String::Format(u"Unable to create '%s' folder: ErrorCode: 0x%08X",
                                                             folder.name.Chars(), FileSystem::LastError()));
    }

    switch (WriteThroughTemporary(world, String::Concat(saveFolder, String(TempSaveFileName)), path, timing)) {
    case SaveStep::NotCreated:
        ShowFailure(world,
                    String::Format(u"Unable to save [%s], ErrorCode: 0x%08X", path.Chars(), FileSystem::LastError()));
        return false;
    case SaveStep::NotWritten:
        ShowFailure(world, String(SaveFailedText));
        return false;
    case SaveStep::Saved:
        break;
    }
    return true;
}

}  // namespace

bool FinishPendingSave()
{
    if (device::FileSystem::WaitForSaveWriter().ok)
        return true;
    // The save's last stage failed after its frame: said now, as a save in the frame would have said it.
    const Player* human = Services().world ? Services().world->ActiveHuman() : nullptr;
    Installed<ModelDialogs>().ShowMessage(human ? human->Colour() : -1, String(FailureCaption), String(SaveFailedText));
    return false;
}

bool WriteSavedGame(World& world, const String& tempPath, const String& path)
{
    FinishPendingSave();
    return WriteThroughTemporary(world, tempPath, path, ReplaceTiming::InTheCall) == SaveStep::Saved;
}

bool SaveQuitSession(World& world, const String& saveFolder)
{
    if (!EnsureSaveFolder(saveFolder).ready)
        return false;
    return WriteSavedGame(world, saveFolder + SessionTempFileName, saveFolder + SessionFileName);
}

bool SaveGame(World& world, const String& saveFolder, const String& path)
{
    return SaveSlot(world, saveFolder, path, ReplaceTiming::InTheCall);
}

bool SaveGameInBackground(World& world, const String& saveFolder, const String& path)
{
    return SaveSlot(world, saveFolder, path, ReplaceTiming::InBackground);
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

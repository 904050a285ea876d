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
    Installed<ModelDialogs>().ShowMessage(MessageColour(world), String(u"Failure"), text);
}

// Writes the game into the temporary file; false when anything was not written. ReplaceFile writes the
// file through to storage before it moves it over the target, so it is not synced here as well: End Turn
// would wait for the disk twice.
bool WriteTemporary(World& world, FileStream& file)
{
    return world.Save(file);
}

// The slot's temporary file with the game written into it, the folder made first when missing. False,
// with the failure shown and the temporary file removed, when it could not be written.
bool WriteSlotTemporary(World& world, const String& saveFolder, const String& path, const String& tempPath)
{
    String folder = saveFolder;
    if (folder.Length() > 0 && folder[folder.Length() - 1] == u'\\')
        folder.Truncate(folder.Length() - 1);
    if (!FileSystem::IsDirectory(folder) && !FileSystem::CreateDirectory(folder)) {
        Installed<ModelDialogs>().ShowMessage(MessageColour(world), String(),
                                              String::Format(u"Unable to create '%s' folder: ErrorCode: 0x%08X",
                                                             folder.Chars(), FileSystem::LastError()));
    }
    FileStreamRef file(FileStream::CreateNew(tempPath));
    if (!file) {
        ShowFailure(world,
                    String::Format(u"Unable to save [%s], ErrorCode: 0x%08X", path.Chars(), FileSystem::LastError()));
        return false;
    }
    const bool written = WriteTemporary(world, *file);
    file.Reset();
    if (!written) {
        FileSystem::DeleteFile(tempPath);
        ShowFailure(world, String(u"Unable to save game!"));
    }
    return written;
}

}  // namespace

bool FinishPendingSave()
{
    if (device::FileSystem::WaitForSaveWriter().ok)
        return true;
    // The save's last stage failed after its frame: said now, as a save in the frame would have said it.
    const Player* human = Services().world ? Services().world->ActiveHuman() : nullptr;
    Installed<ModelDialogs>().ShowMessage(human ? human->Colour() : -1, String(u"Failure"),
                                          String(u"Unable to save game!"));
    return false;
}

bool WriteSavedGame(World& world, const String& tempPath, const String& path)
{
    FinishPendingSave();
    bool written = false;
    {
        FileStreamRef file(FileStream::CreateNew(tempPath));
        if (!file)
            return false;
        written = WriteTemporary(world, *file);
    }
    if (written && FileSystem::ReplaceFile(tempPath, path))
        return true;
    FileSystem::DeleteFile(tempPath);
    return false;
}

bool SaveGame(World& world, const String& saveFolder, const String& path)
{
    FinishPendingSave();
    const String tempPath = String::Concat(saveFolder, String(TempSaveFileName));
    if (!WriteSlotTemporary(world, saveFolder, path, tempPath))
        return false;
    if (!FileSystem::ReplaceFile(tempPath, path)) {
        FileSystem::DeleteFile(tempPath);
        ShowFailure(world, String(u"Unable to save game!"));
        return false;
    }
    return true;
}

bool SaveGameInBackground(World& world, const String& saveFolder, const String& path)
{
    FinishPendingSave();
    const String tempPath = String::Concat(saveFolder, String(TempSaveFileName));
    if (!WriteSlotTemporary(world, saveFolder, path, tempPath))
        return false;
    device::FileSystem::ReplaceFileInBackground(tempPath.View(), path.View());
    return true;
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

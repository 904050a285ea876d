#include "game/model/files/SaveGame.h"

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
// game is saved.
enum class SaveStep {
    NotCreated,
    NotWritten,
    Saved,
};

// The game into a fresh temporary file and the file moved over the target; on any failure after the file
// was made the temporary one is removed. ReplaceFile writes the file through to storage before it moves
// it over the target, so it is not synced here as well: End Turn would wait for the disk twice.
SaveStep WriteThroughTemporary(World& world, const String& tempPath, const String& path)
{
    bool written = false;
    {
        FileStreamRef file(FileStream::CreateNew(tempPath));
        if (!file)
            return SaveStep::NotCreated;
        written = world.Save(*file);
    }
    if (written && FileSystem::ReplaceFile(tempPath, path))
        return SaveStep::Saved;
    FileSystem::DeleteFile(tempPath);
    return SaveStep::NotWritten;
}

}  // namespace

bool WriteSavedGame(World& world, const String& tempPath, const String& path)
{
    return WriteThroughTemporary(world, tempPath, path) == SaveStep::Saved;
}

bool SaveQuitSession(World& world, const String& saveFolder)
{
    String folder = saveFolder;
    if (folder.Length() > 0 && folder[folder.Length() - 1] == u'\\')
        folder.Truncate(folder.Length() - 1);
    if (!FileSystem::IsDirectory(folder) && !FileSystem::CreateDirectory(folder))
        return false;
    return WriteSavedGame(world, saveFolder + SessionTempFileName, saveFolder + SessionFileName);
}

bool SaveGame(World& world, const String& saveFolder, const String& path)
{
    String folder = saveFolder;
    if (folder.Length() > 0 && folder[folder.Length() - 1] == u'\\')
        folder.Truncate(folder.Length() - 1);
    if (!FileSystem::IsDirectory(folder) && !FileSystem::CreateDirectory(folder)) {
        Installed<ModelDialogs>().ShowMessage(MessageColour(world), String(),
                                              String::Format(u"Unable to create '%s' folder: ErrorCode: 0x%08X",
                                                             folder.Chars(), FileSystem::LastError()));
    }

    switch (WriteThroughTemporary(world, String::Concat(saveFolder, String(TempSaveFileName)), path)) {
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

bool SaveGame(const String& path)
{
    World* world = Services().world;
    if (!world)
        return false;
    return SaveGame(*world, SaveFolder, path);
}

// zv_program_folder_names: prints every name the program writes or reads in its own folder beyond what it
// ships, one a line, relative to the folder with slashes: the settings and their temporary, the hall of
// fame and its temporary, the screenshot, the device's registry and its temporary, the window's lock,
// and the save folder's slots, session and temporaries. Every name is taken from where the program
// names it, so a name the program changes is the name tested; planted_names.sh plants eight kinds of
// thing at each (a link, a pipe, a hard link to the lock, a folder, ...).
#include "game/model/program/ProgramFolderNames.h"
#include "device/Headless.h"
#include "device/InstanceLock.h"
#include "device/Utf16.h"
#include "game/model/files/SaveGame.h"
#include "game/model/files/SaveSlots.h"
#include "vuvoz/io/FileStream.h"
#include "vuvoz/ui/MainWindow.h"

#include <cstdio>
#include <string>

namespace {

void Print(const String& name)
{
    std::string text = name.ToUtf8();
    for (char& c : text)
        if (c == '\\')
            c = '/';
    std::printf("%s\n", text.c_str());
}

// The device names its files by host path in its state folder, which is the program folder.
void PrintBaseName(const std::string& hostPath)
{
    std::printf("%s\n", hostPath.substr(hostPath.rfind('/') + 1).c_str());
}

}  // namespace

int main()
{
    Print(String(SettingsFileName));
    Print(String(SettingsFileName) + ReplaceTemporarySuffix);
    Print(String(HighScoreFileName));
    Print(String(HighScoreFileName) + ReplaceTemporarySuffix);
    Print(String(ScreenshotFileName));
    PrintBaseName(device::headless::RegistryFilePath());
    PrintBaseName(device::headless::RegistryTemporaryPath());
    PrintBaseName(device::InstanceLockPath(MainWindow::ClassName));
    const String save(SaveFolderName);
    Print(save + TempSaveFileName);
    Print(save + SessionFileName);
    Print(save + SessionTempFileName);
    for (int slot = 0; slot < SaveSlotCount; ++slot)
        Print(SaveSlotPath(save, slot));
    return 0;
}

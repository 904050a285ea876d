#pragma once

// FileSystem: questions about paths and the file operations of the game, on the game's own paths
// (backslashes, folders ending in a backslash; see device/FileSystem.h for how they reach the host).
// Failures are plain false or 0 results; LastError() then tells the host's error code, which the save
// dialogs show.

#include "device/FileSystem.h"
#include "vuvoz/base/String.h"

#include <cstdint>
#include <functional>

namespace FileSystem {

bool FileExists(const String& path);  // exists and is not a folder
bool IsDirectory(const String& path);  // exists and is a folder
// An existing file: deleted, true on success. A missing path or a folder: true, nothing done.
bool DeleteFile(const String& path);
// An existing file: renamed, replacing an existing target file, true on success. Missing or a folder:
// false.
bool MoveFile(const String& source, const String& target);
bool RenameFile(const String& source, const String& target);
// For savers: the finished temporary file is written through to storage and renamed over the target in
// one step; the target is always either the old file or the whole new one.
bool ReplaceFile(const String& source, const String& target);
// An existing file copied over target (replacing it); false otherwise.
bool CopyFile(const String& source, const String& target);
bool CreateDirectory(const String& path);
// An existing folder: removed, true on success. Anything else: true, nothing done.
bool RemoveDirectory(const String& path);
// 0 when the file cannot be opened or its size read.
uint32_t GetFileSizeByPath(const String& path);

// The program file's full path in the game's form.
String GetModulePath();
// out = the program file's path up to and including its last backslash; unchanged when there is none.
void GetProgramFolder(String& out);
// out = the part of the program file's path after its last backslash; unchanged when there is none.
void GetProgramFileName(String& out);

// The host's error code of the last failed file call.
uint32_t LastError();

// One entry a folder search found.
struct FoundFile {
    String name;  // no folder
    bool isDirectory = false;
    uint32_t size = 0;  // clamped to 32 bits
};
// Calls visit for every entry of folder matching the wildcard pattern ('*', '?'; letters of either case),
// in the host's order, until visit returns false. False when the folder cannot be read.
bool FindFiles(const String& folder, const char16_t* pattern, const std::function<bool(const FoundFile&)>& visit);

// A file mapped read-only into memory (the sprite file, when the command line asks for it).
using MappedFile = device::FileSystem::MappedFile;

}  // namespace FileSystem

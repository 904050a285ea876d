#pragma once

// Files and folders on the host.
//
// Paths come in the game's form: UTF-16 text with backslashes ("Data\\game.gfx", folders ending in a
// backslash). At the system call every backslash becomes a slash and the text becomes UTF-8; names keep
// their case. Paths that come back out (the program's own path, the names a search finds) are turned the
// other way: slashes become backslashes, so the game's "up to the last backslash" rules work on them and
// handing them back in reaches the same host file. A host name that itself holds a backslash cannot be
// named from the game; nothing the game ships uses one.
//
// Every call that fails records the host's error number, which LastError() returns until the next failure
// (the save dialogs show it as "ErrorCode: 0x%08X"). Successful calls leave it alone.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace device {

// The host form of a game path: UTF-16 to UTF-8, backslashes to slashes. Unpaired surrogates become
// U+FFFD.
std::string HostPath(std::u16string_view gamePath);
// The game form of a host path: UTF-8 to UTF-16, slashes to backslashes. Malformed bytes become U+FFFD.
std::u16string GamePath(std::string_view hostPath);

namespace FileSystem {

// The error number of the last failed call on this thread (0 when none failed yet).
uint32_t LastError();
void SetLastError(uint32_t code);

// ---- File handles: an int descriptor, -1 when closed.
inline constexpr int InvalidHandle = -1;

// The two ways a file of the program's folder is opened; nothing else opens one.
//
// An existing regular file for reading; readers share it with other readers. Anything else at the name (a
// folder, a pipe, a device) is refused at once, without waiting and without being opened; a link to a
// regular file reads as that file. -1 on failure.
[[nodiscard]] int OpenRead(std::u16string_view path);
// Creates the file afresh for writing, the final file as well as a temporary that is renamed into place:
// whatever stands at the name (a stale file, a hard link, a link, a dangling link, a pipe, a socket, an
// empty folder) is removed, never what a link names, and the new file is made exclusively without
// following links, so the writing lands in this file only and never waits. Only this copy of the program
// writes its folder (the instance lock keeps every other out), so the name is its own to clear: a reader
// that has the old file open keeps its bytes. The writer holds the file alone: OpenRead of it fails until
// it is closed, and so does CreateNew of a file this process is still writing (EBUSY). Refused as well: a
// folder at the name that holds something (ENOTEMPTY), and a name whose folder is a link (ELOOP), which
// would carry the writing out of the program folder. -1 on failure.
[[nodiscard]] int CreateNew(std::u16string_view path);
// The lock file at path, opened for reading (a lock file holds nothing) to be flocked by the caller: a
// regular file at the name is taken as it stands, so that every start locks the same file (one its owner
// cannot read is made readable first); anything else (a hard link to another file, a link, a dangling
// link, a pipe, a socket, an empty folder) is removed and, with create, a file made afresh as CreateNew makes it. A
// folder that holds something is refused. -1 on failure, and without create when no regular file stands there.
[[nodiscard]] int OpenLockFile(std::u16string_view path, bool create);
void Close(int handle);

// Bytes actually moved (0 on failure or at the end).
[[nodiscard]] uint32_t Read(int handle, void* buffer, uint32_t count);
[[nodiscard]] uint32_t Write(int handle, const void* buffer, uint32_t count);
// Every byte written, a write a signal interrupted taken up again; false, the error recorded, when the
// storage refused. For the device's own files: FailNthWrite does not count it.
[[nodiscard]] bool WriteAll(int handle, const void* data, size_t count);
// For tests of crash safety: the n-th file write from now fails as a full disk would (nothing written,
// the error code ENOSPC); 0 turns it off. The failure happens once.
void FailNthWrite(uint32_t n);
// Origin 0 start, 1 current, 2 end (any other value counts as 0). The new position, or nothing when the
// seek failed (a position before the start, or beyond what 32 bits can tell).
std::optional<uint32_t> Seek(int handle, int64_t offset, int origin);
std::optional<uint32_t> Tell(int handle);
// The file's size; nothing when it cannot be read or does not fit 32 bits.
std::optional<uint32_t> Size(int handle);
// Writes everything through to storage; false when the storage refused.
[[nodiscard]] bool Flush(int handle);

// ---- Questions about paths.
struct Attributes {
    bool isDirectory = false;
    bool isReadOnly = false;  // the user cannot write it
    uint64_t size = 0;
};
// Nothing for a path that does not exist.
std::optional<Attributes> GetAttributes(std::u16string_view path);
bool FileExists(std::u16string_view path);  // exists and is not a folder
bool IsDirectory(std::u16string_view path);  // exists and is a folder
// The size of a file, 0 when it cannot be opened or its size read.
uint32_t GetFileSizeByPath(std::u16string_view path);

// ---- Changing the file system.
// An existing file is deleted (true on success); a missing path or a folder: true, nothing done.
bool DeleteFile(std::u16string_view path);
// An existing file is renamed to target (true on success); a missing source or a folder: false. An
// existing target file is replaced in one step.
[[nodiscard]] bool MoveFile(std::u16string_view source, std::u16string_view target);
// For savers: writes the source through to storage, then renames it over the target in one step, so that
// the target is always either the old file or the whole new one. The folder's entry is synced as well.
[[nodiscard]] bool ReplaceFile(std::u16string_view source, std::u16string_view target);
// Copies an existing file, replacing an existing target; false otherwise. The copy goes to a temporary name
// beside the target first, so a failed copy leaves the old target in place.
[[nodiscard]] bool CopyFile(std::u16string_view source, std::u16string_view target);
// A trailing backslash is allowed. True on success (false when it exists already).
bool CreateDirectory(std::u16string_view path);
// An existing folder is removed (it must be empty), true on success; anything else: true, nothing done.
bool RemoveDirectory(std::u16string_view path);

// ---- Searching a folder.
struct FindEntry {
    std::u16string name;  // the entry's name as stored, no folder
    bool isDirectory = false;
    uint64_t size = 0;
};
// The platform's wildcard match: '*' any run of characters, '?' exactly one; letters A-Z match either
// case, as the handheld's file system did, so "*.zvm" also lists "OLD.ZVM".
bool MatchesWildcard(std::u16string_view pattern, std::u16string_view name);
// Calls visit for every entry of folder (a trailing backslash is allowed) whose name matches pattern,
// "." and ".." excluded, in the host's order; visit returns false to stop early. False when the folder
// cannot be read.
bool FindFiles(std::u16string_view folder, std::u16string_view pattern,
               const std::function<bool(const FindEntry&)>& visit);

// ---- The program's own file, in the game's form (see the top): "\\usr\\games\\ZorVane\\zorvane".
// Empty when it cannot be read.
std::u16string GetModulePath();
// The module path up to and including its last backslash: "\\usr\\games\\ZorVane\\".
std::u16string GetProgramFolder();

// ---- Read-only memory mapping of a whole file. Owns the mapping; unmapped on destruction.
class MappedFile {
public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    ~MappedFile();

    // Maps the file read-only; false (and nothing mapped) when it cannot be opened, is empty or is larger
    // than 32 bits can tell.
    [[nodiscard]] bool Open(std::u16string_view path);
    void Close();

    bool IsOpen() const { return m_data != nullptr; }
    const uint8_t* Data() const { return m_data; }
    uint32_t Size() const { return m_size; }

private:
    const uint8_t* m_data = nullptr;
    uint32_t m_size = 0;
};

}  // namespace FileSystem
}  // namespace device

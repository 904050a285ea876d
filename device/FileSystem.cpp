#include "device/FileSystem.h"

#include "device/SaveWriter.h"
#include "device/Utf16.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace device {

namespace {

thread_local uint32_t t_lastError = 0;

void RecordError()
{
    t_lastError = static_cast<uint32_t>(errno);
}

// The folder part of a host path, "." when it has none.
std::string HostFolderOf(const std::string& hostPath)
{
    const size_t slash = hostPath.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return hostPath.substr(0, slash);
}

std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

bool SyncFolderOf(const std::string& hostPath)
{
    const int folder = ::open(HostFolderOf(hostPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        RecordError();
        return false;
    }
    const bool ok = ::fsync(folder) == 0;
    if (!ok) {
        RecordError();
    }
    ::close(folder);
    return ok;
}

// An existing regular file opened for reading, with its status; -1 with the error recorded otherwise.
// The open does not wait: a pipe or a device planted under a game file's name would block a plain open
// for good, or do what opening that device does. So the name is looked at first and only a regular file
// is opened, without blocking and without becoming the terminal's, and what was opened is looked at again
// (the name may have changed in between). A link to a regular file is that file: reading changes nothing.
int OpenExisting(const std::string& hostPath, struct stat& info)
{
    if (::stat(hostPath.c_str(), &info) != 0) {
        RecordError();
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        RecordError();
        return -1;
    }
    const int handle = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (handle < 0) {
        RecordError();
        return -1;
    }
    const bool statted = ::fstat(handle, &info) == 0;
    if (!statted || !S_ISREG(info.st_mode)) {
        if (statted) {
            errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        }
        RecordError();
        ::close(handle);
        return -1;
    }
    const int flags = ::fcntl(handle, F_GETFL);
    if (flags < 0 || ::fcntl(handle, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        RecordError();
        ::close(handle);
        return -1;
    }
    return handle;
}

// The files this process is writing (made by CreateNew and not yet closed), by handle and by what they are
// on the disk. Only this process can be writing a file of the program folder: the instance lock keeps
// every other copy out. So a regular file at a name being made afresh is cleared whoever else has it open
// (a reader keeps its bytes; a hard link to the window's own lock file is only a name), unless it is one
// of these, whose writer would then lose its file to the next one.
struct Writer {
    int handle = -1;
    dev_t device = 0;
    ino_t inode = 0;
};

struct Writers {
    std::mutex lock;
    std::vector<Writer> open;
};

// Never destroyed: the globals' destructors write files (the settings) after every other static is gone.
Writers& TheWriters()
{
    static Writers* writers = new Writers;
    return *writers;
}

void NoteWriter(int handle)
{
    struct stat info { };
    if (::fstat(handle, &info) != 0) {
        return;
    }
    Writers& writers = TheWriters();
    const std::lock_guard<std::mutex> hold(writers.lock);
    writers.open.push_back(Writer{handle, info.st_dev, info.st_ino});
}

void ForgetWriter(int handle)
{
    Writers& writers = TheWriters();
    const std::lock_guard<std::mutex> hold(writers.lock);
    std::erase_if(writers.open, [handle](const Writer& writer) { return writer.handle == handle; });
}

bool BeingWritten(const struct stat& entry)
{
    Writers& writers = TheWriters();
    const std::lock_guard<std::mutex> hold(writers.lock);
    return std::any_of(writers.open.begin(), writers.open.end(), [&entry](const Writer& writer) {
        return writer.device == entry.st_dev && writer.inode == entry.st_ino;
    });
}

// The folder at hostPath removed when it is empty; false, errno set, for a folder that holds something.
bool RemoveEmptyFolder(const std::string& hostPath)
{
    if (::rmdir(hostPath.c_str()) == 0 || errno == ENOENT) {
        return true;
    }
    if (errno == EEXIST) {
        errno = ENOTEMPTY;
    }
    return false;
}

// Removes whatever stands at hostPath, the entry itself and never what a link names: a file, a link, a
// hard link, a pipe, a socket, an empty folder. False, with the error recorded, for a folder that holds
// something (ENOTEMPTY: it is the player's, not a stale name) or an entry that cannot be removed; true when
// nothing is left.
bool RemoveEntry(const std::string& hostPath)
{
    struct stat info { };
    if (::lstat(hostPath.c_str(), &info) != 0) {
        return true;
    }
    const bool removed =
        S_ISDIR(info.st_mode) ? RemoveEmptyFolder(hostPath) : ::unlink(hostPath.c_str()) == 0 || errno == ENOENT;
    if (!removed) {
        RecordError();
    }
    return removed;
}

// Whether the folder that holds hostPath is reached without a link in its last step. The program folder
// is found by its real path (the system's own name of the program file), so a link there, standing for
// "Save", was planted in the folder and would carry the writing out of it.
bool HeldInARealFolder(const std::string& hostPath)
{
    struct stat folder { };
    const std::string name = HostFolderOf(hostPath);
    if (::lstat(name.c_str(), &folder) != 0) {
        RecordError();
        return false;
    }
    if (!S_ISDIR(folder.st_mode)) {
        errno = S_ISLNK(folder.st_mode) ? ELOOP : ENOTDIR;
        RecordError();
        return false;
    }
    return true;
}

// A file made afresh at hostPath for writing, which cannot turn out to be anything already there: what
// stands at the name is removed first (RemoveEntry), and the file is created exclusively without
// following links, in a folder that is no link either. Refused: a folder at the name that holds
// something, and a file this process is still writing. -1 with the error recorded otherwise.
int CreateFresh(const std::string& hostPath, mode_t mode)
{
    if (!HeldInARealFolder(hostPath)) {
        return -1;
    }
    struct stat entry { };
    if (::lstat(hostPath.c_str(), &entry) == 0 && S_ISREG(entry.st_mode) && BeingWritten(entry)) {
        errno = EBUSY;
        RecordError();
        return -1;
    }
    if (!RemoveEntry(hostPath)) {
        return -1;
    }
    const int handle = ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (handle < 0) {
        RecordError();
    }
    return handle;
}

// Makes the regular file at hostPath readable for its owner when it is not (a lock file left with no
// permissions): the same file stays the lock, so a copy that holds it keeps every other start out. The
// file is opened by its name without following a link and changed through what was opened. False when it
// cannot be (another owner's file, a read-only system), with the error recorded.
bool MakeReadable(const std::string& hostPath)
{
    const int path = ::open(hostPath.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (path < 0) {
        RecordError();
        return false;
    }
    struct stat info { };
    bool made = ::fstat(path, &info) == 0 && S_ISREG(info.st_mode);
    if (made) {
        const std::string opened = "/proc/self/fd/" + std::to_string(path);
        made = ::chmod(opened.c_str(), (info.st_mode & 07777) | S_IRUSR | S_IWUSR) == 0;
    }
    if (!made) {
        RecordError();
    }
    ::close(path);
    return made;
}

char16_t FoldAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

}  // namespace

std::string HostPath(std::u16string_view gamePath)
{
    std::string host = Utf8FromUtf16(gamePath);
    for (char& c : host) {
        if (c == '\\') {
            c = '/';
        }
    }
    return host;
}

std::u16string GamePath(std::string_view hostPath)
{
    std::u16string game = Utf16FromUtf8(hostPath);
    for (char16_t& c : game) {
        if (c == u'/') {
            c = u'\\';
        }
    }
    return game;
}

namespace FileSystem {

uint32_t LastError()
{
    return t_lastError;
}

void SetLastError(uint32_t code)
{
    t_lastError = code;
}

int OpenRead(std::u16string_view path)
{
    struct stat info { };
    const int handle = OpenExisting(HostPath(path), info);
    if (handle < 0) {
        return InvalidHandle;
    }
    // Readers share; a writer holding the file keeps them out.
    if (::flock(handle, LOCK_SH | LOCK_NB) != 0) {
        RecordError();
        ::close(handle);
        return InvalidHandle;
    }
    return handle;
}

int CreateNew(std::u16string_view path)
{
    const int handle = CreateFresh(HostPath(path), 0644);
    if (handle < 0) {
        return InvalidHandle;
    }
    // Nothing else has the fresh file yet; the lock keeps readers out until it is closed.
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
        RecordError();
        ::close(handle);
        return InvalidHandle;
    }
    NoteWriter(handle);
    return handle;
}

int OpenLockFile(std::u16string_view path, bool create)
{
    const std::string host = HostPath(path);
    // A regular file at the name is the lock, whoever holds it now: it is never removed, or a second
    // start would lock a file of its own beside the first one's. One that cannot be read is made
    // readable, still the same file. Anything else is put aside for a file made afresh. A start that
    // races another to the name tries again.
    bool madeReadable = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        struct stat info { };
        // A hard link (a regular file of more than one name) is another file's name: locking it would
        // lock that file (a save, the sprites) against the program's own reading of it. No running
        // copy holds one, since every start replaces it.
        if (::lstat(host.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1) {
            const int handle = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY);
            if (handle >= 0 && ::fstat(handle, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1) {
                return handle;
            }
            if (handle >= 0) {
                ::close(handle);
            }
            if (handle < 0 && (errno == EACCES || errno == EPERM) && !madeReadable) {
                madeReadable = true;
                if (!MakeReadable(host)) {
                    return InvalidHandle;
                }
                continue;
            }
            if (handle < 0 && errno != ENOENT && errno != ELOOP) {
                RecordError();
                return InvalidHandle;
            }
            continue;
        }
        if (!create) {
            SetLastError(ENOENT);
            return InvalidHandle;
        }
        if (!RemoveEntry(host)) {
            return InvalidHandle;
        }
        const int handle = ::open(host.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (handle >= 0) {
            return handle;
        }
        if (errno != EEXIST) {
            RecordError();
            return InvalidHandle;
        }
    }
    SetLastError(EAGAIN);
    return InvalidHandle;
}

void Close(int handle)
{
    if (handle >= 0) {
        ForgetWriter(handle);
        ::close(handle);
    }
}

uint32_t Read(int handle, void* buffer, uint32_t count)
{
    if (handle < 0 || buffer == nullptr) {
        SetLastError(EBADF);
        return 0;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(handle, out + done, count - done);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            RecordError();
            break;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<uint32_t>(got);
    }
    return done;
}

namespace {

// Writes left before the injected failure; 0: none armed.
std::atomic<uint32_t> g_writesBeforeFailure{0};

}  // namespace

void FailNthWrite(uint32_t n)
{
    g_writesBeforeFailure = n;
}

bool WriteAll(int handle, const void* data, size_t count)
{
    const auto* in = static_cast<const uint8_t*>(data);
    while (count > 0) {
        const ssize_t written = ::write(handle, in, count);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            RecordError();
            return false;
        }
        in += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

uint32_t Write(int handle, const void* buffer, uint32_t count)
{
    if (handle < 0 || buffer == nullptr) {
        SetLastError(EBADF);
        return 0;
    }
    uint32_t armed = g_writesBeforeFailure.load();
    while (armed != 0 && !g_writesBeforeFailure.compare_exchange_weak(armed, armed - 1)) { }
    if (armed == 1) {
        SetLastError(ENOSPC);
        return 0;
    }
    const auto* in = static_cast<const uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        const ssize_t put = ::write(handle, in + done, count - done);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            RecordError();
            break;
        }
        done += static_cast<uint32_t>(put);
    }
    return done;
}

std::optional<uint32_t> Seek(int handle, int64_t offset, int origin)
{
    const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    // Work out the target first so that a refused seek leaves the position where it was.
    int64_t base = 0;
    if (whence == SEEK_CUR) {
        const off_t current = ::lseek(handle, 0, SEEK_CUR);
        if (current < 0) {
            RecordError();
            return std::nullopt;
        }
        base = current;
    } else if (whence == SEEK_END) {
        struct stat info { };
        if (::fstat(handle, &info) != 0) {
            RecordError();
            return std::nullopt;
        }
        base = info.st_size;
    }
    const int64_t target = base + offset;
    if (target < 0 || target > int64_t{UINT32_MAX}) {
        SetLastError(EINVAL);
        return std::nullopt;
    }
    const off_t moved = ::lseek(handle, static_cast<off_t>(target), SEEK_SET);
    if (moved < 0) {
        RecordError();
        return std::nullopt;
    }
    return static_cast<uint32_t>(moved);
}

std::optional<uint32_t> Tell(int handle)
{
    const off_t current = ::lseek(handle, 0, SEEK_CUR);
    if (current < 0 || current > off_t{UINT32_MAX}) {
        if (current < 0) {
            RecordError();
        } else {
            SetLastError(EOVERFLOW);
        }
        return std::nullopt;
    }
    return static_cast<uint32_t>(current);
}

std::optional<uint32_t> Size(int handle)
{
    struct stat info { };
    if (::fstat(handle, &info) != 0) {
        RecordError();
        return std::nullopt;
    }
    if (info.st_size < 0 || info.st_size > off_t{UINT32_MAX}) {
        SetLastError(EFBIG);
        return std::nullopt;
    }
    return static_cast<uint32_t>(info.st_size);
}

bool Flush(int handle)
{
    if (::fsync(handle) != 0) {
        RecordError();
        return false;
    }
    return true;
}

namespace {

// The attributes, and the host's error number when there are none.
std::optional<Attributes> StatPath(std::u16string_view path, int& error)
{
    const std::string host = HostPath(path);
    struct stat info { };
    if (::stat(host.c_str(), &info) != 0) {
        error = errno;
        return std::nullopt;
    }
    Attributes attributes;
    attributes.isDirectory = S_ISDIR(info.st_mode);
    attributes.isReadOnly = ::access(host.c_str(), W_OK) != 0;
    attributes.size = info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
    return attributes;
}

// For the calls that succeed whether or not the path exists: the last error stays as it was.
std::optional<Attributes> QuietAttributes(std::u16string_view path)
{
    int ignored = 0;
    return StatPath(path, ignored);
}

}  // namespace

std::optional<Attributes> GetAttributes(std::u16string_view path)
{
    int error = 0;
    const auto attributes = StatPath(path, error);
    if (!attributes) {
        SetLastError(static_cast<uint32_t>(error));
    }
    return attributes;
}

bool FileExists(std::u16string_view path)
{
    const auto attributes = QuietAttributes(path);
    return attributes && !attributes->isDirectory;
}

bool IsDirectory(std::u16string_view path)
{
    const auto attributes = QuietAttributes(path);
    return attributes && attributes->isDirectory;
}

uint32_t GetFileSizeByPath(std::u16string_view path)
{
    const auto attributes = GetAttributes(path);
    if (!attributes || attributes->isDirectory || attributes->size > UINT32_MAX) {
        if (attributes) {
            SetLastError(attributes->isDirectory ? EISDIR : EFBIG);
        }
        return 0;
    }
    return static_cast<uint32_t>(attributes->size);
}

bool DeleteFile(std::u16string_view path)
{
    const auto attributes = QuietAttributes(path);
    if (!attributes || attributes->isDirectory) {
        return true;
    }
    if (::unlink(HostPath(path).c_str()) != 0) {
        RecordError();
        return false;
    }
    return true;
}

bool MoveFile(std::u16string_view source, std::u16string_view target)
{
    const auto attributes = GetAttributes(source);
    if (!attributes) {
        return false;
    }
    if (attributes->isDirectory) {
        SetLastError(EISDIR);
        return false;
    }
    if (::rename(HostPath(source).c_str(), HostPath(target).c_str()) != 0) {
        RecordError();
        return false;
    }
    return true;
}

bool ReplaceFile(std::u16string_view source, std::u16string_view target)
{
    const std::string hostSource = HostPath(source);
    struct stat info { };
    const int handle = OpenExisting(hostSource, info);
    if (handle < 0) {
        return false;
    }
    WaitAsSlowStorage();
    const bool synced = ::fsync(handle) == 0;
    if (!synced) {
        RecordError();
    }
    ::close(handle);
    if (!synced) {
        return false;
    }
    const std::string hostTarget = HostPath(target);
    WaitAsSlowStorage();
    if (::rename(hostSource.c_str(), hostTarget.c_str()) != 0) {
        RecordError();
        return false;
    }
    // The rename itself reaches storage with the folder's entry; a failure here leaves a complete file
    // under one of the two names, so it is not reported as a failed replace.
    WaitAsSlowStorage();
    SyncFolderOf(hostTarget);
    return true;
}

bool CopyFile(std::u16string_view source, std::u16string_view target)
{
    struct stat info { };
    const int in = OpenExisting(HostPath(source), info);
    if (in < 0) {
        return false;
    }
    const std::string hostTarget = HostPath(target);
    const std::string temporary = hostTarget + ".copy-" + std::to_string(::getpid());
    const int out = CreateFresh(temporary, info.st_mode & 0777);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    uint8_t buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            RecordError();
            ok = false;
            break;
        }
        if (got == 0) {
            break;
        }
        if (!WriteAll(out, buffer, static_cast<size_t>(got))) {
            ok = false;
            break;
        }
    }
    if (ok && ::fsync(out) != 0) {
        RecordError();
        ok = false;
    }
    ::close(in);
    if (::close(out) != 0 && ok) {
        RecordError();
        ok = false;
    }
    if (ok && ::rename(temporary.c_str(), hostTarget.c_str()) != 0) {
        RecordError();
        ok = false;
    }
    if (!ok) {
        const uint32_t error = t_lastError;
        ::unlink(temporary.c_str());
        t_lastError = error;
    }
    return ok;
}

bool CreateDirectory(std::u16string_view path)
{
    if (::mkdir(WithoutTrailingSlashes(HostPath(path)).c_str(), 0755) != 0) {
        RecordError();
        return false;
    }
    return true;
}

bool RemoveDirectory(std::u16string_view path)
{
    const auto attributes = QuietAttributes(path);
    if (!attributes || !attributes->isDirectory) {
        return true;
    }
    if (::rmdir(WithoutTrailingSlashes(HostPath(path)).c_str()) != 0) {
        RecordError();
        return false;
    }
    return true;
}

bool MatchesWildcard(std::u16string_view pattern, std::u16string_view name)
{
    // Greedy match with one backtrack point: the last '*' seen and where the name stood then.
    size_t p = 0;
    size_t n = 0;
    size_t starAt = std::u16string_view::npos;
    size_t resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || FoldAscii(pattern[p]) == FoldAscii(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::u16string_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') {
        ++p;
    }
    return p == pattern.size();
}

bool FindFiles(std::u16string_view folder, std::u16string_view pattern,
               const std::function<bool(const FindEntry&)>& visit)
{
    // An empty folder is the working one. Named, not assigned: the string's assignment of
    // a literal after the trim makes GCC's -O3 see an overlapping copy that cannot happen.
    const std::string hostFolder = WithoutTrailingSlashes(HostPath(folder));
    DIR* directory = ::opendir(hostFolder.empty() ? "." : hostFolder.c_str());
    if (directory == nullptr) {
        RecordError();
        return false;
    }
    const int folderHandle = ::dirfd(directory);
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(directory);
        if (entry == nullptr) {
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        FindEntry found;
        found.name = GamePath(entry->d_name);
        if (!MatchesWildcard(pattern, found.name)) {
            continue;
        }
        struct stat info { };
        if (::fstatat(folderHandle, entry->d_name, &info, 0) != 0) {
            continue;  // vanished since the listing, or a dangling link
        }
        found.isDirectory = S_ISDIR(info.st_mode);
        found.size = info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
        if (!visit(found)) {
            break;
        }
    }
    ::closedir(directory);
    return true;
}

std::u16string GetModulePath()
{
    char buffer[PATH_MAX + 1];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, PATH_MAX);
    if (length <= 0) {
        RecordError();
        return {};
    }
    return GamePath(std::string_view(buffer, static_cast<size_t>(length)));
}

std::u16string GetProgramFolder()
{
    const std::u16string path = GetModulePath();
    const size_t slash = path.find_last_of(u'\\');
    if (slash == std::u16string::npos) {
        return {};
    }
    return path.substr(0, slash + 1);
}

MappedFile::MappedFile(MappedFile&& other) noexcept : m_data(other.m_data), m_size(other.m_size)
{
    other.m_data = nullptr;
    other.m_size = 0;
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    if (this != &other) {
        Close();
        m_data = other.m_data;
        m_size = other.m_size;
        other.m_data = nullptr;
        other.m_size = 0;
    }
    return *this;
}

MappedFile::~MappedFile()
{
    Close();
}

bool MappedFile::Open(std::u16string_view path)
{
    Close();
    const int handle = OpenRead(path);
    if (handle < 0) {
        return false;
    }
    const auto size = FileSystem::Size(handle);
    if (!size || *size == 0) {
        if (size) {
            SetLastError(EINVAL);
        }
        ::close(handle);
        return false;
    }
    void* view = ::mmap(nullptr, *size, PROT_READ, MAP_PRIVATE, handle, 0);
    if (view == MAP_FAILED) {
        RecordError();
        ::close(handle);
        return false;
    }
    ::close(handle);  // the mapping keeps the file's pages
    m_data = static_cast<const uint8_t*>(view);
    m_size = *size;
    return true;
}

void MappedFile::Close()
{
    if (m_data != nullptr) {
        ::munmap(const_cast<uint8_t*>(m_data), m_size);
    }
    m_data = nullptr;
    m_size = 0;
}

}  // namespace FileSystem
}  // namespace device

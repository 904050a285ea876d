#include "device/FileSystem.h"
#include "tests/device/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = device::FileSystem;

namespace {

class DeviceFileSystem : public ScratchFolderTest { };

}  // namespace

TEST(DevicePaths, BackslashesBecomeSlashesAndBack)
{
    EXPECT_EQ(device::HostPath(u"Data\\game.gfx"), "Data/game.gfx");
    EXPECT_EQ(device::HostPath(u"\\usr\\Games\\ZorVane\\"), "/usr/Games/ZorVane/");
    EXPECT_EQ(device::HostPath(u"Kl\u00e4nge\\\U0001F600.zvm"), "Kl\xC3\xA4nge/\xF0\x9F\x98\x80.zvm");
    EXPECT_EQ(device::HostPath(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(device::GamePath("/usr/Games/ZorVane/zorvane"), u"\\usr\\Games\\ZorVane\\zorvane");
    EXPECT_EQ(device::GamePath("Kl\xC3\xA4nge/\xF0\x9F\x98\x80"), u"Kl\u00e4nge\\\U0001F600");
    EXPECT_EQ(device::GamePath("a\xFF"
                               "b"),
              u"a\uFFFDb");
    EXPECT_EQ(device::GamePath("\xE2\x82"), u"\uFFFD\uFFFD");  // cut short
}

TEST(DevicePaths, WildcardsMatchAsTheHandheldDid)
{
    struct Case {
        const char16_t* pattern;
        const char16_t* name;
        bool matches;
    };
    const Case cases[] = {
        {u"*.zvm", u"Castle Wars.zvm", true},
        {u"*.zvm", u"OLD.ZVM", true},
        {u"*.zvm", u"map.zvm.bak", false},
        {u"*.zvm", u".zvm", true},
        {u"*.zvm", u"map.zv", false},
        {u"save??.zvs", u"save01.zvs", true},
        {u"save??.zvs", u"save1.zvs", false},
        {u"*", u"anything", true},
        {u"*", u"", true},
        {u"", u"", true},
        {u"", u"a", false},
        {u"a*b*c", u"aXXbYYc", true},
        {u"a*b*c", u"aXXbYY", false},
        {u"*a", u"banana", true},
        {u"**x", u"x", true},
        {u"\u00c4*", u"\u00e4x", false},  // only A-Z fold
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fs::MatchesWildcard(c.pattern, c.name), c.matches)
            << device::HostPath(c.pattern) << " / " << device::HostPath(c.name);
    }
}

TEST_F(DeviceFileSystem, ExistsIsDirectoryAndAttributes)
{
    Put("file.txt", "0123456789");
    std::filesystem::create_directory(Host("Folder"));
    EXPECT_TRUE(fs::FileExists(Game("file.txt")));
    EXPECT_FALSE(fs::IsDirectory(Game("file.txt")));
    EXPECT_FALSE(fs::FileExists(Game("Folder")));
    EXPECT_TRUE(fs::IsDirectory(Game("Folder")));
    EXPECT_TRUE(fs::IsDirectory(Game("Folder") + u"\\"));
    EXPECT_FALSE(fs::FileExists(Game("missing")));
    EXPECT_FALSE(fs::IsDirectory(Game("missing")));
    EXPECT_FALSE(fs::FileExists(Game("FILE.TXT")));  // names keep their case
    EXPECT_EQ(fs::GetFileSizeByPath(Game("file.txt")), 10u);
    EXPECT_EQ(fs::GetFileSizeByPath(Game("missing")), 0u);
    EXPECT_EQ(fs::LastError(), static_cast<uint32_t>(ENOENT));
    const auto attributes = fs::GetAttributes(Game("file.txt"));
    ASSERT_TRUE(attributes);
    EXPECT_EQ(attributes->size, 10u);
    EXPECT_FALSE(attributes->isDirectory);
}

TEST_F(DeviceFileSystem, ReadWriteSeekAndSize)
{
    const int out = fs::CreateNew(Game("data.bin"));
    ASSERT_NE(out, fs::InvalidHandle);
    EXPECT_EQ(fs::Write(out, "0123456789", 10), 10u);
    EXPECT_TRUE(fs::Flush(out));
    fs::Close(out);

    const int in = fs::OpenRead(Game("data.bin"));
    ASSERT_NE(in, fs::InvalidHandle);
    EXPECT_EQ(fs::Size(in), 10u);
    EXPECT_EQ(fs::Seek(in, -4, 2), 6u);
    char buffer[8] = {};
    EXPECT_EQ(fs::Read(in, buffer, 8), 4u);  // only four are left
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(fs::Seek(in, 2, 0), 2u);
    EXPECT_EQ(fs::Seek(in, 3, 1), 5u);
    EXPECT_EQ(fs::Seek(in, 1, 99), 1u);  // an unknown origin counts from the start
    // A seek before the start fails and the position stays.
    EXPECT_FALSE(fs::Seek(in, -5, 1));
    EXPECT_EQ(fs::LastError(), static_cast<uint32_t>(EINVAL));
    EXPECT_EQ(fs::Tell(in), 1u);
    EXPECT_FALSE(fs::Seek(in, int64_t{1} << 33, 0));
    EXPECT_EQ(fs::Tell(in), 1u);
    fs::Close(in);

    EXPECT_EQ(fs::OpenRead(Game("missing")), fs::InvalidHandle);
    EXPECT_EQ(fs::LastError(), static_cast<uint32_t>(ENOENT));
    EXPECT_EQ(fs::OpenRead(device::GamePath(m_host)), fs::InvalidHandle);  // a folder is no file
}

TEST_F(DeviceFileSystem, AWriterHoldsItsFileAlone)
{
    Put("held.bin", "old");
    const int writer = fs::CreateNew(Game("held.bin"));
    ASSERT_NE(writer, fs::InvalidHandle);
    EXPECT_EQ(fs::OpenRead(Game("held.bin")), fs::InvalidHandle);
    // A second writer of the same file would take it from the first, whose rename would then move the
    // second one's half-written file into place.
    EXPECT_EQ(fs::CreateNew(Game("held.bin")), fs::InvalidHandle);
    EXPECT_EQ(fs::LastError(), static_cast<uint32_t>(EBUSY));
    EXPECT_EQ(fs::Write(writer, "new", 3), 3u);
    fs::Close(writer);
    EXPECT_EQ(Get("held.bin"), "new");  // the refused second create did not empty it

    // Readers share, and a file made afresh under them leaves them the bytes they opened.
    const int reader = fs::OpenRead(Game("held.bin"));
    const int second = fs::OpenRead(Game("held.bin"));
    ASSERT_NE(reader, fs::InvalidHandle);
    EXPECT_NE(second, fs::InvalidHandle);
    const int replacing = fs::CreateNew(Game("held.bin"));
    ASSERT_NE(replacing, fs::InvalidHandle);
    EXPECT_EQ(fs::Write(replacing, "newer", 5), 5u);
    fs::Close(replacing);
    char seen[8] = {};
    EXPECT_EQ(fs::Read(reader, seen, sizeof seen), 3u);
    EXPECT_STREQ(seen, "new");
    fs::Close(reader);
    fs::Close(second);
    EXPECT_EQ(Get("held.bin"), "newer");

    // A closed writer is forgotten: its file may be made afresh again.
    const int again = fs::CreateNew(Game("held.bin"));
    EXPECT_NE(again, fs::InvalidHandle);
    fs::Close(again);
}

// Only regular files are read, and a pipe or device under a file's name is refused at once: a plain open
// of a pipe would wait for a writer for ever.
TEST_F(DeviceFileSystem, ReadingTakesOnlyRegularFiles)
{
    ASSERT_EQ(::mkfifo(Host("pipe.zvs").c_str(), 0644), 0);
    Put("real.zvs", "game");
    ASSERT_EQ(::symlink(Host("real.zvs").c_str(), Host("link.zvs").c_str()), 0);

    EXPECT_EQ(fs::OpenRead(Game("pipe.zvs")), fs::InvalidHandle);
    EXPECT_EQ(fs::LastError(), static_cast<uint32_t>(EINVAL));
    EXPECT_EQ(fs::OpenRead(u"/dev/null"), fs::InvalidHandle);
    EXPECT_EQ(fs::GetFileSizeByPath(Game("pipe.zvs")), 0u);
    EXPECT_FALSE(fs::CopyFile(Game("pipe.zvs"), Game("copy.zvs")));
    EXPECT_FALSE(fs::ReplaceFile(Game("pipe.zvs"), Game("real.zvs")));
    EXPECT_EQ(Get("real.zvs"), "game");

    // A link to a regular file is that file; the handle reads as a blocking one would.
    const int handle = fs::OpenRead(Game("link.zvs"));
    ASSERT_NE(handle, fs::InvalidHandle);
    char text[8] = {};
    EXPECT_EQ(fs::Read(handle, text, sizeof text), 4u);
    EXPECT_STREQ(text, "game");
    fs::Close(handle);
}

// A temporary is made afresh whatever was planted at its name: the entry is removed, never written
// through, and what a link names stays as it was. A hard link to a file another descriptor holds locked
// (as the window's lock file is held) is only a name too.
TEST_F(DeviceFileSystem, CreateNewMakesAFreshFileWhateverStandsAtTheName)
{
    Put("outside.txt", "keep me");
    Put("locked.lock", "");
    const int lock = ::open(Host("locked.lock").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    Put("stale.tmp", "an old half-written save");
    Put("unreadable.tmp", "no one may read me");
    ASSERT_EQ(::chmod(Host("unreadable.tmp").c_str(), 0), 0);
    const auto socketAt = [&](const char* name) {
        const int unixSocket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = Host(name);
        if (unixSocket < 0 || path.size() >= sizeof address.sun_path)
            return -1;
        std::copy(path.begin(), path.end(), address.sun_path);
        const int bound = ::bind(unixSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ::close(unixSocket);
        return bound;
    };
    struct Case {
        const char* name;
        int planted;  // 0: in place
    };
    const Case cases[] = {
        {"link.tmp", ::symlink(Host("outside.txt").c_str(), Host("link.tmp").c_str())},
        {"dangling.tmp", ::symlink(Host("nowhere").c_str(), Host("dangling.tmp").c_str())},
        {"stale.tmp", 0},
        {"unreadable.tmp", 0},
        {"pipe.tmp", ::mkfifo(Host("pipe.tmp").c_str(), 0644)},
        {"socket.tmp", socketAt("socket.tmp")},
        {"hard.tmp", ::link(Host("outside.txt").c_str(), Host("hard.tmp").c_str())},
        {"lock.tmp", ::link(Host("locked.lock").c_str(), Host("lock.tmp").c_str())},
        {"folder.tmp", ::mkdir(Host("folder.tmp").c_str(), 0755)},
        {"closed-folder.tmp", ::mkdir(Host("closed-folder.tmp").c_str(), 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.planted, 0) << std::strerror(errno);
        const int handle = fs::CreateNew(Game(c.name));
        ASSERT_NE(handle, fs::InvalidHandle) << fs::LastError();
        EXPECT_EQ(fs::CreateNew(Game(c.name)), fs::InvalidHandle);  // held alone
        EXPECT_EQ(fs::Write(handle, "new", 3), 3u);
        fs::Close(handle);
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(Host(c.name))));
        EXPECT_EQ(Get(c.name), "new");
    }
    EXPECT_EQ(Get("outside.txt"), "keep me");
    EXPECT_EQ(Get("locked.lock"), "");
    EXPECT_FALSE(std::filesystem::exists(Host("nowhere")));
    ::close(lock);
}

// What is not a stale name is left alone, with a failure that says why: a folder with something in it,
// and a name whose folder is a link, which would carry the file out of the folder, or is no folder.
TEST_F(DeviceFileSystem, CreateNewRefusesAFullFolderAndALinkedFolder)
{
    std::filesystem::create_directories(Host("Full.tmp/kept"));
    EXPECT_EQ(fs::CreateNew(Game("Full.tmp")), fs::InvalidHandle);
    EXPECT_EQ(fs::LastError(), static_cast<uint32_t>(ENOTEMPTY));
    EXPECT_TRUE(std::filesystem::is_directory(Host("Full.tmp/kept")));

    std::filesystem::create_directory(Host("Outside"));
    ASSERT_EQ(::symlink(Host("Outside").c_str(), Host("Save").c_str()), 0);
    EXPECT_EQ(fs::CreateNew(Game("Save/tempsave.tmp")), fs::InvalidHandle);
    EXPECT_EQ(fs::LastError(), static_cast<uint32_t>(ELOOP));
    EXPECT_TRUE(std::filesystem::is_empty(Host("Outside")));
    Put("Plain", "a file");
    EXPECT_EQ(fs::CreateNew(Game("Plain/tempsave.tmp")), fs::InvalidHandle);
    EXPECT_EQ(fs::LastError(), static_cast<uint32_t>(ENOTDIR));
}

// A copy's temporary is made afresh as well: a link planted at its name cannot redirect it.
TEST_F(DeviceFileSystem, CopyIsNotRedirectedByALinkAtItsTemporaryName)
{
    Put("a.txt", "alpha");
    Put("outside.txt", "keep me");
    const std::string temporary = Host("b.txt") + ".copy-" + std::to_string(::getpid());
    ASSERT_EQ(::symlink(Host("outside.txt").c_str(), temporary.c_str()), 0);
    EXPECT_TRUE(fs::CopyFile(Game("a.txt"), Game("b.txt")));
    EXPECT_EQ(Get("b.txt"), "alpha");
    EXPECT_EQ(Get("outside.txt"), "keep me");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temporary)));
}

TEST_F(DeviceFileSystem, DeleteMoveCopyAndFolders)
{
    Put("a.txt", "alpha");
    Put("b.txt", "beta");
    std::filesystem::create_directory(Host("Folder"));

    fs::SetLastError(0);
    EXPECT_TRUE(fs::DeleteFile(Game("missing")));
    EXPECT_EQ(fs::LastError(), 0u);  // a success leaves no error behind
    EXPECT_TRUE(fs::DeleteFile(Game("Folder")));  // a folder: nothing done
    EXPECT_TRUE(std::filesystem::exists(Host("Folder")));

    EXPECT_FALSE(fs::MoveFile(Game("Folder"), Game("Moved")));
    EXPECT_TRUE(std::filesystem::exists(Host("Folder")));
    EXPECT_FALSE(std::filesystem::exists(Host("Moved")));
    EXPECT_FALSE(fs::MoveFile(Game("missing"), Game("c.txt")));

    // Moving over an existing file replaces it.
    EXPECT_TRUE(fs::MoveFile(Game("a.txt"), Game("b.txt")));
    EXPECT_FALSE(std::filesystem::exists(Host("a.txt")));
    EXPECT_EQ(Get("b.txt"), "alpha");

    EXPECT_TRUE(fs::CopyFile(Game("b.txt"), Game("c.txt")));
    Put("d.txt", "to be replaced");
    EXPECT_TRUE(fs::CopyFile(Game("b.txt"), Game("d.txt")));
    EXPECT_EQ(Get("c.txt"), "alpha");
    EXPECT_EQ(Get("d.txt"), "alpha");
    EXPECT_FALSE(fs::CopyFile(Game("missing"), Game("e.txt")));
    EXPECT_FALSE(fs::CopyFile(Game("Folder"), Game("e.txt")));
    EXPECT_FALSE(fs::CopyFile(Game("b.txt"), Game("no-folder\\e.txt")));
    EXPECT_EQ(fs::LastError(), static_cast<uint32_t>(ENOENT));

    EXPECT_TRUE(fs::DeleteFile(Game("c.txt")));
    EXPECT_FALSE(std::filesystem::exists(Host("c.txt")));

    EXPECT_TRUE(fs::CreateDirectory(Game("Save") + u"\\"));
    EXPECT_TRUE(std::filesystem::is_directory(Host("Save")));
    EXPECT_FALSE(fs::CreateDirectory(Game("Save")));
    EXPECT_EQ(fs::LastError(), static_cast<uint32_t>(EEXIST));
    EXPECT_TRUE(fs::RemoveDirectory(Game("Save")));
    EXPECT_FALSE(std::filesystem::exists(Host("Save")));
    EXPECT_TRUE(fs::RemoveDirectory(Game("Save")));  // not there: success
    EXPECT_TRUE(fs::RemoveDirectory(Game("b.txt")));  // not a folder: nothing done
    EXPECT_TRUE(std::filesystem::exists(Host("b.txt")));
    Put("Folder/inside", "x");
    EXPECT_FALSE(fs::RemoveDirectory(Game("Folder")));  // not empty
    EXPECT_EQ(fs::LastError(), static_cast<uint32_t>(ENOTEMPTY));
}

TEST_F(DeviceFileSystem, ReplaceFileSwapsInTheWholeNewFile)
{
    Put("save01.zvs", "old game");
    Put("tempsave.tmp", "new game");
    EXPECT_TRUE(fs::ReplaceFile(Game("tempsave.tmp"), Game("save01.zvs")));
    EXPECT_EQ(Get("save01.zvs"), "new game");
    EXPECT_FALSE(std::filesystem::exists(Host("tempsave.tmp")));

    // A missing source changes nothing and reports why.
    EXPECT_FALSE(fs::ReplaceFile(Game("tempsave.tmp"), Game("save01.zvs")));
    EXPECT_EQ(fs::LastError(), static_cast<uint32_t>(ENOENT));
    EXPECT_EQ(Get("save01.zvs"), "new game");

    // Nor does a target that is a folder.
    Put("x.tmp", "x");
    std::filesystem::create_directory(Host("Taken"));
    EXPECT_FALSE(fs::ReplaceFile(Game("x.tmp"), Game("Taken")));
    EXPECT_EQ(Get("x.tmp"), "x");
}

TEST_F(DeviceFileSystem, FindListsMatchingEntries)
{
    Put("First.zvm", "1");
    Put("SECOND.ZVM", "22");
    Put("notes.txt", "3");
    Put("third.zvm.bak", "4");
    std::filesystem::create_directory(Host("Folder.zvm"));

    std::set<std::u16string> files;
    std::set<std::u16string> folders;
    EXPECT_TRUE(fs::FindFiles(device::GamePath(m_host + "/"), u"*.zvm", [&](const fs::FindEntry& entry) {
        (entry.isDirectory ? folders : files).insert(entry.name);
        if (entry.name == u"SECOND.ZVM") {
            EXPECT_EQ(entry.size, 2u);
        }
        return true;
    }));
    EXPECT_EQ(files, (std::set<std::u16string>{u"First.zvm", u"SECOND.ZVM"}));
    EXPECT_EQ(folders, (std::set<std::u16string>{u"Folder.zvm"}));

    int visited = 0;
    fs::FindFiles(device::GamePath(m_host), u"*", [&](const fs::FindEntry&) { return ++visited < 2; });
    EXPECT_EQ(visited, 2);  // stopped when asked

    EXPECT_FALSE(fs::FindFiles(Game("missing"), u"*", [](const fs::FindEntry&) { return true; }));
    EXPECT_EQ(fs::LastError(), static_cast<uint32_t>(ENOENT));
}

TEST_F(DeviceFileSystem, MappedFileShowsTheBytes)
{
    Put("game.gfx", "sprite bank bytes");
    fs::MappedFile mapped;
    ASSERT_TRUE(mapped.Open(Game("game.gfx")));
    ASSERT_EQ(mapped.Size(), 17u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped.Data()), mapped.Size()), "sprite bank bytes");

    fs::MappedFile moved(std::move(mapped));
    EXPECT_FALSE(mapped.IsOpen());
    EXPECT_TRUE(moved.IsOpen());
    moved.Close();
    EXPECT_FALSE(moved.IsOpen());

    Put("empty", "");
    EXPECT_FALSE(moved.Open(Game("empty")));
    EXPECT_FALSE(moved.Open(Game("missing")));
    EXPECT_EQ(fs::LastError(), static_cast<uint32_t>(ENOENT));
    EXPECT_FALSE(moved.IsOpen());
}

TEST(DeviceProgram, ModulePathAndFolderUseBackslashes)
{
    const std::u16string path = fs::GetModulePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.find(u'/'), std::u16string::npos);
    EXPECT_EQ(path[0], u'\\');
    const std::u16string folder = fs::GetProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), u'\\');
    EXPECT_EQ(path.substr(0, folder.size()), folder);
    EXPECT_EQ(path.substr(folder.size()).find(u'\\'), std::u16string::npos);
    // Handed back, the folder reaches the real one.
    EXPECT_TRUE(fs::IsDirectory(folder));
    EXPECT_TRUE(fs::FileExists(path));
}

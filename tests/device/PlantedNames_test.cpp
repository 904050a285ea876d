// The device's own files in the state folder (the registry, its temporary and the window's lock) with a
// link to a file outside, a dangling link or a pipe planted at their names: nothing waits on the pipe,
// nothing is written through a link or made where a dangling one points, and the lock still keeps a
// second process out.
#include "device/FileSystem.h"
#include "device/InstanceLock.h"
#include "device/Registry.h"
#include "device/Session.h"
#include "tests/device/DeviceTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum class Planted {
    Link,
    DanglingLink,
    Pipe
};

const char* NameOf(Planted kind)
{
    return kind == Planted::Link ? "link" : kind == Planted::DanglingLink ? "dangling link" : "pipe";
}

std::string ContentsOf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A folder outside the state folder: the file a link names, and the name a dangling link names.
class PlantedNamesTest : public DeviceTest {
protected:
    static constexpr char OutsideText[] = "Other\\Key\\Value=dword:7\n";

    void SetUp() override
    {
        DeviceTest::SetUp();
        char pattern[] = "/tmp/zv-outside-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_outside = pattern;
        std::ofstream(Target(), std::ios::binary) << OutsideText;
    }
    void TearDown() override
    {
        std::filesystem::remove_all(m_outside);
        std::remove(device::headless::RegistryFilePath().c_str());
        DeviceTest::TearDown();
    }

    std::string Target() const { return m_outside + "/target"; }
    std::string Missing() const { return m_outside + "/missing"; }

    void Plant(const std::string& at, Planted kind) const
    {
        std::remove(at.c_str());
        if (kind == Planted::Link)
            ASSERT_EQ(symlink(Target().c_str(), at.c_str()), 0);
        else if (kind == Planted::DanglingLink)
            ASSERT_EQ(symlink(Missing().c_str(), at.c_str()), 0);
        else
            ASSERT_EQ(mkfifo(at.c_str(), 0644), 0);
    }

    // Outside is as it was: the linked file holds its text and nothing was made beside it.
    void ExpectOutsideUntouched() const
    {
        EXPECT_EQ(ContentsOf(Target()), OutsideText);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(Missing())));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_outside), std::filesystem::directory_iterator()),
                  1);
    }

    static bool IsRegularFile(const std::string& path)
    {
        return std::filesystem::is_regular_file(std::filesystem::symlink_status(path));
    }

    // A write of the running program, past its first frame, which saves at once.
    static bool WriteTimeout(uint32_t seconds)
    {
        if (device::PresentedFrameCount() == 0)
            device::NotePresentedFrame();
        device::RegistryKey key = device::OpenRegistryKey(u"ControlPanel\\Backlight");
        if (key == nullptr)
            return false;
        const bool written = device::WriteRegistryValue(key, u"ACTimeout", device::RegistryDWord, &seconds, 4);
        device::CloseRegistryKey(key);
        return written;
    }

    std::string m_outside;
};

constexpr Planted EveryKind[] = {Planted::Link, Planted::DanglingLink, Planted::Pipe};

TEST_F(PlantedNamesTest, TheRegistryFileIsReadOnlyAsARegularFileAndReplacedByTheWrite)
{
    const std::string path = device::headless::RegistryFilePath();
    for (Planted kind : EveryKind) {
        SCOPED_TRACE(NameOf(kind));
        Plant(path, kind);
        device::headless::Reset();  // reads the registry; a pipe is refused, not waited on
        device::RegistryKey other = device::OpenRegistryKey(u"Other\\Key");
        EXPECT_EQ(other != nullptr, kind == Planted::Link);  // a link to a regular file reads as that file
        device::CloseRegistryKey(other);
        if (kind != Planted::Link)
            EXPECT_TRUE(WriteTimeout(45));  // the factory's values are there to write over
        else
            EXPECT_FALSE(WriteTimeout(45));  // the linked file holds no backlight key
        device::RegistryKey key = device::OpenRegistryKey(u"Other\\Key");
        if (kind == Planted::Link) {
            const uint32_t value = 9;
            ASSERT_NE(key, nullptr);
            EXPECT_TRUE(device::WriteRegistryValue(key, u"Value", device::RegistryDWord, &value, 4));
        }
        device::CloseRegistryKey(key);
        EXPECT_TRUE(IsRegularFile(path));
        ExpectOutsideUntouched();
    }
}

TEST_F(PlantedNamesTest, TheRegistrysTemporaryIsMadeAfresh)
{
    const std::string temporary = device::headless::RegistryTemporaryPath();
    for (Planted kind : EveryKind) {
        SCOPED_TRACE(NameOf(kind));
        std::remove(device::headless::RegistryFilePath().c_str());
        device::headless::Reset();
        Plant(temporary, kind);
        EXPECT_TRUE(WriteTimeout(45));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temporary)));
        EXPECT_TRUE(IsRegularFile(device::headless::RegistryFilePath()));
        EXPECT_NE(ContentsOf(device::headless::RegistryFilePath()).find("ACTimeout=dword:45\n"), std::string::npos);
        ExpectOutsideUntouched();
    }
}

// The lock made where something was planted is a file of the folder, and it keeps a second process out
// as the lock always did.
TEST_F(PlantedNamesTest, TheLockIsMadeAfreshAndStillKeepsASecondStartOut)
{
    const std::u16string className = u"PLANTWND";
    const std::string path = device::InstanceLockPath(className);
    for (Planted kind : EveryKind) {
        SCOPED_TRACE(NameOf(kind));
        Plant(path, kind);
        EXPECT_FALSE(device::InstanceLockHeldElsewhere(className));
        bool refused = true;
        const int lock = device::AcquireInstanceLock(className, &refused);
        ASSERT_GE(lock, 0);
        EXPECT_FALSE(refused);
        EXPECT_TRUE(IsRegularFile(path));
        ExpectOutsideUntouched();

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool childRefused = true;
            const bool held = device::InstanceLockHeldElsewhere(className);
            const int second = device::AcquireInstanceLock(className, &childRefused);
            _exit(held && second < 0 && !childRefused ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a second process took the lock";
        device::ReleaseInstanceLock(lock);
        std::remove(path.c_str());
    }
}

// A lock file that stands as a regular file is the lock, whoever made it: it is taken as it is.
TEST_F(PlantedNamesTest, AnExistingLockFileIsTakenAsItStands)
{
    const std::u16string className = u"PLANTWND";
    const std::string path = device::InstanceLockPath(className);
    std::ofstream(path) << "";
    struct stat before { };
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    const int lock = device::AcquireInstanceLock(className);
    ASSERT_GE(lock, 0);
    struct stat after { };
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    device::ReleaseInstanceLock(lock);
    std::remove(path.c_str());
}

// The player's own lock file left with no permissions (mode 000) is still the lock: made readable and
// taken, the same file, and it keeps a second process out as ever. A lock file that cannot be made
// readable (another owner's) is refused as a file, not taken for a running copy. Root reads any file, so
// the player is played by an unprivileged user when the tests run as root.
TEST_F(PlantedNamesTest, AnUnreadableLockFileIsTakenOrRefusedAsAFile)
{
    const std::u16string className = u"PLANTWND";
    const std::string path = device::InstanceLockPath(className);
    const std::string folder = path.substr(0, path.rfind('/'));
    constexpr uid_t Player = 65534;
    const bool root = geteuid() == 0;
    std::ofstream(path) << "";
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    struct stat before { };
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    if (root) {
        ASSERT_EQ(chown(folder.c_str(), Player, Player), 0);
        ASSERT_EQ(chown(path.c_str(), Player, Player), 0);
        ASSERT_EQ(setegid(Player), 0);
        ASSERT_EQ(seteuid(Player), 0);
    }
    bool refused = true;
    const int lock = device::AcquireInstanceLock(className, &refused);
    EXPECT_GE(lock, 0);
    EXPECT_FALSE(refused);
    struct stat after { };
    EXPECT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    const pid_t child = fork();
    if (child == 0)
        _exit(device::InstanceLockHeldElsewhere(className) && device::AcquireInstanceLock(className) < 0 ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a second process took the lock";
    device::ReleaseInstanceLock(lock);
    if (root) {
        ASSERT_EQ(seteuid(0), 0);
        ASSERT_EQ(setegid(0), 0);
        // Another owner's file: the player can neither read it nor change its mode.
        ASSERT_EQ(chown(path.c_str(), 0, 0), 0);
        ASSERT_EQ(chmod(path.c_str(), 0), 0);
        ASSERT_EQ(setegid(Player), 0);
        ASSERT_EQ(seteuid(Player), 0);
        refused = false;
        EXPECT_LT(device::AcquireInstanceLock(className, &refused), 0);
        EXPECT_TRUE(refused);
        ASSERT_EQ(seteuid(0), 0);
        ASSERT_EQ(setegid(0), 0);
    }
    std::remove(path.c_str());
}

// A lock file that is a hard link to another file (a save, the sprites) is replaced by a file of its own:
// locking the other file would keep the program from reading it.
TEST_F(PlantedNamesTest, AHardLinkAtTheLockIsReplacedAndTheOtherFileStaysReadable)
{
    const std::u16string className = u"PLANTWND";
    const std::string path = device::InstanceLockPath(className);
    const std::string other = path.substr(0, path.rfind('/')) + "/save01.zvs";
    std::ofstream(other) << "a saved game";
    std::remove(path.c_str());
    ASSERT_EQ(link(other.c_str(), path.c_str()), 0);
    EXPECT_FALSE(device::InstanceLockHeldElsewhere(className));
    bool refused = true;
    const int lock = device::AcquireInstanceLock(className, &refused);
    ASSERT_GE(lock, 0);
    EXPECT_FALSE(refused);
    struct stat info { };
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_nlink, 1u);
    const int reader = device::FileSystem::OpenRead(device::GamePath(other));
    EXPECT_GE(reader, 0) << "the lock holds the other file";
    device::FileSystem::Close(reader);
    EXPECT_EQ(ContentsOf(other), "a saved game");
    device::ReleaseInstanceLock(lock);
    std::remove(path.c_str());
    std::remove(other.c_str());
}

}  // namespace

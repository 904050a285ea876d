#include "device/InstanceLock.h"

#include <cerrno>
#include <sys/file.h>
#include <unistd.h>

#include "device/DeviceState.h"
#include "device/FileSystem.h"
#include "device/Utf16.h"

namespace device {

std::string InstanceLockPath(const std::u16string& className)
{
    // The class name becomes a file name: anything but letters, digits, '-' and '_' is replaced, so that
    // no class name reaches outside the folder.
    std::string name = Utf8FromUtf16(className);
    for (char& c : name) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!plain)
            c = '_';
    }
    return State().stateFolder + "/" + name + ".lock";
}

int AcquireInstanceLock(const std::u16string& className, bool* fileRefused)
{
    // Opened the one way every file of the folder is: never through a link planted at the name, never
    // waiting on a pipe there.
    const int fd = FileSystem::OpenLockFile(GamePath(InstanceLockPath(className)), true);
    if (fileRefused != nullptr)
        *fileRefused = fd < 0;
    if (fd < 0)
        return -1;
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void ReleaseInstanceLock(int descriptor)
{
    // Closing is enough: the lock goes with the last descriptor of it. An explicit unlock would also free
    // it for a process forked from this one that still holds a copy.
    if (descriptor >= 0)
        ::close(descriptor);
}

bool InstanceLockHeldElsewhere(const std::u16string& className)
{
    const int fd = FileSystem::OpenLockFile(GamePath(InstanceLockPath(className)), false);
    if (fd < 0)
        return false;  // no lock file: nobody has run here
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    const bool held = result != 0 && errno == EWOULDBLOCK;
    if (result == 0)
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return held;
}

}  // namespace device

#pragma once

// The lock that keeps one running window of a class per program folder: a file "<class>.lock" in the
// state folder, locked (flock) by the process whose window holds it. The system drops the lock when the
// process ends, however it ends, so a crashed run never blocks the next start.

#include <string>

namespace device {

// The descriptor holding the lock, or -1 when another process holds it or the file cannot be made;
// fileRefused (when given) tells the second case: the state folder would not let the file be opened.
int AcquireInstanceLock(const std::u16string& className, bool* fileRefused = nullptr);
void ReleaseInstanceLock(int descriptor);
// The lock file's host path for the class.
std::string InstanceLockPath(const std::u16string& className);
// True when another process holds the lock of the class.
bool InstanceLockHeldElsewhere(const std::u16string& className);

}  // namespace device

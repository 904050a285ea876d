#pragma once

// The last stage of a save, off the frame: once the game is written into its temporary file, the file is
// written through to storage and moved over its target (FileSystem::ReplaceFile, the same steps in the same
// order) on a writer thread, so that a turn's end does not wait for the disk. One replace runs at a time.
// Whatever reads or writes a saved game waits for the writer first (WaitForSaveWriter): the next save, which
// writes the same temporary file, a load, the slot list, the session's resume and the program's end.
//
// A kill at any moment leaves the old target or the whole new one: until the move the target is untouched
// and the temporary file holds the written game.

#include <cstdint>
#include <string_view>

namespace device::FileSystem {

// How the writer's last replace ended.
struct SaveWriterResult {
    bool ok = true;
    uint32_t error = 0;  // the host's error number when it failed
};

// Waits for any replace still running, then starts ReplaceFile(source, target) on the writer and returns.
// A replace that fails removes the temporary file, as a failed save in the frame does.
void ReplaceFileInBackground(std::u16string_view source, std::u16string_view target);
// True while a started replace has not been waited for (running or finished).
bool SaveWriterBusy();
// True when the started replace has finished (or none was started): a wait now would not block.
bool SaveWriterIdle();
// Waits for the running replace, if any, and answers how it ended (ok when none ran). A failure also
// becomes LastError() on the calling thread. Each result is answered once; later calls answer ok.
SaveWriterResult WaitForSaveWriter();

// For tests and measurements of a slow disk: every step of ReplaceFile that reaches storage (the file's
// flush, the move, the folder's flush) first waits this long. 0 turns it off. The program sets it from
// ZV_DISK_DELAY_MS.
void SetStorageDelay(uint32_t milliseconds);
// Sleeps for the delay set above; ReplaceFile calls it before each step.
void WaitAsSlowStorage();

}  // namespace device::FileSystem

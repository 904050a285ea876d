#pragma once

// The disk's part of a save, off the frame: the saver hands over the finished game's bytes, and one writer
// thread writes them into the save's temporary file, writes it through to storage and moves it over its
// target (FileSystem::ReplaceFile: the file's flush, the move, the folder's flush), one save after the
// other in the order they were handed over. Nothing the frame does waits for it: a newer save of a target
// still waiting in the queue takes the older one's place (only the newer game reaches the disk), and a
// failure is kept until someone asks for it. Only what needs the bytes on disk waits: for one target (a
// load of it) or for all (the quit, the program's end).
//
// A kill at any moment leaves the old target or the whole new one: until the move the target is untouched
// and the temporary file holds the written game.
//
// The calls below are made from one thread, the game's; the writer is the only other.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace device::FileSystem {

// A save handed to the writer, named by the number QueueSave answered.
using SaveTicket = uint64_t;

// How a save the writer finished ended.
struct SaveWriterResult {
    SaveTicket ticket = 0;
    std::u16string target;
    bool ok = true;
    bool created = true;  // false when the temporary file could not be made (nothing was written)
    uint32_t error = 0;  // the host's error number when it failed
};

// Hands the save over and returns at once: bytes into temporary (made afresh, as CreateNew makes it), then
// ReplaceFile(temporary, target). A save of the same target still waiting for the writer is dropped in
// favour of this one (it counts as done, and well). A save that fails removes its temporary file.
SaveTicket QueueSave(std::u16string_view temporary, std::u16string_view target, std::vector<uint8_t> bytes);
// The bytes of a save the writer has finished with (an empty vector when there are none), for the next
// save to write over: each save then reuses the memory of the one before, its size as the room already
// touched. Of two such vectors the larger is kept; the one of a save dropped from the queue while another
// is being written is freed, so that at most the save being written and the queued one hold memory.
std::vector<uint8_t> TakeSpareSaveBuffer();
// Waits until the save of that ticket is done and answers how it ended; its result is not answered again.
SaveWriterResult WaitForSave(SaveTicket ticket);
// Waits until no save of target is waiting or being written; the results stay to be collected.
void WaitForSaveTarget(std::u16string_view target);
// The saves done since the last call, well or not, without waiting; each is answered once.
std::vector<SaveWriterResult> TakeFinishedSaves();
// The failures among them (the saves that went well are answered too, and dropped).
std::vector<SaveWriterResult> TakeSaveWriterFailures();
// Waits until every save handed over is done, then answers the failures not answered yet.
std::vector<SaveWriterResult> WaitForSaveWriter();

// For tests of crash safety: called on the writer thread before each step of a save, with the step's
// number: 0 the temporary's creation and writing, then ReplaceFile's 1 flush, 2 move and 3 folder flush.
// An empty function turns it off.
void SetSaveWriterStepHook(std::function<void(int step)> hook);

// For tests and measurements of a slow disk: every step of ReplaceFile that reaches storage (the file's
// flush, the move, the folder's flush) first waits this long. 0 turns it off. The program sets it from
// ZV_DISK_DELAY_MS.
void SetStorageDelay(uint32_t milliseconds);
// Sleeps for the delay set above (and calls the step hook on the writer); ReplaceFile calls it before each
// step.
void WaitAsSlowStorage();

}  // namespace device::FileSystem

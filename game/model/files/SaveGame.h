#pragma once

// Saving the running game into the save folder so that nothing ever destroys a good save: the game is
// written to "tempsave.tmp", written through to storage, and only then moved over the target in one step.
// The temporary file is made afresh each time: a stale file or a link left at its name is removed, never
// written through, so a save cannot land outside the save folder.
// A failed write or move leaves the old file as it was, removes the temporary one and says so.

#include "vuvoz/base/String.h"

class World;

inline constexpr const char16_t* TempSaveFileName = u"tempsave.tmp";
// The game the quit saves and the next start resumes, and the temporary file it is written through.
inline constexpr const char16_t* SessionFileName = u"lastses.zvs";
inline constexpr const char16_t* SessionTempFileName = u"lastses.tmp";
// The title and text of a save that could not be written.
inline constexpr const char16_t* FailureCaption = u"Failure";
inline constexpr const char16_t* SaveFailedText = u"Unable to save game!";

// Writes the World's saved game to tempPath, flushes it and moves it over path. False, with path as it
// was and tempPath removed, when any write, the flush, the close or the move fails. Shows nothing (the
// quit command's session save uses it directly).
[[nodiscard]] bool WriteSavedGame(World& world, const String& tempPath, const String& path);

// Writes the running game into the save folder (ending with a backslash) as the quit's session file,
// through its temporary file, creating the folder when it is missing. False, with no session file and no
// temporary file left, when it could not be written. Shows nothing: the system menu's Quit and the
// window's close both write the session through it and report a failure each in its own way.
[[nodiscard]] bool SaveQuitSession(World& world, const String& saveFolder);

// Saves the installed World into path (a full path, normally a slot file) through the save folder's
// temporary file. A missing folder is created (a failure to create it only warns); a temporary file that
// cannot be created shows "Unable to save [path], ErrorCode: 0x........", any later failure "Unable to
// save game!", both titled "Failure", and answers false.
[[nodiscard]] bool SaveGame(const String& path);
// The same with the World and the save folder (ending with a backslash) given.
[[nodiscard]] bool SaveGame(World& world, const String& saveFolder, const String& path);

// The end of turn's autosave: as SaveGame, but once the game is written into the temporary file, its flush
// and the move over path finish on the device's save writer after the call returns, in the same order, so
// the frame does not wait for the disk (device/SaveWriter.h). True when the game was written and its last
// stage started; a failure of that stage is shown by the FinishPendingSave that collects it.
[[nodiscard]] bool SaveGameInBackground(const String& path);
[[nodiscard]] bool SaveGameInBackground(World& world, const String& saveFolder, const String& path);
// Waits until no save is being finished on the writer. Everything that reads or writes a saved game calls
// it first (the saves, a load, the slot list, the resume of the last session, the program's end). When the
// last stage of the writer's save failed (its temporary file is gone, the slot as it was), shows "Unable
// to save game!" titled "Failure" and answers false.
bool FinishPendingSave();

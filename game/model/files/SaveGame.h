#pragma once

// The one door to the saved games: every save, read, look-up and removal of a slot or of the quit's
// session file goes through here, and only here is the device's save writer (device/SaveWriter.h) known.
//
// Saving never destroys a good save: the game is written to "tempsave.tmp" ("lastses.tmp" for the
// session), written through to storage, and only then moved over the target in one step. The temporary
// file is made afresh each time: a stale file or a link left at its name is removed, never written
// through, so a save cannot land outside the save folder. A failed write or move leaves the old file as it
// was, removes the temporary one and says so. Those disk steps run on the writer, after the frame: the
// frame only writes the game into memory. Whatever needs the bytes on disk waits for them here: a read of
// a file still being saved, the quit's session save and the program's end. A background save that failed
// is said when it is found: at the next frame, the next save, a read of a slot, or the program's end.

#include "vuvoz/base/String.h"

#include <cstdint>

class FileStream;
class MemoryStream;
class World;
struct ScenarioInfo;

inline constexpr const char16_t* TempSaveFileName = u"tempsave.tmp";
// The game the quit saves and the next start resumes, and the temporary file it is written through.
inline constexpr const char16_t* SessionFileName = u"lastses.zvs";
inline constexpr const char16_t* SessionTempFileName = u"lastses.tmp";
// The title and text of a save that could not be written.
inline constexpr const char16_t* FailureCaption = u"Failure";
inline constexpr const char16_t* SaveFailedText = u"Unable to save game!";

// ---- Saving.
// Writes the running game into the save folder (ending with a backslash) as the quit's session file,
// through its temporary file, creating the folder when it is missing, and waits until it is on the disk.
// False, with no session file and no temporary file left, when it could not be written. Shows nothing: the
// system menu's Quit and the window's close both write the session through it and report a failure each
// in its own way.
[[nodiscard]] bool SaveQuitSession(World& world, const String& saveFolder);

// Saves the installed World into path (a full path, normally a slot file) through the save folder's
// temporary file and waits until it is on the disk (the game menu's Save does not wait: SaveGameThenSay). A missing
// folder is created (a failure to create it only warns); a temporary file that cannot be created shows "Unable to save
// [path], ErrorCode: 0x........", any later failure "Unable to save game!", both titled "Failure", and answers false.
[[nodiscard]] bool SaveGame(const String& path);
// The same with the World and the save folder (ending with a backslash) given.
[[nodiscard]] bool SaveGame(World& world, const String& saveFolder, const String& path);

// The save dialog's save: as SaveGameInBackground, and line (its "Game saved...") is said on the adventure
// screen's message line once the writer has the game on the disk; a save that fails there shows its own
// message and no line. False, with the failure shown, when the game could not be handed over.
[[nodiscard]] bool SaveGameThenSay(World& world, const String& saveFolder, const String& path, const String& line);

// The end of turn's autosave: as SaveGame, but the call returns once the game is written into memory and
// handed to the writer; the disk steps follow on the writer in the same order, and a newer save of the
// same slot takes the place of one still waiting. True when the game was handed over; a later failure is
// shown when it is found (ReportFinishedSaves and every call of this door).
[[nodiscard]] bool SaveGameInBackground(const String& path);
[[nodiscard]] bool SaveGameInBackground(World& world, const String& saveFolder, const String& path);

// ---- Reading, looking up and removing. Each waits first for a save of that path still on its way.
// A map or saved game read whole (ReadWholeFile).
[[nodiscard]] bool ReadGameFile(const String& path, MemoryStream& out, uint32_t largestSize);
// Its magic and header (ReadScenarioFile).
[[nodiscard]] bool ReadGameHeader(const String& path, ScenarioInfo& info);
// The file opened for reading, or null (FileStream::Open).
FileStream* OpenGameFile(const String& path);
bool GameFileExists(const String& path);
// An existing file deleted; true on success or when there is none.
bool DeleteGameFile(const String& path);

// ---- The writer's failures.
// Shows, in the game's message dialog, the failures of background saves that have ended, without waiting.
// False when there was one.
bool ReportFinishedSaves();
// Waits until every save is on the disk and shows the failures not yet shown in the game's message dialog.
// False when there was one.
bool FinishSaves();
// The program's end, once the frame loop is over and before the window goes: waits for every save and
// shows each failure not yet shown in the system's message box. False when there was one.
bool FinishSavesAtProgramEnd();

#pragma once

// The names the program gives the files and folders of its own folder (the saves name theirs in
// game/model/files/SaveGame.h and SaveSlots.h, the device its registry and window lock). Every file the
// program writes there is made afresh and every one it reads is taken only as a regular file
// (device/FileSystem.h), whatever stands at these names.

// The settings image (written through ReplaceWholeFile's temporary, vuvoz/io/FileStream.h).
inline constexpr char16_t SettingsFileName[] = u"ZorVane.cfg";
// The hall of fame.
inline constexpr char16_t HighScoreFileName[] = u"ZorVane.hsc";
// What the screenshot key writes.
inline constexpr char16_t ScreenshotFileName[] = u"screenshot.bmp";
// The folders below the program's own.
inline constexpr char16_t DataFolderName[] = u"Data\\";
inline constexpr char16_t SaveFolderName[] = u"Save\\";
inline constexpr char16_t MapsFolderName[] = u"Maps\\";

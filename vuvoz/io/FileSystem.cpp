/*
 * Forwards path operations to the device layer, handing String arguments over as views and turning
 * returned UTF-16 text back into String. Most calls pass the device's result through unchanged;
 * the program folder and file name are cut from the module path, and a folder search converts each
 * entry before the visitor sees it. No state is kept here.
 */
#include "vuvoz/io/FileSystem.h"

namespace FileSystem {

namespace {

String FromGame(const std::u16string& text)
{
    return String(text.c_str(), static_cast<uint32_t>(text.size()));
}

}  // namespace

bool FileExists(const String& path)
{
    return device::FileSystem::FileExists(path.View());
}

bool IsDirectory(const String& path)
{
    return device::FileSystem::IsDirectory(path.View());
}

bool DeleteFile(const String& path)
{
    return device::FileSystem::DeleteFile(path.View());
}

bool MoveFile(const String& source, const String& target)
{
    return device::FileSystem::MoveFile(source.View(), target.View());
}

bool RenameFile(const String& source, const String& target)
{
    return MoveFile(source, target);
}

bool ReplaceFile(const String& source, const String& target)
{
    return device::FileSystem::ReplaceFile(source.View(), target.View());
}

bool CopyFile(const String& source, const String& target)
{
    return device::FileSystem::CopyFile(source.View(), target.View());
}

bool CreateDirectory(const String& path)
{
    return device::FileSystem::CreateDirectory(path.View());
}

bool RemoveDirectory(const String& path)
{
    return device::FileSystem::RemoveDirectory(path.View());
}

uint32_t GetFileSizeByPath(const String& path)
{
    return device::FileSystem::GetFileSizeByPath(path.View());
}

String GetModulePath()
{
    return FromGame(device::FileSystem::GetModulePath());
}

void GetProgramFolder(String& out)
{
    const String path = GetModulePath();
    const int32_t slash = path.FindLast(u'\\');
    if (slash >= 0) {
        // The +1 keeps the backslash: in C:\Game\a.exe the last one is at index 7, so the first 8
        // characters, C:\Game\, are taken.
        out = path.Left(static_cast<uint32_t>(slash) + 1);
    }
}

void GetProgramFileName(String& out)
{
    const String path = GetModulePath();
    const int32_t slash = path.FindLast(u'\\');
    if (slash >= 0) {
        out = path.Mid(static_cast<uint32_t>(slash) + 1, 0);
    }
}

uint32_t LastError()
{
    return device::FileSystem::LastError();
}

bool FindFiles(const String& folder, const char16_t* pattern, const std::function<bool(const FoundFile&)>& visit)
{
    // A view cannot be built from a null pointer, so a null pattern is passed on as an empty one.
    const std::u16string_view patternView = pattern != nullptr ? std::u16string_view(pattern) : std::u16string_view();
    return device::FileSystem::FindFiles(folder.View(), patternView, [&](const device::FileSystem::FindEntry& entry) {
        FoundFile found;
        found.name = FromGame(entry.name);
        found.isDirectory = entry.isDirectory;
        // A plain cast would wrap: a 5 GiB file would show as 1 GiB instead of the largest 32-bit
        // value.
        found.size = entry.size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(entry.size);
        return visit(found);
    });
}

}  // namespace FileSystem

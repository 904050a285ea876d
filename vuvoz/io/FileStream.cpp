/*
 * Turns device file handles into reference-counted streams and builds whole-file loading, saving
 * and UTF-16 text output on them. A load fills a local MemoryStream and moves it to the caller
 * only when complete; a save writes, flushes and closes a temporary before renaming it. Handle -1
 * becomes a null stream, so callers test the pointer before use.
 */
#include "vuvoz/io/FileStream.h"

#include "device/FileSystem.h"
#include "vuvoz/io/FileSystem.h"

#include <vector>

FileStream::~FileStream()
{
    device::FileSystem::Close(m_handle);
}

FileStream* FileStream::Open(const String& path)
{
    const int handle = device::FileSystem::OpenRead(path.View());
    return handle != -1 ? new FileStream(handle) : nullptr;
}

FileStream* FileStream::Create(const String& path)
{
    const int handle = device::FileSystem::CreateNew(path.View());
    return handle != -1 ? new FileStream(handle) : nullptr;
}

uint32_t FileStream::Seek(int32_t offset, int origin)
{
    const auto position = device::FileSystem::Seek(m_handle, offset, origin);
    return position ? *position : SeekFailed;
}

uint32_t FileStream::Tell()
{
    const auto position = device::FileSystem::Tell(m_handle);
    return position ? *position : SeekFailed;
}

uint32_t FileStream::Read(void* buffer, uint32_t n)
{
    return device::FileSystem::Read(m_handle, buffer, n);
}

uint32_t FileStream::Write(const void* buffer, uint32_t n)
{
    return device::FileSystem::Write(m_handle, buffer, n);
}

uint32_t FileStream::GetSize()
{
    const auto size = device::FileSystem::Size(m_handle);
    return size ? *size : 0;
}

bool FileStream::Flush()
{
    return device::FileSystem::Flush(m_handle);
}

bool ReadWholeFile(const String& path, MemoryStream& out, uint32_t largestSize)
{
    FileStreamRef file(FileStream::Open(path));
    if (!file) {
        return false;
    }
    const uint32_t length = file->GetSize();
    if (length > largestSize) {
        return false;
    }
    // A size that cannot be read (a file of 4 GB or more) reads as 0: such a file is no empty one.
    uint8_t probe = 0;
    // A truly empty file gives 0 bytes here and loads as an empty stream. The probe runs only for
    // length 0, so the read below still starts at byte 0.
    if (length == 0 && file->Read(&probe, 1) != 0) {
        return false;
    }
    // The read fills every byte, so none is cleared first.
    MemoryStream data;
    if (length > 0 && !data.ReallocateUncleared(length)) {
        return false;
    }
    if (length > 0 && file->Read(data.MutableData(), length) != length) {
        return false;
    }
    // An uncleared allocation starts with size and held count 0; without this the bytes just read
    // would not count as contents.
    data.SetSize(length);
    out = static_cast<MemoryStream&&>(data);
    return true;
}

namespace {

// Takes over the stream, null included. Its reference ends on return, so the file is closed before
// the caller renames or deletes it. Null data is accepted only with count 0, which gives an empty
// file.
bool WriteAllAndFlush(FileStream* created, const void* data, uint32_t count)
{
    FileStreamRef file(created);
    if (!file) {
        return false;
    }
    if (count > 0 && (data == nullptr || file->Write(data, count) != count)) {
        return false;
    }
    return file->Flush();
}

}  // namespace

bool ReplaceWholeFile(const String& path, const void* data, uint32_t count)
{
    const String temporary = path + ReplaceTemporarySuffix;
    if (!WriteAllAndFlush(FileStream::Create(temporary), data, count) || !FileSystem::ReplaceFile(temporary, path)) {
        FileSystem::DeleteFile(temporary);
        return false;
    }
    return true;
}

bool TextFileWriter::Create(const String& path)
{
    m_file.Assign(FileStream::Create(path));
    if (!m_file) {
        return false;
    }
    const uint8_t byteOrderMark[2] = {0xFF, 0xFE};
    return m_file->Write(byteOrderMark, 2) == 2;
}

// Sends each UTF-16 unit low byte first whatever the host's byte order, to match the FF FE mark:
// 0x20AC goes out as AC 20.
bool TextFileWriter::Write(const String& string)
{
    if (!m_file) {
        return false;
    }
    const uint32_t n = string.Length();
    std::vector<uint8_t> units(size_t{n} * 2);
    for (uint32_t i = 0; i < n; ++i) {
        units[2 * i] = static_cast<uint8_t>(string[i]);
        units[2 * i + 1] = static_cast<uint8_t>(string[i] >> 8);
    }
    const bool written = n == 0 || m_file->Write(units.data(), n * 2) == n * 2;
    // Flush stands first in the condition so that it runs even after a short write.
    return m_file->Flush() && written;
}

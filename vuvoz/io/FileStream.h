#pragma once

// FileStream: a reference-counted handle on one host file, opened for reading (shared with other readers)
// or created afresh for writing (held alone). Open and Create return a stream with count 0, or null; hold it in a
// FileStreamRef, which adds the reference, and let the reference go to close the file.
//
// Loaders read a file whole into a MemoryStream (ReadWholeFile) and parse it there; savers write a finished
// MemoryStream out to a temporary name and then move it over the target (ReplaceWholeFile).

#include "vuvoz/base/String.h"
#include "vuvoz/io/MemoryStream.h"
#include "vuvoz/io/Stream.h"

#include <cstdint>

class FileStream : public Stream {
public:
    ~FileStream() override;

    static FileStream* Open(const String& path);
    // Creates path afresh, a file written in place as well as a temporary that is then moved into place:
    // whatever stood at the name, a link or a pipe included, is removed rather than written through or
    // waited on (device::FileSystem::CreateNew).
    static FileStream* Create(const String& path);

    // Origin 0 start, 1 current, 2 end (others count as 0); the offset is signed. The new position, or
    // SeekFailed when the seek was refused (the position then stays where it was).
    static constexpr uint32_t SeekFailed = 0xFFFFFFFFu;
    virtual uint32_t Seek(int32_t offset, int origin);
    virtual uint32_t Tell();
    // Bytes actually moved; 0 on failure.
    [[nodiscard]] virtual uint32_t Read(void* buffer, uint32_t n);
    [[nodiscard]] virtual uint32_t Write(const void* buffer, uint32_t n);
    virtual bool IsOpen() const { return m_handle != -1; }
    // 0 when the size cannot be read.
    virtual uint32_t GetSize();
    // Writes through to storage; false when the storage refused.
    [[nodiscard]] virtual bool Flush();

private:
    explicit FileStream(int handle) : m_handle(handle) { }
    int m_handle = -1;
};

using FileStreamRef = StreamRefOf<FileStream>;

// The whole file at path into out (capacity and size equal to the file, position 0). False when the file
// cannot be opened or read completely, or is larger than largestSize (the most its format can hold: such
// a file is refused before a byte of it is read or any memory is taken for it); out is then left as it was.
[[nodiscard]] bool ReadWholeFile(const String& path, MemoryStream& out, uint32_t largestSize = UINT32_MAX);
// What ReplaceWholeFile adds to the path for its temporary.
inline constexpr char16_t ReplaceTemporarySuffix[] = u".tmp";
// Writes count bytes to "<path>.tmp" (made afresh, as Create makes it), through to storage, and renames it over path
// in one step. A reader that holds the old file open or mapped keeps its bytes, and path is always either the old file
// or the whole new one. False (the temporary file removed, path as it was) on any failure.
[[nodiscard]] bool ReplaceWholeFile(const String& path, const void* data, uint32_t count);

class TextFileWriter {
public:
    [[nodiscard]] bool Create(const String& path);
    // False when no file is held or not every byte was written.
    [[nodiscard]] bool Write(const String& string);

private:
    FileStreamRef m_file;
};

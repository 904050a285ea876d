#pragma once

// MemoryStream: a growable byte buffer read and written as a stream. Every saver writes into one and
// every loader reads from one: a file is read whole into memory (and deciphered and unpacked there)
// before any record is parsed.
//
// - Writes grow the buffer in whole blocks (512 bytes unless told otherwise); the mark is the largest
//   position a write reached, i.e. the length of the written data.
// - Reads are bounded by the bytes the stream holds: the whole buffer of a stream allocated cleared,
//   borrowed or filled from outside (for a stream made for reading, exactly its data), and in a buffer
//   grown by writes the bytes up to the furthest one written. Growing does not clear the new room (a
//   saver's megabytes would be cleared only to be overwritten), so a write beyond that end first zeroes
//   the gap it leaves: nothing reads memory that was never written.
// - A read that finds too few bytes copies nothing, leaves the position where it was and sets the
//   stream's failure flag; a write that cannot grow the buffer does the same. The flag is sticky: a loader
//   reads a whole section and then asks Failed() once, so a truncated file is rejected instead of being
//   read as zeros.
// - All sizes are checked in 64 bits: no count x size or position + n wraps around.
// - A borrowed buffer (Attach) is read only: it is never grown, written or freed.
// - A pinned buffer (Pin) never moves: a write that needs more room than it has fails, so that memory
//   lent out of the buffer stays where it is.
// - An adopted buffer (Adopt) is someone else's std::vector handed over whole: the stream writes into its
//   room, grows it as the vector grows, and Release hands it back with the written bytes, so that bytes
//   written for another owner (the save writer) reach it without a copy, and its room comes back for the
//   next time.
// - A measuring stream (Measure) keeps no bytes: writes move the position and the mark as they would in
//   any stream, so a saver's output is sized without the memory to hold it, and nothing can be read.
//
// Multi-byte values are little-endian and unaligned.

#include <cstddef>
#include <cstdint>
#include <vector>

class MemoryStream {
public:
    static constexpr uint32_t DefaultBlockSize = 512;

    // capacity bytes allocated (zeroed) when not 0; blockSize 0 means 512.
    explicit MemoryStream(uint32_t initialCapacity = 0, uint32_t blockSize = 0);
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
    MemoryStream(MemoryStream&& other) noexcept;
    MemoryStream& operator=(MemoryStream&& other) noexcept;
    ~MemoryStream();

    // Frees the buffer unless borrowed; then no data, position, capacity and mark 0, not borrowed, and
    // the failure flag cleared.
    void Free();
    // Free, then a fresh zeroed buffer of size bytes (none for 0) and the block size (512 for 0). False
    // when the buffer cannot be allocated (the stream is then empty and failed).
    bool Reallocate(uint32_t size, uint32_t blockSize = 0);
    // Reallocate without the zeroing, for a writer that fills the whole buffer before anything reads it.
    bool ReallocateUncleared(uint32_t size, uint32_t blockSize = 0);
    // Reads from someone else's bytes without copying them: capacity and mark become size.
    void Attach(const void* data, uint32_t size);
    // Free, then writes into room's bytes (its size, the room a write fills before the vector grows), from
    // position 0 with nothing held yet to read.
    void Adopt(std::vector<uint8_t>&& room);
    // The written bytes (Size()) as a vector, then Free. An adopted vector goes back as it is, cut to the
    // written length with its room kept; any other buffer's bytes are copied into a new one.
    std::vector<uint8_t> Release();
    // Free, then only counts what is written: Size() is the length the writes would have given, Data()
    // stays null, every read fails and no room can be reserved for a writer in place (WritableSpan).
    void Measure();

    // Makes room for n more bytes at the position, uncleared; false when it cannot (borrowed, too large for
    // 32 bits, out of memory).
    bool Reserve(uint32_t n);
    // Reserve for a buffer of megabytes soon written whole (a large game's body, unpacked or saved): when
    // it must grow to a huge page or more, the room is mapped on huge-page boundaries in whole huge pages,
    // so that writing it faults once every 2 MB rather than every 4 KB. The room is taken where the system
    // gives no huge pages too, and then faults as any other.
    bool ReserveWhole(uint32_t n);
    // Room for n bytes at the position for a writer that fills them in place (a packer): their address, or
    // null when Reserve fails or the stream only measures (a saver that writes in place then takes the plain
    // Write, which counts without reading). Commit then counts the bytes it wrote there, from the position on, as
    // written: the position, the mark and the held bytes move past them (at most to the capacity).
    uint8_t* WritableSpan(uint32_t n);
    void Commit(uint32_t n);
    // Empties the stream for writing again and keeps its buffer: position and size 0, nothing to read,
    // the failure flag cleared. A saver that writes often reuses its memory instead of asking the system for more.
    void Empty();

    // count elements of size bytes at the position. Write returns count, or 0 when nothing was written
    // (null source or nothing to write: 0 and no failure; borrowed, too large or out of memory: 0 and the
    // failure flag). Read returns count, or 0 when fewer bytes remain than asked (then nothing is copied,
    // the position stays and the failure flag is set); asking for nothing gives 0 without failing.
    uint32_t Write(const void* source, uint32_t count, uint32_t size);
    uint32_t Read(void* destination, uint32_t count, uint32_t size);

    // One value each; a value that cannot be read stays unchanged and the result is false.
    bool ReadU8(uint8_t& value);
    bool ReadU16(uint16_t& value);
    bool ReadU32(uint32_t& value);
    bool ReadI8(int8_t& value);
    bool ReadI16(int16_t& value);
    bool ReadI32(int32_t& value);
    bool WriteU8(uint8_t value);
    bool WriteU16(uint16_t value);
    bool WriteU32(uint32_t value);
    bool WriteI8(int8_t value) { return WriteU8(static_cast<uint8_t>(value)); }
    bool WriteI16(int16_t value) { return WriteU16(static_cast<uint16_t>(value)); }
    bool WriteI32(int32_t value) { return WriteU32(static_cast<uint32_t>(value)); }
    // Moves the position forward by n bytes when they are there; else fails like a short read.
    bool Skip(uint32_t n);

    // The sticky failure flag: set by any short read or failed write since construction, Free or
    // ClearFailure.
    bool Failed() const { return m_failed; }
    bool Ok() const { return !m_failed; }
    void MarkFailed() { m_failed = true; }
    void ClearFailure() { m_failed = false; }

    const uint8_t* Data() const { return m_data; }
    // Writable bytes of an owned buffer (null when borrowed): a loader reads a file straight into them.
    uint8_t* MutableData() { return m_owned; }
    uint32_t Position() const { return m_position; }
    // Positions beyond the capacity are allowed; reads there fail, writes grow the buffer to reach them.
    void SetPosition(uint32_t position) { m_position = position; }
    void Rewind() { m_position = 0; }
    uint32_t Capacity() const { return m_capacity; }
    // The length of the written data (the largest position a write reached).
    uint32_t Size() const { return m_mark; }
    // Sets the data length, for a buffer filled from outside (a file read into it, an unpacked block);
    // it is kept within the capacity, and reads stop there.
    void SetSize(uint32_t size);
    // Bytes left to read.
    uint32_t Remaining() const { return m_position < m_held ? m_held - m_position : 0; }
    uint32_t BlockSize() const { return m_blockSize; }
    bool IsBorrowed() const { return m_borrowed; }
    bool IsMeasuring() const { return m_measuring; }
    // While pinned, nothing grows (and so moves) the buffer: Reserve beyond the capacity is false.
    void Pin(bool pinned) { m_pinned = pinned; }
    bool IsPinned() const { return m_pinned; }

private:
    bool Allocate(uint32_t size, uint32_t blockSize, bool cleared);
    // The buffer moved to room of newCapacity bytes (mapped on huge pages when asked), its held bytes kept.
    bool Regrow(uint64_t newCapacity, bool hugePages);
    void FreeOwned();
    // Before a write at the position: zeroes the bytes between the held ones and the position, which no
    // write reached, so that none is read unwritten once the write has moved the end past them.
    void FillGap();
    // The buffer this stream allocated (null while it borrows) and the bytes it reads: the owned buffer or
    // the borrowed one.
    uint8_t* m_owned = nullptr;
    const uint8_t* m_data = nullptr;
    uint32_t m_position = 0;
    uint32_t m_capacity = 0;
    uint32_t m_mark = 0;
    // The end of the bytes that were written, cleared or filled from outside: reads stop there.
    uint32_t m_held = 0;
    uint32_t m_blockSize = DefaultBlockSize;
    // The length of the mapping under the owned buffer; 0 for a block of the heap.
    size_t m_mappedBytes = 0;
    // The adopted vector whose bytes are the owned buffer, while m_adopted.
    std::vector<uint8_t> m_room;
    bool m_adopted = false;
    bool m_borrowed = false;
    bool m_measuring = false;
    bool m_pinned = false;
    bool m_failed = false;
};

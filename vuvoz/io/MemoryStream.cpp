/*
 * Implements a byte stream with one position for reading and writing over a block that is heap
 * memory, a mapping, an adopted vector or a borrowed buffer. Writes reserve room, which may move
 * the block, then zero any gap, copy and advance; reads are all or nothing. m_mark is the end of
 * the contents, while m_held is the end of the bytes with defined values, since new room is not
 * always cleared. A refused Read, Write or Skip sets m_failed, which Free and Empty clear.
 */
#include "vuvoz/io/MemoryStream.h"

#include "vuvoz/base/GridCells.h"

#include <cstdlib>
#include <cstring>

MemoryStream::MemoryStream(uint32_t initialCapacity, uint32_t blockSize)
    : m_blockSize(blockSize == 0 ? DefaultBlockSize : blockSize)
{
    if (initialCapacity != 0) {
        m_owned = static_cast<uint8_t*>(std::calloc(initialCapacity, 1));
        m_data = m_owned;
        if (m_owned != nullptr) {
            m_capacity = initialCapacity;
            // Zeros from calloc are defined values, so the whole block counts as held although the
            // size is still 0.
            m_held = initialCapacity;
        } else {
            m_failed = true;
        }
    }
}

MemoryStream::MemoryStream(MemoryStream&& other) noexcept
{
    *this = static_cast<MemoryStream&&>(other);
}

MemoryStream& MemoryStream::operator=(MemoryStream&& other) noexcept
{
    if (this != &other) {
        Free();
        m_owned = other.m_owned;
        m_data = other.m_data;
        m_position = other.m_position;
        m_capacity = other.m_capacity;
        m_mark = other.m_mark;
        m_held = other.m_held;
        m_blockSize = other.m_blockSize;
        m_mappedBytes = other.m_mappedBytes;
        // Moving a vector hands over its storage, so m_owned and m_data copied above still point
        // into it.
        m_room = static_cast<std::vector<uint8_t>&&>(other.m_room);
        m_adopted = other.m_adopted;
        m_borrowed = other.m_borrowed;
        m_measuring = other.m_measuring;
        m_pinned = other.m_pinned;
        m_failed = other.m_failed;
        // The source must forget the block before its Free below, which would otherwise release
        // memory this stream now owns.
        other.m_owned = nullptr;
        other.m_data = nullptr;
        other.m_mappedBytes = 0;
        other.m_room = {};
        other.m_adopted = false;
        other.m_borrowed = false;
        other.Free();
    }
    return *this;
}

MemoryStream::~MemoryStream()
{
    Free();
}

// Ends ownership only; m_data, position and sizes stay, which lets Regrow swap blocks in
// mid-stream. The adopted case is tested first because m_owned then points into m_room and must
// not reach free. A borrowed stream has a null m_owned, which free ignores.
void MemoryStream::FreeOwned()
{
    if (m_adopted)
        m_room = {};
    else if (m_mappedBytes != 0)
        FreeGridCells({m_owned, m_mappedBytes});
    else
        std::free(m_owned);
    m_owned = nullptr;
    m_mappedBytes = 0;
    m_adopted = false;
}

// Leaves an empty stream in no special mode; m_blockSize and m_pinned keep their values.
void MemoryStream::Free()
{
    FreeOwned();
    m_data = nullptr;
    m_position = 0;
    m_capacity = 0;
    m_mark = 0;
    m_held = 0;
    m_borrowed = false;
    m_measuring = false;
    m_failed = false;
}

bool MemoryStream::Reallocate(uint32_t size, uint32_t blockSize)
{
    return Allocate(size, blockSize, true);
}

bool MemoryStream::ReallocateUncleared(uint32_t size, uint32_t blockSize)
{
    return Allocate(size, blockSize, false);
}

bool MemoryStream::Allocate(uint32_t size, uint32_t blockSize, bool cleared)
{
    Free();
    m_blockSize = blockSize == 0 ? DefaultBlockSize : blockSize;
    if (size == 0) {
        return true;
    }
    m_owned = static_cast<uint8_t*>(cleared ? std::calloc(size, 1) : std::malloc(size));
    m_data = m_owned;
    if (m_owned == nullptr) {
        m_failed = true;
        return false;
    }
    m_capacity = size;
    // Bytes from malloc have no defined values, so none count as held and FillGap zeroes whatever
    // a later write skips.
    m_held = cleared ? size : 0;
    return true;
}

// The bytes stay the caller's and must outlive their use here. Null leaves an empty stream that is
// not borrowed and can still grow.
void MemoryStream::Attach(const void* data, uint32_t size)
{
    Free();
    if (data == nullptr) {
        return;
    }
    // Only read: there is no owned buffer to write into, and every writing path refuses a borrowed one.
    m_data = static_cast<const uint8_t*>(data);
    m_capacity = size;
    m_mark = size;
    m_held = size;
    m_borrowed = true;
}

// Takes the vector as room, not as contents: size and held count are 0, so writing starts over its
// old bytes.
void MemoryStream::Adopt(std::vector<uint8_t>&& room)
{
    Free();
    m_room = static_cast<std::vector<uint8_t>&&>(room);
    room = {};
    m_adopted = true;
    m_owned = m_room.data();
    m_data = m_owned;
    m_capacity = m_room.size() < UINT32_MAX ? static_cast<uint32_t>(m_room.size()) : UINT32_MAX;
}

std::vector<uint8_t> MemoryStream::Release()
{
    // While measuring, m_mark counts bytes that were never stored and the capacity is 0, so the
    // smaller value gives an empty result.
    const uint32_t length = m_mark < m_capacity ? m_mark : m_capacity;
    std::vector<uint8_t> bytes;
    if (m_adopted) {
        // Adopted storage goes back without a copy; other blocks are copied out below.
        bytes = static_cast<std::vector<uint8_t>&&>(m_room);
        bytes.resize(length);
        m_room = {};
        m_owned = nullptr;
        m_adopted = false;
    } else if (m_data != nullptr) {
        bytes.assign(m_data, m_data + length);
    }
    Free();
    return bytes;
}

// From here on Write only advances position and size, so running a save once tells how many bytes
// it needs. The flag is set after Free, which clears it.
void MemoryStream::Measure()
{
    Free();
    m_measuring = true;
}

void MemoryStream::SetSize(uint32_t size)
{
    m_mark = size < m_capacity ? size : m_capacity;
    // Vouches for bytes filled through a raw pointer. When the size shrinks, the bytes beyond it
    // stop counting as held, so a later gap there is zeroed again.
    m_held = m_mark;
}

void MemoryStream::Empty()
{
    m_position = 0;
    m_mark = 0;
    m_held = 0;
    m_failed = false;
}

// Makes room for n bytes at the position. Success may move the block, so pointers taken earlier
// can become stale; a pinned stream refuses instead of moving.
bool MemoryStream::Reserve(uint32_t n)
{
    if (m_borrowed) {
        return false;
    }
    const uint64_t needed = uint64_t{m_position} + n;
    if (m_measuring) {
        return needed <= UINT32_MAX;
    }
    if (needed <= m_capacity) {
        return true;
    }
    if (m_pinned) {
        return false;
    }
    // Rounds up to whole blocks: needing 1100 bytes with a block size of 1024 gives 2123 / 1024 =
    // 2 blocks, 2048 bytes.
    const uint64_t blocks = (needed + m_blockSize - 1) / m_blockSize;
    return Regrow(blocks * m_blockSize, false);
}

bool MemoryStream::ReserveWhole(uint32_t n)
{
    const uint64_t needed = uint64_t{m_position} + n;
    if (m_borrowed || m_measuring || m_pinned || needed <= m_capacity || needed < HugePageBytes) {
        return Reserve(n);
    }
    const uint64_t whole = (needed + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
    // If rounding up passes the 32-bit limit, the exact need is tried; Regrow refuses it when that
    // is too large as well.
    return Regrow(whole <= UINT32_MAX ? whole : needed, true);
}

bool MemoryStream::Regrow(uint64_t newCapacity, bool hugePages)
{
    if (newCapacity > UINT32_MAX) {
        return false;
    }
    const size_t bytes = static_cast<size_t>(newCapacity);
    if (m_adopted) {
        // The vector grows as vectors do; its bytes are the buffer.
        m_room.resize(bytes);
        m_owned = m_room.data();
    } else if (!hugePages && m_mappedBytes == 0) {
        // The result is kept apart from m_owned because a failed realloc leaves the old block
        // valid and still owned.
        auto* grown = static_cast<uint8_t*>(std::realloc(m_owned, bytes));
        if (grown == nullptr) {
            return false;
        }
        m_owned = grown;
    } else {
        // A mapping is not grown in place: the held bytes move to the new room, the rest is never read.
        const GridCellsBlock room =
            hugePages ? AllocateGridCells(bytes, false, true) : GridCellsBlock{std::malloc(bytes), 0};
        if (room.cells == nullptr) {
            return false;
        }
        // The copy must precede FreeOwned. With nothing held, m_owned may be null and is not
        // touched.
        if (m_held != 0) {
            std::memcpy(room.cells, m_owned, m_held);
        }
        FreeOwned();
        m_owned = static_cast<uint8_t*>(room.cells);
        m_mappedBytes = room.mappedBytes;
    }
    m_data = m_owned;
    m_capacity = static_cast<uint32_t>(newCapacity);
    return true;
}

// The pointer holds until the block next moves; Commit then counts the bytes written there. A null
// result does not mark the stream failed.
uint8_t* MemoryStream::WritableSpan(uint32_t n)
{
    if (m_measuring || !Reserve(n))
        return nullptr;
    return m_owned + m_position;
}

void MemoryStream::Commit(uint32_t n)
{
    if (m_owned == nullptr || m_position >= m_capacity)
        return;
    // This must run before the position moves, or the zeros would cover the bytes just written
    // into the span.
    FillGap();
    m_position += n < m_capacity - m_position ? n : m_capacity - m_position;
    if (m_position > m_mark)
        m_mark = m_position;
    if (m_position > m_held)
        m_held = m_position;
}

// With 10 bytes held and the position at 16, bytes 10 to 15 become 0. Callers first make sure that
// the position lies within the capacity.
void MemoryStream::FillGap()
{
    if (m_position > m_held) {
        std::memset(m_owned + m_held, 0, static_cast<size_t>(m_position - m_held));
        m_held = m_position;
    }
}

uint32_t MemoryStream::Write(const void* source, uint32_t count, uint32_t size)
{
    // In 32 bits, 65536 items of 65536 bytes would wrap to 0 and pass as an empty write.
    const uint64_t bytes = uint64_t{count} * size;
    if (source == nullptr || bytes == 0) {
        return 0;
    }
    if (m_borrowed || bytes > UINT32_MAX || !Reserve(static_cast<uint32_t>(bytes))) {
        m_failed = true;
        return 0;
    }
    if (m_measuring) {
        m_position += static_cast<uint32_t>(bytes);
        m_mark = m_position > m_mark ? m_position : m_mark;
        return count;
    }
    FillGap();
    std::memcpy(m_owned + m_position, source, static_cast<size_t>(bytes));
    m_position += static_cast<uint32_t>(bytes);
    if (m_position > m_mark) {
        m_mark = m_position;
    }
    if (m_position > m_held) {
        m_held = m_position;
    }
    return count;
}

// Returns count or 0, never a part; a refused read leaves the position where it was. Asking for
// zero bytes also returns 0 but is no failure.
uint32_t MemoryStream::Read(void* destination, uint32_t count, uint32_t size)
{
    const uint64_t bytes = uint64_t{count} * size;
    if (bytes == 0) {
        return 0;
    }
    if (destination == nullptr || bytes > Remaining()) {
        m_failed = true;
        return 0;
    }
    std::memcpy(destination, m_data + m_position, static_cast<size_t>(bytes));
    m_position += static_cast<uint32_t>(bytes);
    return count;
}

bool MemoryStream::Skip(uint32_t n)
{
    if (n > Remaining()) {
        m_failed = true;
        return false;
    }
    m_position += n;
    return true;
}

bool MemoryStream::ReadU8(uint8_t& value)
{
    return Read(&value, 1, 1) == 1;
}

bool MemoryStream::ReadU16(uint16_t& value)
{
    uint8_t bytes[2];
    if (Read(bytes, 1, 2) != 1) {
        return false;
    }
    // The low byte comes first on any host: 34 12 reads as 0x1234. A failed read leaves value
    // untouched.
    value = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    return true;
}

bool MemoryStream::ReadU32(uint32_t& value)
{
    uint8_t bytes[4];
    if (Read(bytes, 1, 4) != 1) {
        return false;
    }
    // Each byte is widened before its shift; as a signed int, a top byte of 0x80 or more would
    // reach the sign bit.
    value = uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[3]} << 24);
    return true;
}

bool MemoryStream::ReadI8(int8_t& value)
{
    uint8_t raw = 0;
    if (!ReadU8(raw)) {
        return false;
    }
    value = static_cast<int8_t>(raw);
    return true;
}

bool MemoryStream::ReadI16(int16_t& value)
{
    uint16_t raw = 0;
    if (!ReadU16(raw)) {
        return false;
    }
    // The bits are kept and only reinterpreted: 0xFFFE becomes -2.
    value = static_cast<int16_t>(raw);
    return true;
}

bool MemoryStream::ReadI32(int32_t& value)
{
    uint32_t raw = 0;
    if (!ReadU32(raw)) {
        return false;
    }
    value = static_cast<int32_t>(raw);
    return true;
}

bool MemoryStream::WriteU8(uint8_t value)
{
    return Write(&value, 1, 1) == 1;
}

bool MemoryStream::WriteU16(uint16_t value)
{
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    return Write(bytes, 1, 2) == 1;
}

// The reverse of ReadU32: 0x12345678 is stored as 78 56 34 12. Writing one item of 4 bytes means a
// refusal leaves no partial value behind.
bool MemoryStream::WriteU32(uint32_t value)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return Write(bytes, 1, 4) == 1;
}

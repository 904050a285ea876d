#pragma once
// One description of a record layout serves both directions: a record's `Transfer(archive)` lists its
// fields once, and the reader and the writer below walk that list. The reader is for untrusted files:
// every value comes through the stream's checked reads, counts are checked against the bytes left before
// anything is allocated, and the first failure (short data or a value out of range) is sticky.

#include "vuvoz/io/MemoryStream.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

// The record a Transfer walks: the reader fills it in, the writer only looks at it.
template <typename Archive, typename Record>
using RecordRef = std::conditional_t<Archive::Reading, Record, const Record>&;

// A field that a pair of the stream's own functions reads and writes: read(stream) and write(stream) each
// answer whether they did, and a failure fails the record. Nothing is read or written after a failure.
template <typename Archive, typename Read, typename Write>
void TransferThrough(Archive& a, Read read, Write write)
{
    if (!a.Ok())
        return;
    if constexpr (Archive::Reading)
        a.Require(read(a.Stream()));
    else
        a.Require(write(a.Stream()));
}

// Reads records of a fixed size from bytes its RecordReader has already found in the stream: each field
// comes straight from the block, tested only against the block's end, and the first failure is sticky.
class RecordBlockReader {
public:
    static constexpr bool Reading = true;

    RecordBlockReader(const uint8_t* begin, const uint8_t* end) : m_at(begin), m_end(end) { }

    bool Ok() const { return m_ok; }
    void Fail() { m_ok = false; }
    void Require(bool condition) { m_ok = m_ok && condition; }

    template <typename Stored, typename T>
    void As(T& value)
    {
        if (!m_ok)
            return;
        if (static_cast<size_t>(m_end - m_at) < sizeof(Stored)) {
            m_ok = false;
            return;
        }
        Stored stored;
        std::memcpy(&stored, m_at, sizeof(Stored));
        m_at += sizeof(Stored);
        value = static_cast<T>(stored);
    }

    bool AtEnd() const { return m_at == m_end; }

private:
    const uint8_t* m_at;
    const uint8_t* m_end;
    bool m_ok = true;
};

// The two halves of a run of records written in place (WriteRecordRun in RecordFields.h): the sizer walks
// the fields and counts the bytes a RecordWriter would write, the block writer then puts each field straight
// into room of exactly that length, tested only against the room's end. A long list so costs no call of the
// stream a field. Strings are the only field of variable length they take (Text); a field written through
// the stream's own functions does not compile with them.
class RecordSizer {
public:
    static constexpr bool Reading = false;

    bool Ok() const { return m_ok; }
    void Fail() { m_ok = false; }
    void Require(bool condition) { m_ok = m_ok && condition; }

    template <typename Stored, typename T>
    void As(const T&)
    {
        m_bytes += sizeof(Stored);
    }

    // A u32 count of units, then the UTF-16 units.
    void Text(const char16_t*, uint32_t length) { m_bytes += 4 + uint64_t{length} * 2; }

    uint64_t Bytes() const { return m_bytes; }

private:
    uint64_t m_bytes = 0;
    bool m_ok = true;
};

class RecordBlockWriter {
public:
    static constexpr bool Reading = false;
    static_assert(std::endian::native == std::endian::little, "fields are copied as the file stores them");

    RecordBlockWriter(uint8_t* begin, uint8_t* end) : m_at(begin), m_end(end) { }

    bool Ok() const { return m_ok; }
    void Fail() { m_ok = false; }
    void Require(bool condition) { m_ok = m_ok && condition; }

    template <typename Stored, typename T>
    void As(const T& value)
    {
        const Stored stored = static_cast<Stored>(value);
        Put(&stored, sizeof(Stored));
    }

    void Text(const char16_t* units, uint32_t length)
    {
        As<uint32_t>(length);
        Put(units, size_t{length} * 2);
    }

    bool AtEnd() const { return m_at == m_end; }

private:
    void Put(const void* bytes, size_t n)
    {
        if (!m_ok || static_cast<size_t>(m_end - m_at) < n) {
            m_ok = false;
            return;
        }
        if (n != 0)
            std::memcpy(m_at, bytes, n);
        m_at += n;
    }

    uint8_t* m_at;
    uint8_t* m_end;
    bool m_ok = true;
};

class RecordReader {
public:
    static constexpr bool Reading = true;

    explicit RecordReader(MemoryStream& stream) : m_stream(stream) { }

    bool Ok() const { return m_ok && m_stream.Ok(); }
    void Fail() { m_ok = false; }
    // Fails the read when the condition is false: values that would index tables are checked this way.
    void Require(bool condition) { m_ok = m_ok && condition; }

    // A field stored as the integer type Stored and kept as T in memory.
    // Read in place from the stream's bytes, as the stream's own Read would: a short read fails the
    // stream and the record.
    // The record's own flag is enough here: a failure of the stream, in a read here or in a reader
    // handed the stream (strings, item lists), is required into it.
    template <typename Stored, typename T>
    void As(T& value)
    {
        if (!m_ok)
            return;
        if (m_stream.Remaining() < sizeof(Stored)) {
            m_stream.MarkFailed();
            Fail();
            return;
        }
        Stored stored;
        std::memcpy(&stored, m_stream.Data() + m_stream.Position(), sizeof(Stored));
        m_stream.SetPosition(m_stream.Position() + static_cast<uint32_t>(sizeof(Stored)));
        value = static_cast<T>(stored);
    }

    // A count of type Stored that that many elements of at least minElementSize bytes each can follow;
    // false (and the read failed) when they cannot.
    template <typename Stored>
    bool CountOnly(size_t& count, uint32_t minElementSize)
    {
        Stored stored{};
        As<Stored>(stored);
        if (!Ok())
            return false;
        if (static_cast<uint64_t>(stored) * minElementSize > m_stream.Remaining()) {
            Fail();
            return false;
        }
        count = stored;
        return true;
    }

    // A count of type Stored followed by that many elements of at least minElementSize bytes each.
    template <typename Stored, typename Vector>
    bool Count(Vector& items, uint32_t minElementSize)
    {
        size_t count = 0;
        if (!CountOnly<Stored>(count, minElementSize))
            return false;
        items.clear();
        items.resize(count);
        return true;
    }

    // A count of type Stored, at most maxCount, then that many elements of at least minElementSize bytes
    // each, every one read by transfer(RecordReader&, item) in place. The count is checked before the list
    // is allocated; a failed read leaves the list in no particular state, so callers read into a record
    // of their own.
    template <typename Stored, typename Vector, typename Transfer>
    bool List(Vector& items, uint32_t minElementSize, size_t maxCount, Transfer transfer)
    {
        size_t count = 0;
        if (!CountOnly<Stored>(count, minElementSize))
            return false;
        Require(count <= maxCount);
        if (!Ok())
            return false;
        items.clear();
        items.resize(count);
        for (auto& item : items) {
            if (!Ok())
                break;
            transfer(*this, item);
        }
        return Ok();
    }

    // A count of type Stored, then that many records of exactly recordSize bytes each, every one read by
    // transfer(RecordBlockReader&, item): the bytes of all of them are checked once, and the read fails
    // unless the records take exactly those bytes.
    template <typename Stored, typename Vector, typename Transfer>
    bool Records(Vector& items, uint32_t recordSize, Transfer transfer)
    {
        if (!Count<Stored>(items, recordSize))
            return false;
        const uint32_t bytes = static_cast<uint32_t>(items.size()) * recordSize;
        const uint8_t* begin = m_stream.Data() + m_stream.Position();
        RecordBlockReader block(begin, begin + bytes);
        for (auto& item : items)
            transfer(block, item);
        Require(block.Ok() && block.AtEnd());
        if (Ok())
            m_stream.SetPosition(m_stream.Position() + bytes);
        return Ok();
    }

    MemoryStream& Stream() { return m_stream; }

private:
    MemoryStream& m_stream;
    bool m_ok = true;
};

class RecordWriter {
public:
    static constexpr bool Reading = false;

    explicit RecordWriter(MemoryStream& stream) : m_stream(stream) { }

    bool Ok() const { return m_ok && m_stream.Ok(); }
    void Fail() { m_ok = false; }
    // A writer that meets a value its file cannot hold fails rather than writing a file that reads back
    // differently.
    void Require(bool condition) { m_ok = m_ok && condition; }

    template <typename Stored, typename T>
    void As(const T& value)
    {
        const Stored stored = static_cast<Stored>(value);
        if (m_stream.Write(&stored, 1, sizeof(Stored)) != 1)
            Fail();
    }

    // The writer's side of RecordReader::CountOnly: a count the type cannot hold fails.
    template <typename Stored>
    bool CountOnly(size_t count, uint32_t)
    {
        if (count > static_cast<size_t>(std::numeric_limits<Stored>::max())) {
            Fail();
            return false;
        }
        As<Stored>(static_cast<Stored>(count));
        return Ok();
    }

    template <typename Stored, typename Vector>
    bool Count(const Vector& items, uint32_t minElementSize)
    {
        return CountOnly<Stored>(items.size(), minElementSize);
    }

    // The writer's side of RecordReader::List: a list longer than the reader takes fails.
    template <typename Stored, typename Vector, typename Transfer>
    bool List(const Vector& items, uint32_t minElementSize, size_t maxCount, Transfer transfer)
    {
        Require(items.size() <= maxCount);
        if (!Ok() || !Count<Stored>(items, minElementSize))
            return false;
        for (const auto& item : items)
            transfer(*this, item);
        return Ok();
    }

    // The writer's side of RecordReader::Records: the count, then each record through transfer.
    template <typename Stored, typename Vector, typename Transfer>
    bool Records(const Vector& items, uint32_t recordSize, Transfer transfer)
    {
        if (!Count<Stored>(items, recordSize))
            return false;
        for (const auto& item : items)
            transfer(*this, item);
        return Ok();
    }

    MemoryStream& Stream() { return m_stream; }

private:
    MemoryStream& m_stream;
    bool m_ok = true;
};

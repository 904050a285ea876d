/*
 * Loads a table of sound entries from a file or a memory image, then reads and decodes one entry
 * per play request. Open and OpenImage wrap their source in a read callback, ReadTable checks the
 * table through it, and Install puts the result in place. Play and PlayOnChannel go through
 * Decode, which fetches bytes with ReadAt and leaves the samples in m_decoded for the device. Both
 * work buffers are shared by all sounds, so samples must be used before the next Decode.
 */
#include "game/media/SoundBank.h"

#include "game/media/SoundCodec.h"
#include "vuvoz/base/String.h"
#include "vuvoz/platform/SoundDevice.h"

#include <cstring>
#include <new>

namespace {

uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void AppendU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Sizes an entry may have: a sound of D samples codes every sample with at least one bit.
bool PlausibleEntry(uint32_t sampleCount, uint32_t encodedSize)
{
    // The product is taken in 64 bits because a size from 0x20000000 up would wrap in 32. For 9
    // samples, 1 byte (8 bits) is refused and 2 bytes pass.
    return sampleCount <= SoundBank::MaxSampleCount && uint64_t(encodedSize) * 8 >= sampleCount;
}

}  // namespace

SoundBank::SoundBank() = default;

SoundBank::~SoundBank()
{
    Close();
}

template <typename Reader>
bool SoundBank::ReadTable(uint32_t size, Reader&& read, std::vector<Entry>& entries)
{
    uint8_t word[8];
    if (size < 4 || !read(0, word, 4))
        return false;
    uint32_t count = ReadU32(word);
    // Each entry takes at least its 8-byte header.
    if (count > (size - 4) / 8)
        return false;
    std::vector<Entry> table;
    table.reserve(count);
    // Kept in 64 bits so that the sums below cannot wrap. The first entry starts at 4; if it has
    // 10 encoded bytes, the next one starts at 4 + 8 + 10 = 22.
    uint64_t offset = 4;
    for (uint32_t i = 0; i < count; ++i) {
        if (offset + 8 > size || !read(static_cast<uint32_t>(offset), word, 8))
            return false;
        Entry entry{static_cast<uint32_t>(offset), ReadU32(word), ReadU32(word + 4)};
        if (!PlausibleEntry(entry.sampleCount, entry.encodedSize) || offset + 8 + entry.encodedSize > size)
            return false;
        table.push_back(entry);
        offset += 8 + uint64_t(entry.encodedSize);
    }
    entries = std::move(table);
    return true;
}

bool SoundBank::Open(const String& path)
{
    FileStreamRef file(FileStream::Open(path));
    if (!file)
        return false;
    FileStream* stream = file.Get();
    // Seek takes a signed 32-bit offset, so an entry header beyond 0x7FFFFFFF makes the whole
    // table fail.
    auto read = [stream](uint32_t offset, void* out, uint32_t count) {
        return offset <= 0x7FFFFFFFu && stream->Seek(static_cast<int32_t>(offset), 0) == offset &&
            stream->Read(out, count) == count;
    };
    std::vector<Entry> entries;
    if (!ReadTable(stream->GetSize(), read, entries))
        return false;
    return Install(file, nullptr, 0, std::move(entries));
}

bool SoundBank::OpenImage(const uint8_t* data, uint32_t size)
{
    if (data == nullptr && size != 0)
        return false;
    // A size of 0 still gets one byte, so the pointer is valid; ReadTable then refuses the image
    // as too short for its count.
    std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[size == 0 ? 1 : size]);
    if (!image)
        return false;
    if (size != 0)
        std::memcpy(image.get(), data, size);
    const uint8_t* bytes = image.get();
    auto read = [bytes, size](uint32_t offset, void* out, uint32_t count) {
        if (uint64_t(offset) + count > size)
            return false;
        std::memcpy(out, bytes + offset, count);
        return true;
    };
    std::vector<Entry> entries;
    if (!ReadTable(size, read, entries))
        return false;
    return Install(FileStreamRef(), std::move(image), size, std::move(entries));
}

bool SoundBank::Install(FileStreamRef file, std::unique_ptr<uint8_t[]> image, uint32_t imageSize,
                        std::vector<Entry> entries)
{
    // Both buffers are allocated before Close, the step that destroys the old bank, so running out
    // of memory here loses nothing.
    WorkBuffer<int8_t> decoded;
    WorkBuffer<uint8_t> encoded;
    if (!decoded.Grow(InitialBufferSize) || !encoded.Grow(InitialBufferSize))
        return false;
    Close();
    m_file = file;
    m_image = std::move(image);
    m_imageSize = imageSize;
    m_entries = std::move(entries);
    m_decoded = std::move(decoded);
    m_encoded = std::move(encoded);
    return true;
}

void SoundBank::Close()
{
    m_file.Reset();
    m_image.reset();
    m_imageSize = 0;
    m_entries.clear();
    m_entries.shrink_to_fit();
    // An empty WorkBuffer resets pointer and capacity together, and Samples() is null from here
    // on. The device and the no-sound flag outlast Close.
    m_decoded = {};
    m_encoded = {};
}

bool SoundBank::ReadAt(uint32_t offset, void* out, uint32_t count)
{
    // Install sets either the image or the file, so a non-null image alone decides the source.
    if (m_image) {
        if (uint64_t(offset) + count > m_imageSize)
            return false;
        std::memcpy(out, m_image.get() + offset, count);
        return true;
    }
    if (!m_file || offset > 0x7FFFFFFFu)
        return false;
    return m_file->Seek(static_cast<int32_t>(offset), 0) == offset && m_file->Read(out, count) == count;
}

template <typename T>
bool SoundBank::WorkBuffer<T>::Grow(uint32_t size)
{
    // The data test matters for Grow(0) on a fresh buffer: its capacity of 0 would already be
    // enough, with a null pointer behind it.
    if (size <= capacity && data)
        return true;
    data.reset();
    capacity = 0;
    data.reset(new (std::nothrow) T[size == 0 ? 1 : size]);
    if (!data)
        return false;
    capacity = size;
    return true;
}

int32_t SoundBank::Decode(uint16_t soundId)
{
    if (soundId >= m_entries.size())
        return -1;
    const Entry& entry = m_entries[soundId];
    // The sizes are read again, as the file is read at each play; they must still be the ones checked.
    uint8_t header[8];
    if (!ReadAt(entry.offset, header, 8) || ReadU32(header) != entry.sampleCount ||
        ReadU32(header + 4) != entry.encodedSize)
        return -1;
    if (!m_encoded.Grow(entry.encodedSize) || !m_decoded.Grow(entry.sampleCount))
        return -1;
    // An encoded size of 0 gets here only with 0 samples, since PlausibleEntry wants at least one
    // bit for each.
    if (entry.encodedSize != 0 && !ReadAt(entry.offset + 8, m_encoded.data.get(), entry.encodedSize))
        return -1;
    uint32_t decoded =
        SoundCodec::Decode(m_encoded.data.get(), entry.encodedSize, m_decoded.data.get(), entry.sampleCount);
    if (decoded != entry.sampleCount)
        return -1;  // the codes ran out before the samples: a damaged entry plays nothing
    return static_cast<int32_t>(entry.sampleCount);
}

bool SoundBank::CanPlay() const
{
    return !m_noSound && m_device != nullptr && m_device->IsOpen();
}

int SoundBank::Play(uint16_t soundId, bool loop)
{
    // Tested before Decode, so a muted run or a closed device costs no file read and no decoding.
    if (!CanPlay())
        return -1;
    int32_t length = Decode(soundId);
    // An entry of 0 samples decodes to length 0 without an error; it is treated like a failure and
    // never reaches the device.
    if (length <= 0)
        return -1;
    return m_device->Play(m_decoded.data.get(), static_cast<uint32_t>(length), loop);
}

int SoundBank::PlayOnChannel(int channel, uint16_t soundId)
{
    if (!CanPlay())
        return -1;
    int32_t length = Decode(soundId);
    if (length <= 0)
        return -1;
    return m_device->PlayOnChannel(channel, m_decoded.data.get(), static_cast<uint32_t>(length));
}

bool SoundBank::BuildImage(const std::vector<std::vector<int8_t>>& sounds, std::vector<uint8_t>& image)
{
    image.clear();
    // At most ids 0 to 0xFFFE are given out, which keeps 0xFFFF (SoundNone) without an entry.
    if (sounds.size() > 0xFFFFu)
        return false;
    AppendU32(image, static_cast<uint32_t>(sounds.size()));
    std::vector<uint8_t> encoded;
    for (const std::vector<int8_t>& sound : sounds) {
        if (sound.size() > MaxSampleCount)
            return false;
        uint32_t count = static_cast<uint32_t>(sound.size());
        if (!SoundCodec::Encode(sound.data(), count, encoded) || encoded.size() > 0x7FFFFFFFu)
            return false;
        // The finished image must fit the 32-bit size that OpenImage takes.
        if (image.size() + 8 + encoded.size() > 0xFFFFFFFFu)
            return false;
        AppendU32(image, count);
        AppendU32(image, static_cast<uint32_t>(encoded.size()));
        image.insert(image.end(), encoded.begin(), encoded.end());
    }
    return true;
}

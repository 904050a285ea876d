#pragma once

// SoundBank: the game's sound effects, all in one file (game.sfx in the data folder), numbered by sound
// id. The bank keeps the file open, decodes an entry each time it is played (nothing is cached) into a
// work buffer and hands it to the SoundDevice, which copies it into a mixer channel.
//
// game.sfx, little-endian:
//   u32 entry count N
//   N times: u32 decoded size D (samples), u32 encoded size E (bytes), E bytes of SoundCodec data
// Samples are 8-bit signed mono at 22,050 per second.
//
// The file is untrusted: Open checks that every entry lies inside the file and that its sizes are
// plausible, and Decode checks again what it reads; a bank that fails to open keeps what it had.

#include "vuvoz/io/FileStream.h"

#include <cstdint>
#include <memory>
#include <vector>

class SoundDevice;

class SoundBank {
public:
    static constexpr uint32_t InitialBufferSize = 16 * 1024;
    // The longest sound accepted: about six minutes.
    static constexpr uint32_t MaxSampleCount = 8u * 1024 * 1024;

    SoundBank();
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    // The mixer that Play starts sounds on (the Application's); null plays nothing.
    void SetDevice(SoundDevice* device) { m_device = device; }
    // The "--no_sound" option: nothing plays for the whole run, whatever the device.
    void SetNoSound(bool noSound) { m_noSound = noSound; }

    // Opens a sound bank file and reads its entry table. False when the file is missing, unreadable or
    // malformed; the bank then keeps what it had before.
    bool Open(const String& path);
    // The same on a bank image in memory (the bytes are copied).
    bool OpenImage(const uint8_t* data, uint32_t size);
    // Drops the table, frees both buffers and releases the file.
    void Close();
    bool IsOpen() const { return m_file || m_image != nullptr; }
    uint32_t EntryCount() const { return static_cast<uint32_t>(m_entries.size()); }

    // Decodes the entry into the decoded buffer: its length in samples, or -1 for an id not below the
    // entry count, an entry that cannot be read or is damaged, or no memory.
    int32_t Decode(uint16_t soundId);
    // The decoded buffer: the samples of the last successful Decode.
    const int8_t* Samples() const { return m_decoded.data.get(); }

    // Decodes the sound and starts it on the first free mixer channel. The channel, or -1 (no sound,
    // device closed, bad id, no free channel).
    int Play(uint16_t soundId, bool loop);
    // Decodes the sound and restarts the given channel with it, looping. The channel, or -1.
    int PlayOnChannel(int channel, uint16_t soundId);

    // Builds a bank image from decoded sounds, entry i being sounds[i]: the layout above with every
    // sound encoded by SoundCodec. False when a sound is too long or no memory is left.
    static bool BuildImage(const std::vector<std::vector<int8_t>>& sounds, std::vector<uint8_t>& image);

private:
    struct Entry {
        uint32_t offset;  // of the entry's D field
        uint32_t sampleCount;  // D
        uint32_t encodedSize;  // E
    };
    // A buffer that is reused and only grows (freed first, then allocated, so the two never coexist).
    template <typename T>
    struct WorkBuffer {
        std::unique_ptr<T[]> data;
        uint32_t capacity = 0;
        bool Grow(uint32_t size);
    };
    // Reads the entry table of a source of the given size through read; nothing changes on failure.
    template <typename Reader>
    static bool ReadTable(uint32_t size, Reader&& read, std::vector<Entry>& entries);
    // Makes a bank whose table has been read the open one, with fresh work buffers. False (and the old
    // bank kept) when the buffers cannot be had.
    bool Install(FileStreamRef file, std::unique_ptr<uint8_t[]> image, uint32_t imageSize, std::vector<Entry> entries);
    bool ReadAt(uint32_t offset, void* out, uint32_t count);
    bool CanPlay() const;

    SoundDevice* m_device = nullptr;
    bool m_noSound = false;

    FileStreamRef m_file;  // the open game.sfx
    std::unique_ptr<uint8_t[]> m_image;  // or the bank held in memory
    uint32_t m_imageSize = 0;
    std::vector<Entry> m_entries;  // index = sound id

    WorkBuffer<int8_t> m_decoded;
    WorkBuffer<uint8_t> m_encoded;
};

#pragma once
// The outside reference of a save: the same body bytes copied with memcpy, packed by liblzo2's own
// LZO1X-1 compressor, and written to a file through to storage and moved over the slot with POSIX calls
// (or, for the part of a save that a frame waits for, only written to the file).
// What saving these bytes costs at least; the game's save adds the writing of the body, the head and the
// cipher.
#include "bench/FreshMemory.h"
#include "game/model/world/World.h"
#include "vuvoz/io/MemoryStream.h"

#include <benchmark/benchmark.h>

#include <lzo/lzo1x.h>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class SaveBaseline {
public:
    // fresh: every save takes its buffers anew (as a program's first save does), else they are kept.
    // toStorage: the file written through to storage and moved over the slot, else only written.
    SaveBaseline(std::vector<uint8_t> body, std::string folder, bool fresh, bool toStorage = true)
        : m_body(std::move(body)), m_folder(std::move(folder)), m_fresh(fresh), m_toStorage(toStorage)
    { }

    // False when the packing or the file failed.
    bool Save()
    {
        const size_t length = m_body.size();
        const size_t worstCase = length + length / 16 + 67;
        if (m_fresh || !m_copy) {
            m_copy.reset(new uint8_t[length]);
            m_packed.reset(new uint8_t[worstCase]);
            m_work.reset(new uint8_t[LZO1X_1_MEM_COMPRESS]);
        }
        std::memcpy(m_copy.get(), m_body.data(), length);
        lzo_uint packed = worstCase;
        if (lzo_init() != LZO_E_OK ||
            lzo1x_1_compress(m_copy.get(), length, m_packed.get(), &packed, m_work.get()) != LZO_E_OK)
            return false;
        const std::string temporary = m_folder + "/baseline.tmp";
        const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (file < 0)
            return false;
        const bool written = ::write(file, m_packed.get(), packed) == static_cast<ssize_t>(packed) &&
            (!m_toStorage || ::fsync(file) == 0);
        ::close(file);
        return written && (!m_toStorage || ::rename(temporary.c_str(), (m_folder + "/baseline.zvs").c_str()) == 0);
    }

private:
    std::vector<uint8_t> m_body;
    std::string m_folder;
    bool m_fresh;
    bool m_toStorage;
    std::unique_ptr<uint8_t[]> m_copy;
    std::unique_ptr<uint8_t[]> m_packed;
    std::unique_ptr<uint8_t[]> m_work;
};

// A folder of its own under the system's temporary folder, removed with its files at the end: the save
// folder of a benchmark's saves. Path() is empty when it could not be made.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zv_bench_XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The body of the game's saves: what SaveBody writes for the World.
inline std::vector<uint8_t> SavedBody(const World& world)
{
    MemoryStream body(0, World::SaveBlockSize());
    if (!world.SaveBody(body))
        return {};
    return std::vector<uint8_t>(body.Data(), body.Data() + body.Size());
}

// The baseline's iterations, the memory freed so far given back to the system before each when fresh,
// with their page faults counted.
inline void RunSaveBaseline(benchmark::State& state, SaveBaseline& save, bool fresh)
{
    PageFaultCounter faults;
    for (auto _ : state) {
        state.PauseTiming();
        if (fresh)
            GiveBackFreedMemory();
        faults.Start();
        state.ResumeTiming();
        const bool saved = save.Save();
        benchmark::DoNotOptimize(saved);
        state.PauseTiming();
        faults.Stop();
        if (!saved) {
            state.SkipWithError("the baseline does not save");
            break;
        }
        state.ResumeTiming();
    }
    faults.Report(state);
}

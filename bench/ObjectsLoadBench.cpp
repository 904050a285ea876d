// Reading objects.dat: the whole load (decipher, unpack and every section parsed into a database) beside
// the decipher and unpack of the same file alone, so the parsing's own share shows. Only the load is timed:
// the file's copy and the database's construction and destruction are not.
#include "game/media/LzBlock.h"
#include "game/model/files/ObjectsFile.h"
#include "vuvoz/io/FileStream.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::vector<uint8_t>& ObjectsImage()
{
    static const std::vector<uint8_t> image = [] {
        const std::string path = std::string(ZV_BENCH_PROGRAM_DIR) + "/Data/objects.dat";
        MemoryStream file;
        if (!ReadWholeFile(String(path.c_str()), file))
            return std::vector<uint8_t>{};
        return std::vector<uint8_t>(file.Data(), file.Data() + file.Size());
    }();
    return image;
}

// The freed database's small blocks are merged into the free lists before the next round: the first
// request of a larger block merges them (glibc), and that belongs to freeing the database, not to the
// next load.
void SettleHeap()
{
    void* block = std::malloc(4096);
    benchmark::DoNotOptimize(block);
    std::free(block);
}

// A fresh copy each round: the body is deciphered in place.
MemoryStream Copy(const std::vector<uint8_t>& image)
{
    MemoryStream file(static_cast<uint32_t>(image.size()));
    std::memcpy(file.MutableData(), image.data(), image.size());
    file.SetSize(static_cast<uint32_t>(image.size()));
    return file;
}

void BM_LoadObjects(benchmark::State& state)
{
    const std::vector<uint8_t>& image = ObjectsImage();
    if (image.empty()) {
        state.SkipWithError("no generated objects.dat");
        return;
    }
    // One pause a round, as in the baseline: the last round's database is freed and the next one made
    // while paused, and the file's copy outlives the timed part.
    MemoryStream file;
    std::unique_ptr<GameObjectDatabase> database;
    for (auto _ : state) {
        state.PauseTiming();
        database.reset();
        SettleHeap();
        file = Copy(image);
        database = std::make_unique<GameObjectDatabase>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ReadGameObjects(file, *database));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_LoadObjects);

void BM_LoadObjectsBaseline(benchmark::State& state)
{
    const std::vector<uint8_t>& image = ObjectsImage();
    if (image.empty()) {
        state.SkipWithError("no generated objects.dat");
        return;
    }
    MemoryStream file;
    for (auto _ : state) {
        state.PauseTiming();
        file = Copy(image);
        state.ResumeTiming();
        MemoryStream body;
        benchmark::DoNotOptimize(UnpackDataBody(DataFileKind::Objects, file.MutableData() + ObjectsFileHeaderSize,
                                                file.Size() - ObjectsFileHeaderSize, body));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_LoadObjectsBaseline);

}  // namespace

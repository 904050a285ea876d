// A sprite bank file mapped read-only, as the game takes game.gfx with --map_sprite_file: the file either
// is refused or gives a bank whose every sprite can be drawn in every mode without a read outside the
// mapping or a write outside the surface. A mapped bank takes no gamma conversion, so every draw must
// leave the same pixels as the same bytes read into memory at gamma level 0; the first byte picks the
// gamma level the mapped bank is drawn under, the rest is the file.
#include "game/media/SpriteManager.h"
#include "tests/fuzz/LargestInput.h"
#include "tests/fuzz/SpriteDraws.h"
#include "vuvoz/base/String.h"
#include "vuvoz/gfx/Surface.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The bank file: a file in memory of this process's own, opened again by its name under /proc as the game
// opens game.gfx, and rewritten for every input (a file on disk would be written back at every close).
class BankFile {
public:
    BankFile() : m_fd(memfd_create("game.gfx", 0))
    {
        if (m_fd < 0)
            std::abort();
        m_path = "/proc/self/fd/" + std::to_string(m_fd);
    }
    ~BankFile() { close(m_fd); }
    bool Write(const uint8_t* data, size_t size) const
    {
        if (ftruncate(m_fd, 0) != 0)
            return false;
        for (size_t done = 0; done < size;) {
            const ssize_t n = pwrite(m_fd, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    String Path() const { return String(m_path.c_str()); }

private:
    int m_fd;
    std::string m_path;
};

bool SamePixels(const Surface& a, const Surface& b)
{
    return std::memcmp(a.Pixels(), b.Pixels(), size_t(a.Width()) * size_t(a.Height()) * 2) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, ShippedFileSize("Data/game.gfx", 1u << 20) + 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > LargestInput())
        return 0;
    static const BankFile file;
    if (!file.Write(data + 1, size - 1))
        std::abort();
    SpriteManager mapped;
    mapped.SetGammaLevel(data[0] % 6);
    const bool accepted = mapped.LoadBank(0, file.Path(), SpriteBankMode::Mapped);
    SpriteManager read;
    if (accepted != read.LoadBankFromMemory(0, data + 1, size - 1))
        std::abort();  // mapping and reading check the same bytes alike
    if (!accepted)
        return 0;
    const SpriteBank* bank = mapped.Bank(0);
    if (!bank || bank->Mode() != SpriteBankMode::Mapped || !bank->HasPixels() || bank->Count() != read.Bank(0)->Count())
        std::abort();
    Surface fromMapping(FuzzSurfaceSize);
    Surface fromMemory(FuzzSurfaceSize);
    const uint32_t count = DrawnSpriteCount(*bank);
    for (uint32_t i = 0; i < count; ++i) {
        DrawSpriteEveryWay(mapped, i, count, fromMapping);
        DrawSpriteEveryWay(read, i, count, fromMemory);
        if (!SamePixels(fromMapping, fromMemory))
            std::abort();
    }
    return 0;
}

// Feeds arbitrary bytes to the key=value reader: every pair it hands out must be trimmed, non-empty
// and zero-terminated, whatever the lines, bytes or lengths.
#include "tests/fuzz/LargestInput.h"
#include "vuvoz/io/KeyValueReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class Checker : public KeyValueListener {
public:
    void OnKeyValue(const NarrowString& key, const NarrowString& value) override
    {
        Check(key);
        Check(value);
    }

private:
    static bool IsSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }
    static void Check(const NarrowString& s)
    {
        if (s.Length() == 0 || s.Length() > KeyValueFile::MaxPiece || s.Chars()[s.Length()] != 0)
            std::abort();
        if (IsSpace(s[0]) || IsSpace(s[s.Length() - 1]))
            std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, 1u << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LargestInput())
        return 0;
    Checker checker;
    KeyValueFile::ParseText(reinterpret_cast<const char*>(data), size, checker);
    return 0;
}

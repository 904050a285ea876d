// The program's arguments as the host hands them over, any bytes but zero, turned into the wide command
// line the start-up reads and then read by the settings. The input is split into arguments at its zero
// bytes, as no argument can hold one. Each argument must decode to units that hold no zero and no unpaired
// surrogate, no more units than it has bytes; a well-formed argument must give its own bytes back when
// encoded again, and a malformed one a text that decodes to itself. The line is the decoded arguments
// joined with single blanks.
#include "device/Utf16.h"
#include "game/model/program/CommandLine.h"
#include "game/model/program/Settings.h"
#include "tests/fuzz/LargestInput.h"
#include "vuvoz/base/String.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The length of the well-formed UTF-8 sequence at the start of text, 0 when there is none: the ranges of
// the standard's table of well-formed byte sequences.
size_t WellFormedLength(std::string_view text)
{
    const auto at = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = at(0);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    if (length == 0 || text.size() < length || at(1) < low || at(1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (at(i) < 0x80 || at(i) > 0xBF)
            return 0;
    return length;
}

bool WellFormed(std::string_view text)
{
    while (!text.empty()) {
        const size_t length = WellFormedLength(text);
        if (length == 0)
            return false;
        text.remove_prefix(length);
    }
    return true;
}

bool SoundUnits(std::u16string_view units)
{
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        if (c == 0 || (c >= 0xDC00 && c <= 0xDFFF))
            return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
                return false;
            ++i;
        }
    }
    return true;
}

void CheckArgument(const std::string& argument, std::u16string& joined)
{
    const String decoded = String::FromUtf8(argument.c_str());
    const std::u16string_view units = decoded.View();
    if (!SoundUnits(units) || units.size() > argument.size())
        std::abort();
    const std::string again = decoded.ToUtf8();
    if (WellFormed(argument) ? again != argument : device::Utf16FromUtf8(again) != units)
        std::abort();
    joined += units;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, 4096);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LargestInput())
        return 0;
    std::vector<std::string> arguments(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            arguments.emplace_back();
        else
            arguments.back() += static_cast<char>(data[i]);
    }
    std::vector<const char*> argv;
    std::u16string joined;
    for (const std::string& argument : arguments) {
        if (!argv.empty())
            joined += u' ';
        argv.push_back(argument.c_str());
        CheckArgument(argument, joined);
    }
    const String line = CommandLineFromArguments(static_cast<int>(argv.size()), argv.data());
    if (line.View() != joined)
        std::abort();
    Settings settings;
    settings.Load(line, String(u"\\nonexistent-zv-folder\\"));
    // Every option begins with "--": a line without one sets none.
    if (line.View().find(u"--") == std::u16string_view::npos &&
        (settings.ShowEnemyTurn() || settings.NoSound() || settings.MapSpriteFile()))
        std::abort();
    return 0;
}

#include "device/InputScript.h"

#include <algorithm>

#include "device/KeyCodes.h"

namespace device {

namespace {

struct KeyName {
    const char* name;
    uint16_t code;
    bool turnsWithView;
};

constexpr KeyName KeyNames[] = {
    {"up", KeyCodeUp, true},       {"down", KeyCodeDown, true},       {"left", KeyCodeLeft, true},
    {"right", KeyCodeRight, true}, {"a", DeviceKeyA, false},          {"b", DeviceKeyB, false},
    {"c", DeviceKeyC, false},      {"start", DeviceKeyStart, false},  {"action", KeyCodeAction, false},
    {"return", KeyCodeReturn, false}, {"escape", KeyCodeEscape, false}, {"f1", KeyCodeF1, false},
    {"f2", KeyCodeF2, false},      {"f3", KeyCodeF3, false},          {"f4", KeyCodeF4, false},
    {"f10", KeyCodeF10, false},    {"app5", KeyCodeApp5, false},      {"app6", KeyCodeApp6, false},
};

std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool ParseUnsigned(std::string_view text, uint64_t limit, uint64_t& value)
{
    if (text.empty() || text.size() > 12)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value <= limit;
}

bool ParseCoordinate(std::string_view text, int32_t& value)
{
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    uint64_t magnitude = 0;
    if (!ParseUnsigned(text, negative ? 32768 : 32767, magnitude))
        return false;
    value = negative ? -static_cast<int32_t>(magnitude) : static_cast<int32_t>(magnitude);
    return true;
}

}  // namespace

bool KeyCodeFromName(std::string_view name, uint16_t& code, bool& turnsWithView)
{
    for (const KeyName& key : KeyNames) {
        if (name == key.name) {
            code = key.code;
            turnsWithView = key.turnsWithView;
            return true;
        }
    }
    if (name.size() >= 3 && name.size() <= 6 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
        uint32_t value = 0;
        for (char c : name.substr(2)) {
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0)
                return false;
            value = value * 16 + static_cast<uint32_t>(digit);
        }
        if (value == 0 || value > 0xFFFF)
            return false;
        code = static_cast<uint16_t>(value);
        turnsWithView = false;
        return true;
    }
    return false;
}

bool ParseInputScript(std::string_view text, std::vector<ScriptEvent>& events, std::string& error)
{
    std::vector<ScriptEvent> parsed;
    size_t start = 0;
    uint32_t lineNumber = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        const size_t hash = line.find('#');
        if (hash != std::string_view::npos)
            line = line.substr(0, hash);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::vector<std::string_view> words = Words(line);
        if (words.empty())
            continue;
        const auto fail = [&](const char* why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        uint64_t frame = 0;
        if (!ParseUnsigned(words[0], InputScriptMaxFrame, frame))
            return fail("the line must start with a frame number from 0 to 100000000");
        ScriptEvent event;
        event.frame = static_cast<uint32_t>(frame);
        const size_t count = words.size();
        const std::string_view verb = count > 1 ? words[1] : std::string_view();
        const auto point = [&](size_t at, ScriptEvent& e) {
            return count == at + 2 && ParseCoordinate(words[at], e.x) && ParseCoordinate(words[at + 1], e.y);
        };
        const auto key = [&](size_t at, ScriptEvent& e) {
            return count == at + 1 && KeyCodeFromName(words[at], e.key, e.turnsWithView);
        };
        if (verb == "pen" && count > 2) {
            const std::string_view what = words[2];
            if (what == "down")
                event.kind = ScriptEvent::PenDown;
            else if (what == "move")
                event.kind = ScriptEvent::PenMove;
            else if (what == "up")
                event.kind = ScriptEvent::PenUp;
            else
                return fail("pen takes down, move or up");
            if (!point(3, event))
                return fail("pen events take x and y, whole numbers from -32768 to 32767");
            parsed.push_back(event);
        } else if (verb == "tap") {
            if (!point(2, event))
                return fail("tap takes x and y, whole numbers from -32768 to 32767");
            event.kind = ScriptEvent::PenDown;
            parsed.push_back(event);
            event.kind = ScriptEvent::PenUp;
            parsed.push_back(event);
        } else if (verb == "key" && count > 2) {
            if (words[2] == "down")
                event.kind = ScriptEvent::KeyDown;
            else if (words[2] == "up")
                event.kind = ScriptEvent::KeyUp;
            else
                return fail("key takes down or up");
            if (!key(3, event))
                return fail("unknown key name");
            parsed.push_back(event);
        } else if (verb == "press") {
            if (!key(2, event))
                return fail("unknown key name");
            event.kind = ScriptEvent::KeyDown;
            parsed.push_back(event);
            event.kind = ScriptEvent::KeyUp;
            parsed.push_back(event);
        } else if (verb == "focus" && count == 3 && (words[2] == "lost" || words[2] == "gained")) {
            event.kind = words[2] == "lost" ? ScriptEvent::FocusLost : ScriptEvent::FocusGained;
            parsed.push_back(event);
        } else if (verb == "close" && count == 2) {
            event.kind = ScriptEvent::Close;
            parsed.push_back(event);
        } else {
            return fail("expected pen, tap, key, press, focus or close");
        }
    }
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    events = std::move(parsed);
    error.clear();
    return true;
}

}  // namespace device

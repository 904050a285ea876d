/*
 * Turns the text of an input script into events in frame order. ParseInputScript cuts the text
 * into lines, LineWords and Words cut a line into views of that same text, and a LineReader made
 * for the line checks the words and appends one or two events. Events gather in a local list that
 * reaches the caller only when the whole script has read, so one bad line leaves the caller's list
 * alone. Failures inside a line travel as a text literal, with null meaning success, and the line
 * number is added at the end.
 */
#include "device/InputScript.h"

#include <algorithm>

#include "device/KeyCodes.h"
#include "device/TextNumbers.h"

namespace device {

namespace {

struct KeyName {
    const char* name;
    uint16_t code;
    bool turnsWithView;
};

// Names match exactly, case included. Only the four directions turn with the view.
constexpr KeyName KeyNames[] = {
    {"up", KeyCodeUp, true},          {"down", KeyCodeDown, true},      {"left", KeyCodeLeft, true},
    {"right", KeyCodeRight, true},    {"a", DeviceKeyA, false},         {"b", DeviceKeyB, false},
    {"c", DeviceKeyC, false},         {"start", DeviceKeyStart, false}, {"action", KeyCodeAction, false},
    {"return", KeyCodeReturn, false}, {"escape", KeyCodeEscape, false}, {"f1", KeyCodeF1, false},
    {"f2", KeyCodeF2, false},         {"f3", KeyCodeF3, false},         {"f4", KeyCodeF4, false},
    {"f10", KeyCodeF10, false},       {"app5", KeyCodeApp5, false},     {"app6", KeyCodeApp6, false},
};

// The words are views into the line, so the text behind it must outlive them.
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
        // Blanks at the end of a line leave start at its end, which must not count as an empty
        // word.
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Reads -32768 to 32767. The sign comes off first and the limit then depends on it, as the
// negative side reaches one further. On failure value keeps what it had.
bool ParseCoordinate(std::string_view text, int32_t& value)
{
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    uint64_t magnitude = 0;
    if (!ParseDecimal(text, negative ? 32768 : 32767, magnitude))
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
    // A code in hexadecimal: 0x and one to four digits, hence 3 to 6 characters. "0x1F" gives 1 *
    // 16 + 15 = 31.
    if (name.size() >= 3 && name.size() <= 6 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
        uint32_t value = 0;
        for (char c : name.substr(2)) {
            const int digit = HexDigit(c);
            if (digit < 0)
                return false;
            value = value * 16 + static_cast<uint32_t>(digit);
        }
        if (value == 0 || value > 0xFFFF)
            return false;
        code = static_cast<uint16_t>(value);
        // A code given by number stays fixed, even where it equals that of a direction key.
        turnsWithView = false;
        return true;
    }
    return false;
}

namespace {

// A line split into words, its comment and line end taken off.
std::vector<std::string_view> LineWords(std::string_view line)
{
    const size_t hash = line.find('#');
    if (hash != std::string_view::npos)
        line = line.substr(0, hash);
    // Lines are cut at the newline alone, so a file with CR LF ends leaves a CR that would
    // otherwise stick to the last word.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return Words(line);
}

// The events of one line of words after its frame number; the reason it does not read, or null.
class LineReader {
public:
    // Keeps references to the words and the list, so both must outlive the reader; the event is a
    // copy that already carries the frame.
    LineReader(const std::vector<std::string_view>& words, ScriptEvent event, std::vector<ScriptEvent>& parsed)
        : m_words(words), m_event(event), m_parsed(parsed)
    { }

    const char* Read()
    {
        // A line with nothing but a frame number gets an empty verb and so ends at the last
        // message.
        const std::string_view verb = m_words.size() > 1 ? m_words[1] : std::string_view();
        if (verb == "pen" && m_words.size() > 2)
            return ReadPen();
        if (verb == "tap")
            return ReadTap();
        if (verb == "key" && m_words.size() > 2)
            return ReadKey();
        if (verb == "press")
            return ReadPress();
        if (verb == "focus" && m_words.size() == 3 && (m_words[2] == "lost" || m_words[2] == "gained"))
            return Add(m_words[2] == "lost" ? ScriptEvent::FocusLost : ScriptEvent::FocusGained);
        if (verb == "close" && m_words.size() == 2)
            return Add(ScriptEvent::Close);
        return "expected pen, tap, key, press, focus or close";
    }

private:
    // The exact word count also refuses extra words: "5 tap 10 20 30" has five where at = 2 allows
    // four.
    bool Point(size_t at)
    {
        return m_words.size() == at + 2 && ParseCoordinate(m_words[at], m_event.x) &&
            ParseCoordinate(m_words[at + 1], m_event.y);
    }

    bool Key(size_t at)
    {
        return m_words.size() == at + 1 && KeyCodeFromName(m_words[at], m_event.key, m_event.turnsWithView);
    }

    // Returns null, the sign of success, so that a reader can end with it. The event stays filled
    // in, which lets tap and press add it twice with different kinds.
    const char* Add(ScriptEvent::Kind kind)
    {
        m_event.kind = kind;
        m_parsed.push_back(m_event);
        return nullptr;
    }

    const char* ReadPen()
    {
        const std::string_view what = m_words[2];
        ScriptEvent::Kind kind;
        if (what == "down")
            kind = ScriptEvent::PenDown;
        else if (what == "move")
            kind = ScriptEvent::PenMove;
        else if (what == "up")
            kind = ScriptEvent::PenUp;
        else
            return "pen takes down, move or up";
        if (!Point(3))
            return "pen events take x and y, whole numbers from -32768 to 32767";
        return Add(kind);
    }

    const char* ReadTap()
    {
        if (!Point(2))
            return "tap takes x and y, whole numbers from -32768 to 32767";
        Add(ScriptEvent::PenDown);
        return Add(ScriptEvent::PenUp);
    }

    const char* ReadKey()
    {
        ScriptEvent::Kind kind;
        if (m_words[2] == "down")
            kind = ScriptEvent::KeyDown;
        else if (m_words[2] == "up")
            kind = ScriptEvent::KeyUp;
        else
            return "key takes down or up";
        if (!Key(3))
            return "unknown key name";
        return Add(kind);
    }

    const char* ReadPress()
    {
        if (!Key(2))
            return "unknown key name";
        Add(ScriptEvent::KeyDown);
        return Add(ScriptEvent::KeyUp);
    }

    const std::vector<std::string_view>& m_words;
    ScriptEvent m_event;
    std::vector<ScriptEvent>& m_parsed;
};

}  // namespace

bool ParseInputScript(std::string_view text, std::vector<ScriptEvent>& events, std::string& error)
{
    std::vector<ScriptEvent> parsed;
    size_t start = 0;
    uint32_t lineNumber = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline runs to the end of the text; start then passes the end and
        // the loop stops.
        if (end == std::string_view::npos)
            end = text.size();
        const std::vector<std::string_view> words = LineWords(text.substr(start, end - start));
        start = end + 1;
        // Counted before blank lines are skipped, so the number in an error matches the file.
        ++lineNumber;
        if (words.empty())
            continue;
        uint64_t frame = 0;
        // Stands unless the frame number reads; the reader's answer then replaces it.
        const char* why = "the line must start with a frame number from 0 to 100000000";
        if (ParseDecimal(words[0], InputScriptMaxFrame, frame)) {
            ScriptEvent event;
            event.frame = static_cast<uint32_t>(frame);
            why = LineReader(words, event, parsed).Read();
        }
        if (why != nullptr) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        }
    }
    // Must be stable: the down and up of a tap or press share a frame, and an unstable sort could
    // put the up first.
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    events = std::move(parsed);
    error.clear();
    return true;
}

}  // namespace device

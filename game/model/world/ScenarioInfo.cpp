/*
 * Loads and stores the header of a scenario map or saved game, and lists the maps of a folder. One
 * set of Transfer functions serves both directions: the archive type decides whether a field is
 * read or written, and the range checks sit in the Reading branches. The magic stands apart from
 * the header, so ReadMagic must succeed before Read, while Write emits both. The file overloads
 * copy a bounded front part into memory and pass it to the stream overloads.
 */
#include "game/model/world/ScenarioInfo.h"

#include "game/model/files/RecordArchive.h"
#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/FileSystem.h"
#include "vuvoz/io/MemoryStream.h"
#include "vuvoz/io/StreamRecords.h"

#include <algorithm>
#include <cstring>

namespace {

inline constexpr uint16_t NoCurrentPlayer = 0xFFFF;
inline constexpr uint32_t MagicBytes = sizeof ScenarioMagic;

// A text of the header: a writer fails on one longer than the reader takes.
template <typename Archive>
void TransferText(Archive& a, RecordRef<Archive, String> text)
{
    TransferThrough(
        a, [&text](auto& stream) { return ScenarioInfo::ReadString(stream, text); },
        [&text](auto& stream) { return text.Length() <= ScenarioInfo::MaxTextLength && WriteString(stream, text); });
}

// One slot of SlotBytes bytes. A colour named twice is refused after the list (TransferSlots).
template <typename Archive>
void TransferSlot(Archive& a, RecordRef<Archive, PlayerSlot> slot)
{
    // The widths and order here are the file format. They add up to 9 bytes plus 4 per resource
    // kind, which must equal SlotBytes, so a changed field needs that constant changed too.
    a.template As<int8_t>(slot.colour);
    a.template As<uint8_t>(slot.race);
    a.template As<uint8_t>(slot.typeByte);
    a.template As<uint8_t>(slot.control);
    for (int r = 0; r < ResourceKindCount; ++r)
        a.template As<uint32_t>(slot.resources[r]);
    a.template As<uint16_t>(slot.heroId);
    a.template As<uint16_t>(slot.reserved);
    a.template As<uint8_t>(slot.keys);
    if constexpr (Archive::Reading) {
        a.Require(slot.colour >= 0 && slot.colour < ScenarioInfo::MaxSlots);
        a.Require(slot.race <= PlayerSlot::RandomRace);
        a.Require(slot.typeByte <= PlayerSlot::AllowedEither);
        a.Require(slot.control <= PlayerSlot::ControlComputer);
    }
}

template <typename Archive>
void TransferSlots(Archive& a, RecordRef<Archive, std::vector<PlayerSlot>> slots)
{
    a.template List<uint16_t>(slots, ScenarioInfo::SlotBytes, ScenarioInfo::MaxSlots,
                              [](auto& r, auto& slot) { TransferSlot(r, slot); });
    // The colours are used as shift counts below, so the loop must not run on slots that failed
    // their range check. For colours 0, 2, 0 the mask goes 1, then 5, and the third slot finds bit
    // 0 already set.
    if constexpr (Archive::Reading) {
        if (!a.Ok())
            return;
        uint32_t coloursSeen = 0;
        for (const PlayerSlot& slot : slots) {
            a.Require((coloursSeen & (1u << slot.colour)) == 0);
            coloursSeen |= 1u << slot.colour;
        }
    }
}

// The header after the magic, in file order.
template <typename Archive>
void TransferHeader(Archive& a, RecordRef<Archive, ScenarioInfo> info)
{
    // A writer sends the constant out and passes the test trivially; a reader overwrites the
    // local, so the test then judges the file.
    uint16_t version = ScenarioVersion;
    a.template As<uint16_t>(version);
    a.Require(version == ScenarioVersion);
    a.template As<uint16_t>(info.kind);
    a.template As<uint32_t>(info.saveTime);
    a.template As<uint32_t>(info.seed);
    a.template As<uint8_t>(info.mapSizeClass);
    TransferText(a, info.name);
    TransferText(a, info.description);
    TransferText(a, info.thirdText);
    TransferText(a, info.author);
    a.template As<uint32_t>(info.day);
    a.template As<uint16_t>(info.gameMode);
    a.template As<int8_t>(info.difficulty);
    if constexpr (Archive::Reading) {
        a.Require(info.kind <= ScenarioInfo::KindSavedGame && info.mapSizeClass <= 3 && info.day >= 0);
        // A map may leave the difficulty open for the player to choose; a saved game has one.
        const int32_t lowest = info.kind == ScenarioInfo::KindSavedGame ? 0 : ScenarioInfo::DifficultyOpen;
        a.Require(info.difficulty >= lowest && info.difficulty <= 4);
    }
    TransferSlots(a, info.slots);
    // The record holds -1 for no current player, the file an unsigned 0xFFFF. The local carries
    // the value both ways: the writer stores it, the reader replaces it and converts it back
    // below.
    uint16_t current = info.currentPlayer < 0 ? NoCurrentPlayer : static_cast<uint16_t>(info.currentPlayer);
    a.template As<uint16_t>(current);
    a.template As<uint16_t>(info.width);
    a.template As<uint16_t>(info.height);
    if constexpr (Archive::Reading) {
        info.currentPlayer = current == NoCurrentPlayer ? -1 : static_cast<int32_t>(current);
        const auto fits = [](int32_t side) { return side > 0 && side <= ScenarioInfo::MaxMapSide; };
        a.Require(fits(info.width) && fits(info.height));
    }
}

// A slot a map leaves open goes to the first human who may take it, and to the computer after that.
void DecideOpenControls(std::vector<PlayerSlot>& slots)
{
    // The flag notes a human chosen here, not one the map already fixed. Open slots allowed
    // computer, either, human in that order become computer, human, computer.
    bool madeHuman = false;
    for (PlayerSlot& slot : slots) {
        if (slot.control != PlayerSlot::ControlOpen)
            continue;
        if (!madeHuman && (slot.typeByte == PlayerSlot::AllowedHuman || slot.typeByte == PlayerSlot::AllowedEither)) {
            slot.control = PlayerSlot::ControlHuman;
            madeHuman = true;
        } else {
            slot.control = PlayerSlot::ControlComputer;
        }
    }
}

// Up to `most` bytes of the file from its position, rewound; false when the file has none left or the read
// falls short.
bool ReadFront(FileStream& file, uint32_t most, MemoryStream& front)
{
    const uint32_t start = file.Tell();
    const uint32_t size = file.GetSize();
    // Testing the size first keeps the unsigned subtraction below from wrapping when the position
    // is at or past the end.
    if (start == FileStream::SeekFailed || size <= start)
        return false;
    const uint32_t wanted = std::min(size - start, most);
    MemoryStream read(wanted);
    // The capacity is compared before the read so that the file never writes into a buffer smaller
    // than asked for. `front` is assigned only after a full read.
    if (read.Capacity() != wanted || file.Read(read.MutableData(), wanted) != wanted)
        return false;
    read.SetSize(wanted);
    read.Rewind();
    front = std::move(read);
    return true;
}

}  // namespace

bool ScenarioInfo::ReadMagic(MemoryStream& stream)
{
    // The length test comes first so that the comparison cannot run past the end of the stream.
    if (stream.Remaining() < MagicBytes ||
        std::memcmp(stream.Data() + stream.Position(), ScenarioMagic, MagicBytes) != 0)
        return false;
    stream.SetPosition(stream.Position() + MagicBytes);
    return true;
}

bool ScenarioInfo::ReadMagic(FileStream& file)
{
    const uint32_t start = file.Tell();
    MemoryStream magic;
    if (ReadFront(file, MagicBytes, magic) && ReadMagic(magic))
        return true;
    // ReadFront may have moved the file, so a mismatch puts it back. On success it stays just past
    // the magic, because no more than those four bytes were requested.
    file.Seek(static_cast<int32_t>(start), 0);
    return false;
}

bool ScenarioInfo::ReadString(MemoryStream& stream, String& out)
{
    uint32_t count = 0;
    if (!stream.ReadU32(count))
        return false;
    // Both limits are tested before the buffer is allocated, so a damaged count cannot ask for a
    // huge one. A count of 5 needs 10 bytes left.
    if (count > MaxTextLength || uint64_t{count} * 2 > stream.Remaining()) {
        stream.MarkFailed();
        return false;
    }
    std::vector<char16_t> units(count);
    if (count > 0 && stream.Read(units.data(), count, 2) != count)
        return false;
    // A zero unit ends the text there, as it would on the screen.
    out = count == 0 ? String() : String(units.data(), count);
    return true;
}

bool ScenarioInfo::Read(ScenarioInfo& info, MemoryStream& stream)
{
    if (stream.Failed())
        return false;
    const uint32_t start = stream.Position();
    ScenarioInfo read;
    // These two are not stored in the header; without the copy, the move at the end would reset
    // them to their defaults.
    read.isMap = info.isMap;
    read.filePath = info.filePath;
    RecordReader r(stream);
    TransferHeader(r, read);
    if (!r.Ok()) {
        // A refused header leaves the stream usable: the position returns to where it was and the
        // failure flag is cleared.
        stream.SetPosition(start);
        stream.ClearFailure();
        return false;
    }
    // Open controls are settled after the checks, so a record handed to the caller has none left.
    DecideOpenControls(read.slots);
    info = std::move(read);
    return true;
}

bool ScenarioInfo::Read(ScenarioInfo& info, FileStream& file)
{
    const uint32_t start = file.Tell();
    MemoryStream header;
    if (!ReadFront(file, MaxHeaderBytes, header) || !Read(info, header))
        return false;
    // ReadFront took up to MaxHeaderBytes, usually well into the body, so the file is moved back
    // to the header's true end. With the header starting at 4 and 300 bytes long, that is 304.
    return file.Seek(static_cast<int32_t>(start + header.Position()), 0) != FileStream::SeekFailed;
}

bool ScenarioInfo::Write(MemoryStream& stream) const
{
    if (stream.Write(ScenarioMagic, MagicBytes, 1) != MagicBytes)
        return false;
    RecordWriter w(stream);
    TransferHeader(w, *this);
    return w.Ok();
}

int ScenarioInfo::CountPlayerSlots() const
{
    // Counts by who may take the slot, not by who controls it now.
    int count = 0;
    for (const PlayerSlot& slot : slots)
        if (slot.typeByte == PlayerSlot::AllowedHuman || slot.typeByte == PlayerSlot::AllowedEither)
            ++count;
    return count;
}

void ScenarioInfo::NormalizePlayers(ScenarioInfo& info)
{
    std::vector<PlayerSlot> ordered;
    ordered.reserve(info.slots.size());
    for (const PlayerSlot& slot : info.slots)
        if (slot.control == PlayerSlot::ControlHuman)
            ordered.push_back(slot);
    // Must stand between the two passes, while `ordered` holds just the humans; none at all also
    // gives mode 2. Computer A, human B, computer C, human D become B, D, A, C.
    info.gameMode = ordered.size() == 1 ? 1 : 2;
    for (const PlayerSlot& slot : info.slots)
        if (slot.control != PlayerSlot::ControlHuman)
            ordered.push_back(slot);
    info.slots = std::move(ordered);
}

bool ReadScenarioFile(const String& path, ScenarioInfo& info)
{
    FileStreamRef file(FileStream::Open(path));
    MemoryStream front;
    // One read covers magic and header together; the tests run left to right, so the header is
    // parsed from where ReadMagic left the stream.
    return file && ReadFront(*file, MagicBytes + ScenarioInfo::MaxHeaderBytes, front) &&
        ScenarioInfo::ReadMagic(front) && ScenarioInfo::Read(info, front);
}

int ScanScenarioMaps(const String& folder, std::vector<ScenarioInfo>& out)
{
    int added = 0;
    FileSystem::FindFiles(folder, u"*.zvm", [&](const FileSystem::FoundFile& found) {
        if (found.isDirectory)
            return true;
        ScenarioInfo info;
        const String path = String::Concat(folder, found.name);
        if (ReadScenarioFile(path, info)) {
            // Set for every file accepted here, whatever kind its header states.
            info.isMap = 1;
            info.filePath = path;
            out.push_back(std::move(info));
            ++added;
        }
        return true;
    });
    return added;
}

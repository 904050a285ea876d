#include "game/model/world/ScenarioInfo.h"

#include "vuvoz/io/FileStream.h"
#include "vuvoz/io/FileSystem.h"
#include "vuvoz/io/MemoryStream.h"
#include "vuvoz/io/StreamRecords.h"

#include <algorithm>
#include <cstring>

namespace {

// Checks each value as it is read; the first failure is sticky.
class HeaderReader {
public:
    explicit HeaderReader(MemoryStream& stream) : m_stream(stream) { }

    bool Ok() const { return m_ok; }
    void Require(bool condition) { m_ok = m_ok && condition; }

    uint32_t U8()
    {
        uint8_t v = 0;
        m_ok = m_ok && m_stream.ReadU8(v);
        return v;
    }
    int32_t S8()
    {
        int8_t v = 0;
        m_ok = m_ok && m_stream.ReadI8(v);
        return v;
    }
    uint32_t U16()
    {
        uint16_t v = 0;
        m_ok = m_ok && m_stream.ReadU16(v);
        return v;
    }
    uint32_t U32()
    {
        uint32_t v = 0;
        m_ok = m_ok && m_stream.ReadU32(v);
        return v;
    }
    void Text(String& out) { m_ok = m_ok && ScenarioInfo::ReadString(m_stream, out); }

private:
    MemoryStream& m_stream;
    bool m_ok = true;
};

}  // namespace

bool ScenarioInfo::ReadString(MemoryStream& stream, String& out)
{
    uint32_t count = 0;
    if (!stream.ReadU32(count))
        return false;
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
    HeaderReader in(stream);
    const uint32_t start = stream.Position();
    if (in.U16() != ScenarioVersion || !in.Ok())
        return false;

    ScenarioInfo read;
    read.isMap = info.isMap;
    read.filePath = info.filePath;
    read.kind = static_cast<uint16_t>(in.U16());
    in.Require(read.kind <= KindSavedGame);
    read.saveTime = in.U32();
    read.seed = in.U32();
    read.mapSizeClass = static_cast<int32_t>(in.U8());
    in.Require(read.mapSizeClass <= 3);
    in.Text(read.name);
    in.Text(read.description);
    in.Text(read.thirdText);
    in.Text(read.author);
    read.day = static_cast<int32_t>(in.U32());
    in.Require(read.day >= 0);
    read.gameMode = static_cast<int32_t>(in.U16());
    read.difficulty = in.S8();
    // A map may leave the difficulty open (-1) for the player to choose; a saved game has one.
    in.Require(read.difficulty >= (read.kind == KindSavedGame ? 0 : DifficultyOpen) && read.difficulty <= 4);
    const uint32_t slotCount = in.U16();
    in.Require(slotCount <= MaxSlots && uint64_t{slotCount} * SlotBytes <= stream.Remaining());
    if (!in.Ok())
        return false;

    bool madeHuman = false;
    uint32_t coloursSeen = 0;
    for (uint32_t i = 0; i < slotCount && in.Ok(); ++i) {
        PlayerSlot slot;
        slot.colour = in.S8();
        slot.race = static_cast<int32_t>(in.U8());
        slot.typeByte = static_cast<int32_t>(in.U8());
        slot.control = static_cast<int32_t>(in.U8());
        for (int r = 0; r < ResourceKindCount; ++r)
            slot.resources[r] = static_cast<int32_t>(in.U32());
        slot.heroId = static_cast<uint16_t>(in.U16());
        slot.reserved = static_cast<uint16_t>(in.U16());
        slot.keys = static_cast<uint8_t>(in.U8());
        in.Require(slot.colour >= 0 && slot.colour < MaxSlots && (coloursSeen & (1u << slot.colour)) == 0);
        in.Require(slot.race <= PlayerSlot::RandomRace);
        in.Require(slot.typeByte <= 2);
        in.Require(slot.control <= PlayerSlot::ControlComputer);
        if (!in.Ok())
            break;
        coloursSeen |= 1u << slot.colour;
        if (slot.control == PlayerSlot::ControlOpen) {
            if (!madeHuman &&
                (slot.typeByte == PlayerSlot::AllowedHuman || slot.typeByte == PlayerSlot::AllowedEither)) {
                slot.control = PlayerSlot::ControlHuman;
                madeHuman = true;
            } else {
                slot.control = PlayerSlot::ControlComputer;
            }
        }
        read.slots.push_back(slot);
    }
    const uint32_t current = in.U16();
    read.currentPlayer = current == 0xFFFF ? -1 : static_cast<int32_t>(current);
    read.width = static_cast<int32_t>(in.U16());
    read.height = static_cast<int32_t>(in.U16());
    in.Require(read.width > 0 && read.width <= MaxMapSide && read.height > 0 && read.height <= MaxMapSide);
    if (!in.Ok()) {
        stream.SetPosition(start);
        stream.ClearFailure();
        return false;
    }
    info = std::move(read);
    return true;
}

bool ScenarioInfo::Read(ScenarioInfo& info, FileStream& file)
{
    const uint32_t start = file.Tell();
    const uint32_t size = file.GetSize();
    if (start == FileStream::SeekFailed || size <= start)
        return false;
    const uint32_t wanted = std::min(size - start, MaxHeaderBytes);
    MemoryStream header(wanted);
    if (header.Capacity() != wanted || file.Read(header.MutableData(), wanted) != wanted)
        return false;
    header.SetSize(wanted);
    header.Rewind();
    if (!Read(info, header))
        return false;
    return file.Seek(static_cast<int32_t>(start + header.Position()), 0) != FileStream::SeekFailed;
}

bool ScenarioInfo::Write(MemoryStream& stream) const
{
    if (slots.size() > MaxSlots || name.Length() > MaxTextLength || description.Length() > MaxTextLength ||
        thirdText.Length() > MaxTextLength || author.Length() > MaxTextLength)
        return false;
    bool ok = stream.Write(ScenarioMagic, 4, 1) == 4;
    ok = stream.WriteU16(ScenarioVersion) && ok;
    ok = stream.WriteU16(kind) && ok;
    ok = stream.WriteU32(saveTime) && ok;
    ok = stream.WriteU32(seed) && ok;
    ok = stream.WriteU8(static_cast<uint8_t>(mapSizeClass)) && ok;
    ok = WriteString(stream, name) && ok;
    ok = WriteString(stream, description) && ok;
    ok = WriteString(stream, thirdText) && ok;
    ok = WriteString(stream, author) && ok;
    ok = stream.WriteU32(static_cast<uint32_t>(day)) && ok;
    ok = stream.WriteU16(static_cast<uint16_t>(gameMode)) && ok;
    ok = stream.WriteI8(static_cast<int8_t>(difficulty)) && ok;
    ok = stream.WriteU16(static_cast<uint16_t>(slots.size())) && ok;
    for (const PlayerSlot& slot : slots) {
        ok = stream.WriteI8(static_cast<int8_t>(slot.colour)) && ok;
        ok = stream.WriteU8(static_cast<uint8_t>(slot.race)) && ok;
        ok = stream.WriteU8(static_cast<uint8_t>(slot.typeByte)) && ok;
        ok = stream.WriteU8(static_cast<uint8_t>(slot.control)) && ok;
        for (int r = 0; r < ResourceKindCount; ++r)
            ok = stream.WriteI32(slot.resources[r]) && ok;
        ok = stream.WriteU16(slot.heroId) && ok;
        ok = stream.WriteU16(slot.reserved) && ok;
        ok = stream.WriteU8(slot.keys) && ok;
    }
    ok = stream.WriteU16(currentPlayer < 0 ? 0xFFFF : static_cast<uint16_t>(currentPlayer)) && ok;
    ok = stream.WriteU16(static_cast<uint16_t>(width)) && ok;
    ok = stream.WriteU16(static_cast<uint16_t>(height)) && ok;
    return ok;
}

int ScenarioInfo::CountPlayerSlots() const
{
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
    info.gameMode = ordered.size() == 1 ? 1 : 2;
    for (const PlayerSlot& slot : info.slots)
        if (slot.control != PlayerSlot::ControlHuman)
            ordered.push_back(slot);
    info.slots = std::move(ordered);
}

bool ReadScenarioFile(const String& path, ScenarioInfo& info)
{
    FileStreamRef file(FileStream::Open(path));
    if (!file)
        return false;
    char magic[4] = {};
    if (file->Read(magic, 4) != 4 || std::memcmp(magic, ScenarioMagic, 4) != 0)
        return false;
    return ScenarioInfo::Read(info, *file);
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
            info.isMap = 1;
            info.filePath = path;
            out.push_back(std::move(info));
            ++added;
        }
        return true;
    });
    return added;
}

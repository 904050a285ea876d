// A castle's building list from untrusted bytes. The first byte picks the castle's race and size; the rest
// is the record. A refused record must leave the list exactly as it was; an accepted one must write a
// record that reads back the same, and stand the day's and week's broadcasts.
#include "game/media/LzBlock.h"
#include "game/model/castles/BuildingKinds.h"
#include "game/model/castles/Castle.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "tests/fuzz/LargestInput.h"
#include "vuvoz/io/MemoryStream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<int32_t> States(const BuildingList& list)
{
    std::vector<int32_t> states;
    for (int i = 0; i < list.Count(); ++i)
        states.push_back(list.At(i)->State());
    return states;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    TakeInputsUpTo(argc, argv, LzBlockMaxUnpackedSize + 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > LargestInput())
        return 0;
    CastleTemplate castleTemplate;
    castleTemplate.race = data[0] % 6;
    castleTemplate.size = 1 + (data[0] / 6) % 3;
    Castle castle(castleTemplate, MapPoint{3, 3}, String(u"Fuzz"), false);
    BuildingList& list = castle.Buildings();
    // A building already standing, which a refused record must not take down.
    list.At(0)->SetState(BuildingBuilt);
    const std::vector<int32_t> before = States(list);
    const Building* first = list.At(0);

    MemoryStream in(static_cast<uint32_t>(size - 1));
    if (size > 1)
        std::memcpy(in.MutableData(), data + 1, size - 1);
    in.SetSize(static_cast<uint32_t>(size - 1));
    if (!list.Load(in)) {
        if (States(list) != before || list.At(0) != first || !in.Failed())
            std::abort();
        return 0;
    }
    const uint32_t consumed = in.Position();
    if (consumed > size - 1)
        std::abort();

    // What is written reads back into the same states and writes the same bytes again.
    MemoryStream out;
    if (!list.Save(out))
        std::abort();
    Castle copy(castleTemplate, MapPoint{3, 3}, String(u"Copy"), false);
    MemoryStream back(out.Size());
    back.Write(out.Data(), 1, out.Size());
    back.Rewind();
    if (!copy.Buildings().Load(back) || States(copy.Buildings()) != States(list))
        std::abort();
    MemoryStream again;
    if (!copy.Buildings().Save(again) || again.Size() != out.Size() ||
        std::memcmp(again.Data(), out.Data(), out.Size()) != 0)
        std::abort();

    list.InitAll();
    WeekInfo week;
    week.kind = static_cast<WeekKind>(data[0] % 4);
    week.creature = data[0] % 45;
    week.newMonth = data[0] & 1;
    castle.NewWeek(week, 0);
    castle.NewDay();
    castle.InitAfterLoad();
    for (int i = 0; i < list.Count(); ++i) {
        String text;
        list.At(i)->Description(text);
        list.At(i)->ExtraText(text);
    }
    return 0;
}

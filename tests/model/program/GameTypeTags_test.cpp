// The type query on the game's own families: every map object, construction and spell answers the tag of
// the class that last overrode the query, never the tag of its family's base.

#include "tests/support/ModelTestSupport.h"

#include "game/model/castles/Castle.h"
#include "game/model/mapobjects/MapEvent.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/MapItem.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/spells/CombatSpell.h"
#include "game/model/spells/Spell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A map object that does not override the query: it answers its base's tag, MapObject's.
class Marker : public MapObject {
public:
    using MapObject::MapObject;
};

// One row of the object check: `object` is borrowed from the owning vector in the test, and `own`
// is the tag that the object is expected to answer.
struct Listed {
    std::string name;
    TypedObject* object;
    TypeTag own;
};

TEST(GameTypeTags, MapObjectsAnswerTheirOwnTagAndNeverTheirBases)
{
    ModelWorld m;
    // Owns the objects while `objects` holds bare pointers to them. Growth of this vector moves
    // the unique_ptrs but not what they point to, so those pointers stay good until the test ends.
    std::vector<std::unique_ptr<TypedObject>> kept;
    std::vector<Listed> objects;
    auto add = [&](std::string name, std::unique_ptr<TypedObject> object, TypeTag own) {
        // The bare pointer has to be taken before the next line moves the owner away; in the other
        // order a null pointer would be listed.
        objects.push_back({std::move(name), object.get(), own});
        kept.push_back(std::move(object));
    };
    add("Hero", m.MakeHero(), Hero::Tag);
    add("ResourcePile", std::make_unique<ResourcePile>(MapPoint{1, 1}, 0, 5), ResourcePile::Tag);
    add("ManaCrystal", std::make_unique<ManaCrystal>(MapPoint{1, 1}, 5), ManaCrystal::Tag);
    add("Campfire", std::make_unique<Campfire>(MapPoint{1, 1}, 100, 0, 5), Campfire::Tag);
    add("TreasureChest", std::make_unique<TreasureChest>(MapPoint{1, 1}, 1000), TreasureChest::Tag);
    add("ArtifactItem", std::make_unique<ArtifactItem>(MapPoint{1, 1}, 1, 0), ArtifactItem::Tag);
    add("SpellScrollItem", std::make_unique<SpellScrollItem>(MapPoint{1, 1}, 1), SpellScrollItem::Tag);
    add("Lamp", std::make_unique<Lamp>(MapPoint{1, 1}, 2), Lamp::Tag);
    add("KeyGuard", std::make_unique<KeyGuard>(MapPoint{1, 1}, 0), KeyGuard::Tag);
    add("MapEvent", std::make_unique<MapEvent>(MapPoint{1, 1}), MapEvent::Tag);
    add("MapGuard", std::make_unique<MapGuard>(MapPoint{1, 1}, 0, 10, 0, MapGuardDisposition::MayJoin, false),
        MapGuard::Tag);
    // Runs parallel to the add calls above, so a new object needs its entry at the same position:
    // 0 is the hero, 1 to 8 run from ResourcePile to KeyGuard, 9 is MapEvent and 10 is MapGuard.
    const bool isItem[] = {false, true, true, true, true, true, true, true, true, false, false};
    ASSERT_EQ(std::size(isItem), objects.size());

    for (size_t i = 0; i < objects.size(); ++i) {
        const Listed& listed = objects[i];
        // The query is an exact match and not an is-a test: the object's own tag gives back its
        // own address, while the tags of MapObject, MapItem and MapConstruction give null even
        // where the object derives from that class.
        EXPECT_EQ(listed.object->QueryType(listed.own), listed.object) << listed.name;
        EXPECT_EQ(listed.object->QueryType(MapObject::Tag), nullptr) << listed.name;
        EXPECT_EQ(listed.object->QueryType(MapItem::Tag), nullptr) << listed.name;
        EXPECT_EQ(listed.object->QueryType(MapConstruction::Tag), nullptr) << listed.name;
        // Since items refuse MapItem's tag, code that wants any kind of item has to go through
        // AsMapItem, which must accept the eight item kinds and turn down the hero, the event and
        // the guard.
        EXPECT_EQ(AsMapItem(listed.object) != nullptr, isItem[i]) << listed.name;
    }

    Marker marker(MapPoint{2, 2});
    EXPECT_EQ(QueryAs<MapObject>(&marker), &marker);
    EXPECT_EQ(QueryAs<Hero>(&marker), nullptr);
}

TEST(GameTypeTags, ConstructionsAnswerTheirKindsTagAndNotMapConstructions)
{
    ModelWorld m;
    Castle castle(TestCastleTemplate(), MapPoint{2, 2}, u"Keep", false);
    OwnableConstruction mine(TestOwnableTemplate(), MapPoint{4, 4});
    BonusOwnableConstruction bonusMine(TestOwnableTemplate(), MapPoint{5, 5});
    VisitableTemplate site;
    site.footprint = {{0, 0}};
    std::unique_ptr<VisitableConstruction> visitable = CreateVisitableInstance(site, MapPoint{6, 6});
    // The factory hands back a pointer that may be null, and the checks below would pass null ==
    // null for it, so the test stops here.
    ASSERT_NE(visitable, nullptr);

    EXPECT_EQ(QueryAs<Castle>(&castle), &castle);
    EXPECT_EQ(QueryAs<OwnableConstruction>(&mine), &mine);
    // A kind that does not override answers its base's tag: both kinds of capturable construction.
    EXPECT_EQ(QueryAs<OwnableConstruction>(&bonusMine), &bonusMine);
    EXPECT_EQ(QueryAs<VisitableConstruction>(visitable.get()), visitable.get());
    // The casts give the braced list one element type, which the loop needs to deduce it. They
    // also show that the answer follows the real object and not the static type of the pointer.
    for (MapConstruction* construction :
         {static_cast<MapConstruction*>(&castle), static_cast<MapConstruction*>(&mine),
          static_cast<MapConstruction*>(&bonusMine), static_cast<MapConstruction*>(visitable.get())}) {
        EXPECT_EQ(QueryAs<MapConstruction>(construction), nullptr);
        EXPECT_EQ(QueryAs<MapObject>(construction), nullptr);
    }
    EXPECT_EQ(QueryAs<Castle>(&mine), nullptr);
    EXPECT_EQ(QueryAs<OwnableConstruction>(&castle), nullptr);
}

TEST(GameTypeTags, EverySpellAnswersItsFamilysTagAndNotSpells)
{
    int adventure = 0;
    int combat = 0;
    for (int32_t id = 0; id < SpellTableSize; ++id) {
        std::unique_ptr<Spell> spell = CreateSpell(id);
        // Ids in the table without a spell object are passed over, which is why the totals are
        // checked after the loop.
        if (!spell)
            continue;
        const bool isAdventure = QueryAs<AdventureSpell>(spell.get()) != nullptr;
        const bool isCombat = QueryAs<CombatSpell>(spell.get()) != nullptr;
        // Inequality of two bools is an exclusive or: it fails when both families answer and also
        // when neither does.
        EXPECT_NE(isAdventure, isCombat) << "spell " << id << " answers exactly one family";
        EXPECT_EQ(QueryAs<Spell>(spell.get()), nullptr) << id;
        adventure += isAdventure ? 1 : 0;
        combat += isCombat ? 1 : 0;
    }
    // Keeps the loop from passing on nothing: if CreateSpell returned null for each id, or one
    // family were lost entirely, no check inside the loop would notice.
    EXPECT_GT(adventure, 0);
    EXPECT_GT(combat, 0);
}

}  // namespace

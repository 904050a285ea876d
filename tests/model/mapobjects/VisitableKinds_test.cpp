/*
 * Checks what the different kinds of site give a hero and how they remember having given it. A
 * template of the wanted kind builds the site, a hero walks onto it or visits it directly, and the
 * outcome is read from the hero, the player, the dialogs or the site. The memory of a visit lives
 * in different places: the site's visitor list, a modifier on the hero, the player's keys or a
 * taken flag. That decides which call makes a site usable again, the hero's NewWeek or AfterBattle
 * or the site's own NewWeek. The last test covers the extra record data of two kinds.
 */
#include "tests/support/VisitTestSupport.h"

#include "game/model/mapobjects/Dwelling.h"
#include "game/model/mapobjects/TeachingSites.h"
#include "game/model/mapobjects/TravelGate.h"
#include "game/model/mapobjects/Treasury.h"
#include "game/model/mapobjects/VisitableKinds.h"
#include "vuvoz/io/MemoryStream.h"
#include "vuvoz/io/StreamRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// A world with a red human (the active one) and a blue computer player, each with a knight.
struct KindsWorld : DuelWorld {
    KindsWorld() { }
    // A template of the kind, owned by the test world's database so it outlives its sites.
    VisitableTemplate& Template(VisitableKind kind, uint16_t index = 0)
    {
        // The list holds pointers, so references handed out earlier stay valid when a test asks
        // for further templates and the list grows.
        database.visitableTemplates.push_back(MakeVisitableTemplate(static_cast<uint32_t>(kind)));
        VisitableTemplate& t = *database.visitableTemplates.back();
        t.templateIndex = index;
        t.nameTextId = 349;
        t.firstVisitTextId = 350;
        t.alreadyVisitedTextId = 351;
        t.footprint = {{0, 0}};
        return t;
    }
    VisitableConstruction& Add(VisitableTemplate& t, MapPoint at)
    {
        auto made = t.CreateInstance(at);
        // Taken before ownership passes to the world, since the pointer is empty after the move.
        VisitableConstruction& site = *made;
        world.AddConstruction(std::move(made));
        return site;
    }
};

TEST(VisitableKinds, EveryTemplateClassBuildsItsKindWithItsOwnTextFlag)
{
    KindsWorld w;
    // Indexed by the numeric value of the kind, so a new or reordered kind needs its entry at the
    // matching place.
    const bool ownText[VisitableKindCount] = {false, false, true, false, true,  true, false, false, true,
                                              true,  true,  true, true,  false, true, true,  true};
    for (uint32_t kind = 0; kind < VisitableKindCount; ++kind) {
        VisitableTemplate& t = w.Template(static_cast<VisitableKind>(kind));
        std::unique_ptr<VisitableConstruction> site = t.CreateInstance({3, 4});
        ASSERT_NE(site, nullptr) << kind;
        EXPECT_EQ(&site->Template(), &t);
        EXPECT_EQ(site->OwnText(), ownText[kind]) << kind;
        EXPECT_EQ(site->Position(), (MapPoint{3, 4}));
        EXPECT_EQ(QueryAs<VisitableConstruction>(site.get()), site.get());
        EXPECT_TRUE(site->Visitors().empty());
    }
    // Kinds run from 0 to 16, so 17 is the first number without a template class and must give
    // null instead of some default kind.
    EXPECT_EQ(MakeVisitableTemplate(17), nullptr);
}

// One walk per kind: the hero walks onto the site from (2, 2) and the outcome is checked.
struct KindCase {
    const char* name;
    VisitableKind kind;
    // May be null for kinds that need no values beyond those Template fills in.
    std::function<void(VisitableTemplate&)> setUp;
    std::function<void(KindsWorld&, VisitableConstruction&)> check;
};

TEST(VisitableKinds, AHeroWalkingOntoEachKindGetsItsReward)
{
    const std::vector<KindCase> cases = {
        {"plain site", VisitableKind::PlainSite, nullptr,
         [](KindsWorld& w, VisitableConstruction& s) {
             EXPECT_EQ(s.Visitors(), std::vector<uint16_t>{w.redHero->TemplateId()});
             ASSERT_EQ(w.dialogs.messages.size(), 1u);
             EXPECT_EQ(w.dialogs.messages[0].text, "Week");
         }},
        {"stables", VisitableKind::Stables, [](VisitableTemplate& t) { t.fields.travelPointBonus = 400; },
         [](KindsWorld& w, VisitableConstruction&) {
             EXPECT_TRUE(w.redHero->HasModifierFrom(Stables::Origin));
             // The bonus is stored as a modifier whose origin is shared by all stables, and the
             // stat reads back the plain 400 from the template.
             EXPECT_EQ(w.redHero->GetStat(StatTravelPercent), 400);
             EXPECT_GE(w.redHero->TravelPoints(), 400);
         }},
        {"experience site", VisitableKind::ExperienceSite, nullptr,
         [](KindsWorld& w, VisitableConstruction&) {
             ASSERT_EQ(w.visitDialogs.rewards.size(), 1u);
             EXPECT_EQ(w.visitDialogs.rewards[0], (RewardItemList{{RewardKind::Experience, 0, 1000}}));
             EXPECT_GE(w.redHero->Level(), 2);
         }},
        {"mana source", VisitableKind::ManaSource, [](VisitableTemplate& t) { t.fields.spellPointMultiplier = 2; },
         [](KindsWorld& w, VisitableConstruction&) {
             // The target is the multiplier times the hero's maximum, so a multiplier of 2 leaves
             // the hero with twice the usual limit.
             EXPECT_EQ(w.redHero->SpellPoints(), 2 * w.redHero->MaxSpellPoints());
         }},
        {"morale and luck site", VisitableKind::LuckMoraleSite,
         [](VisitableTemplate& t) {
             t.fields.moraleBonus = 1;
             t.fields.luckBonus = -2;
         },
         [](KindsWorld& w, VisitableConstruction&) {
             EXPECT_EQ(w.redHero->GetStat(StatMorale), 1);
             EXPECT_EQ(w.redHero->GetStat(StatLuck), -2);
             ASSERT_EQ(w.visitDialogs.rewards.size(), 1u);
             // Both changes appear in a single reward dialog, and the negative luck is listed with
             // its sign.
             EXPECT_EQ(w.visitDialogs.rewards[0],
                       (RewardItemList{{RewardKind::Morale, 0, 1}, {RewardKind::Luck, 0, -2}}));
         }},
        {"primary-skill site", VisitableKind::PrimarySkillSite,
         [](VisitableTemplate& t) {
             t.fields.primarySkillGains = {2, 0, 0, 1};
         },
         [](KindsWorld& w, VisitableConstruction&) {
             // The gains are added to the base stats, not held as modifiers: attack goes from 1 to
             // 3 and knowledge from 1 to 2, while defence has a gain of 0 and stays at 2.
             EXPECT_EQ(w.redHero->BaseStats()[StatAttack], 3);
             EXPECT_EQ(w.redHero->BaseStats()[StatKnowledge], 2);
             EXPECT_EQ(w.redHero->BaseStats()[StatDefence], 2);
         }},
        {"keymaster's tent", VisitableKind::KeymasterTent, [](VisitableTemplate& t) { t.fields.keyColour = 5; },
         [](KindsWorld& w, VisitableConstruction& s) {
             // The key is a bit in the player's mask, here bit 5, or 32. The tent answers
             // IsVisited without using its visitor list, which stays empty.
             EXPECT_EQ(w.red->KeyMask(), 1u << 5);
             EXPECT_TRUE(s.IsVisited(*w.redHero));
             EXPECT_TRUE(s.Visitors().empty());
         }},
        {"level-up site", VisitableKind::LevelUpSite, nullptr,
         [](KindsWorld& w, VisitableConstruction&) {
             EXPECT_EQ(w.redHero->Level(), 2);
             // The level is not raised alone: the experience ends at exactly 1000, so the two stay
             // in step.
             EXPECT_EQ(w.redHero->Experience(), 1000);
         }},
        {"weekly resource site", VisitableKind::WeeklyResourceSite, nullptr,
         [](KindsWorld& w, VisitableConstruction& s) {
             // The cast holds because the template of this case builds exactly this class.
             auto& site = static_cast<WeeklyResourceSite&>(s);
             EXPECT_TRUE(site.Taken());
             // The player starts with none of the resource, so the total equals the amount rolled
             // by the site.
             EXPECT_EQ(w.red->GetResource(site.ResourceKind()), site.Amount());
         }},
        {"resource cache", VisitableKind::ResourceCache,
         [](VisitableTemplate& t) {
             t.fields.resources[Gold] = 750;
             t.fields.resources[Gems] = 3;
         },
         [](KindsWorld& w, VisitableConstruction&) {
             EXPECT_EQ(w.red->GetResource(Gold), 750);
             EXPECT_EQ(w.red->GetResource(Gems), 3);
         }},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for every case keeps modifiers, resources and recorded dialogs of one kind
        // out of the checks of the next.
        KindsWorld w;
        VisitableTemplate& t = w.Template(c.kind);
        if (c.setUp)
            c.setUp(t);
        VisitableConstruction& site = w.Add(t, {5, 5});
        // Unlike the direct Visit calls elsewhere, this goes through movement, so it also shows
        // that arriving triggers the visit and that the hero ends up standing on the site.
        ASSERT_TRUE(w.Walk(*w.redHero, {5, 5}));
        EXPECT_EQ(w.redHero->Position(), (MapPoint{5, 5}));
        EXPECT_EQ(w.redHero->ObjectUnder(), &site);
        c.check(w, site);
    }
}

TEST(VisitableKinds, StablesPayOncePerWeekAlsoThroughTheSitesOwnMessage)
{
    KindsWorld w;
    VisitableTemplate& t = w.Template(VisitableKind::Stables);
    t.fields.travelPointBonus = 50;
    VisitableConstruction& site = w.Add(t, {5, 5});
    site.SetMessage(String(u"Fresh horses."));
    const int32_t before = w.redHero->TravelPoints();
    EXPECT_TRUE(site.Visit(*w.redHero, true));
    EXPECT_EQ(w.redHero->TravelPoints(), before + 50);
    // The site's own message bypasses the visited test, so the call returns true again. The bonus
    // must therefore be held back separately, or the points would rise by 100 in all.
    EXPECT_TRUE(site.Visit(*w.redHero, true));
    EXPECT_EQ(w.redHero->TravelPoints(), before + 50);
    EXPECT_EQ(w.redHero->GetStat(StatTravelPercent), 50);
    EXPECT_EQ(site.Visitors().size(), 1u);

    // Any stables count: a second stables of the same week gives nothing either.
    VisitableConstruction& other = w.Add(t, {7, 7});
    // This site has no message of its own, so the visited test applies and the visit is refused,
    // although the hero is not in this site's visitor list.
    EXPECT_FALSE(other.Visit(*w.redHero, true));
    EXPECT_EQ(w.redHero->TravelPoints(), before + 50);

    // Both calls matter: the hero's drops the bonus modifier and the site's empties the visitor
    // list.
    w.redHero->NewWeek();
    site.NewWeek(w.world.WeekNews(), 0);
    EXPECT_TRUE(site.Visitors().empty());
    EXPECT_FALSE(site.IsVisited(*w.redHero));
    // Read again after the new week, so the check does not depend on what the week itself did to
    // the travel points.
    const int32_t weekStart = w.redHero->TravelPoints();
    // Another hero comes first, to show that a filled visitor list does not cost the red hero its
    // bonus.
    EXPECT_TRUE(site.Visit(*w.blueHero, false));
    EXPECT_TRUE(site.Visit(*w.redHero, true));
    EXPECT_EQ(w.redHero->TravelPoints(), weekStart + 50);
}

TEST(VisitableKinds, ARevisitingHeroIsNotedOnce)
{
    KindsWorld w;
    VisitableConstruction& site = w.Add(w.Template(VisitableKind::ExperienceSite), {5, 5});
    // Computer visits skip the visited test, so all five reach the noting of the hero and the list
    // itself has to refuse duplicates.
    for (int i = 0; i < 5; ++i)
        site.Visit(*w.blueHero, false);
    EXPECT_EQ(site.Visitors(), std::vector<uint16_t>{w.blueHero->TemplateId()});
}

TEST(VisitableKinds, ExperienceSiteAddsTheHerosPercentageOnce)
{
    struct Case {
        int32_t percent;
        int32_t expected;
    };
    // The percentage is applied to the base of 1000 a single time: 10 gives 1100, where applying
    // it twice would give 1210, and -50 halves it to 500.
    for (const Case c : {Case{0, 1000}, Case{10, 1100}, Case{-50, 500}}) {
        KindsWorld w;
        w.redHero->BaseStats()[StatExperiencePercent] = c.percent;
        VisitableConstruction& site = w.Add(w.Template(VisitableKind::ExperienceSite), {5, 5});
        const int32_t before = w.redHero->Experience();
        site.Visit(*w.redHero, true);
        EXPECT_EQ(w.redHero->Experience() - before, c.expected) << c.percent;
        site.Visit(*w.redHero, true);
        EXPECT_EQ(w.redHero->Experience() - before, c.expected) << "a second visit gives nothing";
        EXPECT_EQ(w.dialogs.messages.back().text, "Day");
    }
}

TEST(VisitableKinds, ManaSourceRaisesToItsTargetButNeverLowers)
{
    KindsWorld w;
    VisitableTemplate& t = w.Template(VisitableKind::ManaSource, 7);
    t.fields.spellPointMultiplier = 2;
    VisitableConstruction& site = w.Add(t, {5, 5});
    const int32_t target = 2 * w.redHero->MaxSpellPoints();
    // The hero starts 30 above the target, so plainly setting the points to the target would take
    // some away.
    w.redHero->SetSpellPoints(target + 30);
    site.Visit(*w.redHero, true);
    EXPECT_EQ(w.redHero->SpellPoints(), target + 30);
    // The modifier's origin combines the high bit with the template index, here 7. It is added
    // even though no points were gained, and it is what marks the hero as having visited.
    EXPECT_TRUE(w.redHero->HasModifierFrom(0x80000007u));
    EXPECT_TRUE(site.IsVisited(*w.redHero));
    EXPECT_FALSE(site.IsVisited(*w.blueHero));
    // The hero's new week is enough, with no call to the site, because the mark is kept on the
    // hero.
    w.redHero->NewWeek();
    EXPECT_FALSE(site.IsVisited(*w.redHero));
}

TEST(VisitableKinds, MoraleAndLuckSiteWithNothingToGiveNeverCountsAsVisited)
{
    KindsWorld w;
    VisitableConstruction& site = w.Add(w.Template(VisitableKind::LuckMoraleSite), {5, 5});
    // Neither bonus is set, so no modifier is added. As the modifier is also the sign of a visit,
    // the site still counts as unvisited afterwards.
    site.Visit(*w.redHero, true);
    EXPECT_FALSE(site.IsVisited(*w.redHero));
    EXPECT_TRUE(w.redHero->Modifiers().empty());

    KindsWorld v;
    VisitableTemplate& t = v.Template(VisitableKind::LuckMoraleSite);
    t.fields.luckBonus = 2;
    VisitableConstruction& lucky = v.Add(t, {5, 5});
    lucky.Visit(*v.redHero, true);
    // A second visit must not stack: luck stays at 2 instead of reaching 4.
    lucky.Visit(*v.redHero, true);
    EXPECT_EQ(v.redHero->GetStat(StatLuck), 2);
    // The bonus lasts until a battle. Once its modifier is gone, the hero may use the site again.
    v.redHero->AfterBattle(false);
    EXPECT_EQ(v.redHero->GetStat(StatLuck), 0);
    EXPECT_FALSE(lucky.IsVisited(*v.redHero));
}

TEST(VisitableKinds, ObeliskCountsEachPlayerOnceAlsoThroughItsOwnMessage)
{
    KindsWorld w;
    w.world.SetObeliskCount(3);
    VisitableConstruction& obelisk = w.Add(w.Template(VisitableKind::Obelisk), {5, 5});
    obelisk.SetMessage(String(u"Runes."));
    EXPECT_TRUE(obelisk.Visit(*w.redHero, true));
    // The site's own message lets the second visit through, yet neither the player's count nor the
    // list of shown puzzles grows.
    EXPECT_TRUE(obelisk.Visit(*w.redHero, true));
    EXPECT_EQ(w.red->ObelisksVisited(), 1);
    EXPECT_EQ(w.visitDialogs.puzzles, std::vector<int>{15});
    // Obelisks list player numbers instead of hero template ids, so 0 stands for red and the later
    // 1 for blue. A second hero of the same player would thus count as a repeat.
    EXPECT_EQ(obelisk.Visitors(), std::vector<uint16_t>{0});

    obelisk.Visit(*w.blueHero, false);
    EXPECT_EQ(w.blue->ObelisksVisited(), 1);
    // A computer player gets a call to its hook in place of the puzzle dialog.
    EXPECT_EQ(w.computerHooks.ultimateSeeks, 1);
    EXPECT_EQ(obelisk.Visitors(), (std::vector<uint16_t>{0, 1}));

    VisitableConstruction& second = w.Add(w.Template(VisitableKind::Obelisk), {7, 7});
    second.Visit(*w.redHero, true);
    VisitableConstruction& third = w.Add(w.Template(VisitableKind::Obelisk), {9, 9});
    third.Visit(*w.redHero, true);
    // One entry for each of red's three obelisks; blue's visit added none.
    EXPECT_EQ(w.visitDialogs.puzzles, (std::vector<int>{15, 15, 15}));
}

TEST(VisitableKinds, WeeklyResourceSiteRollsOreToSulfurThreeToSixAndResetsWeekly)
{
    KindsWorld w;
    auto& site = static_cast<WeeklyResourceSite&>(w.Add(w.Template(VisitableKind::WeeklyResourceSite), {5, 5}));
    // The kind and amount are rolled at random, so many weeks are drawn to give a value outside
    // the bounds a fair chance to show.
    for (int week = 0; week < 200; ++week) {
        site.NewWeek(w.world.WeekNews(), 0);
        EXPECT_FALSE(site.Taken());
        EXPECT_GE(site.ResourceKind(), Ore);
        EXPECT_LE(site.ResourceKind(), Sulfur);
        EXPECT_GE(site.Amount(), 3);
        EXPECT_LE(site.Amount(), 6);
    }
    // Takes what the last week rolled. The repeat in the same week must leave the resource
    // unchanged and show the already-visited text.
    site.Visit(*w.redHero, true);
    const int32_t got = w.red->GetResource(site.ResourceKind());
    site.Visit(*w.redHero, true);
    EXPECT_EQ(w.red->GetResource(site.ResourceKind()), got);
    EXPECT_EQ(w.dialogs.messages.back().text, "Day");
}

TEST(VisitableKinds, KindRecordsRoundTripAndDamagedOnesAreRefused)
{
    KindsWorld w;
    VisitableTemplate& weeklyTemplate = w.Template(VisitableKind::WeeklyResourceSite);
    auto& weekly = static_cast<WeeklyResourceSite&>(w.Add(weeklyTemplate, {5, 5}));
    // Visiting first sets the taken flag, so the loaded copy has to differ from a freshly created
    // site.
    weekly.Visit(*w.redHero, true);
    MemoryStream written;
    ASSERT_TRUE(weekly.Save(written));
    MemoryStream stream = Exact(written);
    auto copy = weeklyTemplate.CreateInstance({1, 1});
    uint8_t state = 0;
    ASSERT_TRUE(copy->Load(stream, state));
    auto& read = static_cast<WeeklyResourceSite&>(*copy);
    EXPECT_TRUE(read.Taken());
    EXPECT_EQ(read.ResourceKind(), weekly.ResourceKind());
    EXPECT_EQ(read.Amount(), weekly.Amount());

    // A resource kind outside the seven, and a record cut inside its kind part.
    MemoryStream bad = Exact(written);
    // Changes a byte of the stored resource kind, counted from the end because the parts before it
    // vary in length.
    bad.MutableData()[bad.Size() - 8] = 9;
    auto refused = weeklyTemplate.CreateInstance({1, 1});
    EXPECT_FALSE(refused->Load(bad, state));
    MemoryStream cut(written.Size() - 2);
    std::memcpy(cut.MutableData(), written.Data(), written.Size() - 2);
    cut.SetSize(written.Size() - 2);
    auto shortRead = weeklyTemplate.CreateInstance({1, 1});
    EXPECT_FALSE(shortRead->Load(cut, state));

    VisitableTemplate& cacheTemplate = w.Template(VisitableKind::ResourceCache);
    VisitableConstruction& cache = w.Add(cacheTemplate, {6, 6});
    // No resources are set on this template, but the visit still marks the cache as used, and that
    // mark must survive saving and loading.
    cache.Visit(*w.redHero, true);
    MemoryStream cacheWritten;
    ASSERT_TRUE(cache.Save(cacheWritten));
    MemoryStream cacheStream = Exact(cacheWritten);
    auto cacheCopy = cacheTemplate.CreateInstance({1, 1});
    ASSERT_TRUE(cacheCopy->Load(cacheStream, state));
    EXPECT_TRUE(cacheCopy->IsVisited(*w.redHero));
    // The site's own new week clears the mark here, without any call to the hero.
    cacheCopy->NewWeek(w.world.WeekNews(), 0);
    EXPECT_FALSE(cacheCopy->IsVisited(*w.redHero));
}

}  // namespace

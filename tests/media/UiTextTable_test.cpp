/*
 * Compares the numbered UI texts with what the game expects of them: some word for word, others
 * with the creature, artifact, building, skill and spell tables whose numbers they put into prose.
 * Texts are fetched by id, and the id inside a range is a base plus an offset that follows the
 * order of an enum or table. Several tests therefore also look at the text just before or after a
 * range, because a text inserted or dropped earlier shifts everything behind it. HasNumber and
 * Conversions do the little parsing needed to match prose against table values and printf
 * arguments. The tests share no state and may run in any order.
 */
#include "game/media/UiText.h"
#include "game/model/armies/CreatureRecord.h"
#include "game/model/castles/BuildingDescriptionTable.h"
#include "game/model/castles/BuildingKinds.h"
#include "game/model/castles/BuildingTable.h"
#include "game/model/castles/CastleNamePool.h"
#include "game/model/heroes/ArtifactTemplate.h"
#include "game/model/heroes/SecondarySkillTable.h"
#include "game/model/spells/SpellTable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

namespace {

std::string TextUtf8(int32_t id)
{
    return UiTextString(id).ToUtf8();
}

// A plain case-sensitive substring search that pays no heed to what surrounds the match; HasNumber
// below is the one that looks at a number's neighbours.
bool Contains(int32_t id, const std::string& part)
{
    return TextUtf8(id).find(part) != std::string::npos;
}

// Whether the number stands in the text as a whole number ("5" is in "by 5." but not in "50" or "1.5").
bool HasNumber(const std::string& text, int32_t n)
{
    // A negative n would bring its minus sign into the search, so callers with signed amounts pass
    // the absolute value.
    const std::string digits = std::to_string(n);
    // The search resumes one character after the start of the last hit, so a rejected hit does not
    // hide a later one. For n = 5 in "55 5" the hits at 0 and 1 fail on their neighbouring digit
    // and the one at 3 counts.
    for (size_t at = text.find(digits); at != std::string::npos; at = text.find(digits, at + 1)) {
        // The cast matters because std::isdigit is undefined for negative values, which the bytes
        // of a non-ASCII UTF-8 character can be where char is signed.
        const bool digitBefore =
            at > 0 && (std::isdigit(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '.');
        const size_t end = at + digits.size();
        // Only a digit disqualifies on this side, not a dot, since a number may end a sentence.
        const bool digitAfter = end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]));
        if (!digitBefore && !digitAfter)
            return true;
    }
    return false;
}

// The conversions of a printf-style text in order ("s", "d", "02d" ...); "%%" is no conversion.
std::string Conversions(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        // Both characters of "%%" are consumed here; otherwise the second '%' would be taken for
        // the start of a conversion.
        if (i + 1 < text.size() && text[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        // The space belongs to the set because it is a printf flag. An unescaped "25% damage"
        // therefore shows up as the conversion " d", so a formatted text has to write its literal
        // percent sign as "%%".
        while (j < text.size() && std::string_view("0123456789-+. ").find(text[j]) != std::string_view::npos)
            ++j;
        if (!out.empty())
            out += ',';
        // j stands on the conversion letter, so j - i characters cover the flags, the width and
        // the letter. For "%02d" at i = 0, j is 3 and the piece is "02d".
        out += text.substr(i + 1, j - i);
        // Continues from the letter; the loop's own increment then steps past it.
        i = j;
    }
    return out;
}

TEST(UiTextTable, QuotedTextsStandAsTheyAre)
{
    // The comparison is exact, so a change to one of these texts, even to its spelling or spacing,
    // needs the same change in its row. Rows 1092 to 1094 are the three name forms of creature 12,
    // as 1056 + 3 * 12 = 1092.
    const std::pair<int32_t, const char*> cases[] = {
        {30, "Load"},
        {33, "Load a Saved Game:"},
        {40, "Kingdom Overview"},
        {41, "Puzzle Map"},
        {58, "Saved at"},
        {59, "Game Date"},
        {63, "Much to your dismay, the %s is guarded by:"},
        {64, "Do you wish to fight the guards?"},
        {83, "Start"},
        {88, "Button #1"},
        {100, "Soft #2"},
        {117, "Hero Speed"},
        {118, "Combat Speed"},
        {157, "%s states:"},
        {198, "With neutral luck your troops' attacks will be unmodified."},
        {201,
         "Neutral morale eliminates the potential for troops to freeze in combat or be endowed with extra attacks"},
        {238, "Battlefild Casualties"},
        {240, "Defender"},
        {245, "Bad luck descends on the %s"},
        {256, "The moat does %d damage."},
        {286, "Rank"},
        {290, "Score"},
        {292, "Easy"},
        {296, "Impossible"},
        {297, "Start New Game"},
        {301, "Credits"},
        {306, "Return to Game"},
        {307, "Number of Towns"},
        {313, "Income"},
        {357, "Sp. power"},
        {358, "Knowl."},
        {365, "Luck"},
        {370, "Shots"},
        {373, "Speed"},
        {483, "Mana Crystal"},
        {488, "Artifact"},
        {815, "Restores 1 mana point each day for all friendly heroes."},
        {829, "The Right Turret provides extra firepower during castle combat."},
        {831,
         "The Lookout Tower extends the visible distance around your city, and all you heroes receive +5 travel "
         "points bonus."},
        {841, "The Cover of Darkness covers your city with a permanent shroud to all other players."},
        {1092, "Young mage"},
        {1093, "Young mage"},
        {1094, "Young mages"},
        {1328, "Visions"},
        {1332, "Town Portal"},
    };
    for (auto [id, text] : cases)
        EXPECT_EQ(TextUtf8(id), text) << "text " << id;
}

TEST(UiTextTable, KeyGuardAndWitchHutTextsKeepTheirQuotedEnds)
{
    const std::string pass = TextUtf8(490);
    const std::string refusal = TextUtf8(491);
    const std::string known = TextUtf8(643);
    const std::string tooWise = TextUtf8(644);
    // rfind with position 0 can match only at the very start, which makes it a "starts with" test:
    // 0 means yes, npos means no.
    EXPECT_EQ(pass.rfind("As you reign in your horse, a guard steps up to you", 0), 0u) << pass;
    EXPECT_NE(pass.find("pass?"), std::string::npos) << pass;
    const std::string seek = "Perhaps you should first seek a Keymaster's Tent.";
    // Must stop the test when it fails: the sizes are unsigned, so the subtraction below would
    // wrap and substr would throw.
    ASSERT_GE(refusal.size(), seek.size());
    EXPECT_EQ(refusal.substr(refusal.size() - seek.size()), seek);
    // The "%s" is matched literally, since the texts are compared before any argument is filled
    // in.
    const std::string hut = "You approach the strange hut and observe a witch inside studying an ancient tome on %s. "
                            "As you approach, she turns and ";
    EXPECT_EQ(known.rfind(hut + "speaks.", 0), 0u) << known;
    EXPECT_EQ(tooWise.rfind(hut + "focuses her one glass eye on you.", 0), 0u) << tooWise;
    // "speaks." has 7 characters and the ending about the glass eye has 33, so the bounds of 8 and
    // 34 demand that each text goes on after its quoted part.
    EXPECT_GT(known.size(), hut.size() + 8);
    EXPECT_GT(tooWise.size(), hut.size() + 34);
}

// Each of these is filled by String::Format with exactly the arguments its caller passes; a stray
// conversion would read an argument that was never given.
TEST(UiTextTable, FormattedTextsTakeTheArgumentsTheirCallersPass)
{
    // Order counts as well as type. Text 252 takes a number and then a string, text 269 a string
    // and then a number; a rewording that swaps them would read each argument as the other's type.
    const std::pair<int32_t, const char*> cases[] = {
        {63, "s"},  {157, "s"}, {243, "s"},   {244, "s"},   {245, "s"},     {256, "d"},   {643, "s"},
        {644, "s"}, {145, "d"}, {167, "s,s"}, {252, "d,s"}, {261, "s,s,s"}, {269, "s,d"}, {646, "d,s"},
    };
    for (auto [id, conversions] : cases)
        EXPECT_EQ(Conversions(TextUtf8(id)), conversions) << "text " << id << ": " << TextUtf8(id);
}

TEST(UiTextTable, EveryCreatureAbilityHasItsLine)
{
    // The position in this array is the bit number of the ability, and the text id is 1196 plus
    // that bit. A new ability goes at the end, together with its flag and its text.
    const char* const lines[] = {
        "Gets off two shots in each ranged attack",
        "Delivers two blows per attack",
        "Suffers no penalty for hand-to-hand attacks",
        "No enemy retaliation",
        "Counterstrikes an unlimited number of attackers",
        "Two hex attack",
        "Attacks all adjacent enemy troops",
        "Attacks at range with a death cloud, which always causes damage in the target hex and also attacks all "
        "non-undead creatures in adjacent hexes",
        "Undead creature",
        "Lifeless creature",
        "Regenerates hit points each round in combat",
        "Deals extra impact damage (+5% per hex traveled to creature attacked) when charging into battle",
        "Immune to Air magic spells",
        "Immune to Earth magic spells",
        "Immune to Fire magic spells",
        "Immune to Water magic spells",
        "Has 40% resistance to magic which gives them a chance to ignore the effects of hostile spell attacks",
        "Takes only 25% damage from spell attacks",
        "Killed units become Ghosts",
        "Has a 10% chance of destroying half of the target group",
        "Resurrects members of their own troops by replenishing health equal to the amount of damage they inflict "
        "on others",
    };
    // Ties the array to the literal bound of the loop below, so a line added or removed here
    // without adjusting the loop does not compile.
    static_assert(std::size(lines) == 21);
    for (int32_t bit = 0; bit < 21; ++bit)
        EXPECT_EQ(TextUtf8(1196 + bit), lines[bit]) << "ability bit " << bit;
    // The line of a bit comes from its flag's position, so the enum and the table must agree.
    EXPECT_EQ(TextUtf8(1196 + 8), "Undead creature");
    // The loop above compares texts with positions only and would not notice a renumbered enum.
    // These two flags pin it down: bit 8 is "Undead creature" and bit 11 the line about charging
    // into battle.
    EXPECT_EQ(Undead, 1u << 8);
    EXPECT_EQ(Charge, 1u << 11);
}

TEST(UiTextTable, EveryCreatureHasItsThreeNames)
{
    // The names lie in threes from 1056 on, so creature c starts at 1056 + 3 * c. The singular is
    // form 0, the one compared by the table below.
    for (int32_t c = 0; c < CreatureCount; ++c)
        for (int32_t form = 0; form < 3; ++form)
            EXPECT_FALSE(UiTextString(1056 + 3 * c + form).IsEmpty()) << "creature " << c << " form " << form;
    const std::pair<CreatureId, const char*> singulars[] = {
        {0, "Peasant"},       {8, "Warg rider"}, {12, "Young mage"},      {23, "Red Dragon"},
        {34, "Black Knight"}, {36, "Rogue"},     {44, "Water Elemental"},
    };
    for (auto [c, name] : singulars)
        EXPECT_EQ(TextUtf8(1056 + 3 * c), name) << "creature " << c;
    // 45 creatures with three names each end at 1056 + 135 = 1191. A creature added to the table
    // needs room here, or its names run into this gap and beyond.
    EXPECT_TRUE(UiTextString(1191).IsEmpty()) << "nothing follows the last creature's names";
}

TEST(UiTextTable, CastleNamePoolHasSixteenShortDistinctNamesPerRace)
{
    // One set for all races, so a name may not return under another race either.
    std::set<std::string> seen;
    for (int32_t race = 0; race < FactionCount; ++race) {
        for (int32_t j = 0; j < CastleNamePool::NamesPerRace; ++j) {
            // The races follow each other in blocks of NamesPerRace. With 16 names a race and the
            // first at 1217, name 3 of race 2 is text 1217 + 32 + 3 = 1252.
            const int32_t id = CastleNamePool::FirstNameText + CastleNamePool::NamesPerRace * race + j;
            const String name = UiTextString(id);
            const std::string text = name.ToUtf8();
            EXPECT_FALSE(name.IsEmpty()) << "race " << race << " name " << j;
            // The castle name bar and the castle lists have room for about fourteen characters.
            EXPECT_LE(name.Length(), 14u) << text;
            // A name is drawn inside mark-up and formats; a '#' or '%' in it would be read as a code.
            EXPECT_EQ(text.find_first_of("#%"), std::string::npos) << text;
            EXPECT_NE(text.front(), ' ') << text;
            EXPECT_NE(text.back(), ' ') << text;
            EXPECT_TRUE(seen.insert(text).second) << "repeated castle name " << text;
        }
    }
    // Six races times 16 names; a different number of races or names shows here even if all the
    // names are distinct.
    EXPECT_EQ(seen.size(), 96u);
    // The pool ends where the spell names begin.
    EXPECT_EQ(CastleNamePool::FirstNameText + 96, 1313);
    EXPECT_EQ(TextUtf8(1313), "Magic Arrow");
}

TEST(UiTextTable, UltimateArtifactDescriptionsNameTheirClassBonuses)
{
    // Text 1013 stands directly before the six class texts and belongs to no class. It seeds the
    // set, so a class text that merely repeats it fails as well.
    EXPECT_TRUE(Contains(1013, "5000 gold")) << TextUtf8(1013);
    std::set<std::string> distinct{TextUtf8(1013)};
    for (int32_t heroClass = 0; heroClass < 6; ++heroClass) {
        const int32_t id = 1014 + heroClass;
        const auto& pairs = UltimateClassBonuses[static_cast<size_t>(heroClass)];
        // Starts at zero, so a primary skill missing from the class's bonuses still counts as 0.
        // Unless all four are equal, the text must then name it as "+0".
        int32_t primary[4] = {};
        for (const UltimateBonus& b : pairs) {
            // Stats 0 to 3 are the primary skills, in the order of the skills array below. They
            // are collected first because their wording depends on all four together.
            if (b.stat >= 0 && b.stat < 4) {
                primary[b.stat] = b.amount;
                continue;
            }
            // Other bonuses of amount zero need no words, whatever their stat, and so do not reach
            // the default case.
            if (b.amount == 0)
                continue;
            std::string fragment;
            switch (b.stat) {
            case 38:
                fragment = " gold";
                break;
            case 5:
                fragment = "% travel points";
                break;
            case 32:
                fragment = "% resistance";
                break;
            case 12:
                fragment = "% necromancy";
                break;
            case 34:
                fragment = " speed";
                break;
            default:
                // A class given a new kind of bonus lands here until the switch has a wording for
                // it. The failure does not end the test, so the remaining classes are still
                // checked.
                ADD_FAILURE() << "class " << heroClass << " has a bonus to stat " << b.stat << " to describe";
            }
            // An amount of 10 for stat 5 is looked for as "+10% travel points".
            EXPECT_TRUE(Contains(id, std::string("+") + std::to_string(b.amount) + fragment)) << TextUtf8(id);
        }
        // Four equal amounts are worded once, as "to every primary skill"; otherwise each skill
        // must appear with its own amount.
        if (primary[0] == primary[1] && primary[1] == primary[2] && primary[2] == primary[3]) {
            EXPECT_TRUE(Contains(id, std::string("+") + std::to_string(primary[0]) + " to every primary skill"))
                << TextUtf8(id);
        } else {
            const char* const skills[4] = {"Attack Skill", "Defense Skill", "Spell Power", "Knowledge"};
            for (int32_t s = 0; s < 4; ++s)
                EXPECT_TRUE(Contains(id, std::string("+") + std::to_string(primary[s]) + " " + skills[s]))
                    << TextUtf8(id);
        }
        EXPECT_TRUE(distinct.insert(TextUtf8(id)).second) << "class " << heroClass;
    }
}

TEST(UiTextTable, BuildingDescriptionsAgreeWithTheBuildingTable)
{
    // Text ids and building numbers advance together here: buildings 41 to 55 take the texts 815
    // to 829.
    int32_t id = 815;
    for (int32_t b = 41; b <= 55; ++b, ++id)
        EXPECT_EQ(TextUtf8(id), TextUtf8(BuildingDescriptionText(b))) << "building " << b;
    // Text 830 is a format text between the two runs of descriptions, which is why the id is set
    // anew below.
    EXPECT_EQ(TextUtf8(830), "The %s increases %s production by %d per week.");
    id = 831;
    // The building numbers skip 65 but the texts have no gap, so id is counted on its own: 62 has
    // text 831 and 73 has text 841.
    for (int32_t b : {62, 63, 64, 66, 67, 68, 69, 70, 71, 72, 73}) {
        EXPECT_FALSE(UiTextString(id).IsEmpty()) << "text " << id;
        EXPECT_EQ(TextUtf8(id), TextUtf8(BuildingDescriptionText(b))) << "building " << b;
        ++id;
    }
    EXPECT_EQ(TextUtf8(842), "The pond has not produced anything yet.");
    int32_t described = 0;
    for (int32_t b = 0; b < BuildingCount; ++b)
        described += BuildingDescriptionText(b) != NoBuildingDescription ? 1 : 0;
    // 15 buildings in the first run and 11 in the second. The total shows that no other building
    // has gained a description that the loops above would miss.
    EXPECT_EQ(described, 26);
}

// The explanations of the primary skills, skill levels, spells and rumours are shown as they stand, never
// formatted and drawn without mark-up, so none may hold a '%' or a '#'.
TEST(UiTextTable, SkillSpellAndRumourExplanationsAreAllWrittenPlainly)
{
    struct Range {
        int32_t first;
        int32_t count;
    };
    // The skill block holds one text per skill and level, the spell block four per spell, one for
    // each mastery row. The counts come from the model constants, so the checks grow with the
    // tables.
    const Range ranges[] = {
        {193, 4},
        {SkillDescriptionText(0, 0), SecondarySkillCount * SkillLevelCount},
        {UiTextId::SpellDescriptions, 4 * SpellTableSize},
        {TavernBuilding::RumourTextBase, TavernBuilding::RumourCount},
    };
    for (const Range& range : ranges) {
        for (int32_t id = range.first; id < range.first + range.count; ++id) {
            const std::string text = TextUtf8(id);
            EXPECT_FALSE(text.empty()) << "text " << id;
            EXPECT_EQ(text.find_first_of("#%"), std::string::npos) << "text " << id << ": " << text;
        }
    }
    // The ranges fit between their neighbours.
    EXPECT_EQ(TextUtf8(197), "Good luck allows your troops to inflict double damage in combat.");
    // Asking for the level 0 text of the skill after the last one gives the first text behind the
    // block, so a skill added without its texts shows up here.
    EXPECT_EQ(TextUtf8(SkillDescriptionText(SecondarySkillCount, 0)), "Basic");
    // The text after the last spell's last row is the tavern heading, which fixes the end of the
    // spell block in the same way.
    EXPECT_EQ(TextUtf8(SpellDescriptionText(SpellTableSize - 1, 3) + 1), "After a generous tip, the barkeep whispers:");
    // The empty text behind the last rumour shows that RumourCount covers the whole list.
    EXPECT_TRUE(UiTextString(TavernBuilding::RumourTextBase + TavernBuilding::RumourCount).IsEmpty());

    std::set<std::string> rumours;
    for (int32_t r = 0; r < TavernBuilding::RumourCount; ++r) {
        const String rumour = UiTextString(TavernBuilding::RumourTextBase + r);
        // The tavern page centres the rumour in a small box 150 pixels wide under its heading.
        EXPECT_LE(rumour.Length(), 120u) << rumour.ToUtf8();
        EXPECT_TRUE(rumours.insert(rumour.ToUtf8()).second) << "repeated rumour " << rumour.ToUtf8();
    }
}

// Each skill level's description names what the level's row of the skill table adds, so that a change to the
// table shows up here.
TEST(UiTextTable, SkillDescriptionsStateTheAmountsOfTheSkillTable)
{
    // The empty entry at 0 lets an amount of 1 to 3 index the word directly.
    const char* const masteries[] = {"", "basic", "advanced", "expert"};
    for (int32_t skill = 0; skill < SecondarySkillCount; ++skill) {
        for (int32_t level = 0; level < SkillLevelCount; ++level) {
            // The table has three rows per skill in order of level, so skill 4 at level 2 is row
            // 14.
            const SkillBonusRow& row = SkillBonusTable[static_cast<size_t>(3 * skill + level)];
            const std::string text = TextUtf8(SkillDescriptionText(skill, level));
            const std::string where =
                "skill " + std::to_string(skill) + " level " + std::to_string(level) + ": " + text;
            // An amount of 1 is thus expected in the text as "level 3", not as the bare bonus.
            if (row.stat == 16) {
                // Wisdom: a hero learns spells up to two levels above its wisdom.
                EXPECT_TRUE(Contains(SkillDescriptionText(skill, level), "level " + std::to_string(row.amount + 2)))
                    << where;
            } else if (row.stat == 9 || (row.stat >= 17 && row.stat <= 20)) {
                // Ballistics and the magic schools add a mastery level, 1 basic to 3 expert.
                ASSERT_GE(row.amount, 1) << where;
                // These bounds are ASSERTs because the amount indexes masteries next. Above 3 it
                // would read past the array, and 0 would pick the empty word, which every text
                // contains.
                ASSERT_LE(row.amount, 3) << where;
                EXPECT_NE(text.find(masteries[row.amount]), std::string::npos) << where;
            } else {
                // A whole-number match, so that an amount of 5 is not satisfied by "15" or "50".
                EXPECT_TRUE(HasNumber(text, row.amount)) << where;
            }
        }
        // A higher level says something else than the one below it.
        EXPECT_NE(TextUtf8(SkillDescriptionText(skill, 0)), TextUtf8(SkillDescriptionText(skill, 1)))
            << "skill " << skill;
        EXPECT_NE(TextUtf8(SkillDescriptionText(skill, 1)), TextUtf8(SkillDescriptionText(skill, 2)))
            << "skill " << skill;
    }
}

// A spell's description at each school level names the strength of that level's row of the spell table, and
// two levels share a description exactly when their rows are the same.
TEST(UiTextTable, SpellDescriptionsFollowTheMasteryRowsOfTheSpellTable)
{
    for (int32_t spell = 0; spell < SpellTableSize; ++spell) {
        const SpellInfo& info = SpellInfoOf(spell);
        for (int m = 0; m < 4; ++m) {
            const SpellMastery& row = info.mastery[static_cast<size_t>(m)];
            const std::string text = TextUtf8(SpellDescriptionText(spell, m));
            const std::string where = "spell " + std::to_string(spell) + " row " + std::to_string(m) + ": " + text;
            // The kind decides which of the row's two values the description has to state. Kinds
            // that fall to the default have no number checked, but the target and row comparisons
            // below still apply to them.
            switch (info.kind) {
            case DamageKind:
            case DisruptingRayKind:
            case RaiseDeadKind:
            case EarthquakeKind:
            case CureKind:
            case PrayerKind:
            case VisionsKind:
                EXPECT_TRUE(HasNumber(text, row.valueA)) << where;
                break;
            case SummonKind:
                EXPECT_TRUE(HasNumber(text, row.valueB)) << where;
                break;
            case EffectKind:
                // An effect's amount can be negative, while the text is only asked for its size:
                // -3 is satisfied by "by 3".
                EXPECT_TRUE(HasNumber(text, std::abs(row.valueB))) << where;
                break;
            default:
                break;
            }
            if (row.targetMode == TargetEveryStack) {
                // Folded to lower case so that "All" at the start of a sentence counts too. The
                // space after "all" in the search keeps "allows" from matching.
                std::string lower = text;
                for (char& c : lower)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                EXPECT_TRUE(lower.find("all ") != std::string::npos || lower.find("every") != std::string::npos)
                    << where;
            }
            // Comparing each row only with those before it covers every pair of the four rows
            // once.
            for (int other = 0; other < m; ++other) {
                const SpellMastery& o = info.mastery[static_cast<size_t>(other)];
                // These four fields are what makes two rows the same. If a mastery row gains
                // another field that changes the spell, it belongs in this comparison.
                const bool sameRow = o.targetFlags == row.targetFlags && o.targetMode == row.targetMode &&
                    o.valueA == row.valueA && o.valueB == row.valueB;
                // Comparing the two booleans catches both mistakes: different rows sharing one
                // description, and equal rows described differently.
                EXPECT_EQ(sameRow, text == TextUtf8(SpellDescriptionText(spell, other)))
                    << "spell " << spell << " rows " << other << " and " << m;
            }
        }
    }
}

}  // namespace

/*
 * Shows a hero's level, points, morale, luck, secondary skills and army on one page, and explains
 * a tapped tile in a modal dialog. The constructor places the widgets once; SetHero then rebinds
 * them, and a null hero empties them. HeroTile::Draw asks HasData whether to call DrawData or
 * DrawEmpty, so the DrawData overrides use their data without testing it. Stat tiles read the hero
 * afresh at each draw, while a skill tile holds a copy of its entry and needs a new SetSkill to
 * show a change.
 */
#include "game/screens/hero/HeroSkillsPage.h"

#include <algorithm>

#include "game/dialogs/info/LuckMoraleDialog.h"
#include "game/dialogs/info/SkillInfoDialog.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/HeroStat.h"
#include "game/widgets/ArmyStrip.h"
#include "game/widgets/ToggleButton.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/Line.h"
#include "vuvoz/ui/MessageDialog.h"

namespace {

constexpr int32_t NextLevelText = 159;  // "You need %d experience points to reach the next level."
constexpr uint16_t LabelBoxColour = 0xC404;
constexpr TextStyle LabelStyle{1, 0xFFE0, 0, TextDecoration::DropShadow};
constexpr TextStyle SkillNameStyle{1, 0xFEE8, 0, TextDecoration::DropShadow};
constexpr TextStyle SkillLevelStyle{0, 0xC618, 0, TextDecoration::DropShadow};

struct StatTileSpot {
    Rect rect;
    int32_t id;
};
// The widths fill the page's 263 pixels exactly: three tiles of 53 make 159 and two of 52 the
// other 104. The order must match the tile classes the constructor creates index by index.
constexpr StatTileSpot StatTileSpots[5] = {{{0, 0, 53, 36}, HeroSkillsPage::LevelTileId},
                                           {{53, 0, 53, 36}, HeroSkillsPage::ManaTileId},
                                           {{106, 0, 53, 36}, HeroSkillsPage::TravelTileId},
                                           {{159, 0, 52, 36}, HeroSkillsPage::MoraleTileId},
                                           {{211, 0, 52, 36}, HeroSkillsPage::LuckTileId}};

}  // namespace

// ---- Tiles.

HeroTile::HeroTile(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id)
    : Button(owner, listener, rect, id, ViewVisibleEnabled)
{ }

void HeroTile::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect r = AbsoluteRect();
    // The bevel goes down first so that the datum lands on top of it. The disabled flag is merged
    // in here, from IsEnabled, so the bevel follows it along with the button's state.
    DrawBevel(*surface, r, State() | (IsEnabled() ? 0u : ButtonDisabledFlag));
    if (HasData())
        DrawData(*surface, r);
    else
        DrawEmpty(*surface, r);
}

void HeroStatTile::SetHero(Hero* hero)
{
    m_hero = hero;
    Invalidate();
}

void HeroStatTile::DrawIconAndLabel(Surface& surface, const Rect& r, SpriteId icon, int32_t raise, const String& label)
{
    const Size size = TheSpriteManager.GetSize(icon);
    const Point anchor = TheSpriteManager.GetAnchor(icon);
    // The anchor is subtracted because centring concerns the sprite's box, not its anchor point.
    // In a 53 wide tile a 30 wide icon with anchor x 2 is drawn at 26 - 15 - 2 = 9 from the left
    // edge.
    TheSpriteManager.Draw(icon, surface, r.x + r.w / 2 - size.w / 2 - anchor.x,
                          r.y + r.h / 2 - size.h / 2 - anchor.y - raise);
    // In a 53 x 36 tile the box covers x 6 to 45 and y 24 to 34, which leaves one row free above
    // the tile's bottom edge.
    const Rect box{r.x + r.w / 2 - 20, r.y + r.h - 12, 40, 11};
    DrawFilledFrame(surface, box, 0x0000, LabelBoxColour);
    TheTextComposer.Draw(LabelStyle, surface, box.Origin(), label, box, AlignNone, Point{});
}

void LevelTile::DrawData(Surface& surface, const Rect& rect)
{
    // GetHero cannot be null here, since Draw calls DrawData only after HasData has found a hero.
    DrawIconAndLabel(surface, rect, Icon, 2, String::Format(u"Lvl %d", GetHero()->Level()));
}

void ManaTile::DrawData(Surface& surface, const Rect& rect)
{
    const Hero& hero = *GetHero();
    DrawIconAndLabel(surface, rect, Icon, 5, String::Format(u"%d/%d", hero.SpellPoints(), hero.MaxSpellPoints()));
}

void TravelPointsTile::DrawData(Surface& surface, const Rect& rect)
{
    const Hero& hero = *GetHero();
    DrawIconAndLabel(surface, rect, Icon, 1, String::Format(u"%d/%d", hero.TravelPoints(), hero.TravelPointsPerDay()));
}

void MoraleTile::DrawData(Surface& surface, const Rect& rect)
{
    // The cast reads the stat's low byte as signed, so a penalty held as 255 arrives as -1. The
    // luck tile and the help dialog narrow the same way and must agree with this.
    DrawMoraleIcons(surface, rect, static_cast<int8_t>(GetHero()->GetStat(StatMorale)));
}

void LuckTile::DrawData(Surface& surface, const Rect& rect)
{
    DrawLuckIcons(surface, rect, static_cast<int8_t>(GetHero()->GetStat(StatLuck)));
}

// Copies the entry, so the tile keeps no pointer into the hero's skill list. A null entry resets
// the copy and makes the tile empty.
void SecondarySkillTile::SetSkill(const SkillEntry* entry)
{
    m_hasSkill = entry != nullptr;
    m_skill = entry != nullptr ? *entry : SkillEntry{};
    Invalidate();
}

void SecondarySkillTile::DrawData(Surface& surface, const Rect& r)
{
    // The skill number is an offset into consecutive sprites and texts: skill 3 uses SkillIcon + 3
    // and SkillNames + 3. The level indexes its names in the same way.
    DrawSpriteCentered(surface, UiSprite::SkillIcon + m_skill.skill, Rect{r.x + 2, r.y + 3, 32, 24}, SpriteAlphaOpaque,
                       Point{});
    TheTextComposer.Draw(SkillNameStyle, surface, Point{r.x + 35, r.y + 3},
                         UiTextString(UiTextId::SkillNames + m_skill.skill), NullRect, AlignNone, Point{});
    TheTextComposer.Draw(SkillLevelStyle, surface, Point{r.x + 35, r.y + 13},
                         UiTextString(UiTextId::SkillLevelNames + m_skill.level), NullRect, AlignNone, Point{});
}

void SecondarySkillTile::DrawEmpty(Surface& surface, const Rect& rect)
{
    // Strength 32 out of 255 only tints the tile, so the bevel drawn before it still shows
    // through.
    FillRect(surface, rect, 0x0000, 32);
}

// ---- The page.

HeroSkillsPage::HeroSkillsPage(ViewDispatcher* owner) : HeroScreenPage(owner)
{
    const int32_t w = PageRect.w, h = PageRect.h;
    m_statTiles[0] = AddNewChild<LevelTile>(owner, this, StatTileSpots[0].rect, StatTileSpots[0].id);
    m_statTiles[1] = AddNewChild<ManaTile>(owner, this, StatTileSpots[1].rect, StatTileSpots[1].id);
    m_statTiles[2] = AddNewChild<TravelPointsTile>(owner, this, StatTileSpots[2].rect, StatTileSpots[2].id);
    m_statTiles[3] = AddNewChild<MoraleTile>(owner, this, StatTileSpots[3].rect, StatTileSpots[3].id);
    m_statTiles[4] = AddNewChild<LuckTile>(owner, this, StatTileSpots[4].rect, StatTileSpots[4].id);
    for (int32_t i = 0; i < SkillTileCount; ++i) {
        // Two columns of four, filled row by row: tile 5 is in the right column at x 132, y 37 +
        // 30 * 2 = 97. The gaps at x 131 and y 36 are left for the lines Draw adds, and the last
        // row ends at 157, just above the army strip at 158.
        const Rect rect{i % 2 == 0 ? 0 : 132, 37 + 30 * (i / 2), 131, 30};
        m_skillTiles[i] = AddNewChild<SecondarySkillTile>(owner, this, rect, SkillTileIds + i);
    }
    // Created before the strip, whose constructor takes the toggle's pointer.
    m_splitToggle = AddNewChild<ToggleButton>(owner, this, Rect{w - 18, h - 39, 18, 39}, UiSprite::SplitToggle,
                                              SplitToggleId, ViewVisibleEnabled, false);
    m_strip = AddNewChild<ArmyStrip>(owner, this, Point{0, h - 39}, m_splitToggle, Size{34, 39}, ArmyStripId);
}

// Runs after StoreHero, as it reads the hero from the page. It has to reach every widget, or one
// would go on showing the previous hero.
void HeroSkillsPage::SetHero()
{
    Hero* hero = GetHero();
    // A saved game may hold more skills than the page has tiles: the first eight are shown.
    const int32_t shown = hero != nullptr ? std::min(hero->Skills().Count(), SkillTileCount) : 0;
    // With no hero, shown is 0, so the condition fails for each tile before the hero is
    // dereferenced. A hero with three skills fills tiles 0 to 2 and clears 3 to 7.
    for (int32_t i = 0; i < SkillTileCount; ++i)
        m_skillTiles[i]->SetSkill(i < shown ? &hero->Skills().At(i) : nullptr);
    // Without a hero nothing keeps pointing at the one shown before.
    m_strip->SetArmy(hero != nullptr ? &hero->GetArmy() : nullptr, hero, false);
    for (HeroStatTile* tile : m_statTiles)
        tile->SetHero(hero);
    Invalidate();
}

void HeroSkillsPage::Draw()
{
    // The base draws first so that its painting cannot cover the dividing lines.
    HeroScreenPage::Draw();
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect r = AbsoluteRect();
    HLine(*surface, Point{r.x, r.y + 36}, r.x + r.w, 0x0000, 255);
    // The end is a coordinate, not a length: the line runs down from y 36 to the bottom of the
    // skill rows at 157.
    VLine(*surface, Point{r.x + 131, r.y + 36}, r.y + 157, 0x0000, 255);
}

// Maps the sender's id to an explanation. The strip and the split toggle also report to this page,
// but their ids 101 and 102 match no branch, so their commands pass without a dialog.
void HeroSkillsPage::ShowTileHelp(View* sender)
{
    const Hero* hero = GetHero();
    if (sender == nullptr || hero == nullptr)
        return;
    const int32_t id = sender->Id();
    const int32_t colour = hero->OwnerColour();
    if (id >= SkillTileIds && id < SkillTileIds + SkillTileCount) {
        // The range test above keeps the index within the array: id 113 gives tile 3.
        const SecondarySkillTile& tile = *m_skillTiles[id - SkillTileIds];
        if (!tile.HasSkill())
            return;
        SkillInfoDialog dialog(Owner(), tile.Skill().skill, tile.Skill().level, colour);
        dialog.DoModal();
    } else if (id == LevelTileId) {
        const String title = String::Format(u"%s %d", UiText(UiTextId::Level), hero->Level());
        String text = UiTextString(UiTextId::ExperienceHelp);
        text.Append(u"\n\n#FEE8");
        // Computed wide: a level whose requirement is out of reach must not wrap around.
        const int64_t needed = int64_t{ExperienceForLevel(hero->Level() + 1)} - hero->Experience();
        // The difference is clamped before it is narrowed, because the format takes a 32-bit
        // number. If the next level needs 9000 and the hero has 7500, the text says 1500.
        text.AppendFormat(UiText(NextLevelText),
                          static_cast<int32_t>(std::clamp<int64_t>(needed, INT32_MIN, INT32_MAX)));
        SpriteMessageDialog dialog(Owner(), title, text, LevelTile::Icon, colour);
        dialog.DoModal();
    } else if (id == ManaTileId) {
        SpriteMessageDialog dialog(Owner(), UiTextString(UiTextId::Mana), UiTextString(UiTextId::SpellPointsHelp),
                                   ManaTile::Icon, colour);
        dialog.DoModal();
    } else if (id == TravelTileId) {
        SpriteMessageDialog dialog(Owner(), UiTextString(UiTextId::TravelPoints),
                                   UiTextString(UiTextId::TravelPointsHelp), TravelPointsTile::Icon, colour);
        dialog.DoModal();
    } else if (id == MoraleTileId || id == LuckTileId) {
        // Both tiles share one dialog, so the flag has to choose the dialog's kind and the stat
        // together.
        const bool luck = id == LuckTileId;
        LuckMoraleDialog dialog(Owner(), luck, static_cast<int8_t>(hero->GetStat(luck ? StatLuck : StatMorale)),
                                colour);
        dialog.DoModal();
    }
}

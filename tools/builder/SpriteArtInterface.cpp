// The interface pictures: which painter paints each run of the game's fixed interface sprites, keyed by
// the names the screens draw them by.
#include "tools/builder/InterfaceArt.h"

#include "game/media/UiSprite.h"

namespace {

// A run of consecutive sprite ids that share one painter. The table's rows tie ids to painters,
// and PaintInterfaceSprites walks them in order, handing each painter an index and storing the
// picture it returns under the matching id. A painter receives its place in the run, not the id,
// so a run can move to other ids without touching the drawing code.
struct InterfacePainter {
    // The id that paint(0) fills. A frame run starts at its name minus one, so n = 0 is the
    // neutral frame and colour c sits at n = c + 1, which is why those runs hold PlayerColours + 1
    // pictures.
    SpriteId first;
    // The loop's bound, and so the range a painter can rely on. PaintDifficulty indexes five
    // colours with n, so its run must not exceed 5. PaintTapMode ends in a default case, so a
    // longer run would repeat its last picture without any error.
    int32_t count;
    // Takes n from 0 to count - 1. As a plain function pointer it accepts only lambdas without
    // captures; the menu rows use these to fix PaintMenuRow's argument, since each has its own run
    // of one, where n is always 0.
    SpriteImage (*paint)(int32_t n);
};

namespace U = UiSprite;

// The frame runs start one before their name's index: colour index -1 is the neutral frame.
constexpr InterfacePainter InterfacePainters[] = {
    {U::Background, 3, PaintBackgroundTile},
    {U::BannerTile, U::PlayerColours, PaintBannerTile},
    {U::CheckMark, 1, PaintCheckMark},
    {U::FrameTopBottom - 1, U::PlayerColours + 1, PaintFrameTopBottom},
    {U::FrameSide - 1, U::PlayerColours + 1, PaintFrameSide},
    {U::FrameCorner - 1, U::PlayerColours + 1, PaintFrameCorner},
    {U::LitCorner, U::LitCorners, PaintLitCorner},
    {U::ButtonDisabled, 3, PaintButtonFace},
    {U::RewardFrame, 1, PaintRewardFrame},
    {U::MenuButton, 1, PaintMenuButton},
    {U::SystemMenuRow, 1, [](int32_t) { return PaintMenuRow(0); }},
    {U::PuzzleMapRow, 1, [](int32_t) { return PaintMenuRow(1); }},
    {U::KingdomOverviewRow, 1, [](int32_t) { return PaintMenuRow(2); }},
    {U::OpenHeroScreen, 1, PaintOpenHeroScreen},
    {U::OpenCastleScreen, 1, PaintOpenCastleScreen},
    {U::ContinuePath, 1, PaintContinuePath},
    {U::HeroSpellBook, 1, PaintHeroSpellBook},
    {U::Dig, 1, PaintDig},
    {U::NextHero, 1, PaintNextHero},
    {U::NextCastle, 1, PaintNextCastle},
    {U::ShowOnMap, 1, PaintShowOnMap},
    {U::WorldOverview, 1, PaintWorldOverview},
    {U::DismissHero, 1, PaintDismissHero},
    {U::SortBySize, 1, PaintSortBySize},
    {U::SortByPlayers, 1, PaintSortByPlayers},
    {U::TapMove, 3, PaintTapMode},
    {U::Defend, 1, PaintDefend},
    {U::AutoCombat, 1, PaintAutoCombat},
    {U::EndTurn, 1, PaintEndTurn},
    {U::Exit, 1, PaintExit},
    {U::Maximum, 1, PaintMaximum},
    {U::SplitToggle, 1, PaintSplitToggle},
    {U::ZoomOut, 2, PaintZoom},
    {U::NextArrow, 2, PaintPageArrow},
    {U::ScrollUp, 4, PaintScrollArrow},
    {U::ArrowBarRight, 2, PaintArrowBarArrow},
    {U::SkillsPage, 2, PaintHeroPage},
    {U::RecruitPage, 1, PaintRecruitPage},
    {U::BattleSpellBook, 1, PaintBattleSpellBook},
    {U::CombatLog, 1, PaintCombatLog},
    {U::BuildPage, 1, PaintBuildPage},
    {U::MageGuildPage, 1, PaintMageGuildPage},
    {U::MarketplacePage, 1, PaintMarketplacePage},
    {U::TavernPage, 1, PaintTavernPage},
    {U::SpellPointsMark, 1, PaintSpellPointsMark},
    {U::ExperienceMark, 1, PaintExperienceMark},
    {U::PrimarySkillSmall, U::PrimarySkills, PaintPrimarySkillSmall},
    {U::LogHighMorale, 6, PaintLogMark},
    {U::Battery, 1, PaintBattery},
    {U::CatapultTurn, 1, PaintCatapultTurn},
    {U::TurretTurn, 1, PaintTurretTurn},
    {U::MoralePlus, 6, PaintMoraleLuck},
    {U::SpellPoints, 4, PaintHeroValue},
    {U::PrimarySkillLarge, U::PrimarySkills, PaintPrimarySkillLarge},
    {U::CanBuild, 3, PaintBuildState},
    {U::Doll, 1, PaintDoll},
    {U::DollShade, 1, PaintDollShade},
    {U::DollDeepShade, 1, PaintDollDeepShade},
    {U::BuiltToday, 1, PaintBuiltToday},
    {U::NoHero, 1, PaintNoHero},
    {U::NoCastle, 1, PaintNoCastle},
    {U::SchoolMarkKnown, U::SpellSchools, PaintSchoolMarkKnown},
    {U::SchoolMarkUnknown, U::SpellSchools, PaintSchoolMarkUnknown},
    {U::AllSchoolsTab, 1, PaintAllSchoolsTab},
    {U::RecentSpellsTab, 1, PaintRecentSpellsTab},
    {U::Difficulty, U::DifficultyLevels, PaintDifficulty},
    {U::ComputerPlayer, 2, PaintPlayerKind},
    {U::MapFlag, U::PlayerColours, PaintMapFlag},
    {U::MapFlagLeft, U::PlayerColours, PaintMapFlagLeft},
    {U::Flag, U::PlayerColours, PaintFlag},
    {U::PlayerBanner, U::PlayerColours, PaintPlayerBanner},
    {U::SkillIcon, U::SecondarySkills, PaintSkillIcon},
    {U::SpellIcon, U::Spells, PaintSpellIcon},
    {U::SpellFrame, 1, PaintSpellFrame},
    {U::NoSpell, 1, PaintNoSpell},
    {U::UltimateArtifact, 1, PaintUltimateArtifact},
    {U::AbilityIcon, U::Abilities, PaintAbilityIcon},
    {U::ResourceIcon, U::Resources, PaintResourceIcon},
    {U::ResourceInline, U::Resources, PaintResourceInline},
    {U::ResourcePicture, U::Resources, PaintResourcePicture},
};

}  // namespace

// Runs should not overlap, or an id would be handed to the bank twice with different pictures.
void PaintInterfaceSprites(SpriteBankWriter& bank)
{
    // For ScrollUp, n = 0 to 3 stores up, down, left and right at ScrollUp + 0 to + 3, so the
    // order of the ids must match the painter's cases.
    for (const InterfacePainter& painter : InterfacePainters)
        for (int32_t n = 0; n < painter.count; ++n)
            bank.Set(painter.first + static_cast<uint32_t>(n), painter.paint(n));
}

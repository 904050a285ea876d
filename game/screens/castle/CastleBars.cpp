/*
 * Builds and paints the two bars of the castle screen. Their buttons and selector report straight
 * to the listener given at construction, so the bars handle no commands themselves. Each bar holds
 * a bare castle pointer that SetCastle replaces, followed by a repaint request. The name bar reads
 * the name and race while painting, and the toolbar passes the pointer on to its castle button.
 */
#include "game/screens/castle/CastleBars.h"

#include <array>

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/castles/Castle.h"
#include "game/widgets/CastleButton.h"
#include "game/widgets/GlyphButton.h"
#include "game/widgets/IconButton.h"
#include "game/widgets/IconTabBar.h"
#include "vuvoz/gfx/Fill.h"

namespace {

// The page selector's icons in page order: build, recruit, mage guild, marketplace, tavern.
constexpr std::array<SpriteId, CastleToolbar::PageCount> PageIcons = {UiSprite::BuildPage, UiSprite::RecruitPage,
                                                                      UiSprite::MageGuildPage,
                                                                      UiSprite::MarketplacePage, UiSprite::TavernPage};

}  // namespace

// ---- The name bar.

CastleNameBar::CastleNameBar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect)
    : View(owner, rect, ViewKindPlain, BarId, ViewVisibleEnabled)
{
    // The buttons are 32 pixels wide at either end. Draw starts its face at 33, which leaves a
    // one-pixel line between them.
    AddNewChild<GlyphButton>(owner, listener, Rect{0, 1, 32, rect.h - 2}, UiSprite::PreviousArrow, PrevCastleId,
                             ViewVisibleEnabled);
    AddNewChild<GlyphButton>(owner, listener, Rect{rect.w - 32, 1, 32, rect.h - 2}, UiSprite::NextArrow, NextCastleId,
                             ViewVisibleEnabled);
}

void CastleNameBar::SetCastle(Castle* castle)
{
    m_castle = castle;
    Invalidate();
}

void CastleNameBar::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect r = AbsoluteRect();
    FillRect(*surface, r, 0, 255);
    // In a bar 320 wide and 22 high the face is 254 by 20, so the black fill shows as a border.
    const Rect inner{r.x + 33, r.y + 1, r.w - 66, r.h - 2};
    TheSpriteManager.TileRect(UiSprite::Background, *surface, inner);
    DrawButtonFace(*surface, inner, ButtonDisabledFlag);
    // Without a castle the bar still gets its background and face, only no text.
    if (m_castle == nullptr)
        return;
    const String typeName = UiTextString(UiTextId::CastleTypeNames + m_castle->Race());
    const String text = String::Format(u"#S1#FFF0 %s #S0#FC90(%s)", m_castle->Name().Chars(), typeName.Chars());
    TheTextComposer.DrawDefault(*surface, inner.Origin(), text, inner, AlignNone, Point{});
}

// ---- The toolbar.

CastleToolbar::CastleToolbar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect)
    : ScreenToolbar(owner, rect, BarId, Band{194, 31, true}),
      m_castleButton(AddNewChild<CastleButton>(owner, listener, Rect{0, 1, 32, 20}, CastleListId)),
      m_pageSelector(AddNewChild<IconTabBar>(owner, listener, Rect{33, 1, 160, 20}, PageCount, PageSelectorId))
{
    // The icons go in in page order because the cell index is what CastleScreen::SelectTab takes
    // as its page index.
    for (SpriteId icon : PageIcons)
        m_pageSelector->AddIcon(icon);
    // The screen's SetCastle asks for the selected cell before any page is shown, so one is chosen
    // here.
    m_pageSelector->SetSelected(0);
    AddExitButton(listener, ExitId);
}

void CastleToolbar::SetCastle(Castle* castle)
{
    m_castle = castle;
    m_castleButton->SetCastle(castle);
    Invalidate();
}

/*
 * Paints one of three readouts in a narrow strip and steps to the next one at a pen press. The
 * press changes the display index and invalidates the view; the following Draw lays the background
 * and picks the readout by that index. Figures are looked up in the current world during drawing
 * and not cached, so a change in the kingdom shows once the bar is redrawn. The rightmost 18
 * pixels are left to a child menu button, which reports to the listener given at construction.
 */
#include "game/screens/adventure/InfoBar.h"

#include "device/Clock.h"
#include "device/Power.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/UiSprite.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/armies/ResourceSet.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/GameServices.h"
#include "game/model/program/Globals.h"
#include "game/model/world/World.h"
#include "game/widgets/IconButton.h"
#include "vuvoz/gfx/Line.h"
#include "vuvoz/gfx/Shade.h"

namespace {

constexpr TextStyle InfoBarStyle{1, 0xFEF8, 0x3100, TextDecoration::DropShadow, 255};
constexpr int32_t DaysAWeek = 7;
constexpr int32_t DaysAMonth = 28;

void DrawNumber(Surface& target, Point at, const String& text)
{
    TheTextComposer.Draw(InfoBarStyle, target, at, text, NullRect, 0, Point{0, 0});
}

// Null both when there is no world and when the world has no active human, so callers test the
// result before using it.
Player* ActiveHuman()
{
    World* world = Services().world;
    return world != nullptr ? world->ActiveHuman() : nullptr;
}

}  // namespace

GameDate DateOfDay(int32_t day)
{
    // Counting from zero makes the divisions work: day 30 gives d = 29, so month 29 / 28 + 1 = 2,
    // week (29 % 28) / 7 + 1 = 1 and day 29 % 7 + 1 = 2. The day of the week can be taken from d
    // directly because a month is exactly four weeks. Days are expected to start at 1.
    const int32_t d = day - 1;
    return GameDate{d / DaysAMonth + 1, (d % DaysAMonth) / DaysAWeek + 1, d % DaysAWeek + 1};
}

InfoBar::InfoBar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect)
    : View(owner, rect, ViewKindPlain, 0, ViewVisibleEnabled),
      m_menu(AddNewChild<IconButton>(owner, listener, Rect{rect.w - 18, 0, 18, 15}, UiSprite::MenuButton, MenuCommand,
                                     ViewVisibleEnabled))
{ }

void InfoBar::OnPenDown(Point /*point*/)
{
    // The modulus is the number of Display values; a further readout needs it raised and a branch
    // in Draw.
    m_display = static_cast<uint8_t>((m_display + 1) % 3);
    Invalidate();
}

void InfoBar::Draw()
{
    Surface* target = BackBuffer();
    if (target == nullptr)
        return;
    const Rect r = AbsoluteRect();
    TheSpriteManager.TileRect(UiSprite::Background, *target, Rect{r.x, r.y, r.w - 18, r.h});
    DarkenRect75(*target, Rect{r.x, r.y + r.h - 1, r.w - 18, 1});
    DarkenRect75(*target, Rect{r.x + r.w - 19, r.y, 1, r.h});
    const Point origin{r.x, r.y};
    if (m_display == Resources)
        DrawResources(*target, origin);
    else if (m_display == Army)
        DrawArmy(*target, origin);
    else
        DrawDate(*target, origin);
}

void InfoBar::DrawResources(Surface& target, Point origin)
{
    const Player* human = ActiveHuman();
    int32_t x = 1;
    for (int resource = 0; resource < ResourceKindCount; ++resource) {
        TheSpriteManager.Draw(UiSprite::ResourceIcon + static_cast<SpriteId>(resource), target, origin.x + x,
                              origin.y + 1);
        x += 18;
        // Without an active human the icons still appear, just with no amounts beside them.
        if (human != nullptr)
            DrawNumber(target, Point{origin.x + x, origin.y + 1}, FormatNumber(human->GetResource(resource), false));
        // Gold gets 20 pixels more than the other resources, leaving room for longer amounts.
        x += resource == Gold ? 41 : 21;
    }
}

void InfoBar::DrawArmy(Surface& target, Point origin)
{
    const Player* human = ActiveHuman();
    const Hero* hero = human != nullptr ? human->CurrentHero() : nullptr;
    if (hero == nullptr)
        return;
    int32_t x = 1;
    for (int slot = 0; slot < ArmySlotCount; ++slot) {
        const CreatureStack& stack = hero->GetArmy()[slot];
        if (stack.IsEmpty()) {
            // Equals the 15 + 26 pixels a filled slot uses, so the later slots keep their places
            // whichever ones are empty.
            x += 41;
        } else {
            TheSpriteManager.Draw(UiSprite::CreatureIcon + static_cast<SpriteId>(stack.type), target, origin.x + x,
                                  origin.y + 1);
            x += 15;
            DrawNumber(target, Point{origin.x + x, origin.y + 1}, FormatNumber(stack.count, false));
            x += 26;
        }
        // Separators stand between slots, with none after the last.
        if (slot + 1 < ArmySlotCount) {
            VLine(target, Point{origin.x + x, origin.y + 1}, origin.y + 13, 0, 64);
            x += 2;
        }
    }
}

void InfoBar::DrawDate(Surface& target, Point origin)
{
    const World* world = Services().world;
    // Falls back to day 1 when no world exists, which prints month 1, week 1, day 1.
    const GameDate date = DateOfDay(world != nullptr ? world->Day() : 1);
    const String line = String::Format(u"#S0#FDB9%s: #S1#FFDB%d  #S0#FDB9%s: #S1#FFDB%d  #S0#FDB9%s: #S1#FFDB%d",
                                       UiText(UiTextId::Month), date.month, UiText(UiTextId::Week), date.week,
                                       UiText(UiTextId::Day), date.day);
    TheTextComposer.DrawDefault(target, Point{origin.x + 3, origin.y + 1}, line, NullRect, 0, Point{0, 0});
    // Clock and battery are sampled at draw time; nothing here schedules a redraw, so they stay as
    // painted until the bar is next invalidated.
    const device::LocalTime now = device::GetLocalTime();
    DrawNumber(target, Point{origin.x + 230, origin.y + 1},
               String::Format(u"%02d : %02d", static_cast<int>(now.hour), static_cast<int>(now.minute)));
    TheSpriteManager.Draw(UiSprite::Battery, target, origin.x + 260, origin.y + 1);
    uint8_t percent = device::BatteryUnknown;
    // A failed query and a successful one that reports the unknown value both end in the question
    // marks.
    const bool known = device::GetBatteryPercent(percent) && percent != device::BatteryUnknown;
    DrawNumber(target, Point{origin.x + 272, origin.y + 1},
               known ? String::Format(u"%d%%", static_cast<int>(percent)) : String(u"???%"));
}

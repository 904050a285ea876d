/*
 * Measures and paints the contents of the quick-info popups; the frame comes from their common
 * base. GetContentSize and DrawContent work as a pair: the heights summed in the first must match
 * the vertical steps taken in the second, so a change to one needs the same change in the other.
 * Some texts are composed once in the constructor, while guards, garrisons, skills and visited
 * state are read from the referenced game objects when drawn. Those objects are held by reference
 * or plain pointer and must therefore outlive the popup.
 */
#include "game/screens/adventure/QuickInfoPopups.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/UiSprite.h"
#include "game/media/UiText.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/model/mapobjects/MapGuard.h"
#include "game/model/mapobjects/ObjectTemplate.h"
#include "game/model/mapobjects/OwnableConstruction.h"
#include "game/model/mapobjects/VisitableConstruction.h"
#include "game/model/program/Globals.h"

namespace {

constexpr TextStyle PopupTitleStyle{1, 0xFFE0, 0, TextDecoration::DropShadow, 255};
constexpr TextStyle PopupTextStyle{0, 0xA61F, 0, TextDecoration::DropShadow, 255};
constexpr TextStyle PopupDetailStyle{0, 0xC618, 0x2104, TextDecoration::DropShadow, 255};
constexpr TextStyle PopupWarningStyle{0, 0xFE00, 0, TextDecoration::DropShadow, 255};

constexpr int32_t GuardText = 21;
constexpr int32_t VisitedText = 22;
constexpr int32_t NotVisitedText = 23;
constexpr int32_t WillJoinText = 174;
constexpr int32_t WillFleeText = 175;
constexpr int32_t WillFightText = 176;
constexpr Size ArmyCell{30, 32};

// Used for sizing and for drawing alike. Both must pass the same width and style, or the text
// breaks into a different number of lines than was allowed for.
int32_t WrappedHeight(const String& text, int32_t width, const TextStyle& style)
{
    return TheTextComposer.MeasureWrapped(text, width, style).h;
}

// The guard lines from y on, 10 pixels apart.
void DrawGuardLines(Surface& target, const Army& guards, int32_t level, const Rect& rect, int32_t y)
{
    for (int slot = 0; slot < ArmySlotCount; ++slot) {
        const CreatureStack& stack = guards[slot];
        // An empty slot takes no line: stacks in slots 0 and 3 are drawn at y and y + 10, without
        // a hole between them.
        if (stack.IsEmpty())
            continue;
        TheTextComposer.DrawCentred(PopupDetailStyle, target, FormatCreatureGroup(stack.type, stack.count, level),
                                    Rect{rect.x, y, rect.w, 15});
        y += 10;
    }
}

void DrawArmy(Surface& target, const Army& army, int32_t level, Point at)
{
    // Stacks keep their slot index, so an empty slot stays a default cell in the grid instead of
    // the later ones moving up.
    ArmyCellStack stacks[ArmySlotCount];
    for (int slot = 0; slot < ArmySlotCount; ++slot)
        if (!army[slot].IsEmpty())
            stacks[slot] = ArmyCellStack{army[slot].type, army[slot].count};
    DrawArmyGrid(target, at, ArmyCell, stacks, level);
}

// The title, the bevelled picture below it; the y after them.
int32_t DrawTitleAndPicture(Surface& target, const Rect& rect, const String& title, SpriteId picture)
{
    TheTextComposer.DrawCentred(PopupTitleStyle, target, title, Rect{rect.x, rect.y, rect.w, 0}, AlignTop);
    int32_t y = rect.y + 14;
    // The 34 by 22 bevel is one pixel larger on each side than the picture's place, hence the
    // picture's offsets of 16 and y + 1 against the bevel's 17 and y.
    DrawBevel(target, Rect{rect.x + rect.w / 2 - 17, y, 34, 22}, 1);
    TheSpriteManager.Draw(picture, target, rect.x + rect.w / 2 - 16, y + 1);
    // 22 pixels of bevel and 3 of space; with the 14 for the title, the caller continues 39 pixels
    // below the top of the rectangle.
    return y + 25;
}

}  // namespace

// ---- A text.

TextPopup::TextPopup(ViewDispatcher* owner, const String& text) : FramedPopup(owner, -1), m_text(text)
{ }

Size TextPopup::GetContentSize()
{
    // An empty text still gets a small content area, so the popup does not collapse to its frame.
    if (m_text.IsEmpty())
        return Size{80, 10};
    return Size{80, WrappedHeight(m_text, 80, PopupTextStyle)};
}

void TextPopup::DrawContent(const Rect& rect)
{
    Surface* target = BackBuffer();
    if (target == nullptr)
        return;
    // Measured again to centre the text vertically: in a 40 pixel high area, a 20 pixel text
    // starts 10 pixels down.
    const int32_t t = WrappedHeight(m_text, rect.w, PopupTextStyle);
    TheTextComposer.DrawWrapped(PopupTextStyle, *target, m_text, Rect{rect.x, rect.y + rect.h / 2 - t / 2, rect.w, t});
}

// ---- A wandering group.

CreaturePopup::CreaturePopup(ViewDispatcher* owner, const MapGuard& guard, int32_t level, const Hero* hero)
    : FramedPopup(owner, -1), m_name(FormatCreatureGroup(guard.Stack().type, guard.Stack().count, level))
{
    // The attitude depends on a particular hero and is given at exact detail only. Otherwise it
    // stays empty, and that emptiness selects the one-line layout in the two methods below.
    if (level == 2 && hero != nullptr) {
        const MapGuardReaction reaction = guard.Reaction(*hero);
        // Any reaction other than fighting or scattering is worded as joining, so a new reaction
        // value would silently get that text.
        m_attitude = UiTextString(reaction == MapGuardReaction::Fights         ? WillFightText
                                      : reaction == MapGuardReaction::Scatters ? WillFleeText
                                                                               : WillJoinText);
    }
}

Size CreaturePopup::GetContentSize()
{
    const int32_t name = WrappedHeight(m_name, 90, PopupTextStyle);
    if (m_attitude.IsEmpty())
        return Size{90, name + 5 + 5};
    // Adds 5 pixels above the name, 5 between the texts and 5 below: a 10 pixel name and a 20
    // pixel attitude need 45.
    return Size{90, name + WrappedHeight(m_attitude, 90, PopupWarningStyle) + 10 + 5};
}

void CreaturePopup::DrawContent(const Rect& rect)
{
    Surface* target = BackBuffer();
    if (target == nullptr)
        return;
    const int32_t name = WrappedHeight(m_name, rect.w, PopupTextStyle);
    if (m_attitude.IsEmpty()) {
        TheTextComposer.DrawWrapped(PopupTextStyle, *target, m_name,
                                    Rect{rect.x, rect.y + rect.h / 2 - name / 2, rect.w, name});
        return;
    }
    TheTextComposer.DrawWrapped(PopupTextStyle, *target, m_name, Rect{rect.x, rect.y + 5, rect.w, name});
    TheTextComposer.DrawWrapped(PopupWarningStyle, *target, m_attitude,
                                Rect{rect.x, rect.y + 5 + name + 5, rect.w, rect.h});
}

// ---- A visitable construction.

GuardedObjectPopup::GuardedObjectPopup(ViewDispatcher* owner, const VisitableConstruction& construction, int32_t level,
                                       const Hero* hero)
    : FramedPopup(owner, -1), m_construction(construction), m_level(level), m_hero(hero)
{
    String text;
    // When the site offers no info text, m_info stays empty, and both the sizing and the drawing
    // leave its row out.
    if (construction.InfoText(hero, text))
        m_info = String(u"(") + text + u")";
}

bool GuardedObjectPopup::ShowsVisitedLine() const
{
    return m_construction.ShowsVisitedState();
}

String GuardedObjectPopup::VisitedLine() const
{
    // With no hero selected the site counts as not visited.
    const bool visited = m_hero != nullptr && m_construction.IsVisited(*m_hero);
    return String::Format(u"- %s -", UiText(visited ? VisitedText : NotVisitedText));
}

Size GuardedObjectPopup::GetContentSize()
{
    // Adds up the rows DrawContent steps through: 14 for the title, 17 for the info line, 17 plus
    // 10 per stack for guards, 12 for the visited line. With info, two guard stacks and a visited
    // line that is 14 + 17 + 37 + 12 = 80.
    int32_t h = 14;
    if (!m_info.IsEmpty())
        h += 17;
    if (const int stacks = m_construction.Guards().StackCount(); stacks > 0)
        h += 10 * stacks + 17;
    if (ShowsVisitedLine())
        h += 12;
    return Size{120, h};
}

void GuardedObjectPopup::DrawContent(const Rect& rect)
{
    Surface* target = BackBuffer();
    if (target == nullptr)
        return;
    TheTextComposer.DrawCentred(PopupTitleStyle, *target, UiTextString(m_construction.Template().nameTextId),
                                Rect{rect.x, rect.y, rect.w, 14});
    int32_t y = rect.y + 14;
    if (!m_info.IsEmpty()) {
        TheTextComposer.DrawCentred(PopupDetailStyle, *target, m_info, Rect{rect.x, y, rect.w, 15});
        y += 17;
    }
    const Army& guards = m_construction.Guards();
    if (guards.StackCount() > 0) {
        TheTextComposer.DrawCentred(PopupTextStyle, *target, UiTextString(GuardText), Rect{rect.x, y, rect.w, 15});
        y += 12;
        DrawGuardLines(*target, guards, m_level, rect, y);
        // Together with the 12 pixels of the heading this makes 10 per stack plus 17, the amount
        // GetContentSize reserves for the guards.
        y += 10 * guards.StackCount() + 5;
    }
    if (ShowsVisitedLine())
        TheTextComposer.DrawCentred(PopupTextStyle, *target, VisitedLine(), Rect{rect.x, y, rect.w, 12});
}

// ---- A captured construction.

OwnedObjectPopup::OwnedObjectPopup(ViewDispatcher* owner, const OwnableConstruction& construction, int32_t level)
    : FramedPopup(owner, construction.Owner()), m_construction(construction), m_level(level)
{ }

Size OwnedObjectPopup::GetContentSize()
{
    const int stacks = m_construction.Guards().StackCount();
    // The 37 is made of 20 for the title, 12 for the guard heading and 5 spare at the bottom.
    // Three stacks give 67: their lines start at 32 and step on to 62.
    return stacks == 0 ? Size{120, 20} : Size{120, 10 * stacks + 37};
}

void OwnedObjectPopup::DrawContent(const Rect& rect)
{
    Surface* target = BackBuffer();
    if (target == nullptr)
        return;
    TheTextComposer.DrawCentred(PopupTitleStyle, *target, UiTextString(m_construction.Template().nameTextId),
                                Rect{rect.x, rect.y, rect.w, 20});
    if (m_construction.Guards().StackCount() > 0) {
        TheTextComposer.DrawCentred(PopupTextStyle, *target, UiTextString(GuardText),
                                    Rect{rect.x, rect.y + 20, rect.w, 15});
        DrawGuardLines(*target, m_construction.Guards(), m_level, rect, rect.y + 32);
    }
}

// ---- A castle.

CastlePopup::CastlePopup(ViewDispatcher* owner, const Castle& castle, int32_t level)
    : FramedPopup(owner, castle.Owner()), m_castle(castle), m_level(level)
{ }

void CastlePopup::DrawContent(const Rect& rect)
{
    Surface* target = BackBuffer();
    if (target == nullptr)
        return;
    const SpriteId icon = UiSprite::CastleIconOf(m_castle.Race(), m_castle.Size());
    const int32_t y = DrawTitleAndPicture(*target, rect, m_castle.Name(), icon);
    // The garrison starts 39 pixels down, leaving 65 of the fixed height of 104 for the grid. A
    // taller title or picture block would push it out of the frame.
    DrawArmy(*target, m_castle.Garrison(), m_level, Point{rect.x, y});
}

// ---- A hero.

HeroPopup::HeroPopup(ViewDispatcher* owner, const Hero& hero, int32_t level)
    : FramedPopup(owner, hero.OwnerColour()), m_hero(hero), m_level(level)
{ }

String HeroPopup::SkillsLine() const
{
    String line;
    for (int skill = 0; skill < 4; ++skill) {
        // The four skill icons must have consecutive sprite ids in the order of the stat indices,
        // because the same counter selects both. The id goes into the text as four hexadecimal
        // digits for the inline icon markup.
        const int icon = static_cast<int>(UiSprite::PrimarySkillSmall) + skill;
        if (m_level == 2)
            line += String::Format(u"#I%04X #FCCC%d ", icon, static_cast<int>(m_hero.GetStat(skill)));
        else
            line += String::Format(u"#I%04X #FCCC? ", icon);
    }
    return line;
}

void HeroPopup::DrawContent(const Rect& rect)
{
    Surface* target = BackBuffer();
    if (target == nullptr)
        return;
    int32_t y = DrawTitleAndPicture(*target, rect, m_hero.GetName(), m_hero.Template().portraitSpriteId);
    TheTextComposer.DrawDefault(*target, Point{rect.x, y}, SkillsLine(), Rect{rect.x, y, rect.w, rect.h}, 1,
                                Point{0, 0});
    // The skills row takes 14 pixels, so the army starts at 39 + 14 = 53 and has 65 of the 118
    // left, the same space as in the castle popup.
    y += 14;
    DrawArmy(*target, m_hero.GetArmy(), m_level, Point{rect.x, y});
}

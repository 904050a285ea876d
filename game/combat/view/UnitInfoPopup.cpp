/*
 * Measures and draws a panel of one stack's figures from its creature record and its current
 * battle state. GetContentSize has to add up the same heights that DrawContent steps through,
 * including the optional shots row and the capped list of effects. DrawContent carries a running y
 * downward, and each block starts where the one before it stopped.
 */
#include "game/combat/view/UnitInfoPopup.h"

#include <algorithm>

#include "game/combat/rules/BattleUnit.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/spells/CombatSpell.h"

namespace {

constexpr int32_t AbilityBits = 21;
constexpr int32_t RowStep = 10;
constexpr int32_t MaxEffectLines = 5;
constexpr TextStyle LabelStyle{0, 0xC61B, 0x0000, TextDecoration::DropShadow};
constexpr TextStyle ValueStyle{0, 0xDEF4, 0x0000, TextDecoration::DropShadow};
constexpr TextStyle EffectStyle{0, 0xC618, 0x0000, TextDecoration::DropShadow};
constexpr int32_t AttackText = 355, DefenseText = 356, ShotsText = 370, DamageText = 371, HealthText = 372,
                  SpeedText = 373;

// Text ids advance by three per creature, so creature 4 reads the id 12 past the first.
String NameOf(const BattleUnit& stack)
{
    return UiTextString(UiTextId::CreatureTitleNames + 3 * stack.creature);
}

String Label(const char16_t* text)
{
    String label(text);
    label.Append(u" :");
    return label;
}

// Prefers the name the effect has of its own and falls back to the spell's name when SpellEffectOf
// knows none. An entry without a spell gives an empty name, though its line is still drawn with
// the rounds.
String EffectName(const SpellEffectEntry& effect)
{
    if (effect.spell == nullptr)
        return String();
    const SpellEffectInfo* info = SpellEffectOf(static_cast<int32_t>(effect.spell->Id()));
    return info != nullptr ? UiTextString(info->nameTextId)
                           : UiTextString(UiTextId::SpellNames + static_cast<int32_t>(effect.spell->Id()));
}

}  // namespace

// Keeps a reference, not a copy, so the stack must outlive the popup.
UnitInfoPopup::UnitInfoPopup(ViewDispatcher* owner, int32_t colour, const BattleUnit& stack)
    : FramedPopup(owner, colour), m_stack(stack)
{ }

Size UnitInfoPopup::GetContentSize()
{
    // Below the wrapped name, 150 is the portrait's 45, the icons' 15 and nine rows of 10. A stack
    // whose record has no shots loses one row.
    int32_t height = TheTextComposer.MeasureWrapped(NameOf(m_stack), Width, TextStylePreset::Caption).h + 150;
    if (m_stack.Record().shots == 0)
        height -= 10;
    const int32_t effects = static_cast<int32_t>(m_stack.effects.size());
    // One line more than the effects shown, for the blank line above them: three effects add 40
    // pixels, and five or more add 60.
    if (effects > 0)
        height += (std::min(effects, MaxEffectLines) + 1) * 10;
    return Size{Width, height + 5};
}

void UnitInfoPopup::DrawContent(const Rect& contentRect)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const BattleUnit& stack = m_stack;
    const CreatureRecord& record = stack.Record();
    const int32_t x = contentRect.x, w = contentRect.w;
    int32_t y = contentRect.y;
    y += TheTextComposer.DrawWrapped(TextStylePreset::Caption, *surface, NameOf(stack), Rect{x, y, w, contentRect.h});
    DrawSpriteCentered(*surface, UiSprite::CreaturePortrait + static_cast<uint32_t>(stack.creature), Rect{x, y, w, 45},
                       SpriteAlphaOpaque, Point{});
    y += 45;
    // The icons are counted first because the row's left edge depends on their number: three icons
    // in the 80-pixel width start at 40 - 22 = 18.
    int32_t icons = 0;
    for (int32_t bit = 0; bit < AbilityBits; ++bit)
        icons += (record.abilities >> bit) & 1;
    int32_t iconX = x + w / 2 - 15 * icons / 2;
    for (int32_t bit = 0; bit < AbilityBits; ++bit)
        if ((record.abilities >> bit) & 1) {
            DrawSpriteCentered(*surface, UiSprite::AbilityIcon + static_cast<uint32_t>(bit), Rect{iconX, y, 15, 15},
                               SpriteAlphaOpaque, Point{});
            iconX += 15;
        }
    y += 15;
    // Draws a label ending at pixel 38 and a value starting at 40, then moves y to the next row.
    // It holds y by reference, so the order of the calls below is the order on screen.
    auto row = [&](const String& label, const String& value) {
        const Rect labelRect{x, y, 38, RowStep};
        TheTextComposer.Draw(LabelStyle, *surface, labelRect.Origin(), label, labelRect, AlignRight, Point{});
        const Rect valueRect{x + 40, y, w - 40, RowStep};
        TheTextComposer.Draw(ValueStyle, *surface, valueRect.Origin(), value, valueRect, AlignLeft, Point{});
        y += RowStep;
    };
    row(Label(u"Quant."), FormatNumber(stack.count, false));
    // The record's basic figure comes first and the stack's present one in brackets; defence and
    // speed follow the same pattern.
    row(Label(UiText(AttackText)), String::Format(u"%d (%d)", record.attack, stack.AttackSkill()));
    row(Label(UiText(DefenseText)), String::Format(u"%d (%d)", record.defence, stack.DefenseSkill()));
    // Must test the same condition as GetContentSize, or the height would be off by a row.
    if (record.shots != 0)
        row(Label(UiText(ShotsText)), String::Format(u"%d/%d", stack.Shots(), record.shots));
    // Equal bounds are written as one number, so 3 to 3 reads "3" and 2 to 3 reads "2-3".
    row(Label(UiText(DamageText)),
        record.damageMin == record.damageMax ? String::Format(u"%d", record.damageMin)
                                             : String::Format(u"%d-%d", record.damageMin, record.damageMax));
    row(Label(UiText(HealthText)), String::Format(u"%d/%d", stack.topHitPoints, stack.FullHitPoints()));
    row(Label(UiText(SpeedText)), String::Format(u"%d (%d)", record.speed, stack.Speed()));
    row(Label(UiText(UiTextId::Morale)), FormatNumber(stack.Morale(), false));
    const int32_t luckTop = y;
    row(Label(UiText(UiTextId::Luck)), FormatNumber(stack.Luck(), false));
    // Counts from the top of the luck row: 10 pixels for the row itself and 10 for the blank line
    // before the effects.
    y = luckTop + 20;
    int32_t shown = 0;
    for (const SpellEffectEntry& effect : stack.effects) {
        // The test sees the count before it is raised, so five effects are drawn and the sixth
        // ends the loop.
        if (shown++ == MaxEffectLines)
            break;
        const String name = EffectName(effect);
        // A negative number of rounds is shown as a dash instead of a count.
        const String line = effect.rounds < 0 ? String::Format(u"%s (-)", name.Chars())
                                              : String::Format(u"%s (%d)", name.Chars(), effect.rounds);
        const Rect lineRect{x, y, w, RowStep};
        TheTextComposer.Draw(EffectStyle, *surface, lineRect.Origin(), line, lineRect, AlignTop, Point{});
        y += RowStep;
    }
}

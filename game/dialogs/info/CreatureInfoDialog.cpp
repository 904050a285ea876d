/*
 * Shows a creature stack's portrait, abilities and eight stat lines, and can dismiss the stack.
 * CreatureAbilityBits turns the ability mask into a list of bit numbers that both the icon row and
 * the abilities dialog walk, so their order is the same. A command from the icon row opens the
 * abilities dialog on top. The stack is held by reference: dismissing it clears the caller's own
 * stack, and that, not the dialog's answer, tells the caller what happened.
 */
#include "game/dialogs/info/CreatureInfoDialog.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/armies/Army.h"
#include "game/model/armies/CreatureTable.h"
#include "game/widgets/TextButton.h"
#include "vuvoz/ui/MessageDialog.h"

namespace {

constexpr int32_t DismissCaption = 16;
constexpr int32_t DismissQuestion = 149;
// Like StatAttack and StatMorale, these two index the CreatureStats passed to the dialog.
constexpr int32_t StatHitPointBonus = 33;
constexpr int32_t StatSpeedBonus = 34;
constexpr TextStyle LabelStyle{0, 0xC61F, 0, TextDecoration::DropShadow};
constexpr TextStyle ValueStyle{0, 0xFEF8, 0, TextDecoration::DropShadow};
// Attack Skill, Defense Skill, Shots, Damage, Health, Speed, Morale, Luck.
constexpr int32_t LineLabels[8] = {366, 367, 370, 371, 372, 373, 375, 376};

// The number in brackets is the total, not the bonus: base 5 with a bonus of 2 reads "5 (7)".
String BaseAndBonus(int32_t base, int32_t withBonus)
{
    return String::Format(u"%d (%d)", base, withBonus);
}

}  // namespace

// Lists the set bits from the lowest up: a mask of binary 1010 gives 1 and 3. A creature outside
// the table gives an empty list. Each bit number also serves as the offset to its icon and its
// text.
std::vector<uint16_t> CreatureAbilityBits(int32_t creature)
{
    std::vector<uint16_t> bits;
    if (creature < 0 || creature >= CreatureCount)
        return bits;
    const uint32_t abilities = CreatureOf(creature).abilities;
    for (int bit = 0; bit < CreatureAbilityCount; ++bit)
        if ((abilities & (1u << bit)) != 0)
            bits.push_back(static_cast<uint16_t>(bit));
    return bits;
}

// ---- CreatureInfoDialog.

CreatureInfoDialog::CreatureInfoDialog(ViewDispatcher* owner, int32_t frameColour, CreatureStack& stack,
                                       const CreatureStats& stats, bool dismissAllowed, int32_t moraleModifier)
    : FramedDialog(owner, frameColour),
      m_moraleModifier(moraleModifier),
      m_stack(stack),
      m_stats(stats),
      m_dismissAllowed(dismissAllowed)
{ }

// The range is tested first because the table is read with the type as index.
bool CreatureInfoDialog::HasAbilities() const
{
    return m_stack.type >= 0 && m_stack.type < CreatureCount && CreatureOf(m_stack.type).abilities != 0;
}

Size CreatureInfoDialog::GetContentSize()
{
    // The 15 extra rows hold the icons; DrawBody moves the stat lines down by the same 15.
    return Size{150, HasAbilities() ? 184 : 169};
}

void CreatureInfoDialog::OnCreate()
{
    const Rect c = GetClientRect();
    const int32_t x = c.x, y = c.y, w = c.w, h = c.h;
    if (HasAbilities())
        AddNewChild<CreatureAbilityIcons>(Owner(), Rect{x, y + 60, w, 15}, m_stack.type, AbilityRowId);
    if (m_dismissAllowed) {
        AddNewChild<TextButton>(Owner(), this, Rect{x + 5, y + h - 20, 55, 19}, DismissCaption, DismissId,
                                ViewVisibleEnabled);
        AddNewChild<TextButton>(Owner(), this, Rect{x + w - 46, y + h - 20, 40, 19}, UiTextId::Ok, DialogOk,
                                ViewVisibleEnabled);
    } else {
        AddNewChild<TextButton>(Owner(), this, Rect{x + w / 2 - 20, y + h - 20, 40, 19}, UiTextId::Ok, DialogOk,
                                ViewVisibleEnabled);
    }
}

// Reads the table unchecked, so the type must be valid; DrawBody tests it before calling.
std::array<String, 8> CreatureInfoDialog::ValueTexts() const
{
    const CreatureRecord& creature = CreatureOf(m_stack.type);
    // Undead show 0 whatever the modifiers are. For others the modifier given to the dialog is
    // added to the stack's own: 1 and 2 give 3.
    const int32_t morale = creature.Has(Undead) ? 0 : m_moraleModifier + m_stats[StatMorale];
    return {BaseAndBonus(creature.attack, creature.attack + m_stats[StatAttack]),
            BaseAndBonus(creature.defence, creature.defence + m_stats[StatDefence]),
            creature.shots > 0 ? String::Format(u"%d", creature.shots) : String(u"-"),
            String::Format(u"%d - %d", creature.damageMin, creature.damageMax),
            BaseAndBonus(creature.hitPoints, creature.hitPoints + m_stats[StatHitPointBonus]),
            BaseAndBonus(creature.speed, creature.speed + m_stats[StatSpeedBonus]),
            FormatNumber(morale, true),
            FormatNumber(m_stats[StatLuck], true)};
}

void CreatureInfoDialog::DrawBody(const Rect& bodyRect)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr || m_stack.type < 0 || m_stack.type >= CreatureCount)
        return;
    const int32_t x = bodyRect.x, y = bodyRect.y, w = bodyRect.w;
    const Rect nameRect{x, y, w, 15};
    TheTextComposer.Draw(TextStylePreset::Title, *surface, nameRect.Origin(),
                         UiTextString(CreatureTitleText(m_stack.type)), nameRect, AlignNone, Point{});
    DrawSpriteCentered(*surface, UiSprite::CreaturePortrait + static_cast<uint32_t>(m_stack.type),
                       Rect{x, y + 15, w, 45}, 63, Point{});
    const std::array<String, 8> values = ValueTexts();
    // Eight lines at a pitch of 10 end 80 further down, at 140 or, with icons, at 155. That stays
    // above the buttons, which start at 149 or 164.
    int32_t lineY = y + (HasAbilities() ? 75 : 60);
    for (int line = 0; line < 8; ++line, lineY += 10) {
        String label = UiTextString(LineLabels[line]);
        label.Append(u" :");
        const Rect labelRect{x, lineY, 90, 12};
        TheTextComposer.Draw(LabelStyle, *surface, labelRect.Origin(), label, labelRect, AlignRight | AlignTop,
                             Point{});
        const Rect valueRect{x + 95, lineY, w - 105, 12};
        TheTextComposer.Draw(ValueStyle, *surface, valueRect.Origin(), values[static_cast<size_t>(line)], valueRect,
                             AlignLeft | AlignTop, Point{});
    }
}

void CreatureInfoDialog::OnCommand(View* sender, int32_t code, int32_t value)
{
    if (sender == nullptr || code != NotifyClick || Result() != DialogRunning)
        return;
    if (sender->Id() == DismissId) {
        // The title is built from the type while the stack still has one, before the reset below.
        QuestionDialog question(Owner(), UiTextString(CreatureTitleText(m_stack.type)), UiTextString(DismissQuestion),
                                FrameColour());
        // Any other answer leaves both the stack and this dialog as they were.
        if (question.DoModal() == DialogYes) {
            m_stack = CreatureStack{};
            // Dismissing ends with the same result as Ok.
            EndDialog(DialogOk);
        }
        return;
    }
    if (sender->Id() == DialogOk)
        EndDialog(DialogOk);
    (void)value;
}

// ---- CreatureAbilityIcons.

CreatureAbilityIcons::CreatureAbilityIcons(ViewDispatcher* owner, const Rect& rect, int32_t creature, int32_t id)
    : Button(owner, nullptr, rect, id, ViewVisibleEnabled),
      m_creature(creature),
      m_abilities(CreatureAbilityBits(creature))
{
    // The inner listener is a member and does not exist yet while the base constructor runs, so it
    // can only be set here.
    SetListener(&m_inner);
}

void CreatureAbilityIcons::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect rect = AbsoluteRect();
    const int32_t n = static_cast<int32_t>(m_abilities.size());
    // Centres the row. The pitch includes one pixel of gap, and the gap after the last icon does
    // not count: three icons take 3 * IconPitch - 1.
    int32_t left = rect.x + rect.w / 2 - (IconPitch * n - 1) / 2;
    for (uint16_t bit : m_abilities) {
        TheSpriteManager.Draw(UiSprite::AbilityIcon + bit, *surface, left, rect.y);
        left += IconPitch;
    }
}

// Reacts to whatever the button sends, without looking at the code, and returns only when the
// abilities dialog has closed.
void CreatureAbilityIcons::InnerListener::OnCommand(View*, int32_t, int32_t)
{
    CreatureAbilitiesDialog dialog(m_icons.Owner(), m_icons.m_creature);
    dialog.DoModal();
}

// ---- CreatureAbilitiesDialog.

CreatureAbilitiesDialog::CreatureAbilitiesDialog(ViewDispatcher* owner, int32_t creature)
    : FramedDialog(owner, -1), m_creature(creature), m_abilities(CreatureAbilityBits(creature))
{ }

// Adds up what DrawBody will use: 20 for the title, then each text's height and 8. Texts of 12 and
// 24 give 20 + 20 + 32 = 72, and 19 for the button makes 91. Measuring and drawing must share
// DescriptionWidth, or the lines would wrap differently.
Size CreatureAbilitiesDialog::GetContentSize()
{
    int32_t height = 20;
    for (uint16_t bit : m_abilities)
        height +=
            TheTextComposer.MeasureWrapped(UiTextString(AbilityTexts + bit), DescriptionWidth, TextStylePreset::Body)
                .h +
            8;
    return Size{155, height + 19};
}

void CreatureAbilitiesDialog::OnCreate()
{
    const Rect c = GetClientRect();
    AddNewChild<TextButton>(Owner(), this, Rect{c.x + c.w / 2 - 20, c.y + c.h - 20, 40, 19}, UiTextId::Ok, DialogOk,
                            ViewVisibleEnabled);
}

void CreatureAbilitiesDialog::DrawBody(const Rect& bodyRect)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr || m_creature < 0 || m_creature >= CreatureCount)
        return;
    const int32_t x = bodyRect.x, y = bodyRect.y;
    TheTextComposer.Draw(TextStylePreset::Title, *surface, bodyRect.Origin(),
                         UiTextString(CreatureTitleText(m_creature)), bodyRect, AlignTop, Point{});
    int32_t rowY = y + 20;
    for (uint16_t bit : m_abilities) {
        const String text = UiTextString(AbilityTexts + bit);
        // The drawn height decides both where the next row starts and how tall the icon's cell is,
        // so the text has to be drawn before its icon, which is then centred beside it.
        const int32_t height = TheTextComposer.DrawWrapped(TextStylePreset::Body, *surface, text,
                                                           Rect{x + 30, rowY, DescriptionWidth, 400});
        DrawSpriteCentered(*surface, UiSprite::AbilityIcon + bit, Rect{x, rowY, 30, height}, 63, Point{});
        rowY += height + 8;
    }
}

void CreatureAbilitiesDialog::OnCommand(View* sender, int32_t, int32_t)
{
    // The answer is the sender's id. Ok is the only child OnCreate adds, so that is DialogOk.
    if (sender != nullptr)
        EndDialog(sender->Id());
}

/*
 * Measures and draws the question whether to fight a site's guards. The constructor formats the
 * dismay sentence once, while GuardLines rebuilds the guard texts from the army whenever it is
 * called. GetContentSize and DrawBody both go through it, so the reserved height and the painted
 * rows agree as long as the army doesn't change in between. The two buttons carry the answers as
 * their ids, and OnCommand hands the clicked id to EndDialog.
 */
#include "game/dialogs/visits/GuardsDialog.h"

#include "game/dialogs/info/InfoDialog.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/widgets/TextButton.h"

// The two texts are held by value, but m_guards is a reference, so the army must outlive the
// dialog.
GuardsDialog::GuardsDialog(ViewDispatcher* owner, const String& siteName, const Army& guards, int32_t frameColour,
                           int32_t countMode)
    : FramedDialog(owner, frameColour),
      m_siteName(siteName),
      m_dismay(String::Format(UiText(DismayText), siteName.Chars())),
      m_guards(guards),
      m_countMode(countMode)
{ }

std::vector<String> GuardsDialog::GuardLines() const
{
    std::vector<String> lines;
    for (const CreatureStack& stack : m_guards.slots)
        if (!stack.IsEmpty())
            lines.push_back(FormatCreatureGroup(stack.type, stack.count, m_countMode));
    return lines;
}

Size GuardsDialog::GetContentSize()
{
    // Three guarding stacks add 3 * 10 = 30 to the wrapped texts and the fixed 49, which has to
    // hold the gaps left by DrawBody and the button row. An army without stacks adds no lines.
    const int32_t height = WrappedHeight(m_siteName, TextWidth, TextStylePreset::Title) +
        WrappedHeight(m_dismay, TextWidth, TextStylePreset::SmallCaption) +
        WrappedHeight(UiTextString(FightText), TextWidth, TextStylePreset::Caption) +
        GuardLineHeight * static_cast<int32_t>(GuardLines().size()) + 49;
    return Size{ContentWidth, height};
}

void GuardsDialog::OnCreate()
{
    const Rect c = GetClientRect();
    const int32_t x = c.x, y = c.y, w = c.w, h = c.h;
    // The pair is centred with a gap of 10: for w = 150, Yes covers x + 30 to x + 70 and No starts
    // at x + 80.
    AddNewChild<TextButton>(Owner(), this, Rect{x + w / 2 - 45, y + h - 20, 40, 19}, UiTextId::Yes, DialogYes,
                            ViewVisibleEnabled);
    AddNewChild<TextButton>(Owner(), this, Rect{x + w / 2 + 5, y + h - 20, 40, 19}, UiTextId::No, DialogNo,
                            ViewVisibleEnabled);
}

void GuardsDialog::DrawBody(const Rect& bodyRect)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const int32_t x = bodyRect.x + 5, w = bodyRect.w - 10;
    const int32_t bottom = bodyRect.y + bodyRect.h;
    int32_t t = bodyRect.y;
    t += TheTextComposer.DrawWrapped(TextStylePreset::Title, *surface, m_siteName, Rect{x, t, w, bottom - t});
    // Drawn 5 below t while t moves on by the text height plus 10, which leaves 5 above and 5
    // below the sentence.
    t += TheTextComposer.DrawWrapped(TextStylePreset::SmallCaption, *surface, m_dismay, Rect{x, t + 5, w, bottom - t}) +
        10;
    for (const String& line : GuardLines()) {
        const Rect lineRect{x, t, w, GuardLineHeight};
        TheTextComposer.Draw(TextStylePreset::SmallBody, *surface, lineRect.Origin(), line, lineRect, AlignTop,
                             Point{});
        t += GuardLineHeight;
    }
    TheTextComposer.DrawWrapped(TextStylePreset::Caption, *surface, UiTextString(FightText),
                                Rect{x, t + 5, w, bottom - t});
}

void GuardsDialog::OnCommand(View* sender, int32_t code, int32_t)
{
    if (sender == nullptr || code != NotifyClick)
        return;
    if (sender->Id() == DialogYes || sender->Id() == DialogNo)
        EndDialog(sender->Id());
}

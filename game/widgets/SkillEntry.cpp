/*
 * Paints the skill row and the icon box as free functions, which the two buttons call with their
 * current screen rect and state word. Both functions paint in layers: darkening, bevel, picture,
 * then frame. The choice button reports to the caller's listener, while the icon button listens to
 * itself and answers a click by opening a dialog.
 */
#include "game/widgets/SkillEntry.h"

#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/widgets/ModalQuit.h"
#include "game/widgets/WidgetDialogs.h"
#include "game/widgets/WidgetState.h"
#include "vuvoz/gfx/Shade.h"

void DrawSkillEntry(Surface& surface, const Rect& rect, uint32_t bevelFlags, int32_t skill, int32_t level)
{
    const int32_t x = rect.x, y = rect.y, w = rect.w;
    TheSpriteManager.TileRect(UiSprite::Background, surface, rect);
    DarkenRect75(surface, rect);
    DrawBevel(surface, rect, bevelFlags);
    // The skill is added straight to the first icon id here and to the first name id below, and
    // the level likewise to the level names, with no range check, so callers must pass valid
    // numbers.
    DrawSpriteCentered(surface, UiSprite::SkillIcon + static_cast<uint32_t>(skill), Rect{x + 2, y + 2, 32, 24}, 63,
                       Point{});
    const String name = String::Format(u"#FFF5%s", UiText(UiTextId::SkillNames + skill));
    const Rect nameRect{x + 34, y, w - 30, 18};
    TheTextComposer.DrawDefault(surface, nameRect.Origin(), name, nameRect, AlignLeft, Point{});
    const String levelName = String::Format(u"#S0#FCCC(%s)", UiText(UiTextId::SkillLevelNames + level));
    const Rect levelRect{x + 34, y + 13, w - 30, 10};
    TheTextComposer.DrawDefault(surface, levelRect.Origin(), levelName, levelRect, AlignLeft, Point{});
    Rect frame = rect;
    DrawLineFrame(surface, frame.Inflate(1), 0);
}

void DrawIconBox(Surface& surface, const Rect& box, uint32_t bevelFlags, uint32_t sprite)
{
    // No background is tiled here as it is for the skill row, so the darkening works on whatever
    // the surface already holds beneath the box.
    DarkenRect75(surface, box);
    DrawBevel(surface, box, bevelFlags);
    DrawSpriteCentered(surface, sprite, box, 63, Point{});
    Rect frame = box;
    DrawLineFrame(surface, frame.Inflate(1), 0);
}

SkillChoiceButton::SkillChoiceButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id,
                                     int32_t skill, int32_t level)
    : Button(owner, listener, rect, id, ViewVisibleEnabled), m_skill(skill), m_level(level)
{ }

void SkillChoiceButton::Draw()
{
    if (Surface* surface = BackBuffer())
        DrawSkillEntry(*surface, AbsoluteRect(), WidgetState(*this), m_skill, m_level);
}

SkillIconButton::SkillIconButton(ViewDispatcher* owner, const Rect& rect, int32_t id, int32_t colour, int32_t skill,
                                 int32_t level)
    : Button(owner, this, rect, id, ViewVisibleEnabled), m_colour(colour), m_skill(skill), m_level(level)
{ }

void SkillIconButton::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    // The picture is the same for each skill; the skill, level and colour matter only to the
    // dialog.
    DrawIconBox(*surface, AbsoluteRect(), WidgetState(*this), UiSprite::TapLook);
}

void SkillIconButton::OnCommand(View*, int32_t code, int32_t)
{
    if (code != NotifyClick)
        return;
    // With no dialogs installed the click does nothing.
    if (WidgetDialogs* dialogs = InstalledWidgetDialogs())
        PassOnQuit(dialogs->ShowSkillInfo(Owner(), m_skill, m_level, m_colour));
}

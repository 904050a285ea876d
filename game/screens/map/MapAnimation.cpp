/*
 * Turns elapsed time into what the map's short effects show. Each constructor fixes the duration,
 * Advance adds the frame's time to m_elapsed, and Offset, Frame and Alpha only read that state, so
 * painting changes nothing. A hero step takes its next cell, length and speed from the path and
 * the settings at construction, so it must be built before the hero takes the step.
 */
#include "game/screens/map/MapAnimation.h"

#include <algorithm>

#include "game/media/Fixed.h"
#include "game/model/heroes/Hero.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Settings.h"
#include "game/model/world/Path.h"
#include "game/screens/map/MapAnimationTables.h"
#include "vuvoz/gfx/Blit.h"

MapAnimation::MapAnimation(int32_t duration, MapPoint cell) : m_overlay(0), m_cell(cell), m_duration(duration)
{ }

MapAnimation::MapAnimation(OverlayTag, int32_t duration) : m_overlay(1), m_cell(InvalidMapPoint), m_duration(duration)
{ }

bool MapAnimation::Advance(int32_t elapsed)
{
    m_elapsed += elapsed;
    return FixedIsAtLeast(m_elapsed, m_duration);
}

int32_t NextStepLength(const Path& path)
{
    if (path.IsEmpty())
        return 0;
    const PathStep& first = path.steps.front();
    return first.x == path.origin.x || first.y == path.origin.y ? StraightStepLength : DiagonalStepLength;
}

namespace {

int32_t HeroSpeedSetting()
{
    const int32_t word = TheSettings.Get(SettingHeroSpeed);
    // A setting outside the table is clamped to its ends: 7 walks at the speed of 4.
    return HeroSpeeds[static_cast<size_t>(std::clamp<int32_t>(word, 0, static_cast<int32_t>(HeroSpeeds.size()) - 1))];
}

MapPoint FirstStepOf(const Hero& hero)
{
    const Path& path = hero.GetPath();
    return path.IsEmpty() ? hero.Position() : MapPoint{path.steps.front().x, path.steps.front().y};
}

}  // namespace

// The duration is length over speed: at setting 0 a straight step takes 0.5 / 2.5 = 0.2 s and a
// diagonal one 0.3 s. The hero is held by pointer and must outlive the animation.
HeroStepAnimation::HeroStepAnimation(Hero& hero)
    : MapAnimation(static_cast<int32_t>(FixedDiv(NextStepLength(hero.GetPath()), HeroSpeedSetting())), hero.Position()),
      m_next(FirstStepOf(hero)),
      m_hero(&hero),
      m_speed(HeroSpeedSetting())
{ }

Point HeroStepAnimation::Offset() const
{
    // A step of no length (and a paint before the first tick of one) stands at its end.
    const int64_t t = m_duration <= 0 ? FixedOne : std::clamp<int64_t>(FixedDiv(m_elapsed, m_duration), 0, FixedOne);
    const Point step = DirectionSteps[m_hero->Facing() & 7];
    // t is 16.16 and the step is in whole pixels, so the product is 16.16 too: halfway through
    // (20, -9) gives (10, -4), as -4.5 rounds up.
    return Point{FixedCeil(t * step.x), FixedCeil(t * step.y)};
}

int32_t HeroStepAnimation::Frame() const
{
    // Fifteen frames go to a unit of length, so a straight step runs through about 7.5 at any
    // speed. At speed 2.5 after 0.1 s this is 3.75, rounded up to 4, hence frame 5.
    const int64_t strides = FixedMul(int64_t{m_elapsed} * 15, m_speed);
    return FixedCeil(strides) % 8 + 1;
}

FadeAnimation::FadeAnimation(SpriteId sprite, MapPoint cell)
    : MapAnimation(static_cast<int32_t>(FixedDiv(FadeLength, FadeSpeed)), cell), m_sprite(sprite)
{ }

int32_t FadeAnimation::Alpha() const
{
    if (m_duration <= 0)
        return 0;
    // The start gives 64, which the clamp brings down to 63; halfway gives 32, and time past the
    // end goes negative and becomes 0.
    const int32_t alpha = FixedCeil(FixedDiv(int64_t{m_duration - m_elapsed} * 64, m_duration));
    return std::clamp(alpha, 0, 63);
}

CrossFade::CrossFade(const Surface& picture) : MapAnimation(Overlay, CrossFadeLength), m_picture(picture)
{ }

int32_t CrossFade::Alpha() const
{
    if (m_duration <= 0)
        return 0;
    return std::clamp(FixedCeil(FixedDiv(int64_t{m_duration - m_elapsed} * 255, m_duration)), 0, 255);
}

void CrossFade::Draw(Surface& target) const
{
    const int32_t alpha = Alpha();
    if (alpha > 0 && !m_picture.IsEmpty())
        BlitAlpha(m_picture, target, Point{0, 0}, static_cast<uint32_t>(alpha));
}

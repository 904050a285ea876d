#pragma once
// The short timed effects of the adventure map: a hero walking one step, a sprite fading out where
// something left the map, and a cross-fade from the previous picture after a teleport. The map view holds
// at most one, advances it with the frame's time and, once Advance reports the time up, finishes it: a
// finished step makes the hero take the step (which usually installs the next step's animation), and only
// then is the finished animation freed. Times are 16.16 seconds.

#include <cstdint>
#include <memory>

#include "game/media/SpriteId.h"
#include "game/model/mapobjects/MapObject.h"
#include "game/model/program/TypedObject.h"
#include "vuvoz/base/Rect.h"
#include "vuvoz/gfx/Surface.h"

class Hero;
class Path;

// What holds the running animation and finishes it when its time is up.
class AnimationOwner {
public:
    virtual void OnAnimationFinished() = 0;

protected:
    ~AnimationOwner() = default;
};

class MapAnimation : public TypedObject {
    ZV_TYPED_OBJECT(MapAnimation)
public:
    // Drawn inside the map's depth-sorted pass at its cell.
    MapAnimation(int32_t duration, MapPoint cell);
    // Drawn over the finished frame; no cell.
    static constexpr struct OverlayTag {
    } Overlay{};
    MapAnimation(OverlayTag, int32_t duration);

    // Adds the time; true once the elapsed time has reached the duration. The animation is left alone:
    // its owner finishes it.
    bool Advance(int32_t elapsed);

    bool IsOverlay() const { return m_overlay != 0; }
    MapPoint Cell() const { return m_cell; }
    int32_t Elapsed() const { return m_elapsed; }
    int32_t Duration() const { return m_duration; }

protected:
    int32_t m_overlay;
    MapPoint m_cell;
    int32_t m_elapsed = 0;
    int32_t m_duration;
};

// 0.5 for a first step that keeps the x or the y of the path's start, 0.75 when both change, 0 for a path
// without steps.
int32_t NextStepLength(const Path& path);

class HeroStepAnimation final : public MapAnimation {
    ZV_TYPED_OBJECT(HeroStepAnimation)
public:
    // The hero's first path step at the hero speed setting; only for a hero whose path has a step.
    explicit HeroStepAnimation(Hero& hero);

    // The screen offset from the start cell's anchor: none at the start, the whole direction step at the
    // end. An animation of no length is at its end from the first paint on.
    Point Offset() const;
    // The walking frame, 1-8.
    int32_t Frame() const;

    Hero& GetHero() const { return *m_hero; }
    MapPoint NextCell() const { return m_next; }
    int32_t Speed() const { return m_speed; }

private:
    MapPoint m_next;
    Hero* m_hero;
    int32_t m_speed;
};

class FadeAnimation final : public MapAnimation {
    ZV_TYPED_OBJECT(FadeAnimation)
public:
    FadeAnimation(SpriteId sprite, MapPoint cell);

    SpriteId Sprite() const { return m_sprite; }
    // 63 (opaque) at the start down to 1 just before the end.
    int32_t Alpha() const;

private:
    SpriteId m_sprite;
};

class CrossFade final : public MapAnimation {
    ZV_TYPED_OBJECT(CrossFade)
public:
    // Copies the picture as it stands.
    explicit CrossFade(const Surface& picture);

    // 255 at the start, falling to nothing at the end (0-255).
    int32_t Alpha() const;
    // The copy blended over the target at (0, 0).
    void Draw(Surface& target) const;
    const Surface& Picture() const { return m_picture; }

private:
    Surface m_picture;
};

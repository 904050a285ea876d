#pragma once
// The small framed popups the adventure screen shows for a cell while the pen is held on it (or at once in
// help mode): a terrain or item name, a wandering group, a visitable construction with its guards, a
// captured construction, a castle with its garrison, a hero with its skills and army. How much they tell
// follows a detail level: 1 vague (counts in words), 2 exact (numbers), anything else "?".

#include <cstdint>

#include "game/widgets/FramedPopup.h"
#include "vuvoz/base/String.h"

class Castle;
class Hero;
class MapGuard;
class OwnableConstruction;
class VisitableConstruction;

class TextPopup final : public FramedPopup {
public:
    TextPopup(ViewDispatcher* owner, const String& text);
    Size GetContentSize() override;
    void DrawContent(const Rect& rect) override;
    const String& Text() const { return m_text; }

private:
    String m_text;
};

class CreaturePopup final : public FramedPopup {
public:
    // level 2 adds the group's attitude towards the hero.
    CreaturePopup(ViewDispatcher* owner, const MapGuard& guard, int32_t level, const Hero* hero);
    Size GetContentSize() override;
    void DrawContent(const Rect& rect) override;
    const String& NameLine() const { return m_name; }
    const String& AttitudeLine() const { return m_attitude; }

private:
    String m_name;
    String m_attitude;
};

class GuardedObjectPopup final : public FramedPopup {
public:
    GuardedObjectPopup(ViewDispatcher* owner, const VisitableConstruction& construction, int32_t level,
                       const Hero* hero);
    Size GetContentSize() override;
    void DrawContent(const Rect& rect) override;
    // The info line, when the site gives one ("(" + text + ")"), and whether a visited line shows.
    const String& InfoLine() const { return m_info; }
    bool ShowsVisitedLine() const;
    // "- Visited -" or "- Not Visited -".
    String VisitedLine() const;

private:
    const VisitableConstruction& m_construction;
    int32_t m_level;
    const Hero* m_hero;
    String m_info;
};

class OwnedObjectPopup final : public FramedPopup {
public:
    OwnedObjectPopup(ViewDispatcher* owner, const OwnableConstruction& construction, int32_t level);
    Size GetContentSize() override;
    void DrawContent(const Rect& rect) override;

private:
    const OwnableConstruction& m_construction;
    int32_t m_level;
};

class CastlePopup final : public FramedPopup {
public:
    CastlePopup(ViewDispatcher* owner, const Castle& castle, int32_t level);
    Size GetContentSize() override { return Size{123, 104}; }
    void DrawContent(const Rect& rect) override;

private:
    const Castle& m_castle;
    int32_t m_level;
};

class HeroPopup final : public FramedPopup {
public:
    HeroPopup(ViewDispatcher* owner, const Hero& hero, int32_t level);
    Size GetContentSize() override { return Size{123, 118}; }
    void DrawContent(const Rect& rect) override;
    // The skills line: each primary skill's icon and value, "?" for values not known at this level.
    String SkillsLine() const;

private:
    const Hero& m_hero;
    int32_t m_level;
};

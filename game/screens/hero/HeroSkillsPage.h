#pragma once

// The hero screen's first page: five tiles (level, spell points, travel points, morale, luck), the hero's
// secondary skills in eight tiles in the order learnt, and the hero's army with its split toggle. A tap
// on a tile explains it; an empty skill tile is darkened and does nothing.

#include "game/media/SpriteId.h"
#include "game/media/UiSprite.h"
#include "game/media/UiTextIds.h"
#include "game/model/heroes/HeroTemplate.h"
#include "game/screens/hero/HeroScreenPage.h"
#include "vuvoz/base/String.h"
#include "vuvoz/ui/Button.h"
#include "vuvoz/ui/CommandListener.h"

class ArmyStrip;
class ToggleButton;

// A tile: a button with a bevel whose one datum is drawn by the class.
class HeroTile : public Button {
public:
    HeroTile(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id);

    void Draw() override;

protected:
    virtual bool HasData() const = 0;
    virtual void DrawData(Surface& surface, const Rect& rect) = 0;
    virtual void DrawEmpty(Surface& surface, const Rect& rect)
    {
        (void)surface;
        (void)rect;
    }
};

// The stat tiles share the hero.
class HeroStatTile : public HeroTile {
public:
    using HeroTile::HeroTile;

    void SetHero(Hero* hero);
    Hero* GetHero() const { return m_hero; }

protected:
    bool HasData() const override { return m_hero != nullptr; }
    // The tile's icon centred by its size and anchor, raised by the pixels; the label in a box at the bottom.
    void DrawIconAndLabel(Surface& surface, const Rect& rect, SpriteId icon, int32_t raise, const String& label);

private:
    Hero* m_hero = nullptr;
};

class LevelTile : public HeroStatTile {
public:
    static constexpr SpriteId Icon = UiSprite::Experience;
    using HeroStatTile::HeroStatTile;

protected:
    void DrawData(Surface& surface, const Rect& rect) override;
};

class ManaTile : public HeroStatTile {
public:
    static constexpr SpriteId Icon = UiSprite::SpellPoints;
    using HeroStatTile::HeroStatTile;

protected:
    void DrawData(Surface& surface, const Rect& rect) override;
};

class TravelPointsTile : public HeroStatTile {
public:
    static constexpr SpriteId Icon = UiSprite::TravelPoints;
    using HeroStatTile::HeroStatTile;

protected:
    void DrawData(Surface& surface, const Rect& rect) override;
};

class MoraleTile : public HeroStatTile {
public:
    using HeroStatTile::HeroStatTile;

protected:
    void DrawData(Surface& surface, const Rect& rect) override;
};

class LuckTile : public HeroStatTile {
public:
    using HeroStatTile::HeroStatTile;

protected:
    void DrawData(Surface& surface, const Rect& rect) override;
};

class SecondarySkillTile : public HeroTile {
public:
    using HeroTile::HeroTile;

    void SetSkill(const SkillEntry* entry);
    bool HasSkill() const { return m_hasSkill; }
    const SkillEntry& Skill() const { return m_skill; }

protected:
    bool HasData() const override { return m_hasSkill; }
    void DrawData(Surface& surface, const Rect& rect) override;
    void DrawEmpty(Surface& surface, const Rect& rect) override;

private:
    bool m_hasSkill = false;
    SkillEntry m_skill{};
};

class HeroSkillsPage : public HeroScreenPage, public CommandListener {
public:
    static constexpr int32_t SkillTileCount = 8;
    static constexpr int32_t SkillTileIds = 110;  // + tile
    static constexpr int32_t LevelTileId = 120;
    static constexpr int32_t ManaTileId = 121;
    static constexpr int32_t TravelTileId = 122;
    static constexpr int32_t MoraleTileId = 123;
    static constexpr int32_t LuckTileId = 124;
    static constexpr int32_t SplitToggleId = 102;
    static constexpr int32_t ArmyStripId = 101;

    explicit HeroSkillsPage(ViewDispatcher* owner);

    void SetHero() override;
    void Draw() override;
    // The tiles' notifications: the explanation of the tapped tile.
    void OnCommand(View* sender, int32_t /*code*/, int32_t /*value*/) override { ShowTileHelp(sender); }
    void ShowTileHelp(View* sender);

    SecondarySkillTile* SkillTile(int32_t tile) const { return m_skillTiles[tile]; }
    ArmyStrip* Strip() const { return m_strip; }
    ToggleButton* SplitToggle() const { return m_splitToggle; }

private:
    HeroStatTile* m_statTiles[5] = {};  // children
    SecondarySkillTile* m_skillTiles[SkillTileCount] = {};
    ToggleButton* m_splitToggle = nullptr;
    ArmyStrip* m_strip = nullptr;
};

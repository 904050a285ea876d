#pragma once
// What castles ask of the program around the model: the adventure screen brings a selected castle into
// view, and the spell table picks the spells a mage guild offers. Like the other model services, each is
// a small interface installed by the Game (tests install fakes); a null pointer means the default, which
// is what a headless run needs.

#include <array>
#include <cstdint>
#include <vector>

class Castle;

class CastleGame {
public:
    virtual ~CastleGame() = default;
    // A castle was selected: the map centres on it and an open castle screen shows it.
    virtual void ShowCastle(Castle& castle) { (void)castle; }
};

class GuildSpellPicker {
public:
    virtual ~GuildSpellPicker() = default;
    // Appends up to count distinct spell ids whose kind byte, level and school each have their bit in
    // masks[0], masks[1] and masks[2]; keep (-1 none) is always among them, at a random position.
    virtual void PickSpells(std::vector<uint16_t>& out, const std::array<uint8_t, 3>& masks, int count,
                            int32_t keep) = 0;
};

struct CastleServiceSet {
    CastleGame* game = nullptr;
    GuildSpellPicker* spells = nullptr;
};

CastleServiceSet& CastleServices();
// Never null: the installed hooks, or a default that does nothing.
CastleGame& CastleGameHooks();

// Installs castle services for the life of the object and restores what was there before.
class ScopedCastleServices {
public:
    explicit ScopedCastleServices(const CastleServiceSet& services) : m_saved(CastleServices())
    {
        CastleServices() = services;
    }
    ~ScopedCastleServices() { CastleServices() = m_saved; }
    ScopedCastleServices(const ScopedCastleServices&) = delete;
    ScopedCastleServices& operator=(const ScopedCastleServices&) = delete;

private:
    CastleServiceSet m_saved;
};

#pragma once
// What castles ask of the program around the model: the adventure screen brings a selected castle into
// view. Like the other model services it is a small interface installed by the Game (tests install
// fakes); a null pointer means the default, which is what a headless run needs.

class Castle;

class CastleGame {
public:
    virtual ~CastleGame() = default;
    // A castle was selected: the map centres on it and an open castle screen shows it.
    virtual void ShowCastle(Castle& castle) { (void)castle; }
};

struct CastleServiceSet {
    CastleGame* game = nullptr;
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

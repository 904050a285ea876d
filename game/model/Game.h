#pragma once

// Game: the one game object, the Application's client. It receives the frame's tick, the keys that no
// view took (the hot keys act on key up), and the loss and return of the focus.
//
// This is the Game as start-up needs it: built as a global before the program's entry, initialised by the
// entry function, driven by the frame loop. The game views, the object database and the World join it as
// they are built.

#include <cstdint>

#include "vuvoz/AppClient.h"

class String;

class Game : public AppClient {
public:
    Game();
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Called once by the entry function after fonts, sprites and sounds are open. The command line is not
    // used here: the Settings read it.
    bool Init(const String& commandLine);

    // AppClient, in its slot order: the tick, a key-down slot that does nothing (hot keys act on release),
    // the hot keys, and the focus changes.
    void Tick(int32_t elapsed) override;
    void OnKeyDown(int32_t key) override;
    void OnKeyUp(int32_t key) override { OnHotKey(key); }
    void OnSuspend() override { OnDeactivate(); }
    void OnResume() override { OnActivate(); }

    // A key released that no view handled: the minimise key (settings word 18) minimises the application,
    // the screenshot key (word 19) writes the back buffer to screenshot.bmp in the program folder.
    void OnHotKey(int32_t key);
    void OnDeactivate();
    void OnActivate();

    // Ends the frame loop after the current frame; nothing is saved here.
    void QuitApplication();

    // The game's state: -1 before Init and after the views are gone, else the index of the shown view.
    int32_t CurrentView() const { return m_currentView; }

private:
    int32_t m_currentView = -1;
};

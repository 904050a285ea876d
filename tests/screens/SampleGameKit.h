#pragma once
// The real Game over the built sample data, as the program puts it together (SampleProgramTest), with the
// model's dialogs and (when asked) the battles with their result dialog. Every frame answers a turn notice
// the way a player would, and a run that goes on past its frames ends the program's loops, so a dialog
// nobody expected fails the test instead of holding it.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "device/Window.h"
#include "game/ai/AiPlayer.h"
#include "game/ai/CombatDrivers.h"
#include "game/combat/drivers/CombatResultPresenter.h"
#include "game/dialogs/GameDialogs.h"
#include "game/dialogs/files/SaveLoadDialog.h"
#include "game/dialogs/files/ScenarioSettingsDialog.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextComposer.h"
#include "game/model/files/SaveGame.h"
#include "game/model/files/SaveSlots.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/program/Game.h"
#include "game/model/program/GameServices.h"
#include "game/model/program/Globals.h"
#include "game/model/program/Settings.h"
#include "game/model/world/ScenarioInfo.h"
#include "game/model/world/World.h"
#include "game/screens/ScreenFactory.h"
#include "game/screens/adventure/AdventureScreen.h"
#include "game/screens/map/MapView.h"
#include "game/widgets/GameDialogLook.h"
#include "game/widgets/TextButton.h"
#include "tests/programharness/ProgramHarness.h"
#include "tests/screens/SampleProgramTest.h"
#include "vuvoz/ui/Application.h"
#include "vuvoz/ui/MessageDialog.h"
#include "vuvoz/ui/ViewDispatcher.h"

class SampleGame : public SampleProgramTest {
protected:
    SampleGame() : SampleProgramTest("zv-sample")
    {
        h.OnEveryFrame([this](uint32_t frame) {
            // A stalled run ends every modal loop still to come as well: each takes a quit of its own.
            if (++frames > maxFrames) {
                if (!stalled)
                    TheGame.QuitApplication();
                stalled = true;
                device::PostQuitMessage(0);
            }
            // Once: a notice its tap has ended stays on top until its loop returns, and a second tap
            // would go through to the map under it.
            const auto* notice = dynamic_cast<SpriteMessageDialog*>(h.Dispatcher().TopModal());
            if (!stalled && answerNotices && notice != nullptr && notice->Result() == DialogRunning) {
                ++notices;
                h.PostTap(160, 120);
            }
            if (!stalled)
                AnswerNext();
            if (!stalled && everyFrame)
                everyFrame(frame);
        });
    }
    ~SampleGame() override
    {
        h.OnEveryFrame(nullptr);
        dialogs.Uninstall();
    }

    // The model's dialogs as the program shows them (questions, messages, level-ups), each to be
    // answered by the test.
    void InstallDialogs() { dialogs.Install(); }
    // Battles as the program fights them: interactive on the battle screen for a player, with the
    // result dialog.
    void InstallBattles() { InstallCombat(TheGame); }

    AdventureScreen* Screen() const { return dynamic_cast<AdventureScreen*>(TheGame.ViewAt(GameViewIndex::Adventure)); }
    // The map is shown to a human in front of the device, with nothing over it.
    bool HumansMap()
    {
        World& world = TheGame.GetWorld();
        return TheGame.CurrentView() == GameViewIndex::Adventure && !h.Dispatcher().HasModal() &&
            world.CurrentPlayer() != nullptr && world.CurrentPlayer() == world.ActiveHuman();
    }
    // Starts the map and runs frames until its map is shown to the human; null when it never is.
    AdventureScreen* StartOnTheHumansMap(const char16_t* file, bool computersAfterFirst = false)
    {
        if (!Start(file, computersAfterFirst ? StartPlayers::ComputersAfterFirst : StartPlayers::AsTheMapSays) ||
            !h.StepUntil([&] { return HumansMap() || stalled; }) || stalled)
            return nullptr;
        return Screen();
    }
    // Shows the cell and taps it twice: the first tap plans the hero's path, the second walks it.
    void WalkTo(const Hero& hero, MapPoint cell)
    {
        Screen()->CenterMapOn(cell, {0, 0});
        h.Step(1);
        const Point anchor = Screen()->Map().ScreenAnchor(cell);
        h.Tap(anchor.x + 20, anchor.y + 9);
        ASSERT_FALSE(hero.GetPath().IsEmpty()) << "no path to " << cell.x << "," << cell.y;
        h.Tap(anchor.x + 20, anchor.y + 9);
    }
    // Walks to the cell and runs frames until the hero has arrived (or stopped).
    void WalkAllTheWay(const Hero& hero, MapPoint cell)
    {
        WalkTo(hero, cell);
        ASSERT_TRUE(
            h.StepUntil([&] { return (!hero.IsMoving() && Screen()->Map().Animation() == nullptr) || stalled; }));
        ASSERT_FALSE(stalled);
    }
    template <class D>
    D* Top()
    {
        return dynamic_cast<D*>(h.Dispatcher().TopModal());
    }
    // The dialog's button with the id (labels share the id 0 of "Ok").
    static View* ButtonOf(const View& dialog, int32_t id)
    {
        for (size_t i = 0; i < dialog.ChildCount(); ++i)
            if (dialog.Child(i)->Id() == id && dynamic_cast<TextButton*>(dialog.Child(i)) != nullptr)
                return dialog.Child(i);
        return dialog.FindChild(id);
    }
    // Taps the middle of a button of the dialog on top (posted: for an action inside a modal loop).
    void PostTapOnChild(int32_t id)
    {
        View* top = h.Dispatcher().TopModal();
        ASSERT_NE(top, nullptr);
        View* child = ButtonOf(*top, id);
        ASSERT_NE(child, nullptr) << "no control " << id << " on the dialog on top";
        const Rect r = child->AbsoluteRect();
        h.PostTap(r.x + r.w / 2, r.y + r.h / 2);
    }
    std::filesystem::path SaveFile(const char* name) const { return folders.Scratch() / "Save" / name; }

    // ---- Dialogs answered in order, as a player would: each answer waits for its kind of dialog on top,
    // at least three frames after the last answer (the dialog answered has gone by then, and one of the
    // same kind at the same place is the next), then acts on it.
    template <class D>
    void ThenOn(std::function<void(D&)> act)
    {
        answers.push_back({[this] { return Top<D>() != nullptr; }, [this, act] { act(*Top<D>()); }});
    }
    // Taps a control of the dialog of that kind (an id of its children).
    template <class D>
    void ThenTap(int32_t id)
    {
        ThenOn<D>([this, id](D&) { PostTapOnChild(id); });
    }
    // The load's slot dialog: the slot (0-7) chosen and its load button tapped.
    void ThenChooseSlot(int32_t slot)
    {
        ThenOn<SaveLoadDialog>([this, slot](SaveLoadDialog& dialog) {
            const Rect list = dialog.FindChild(SaveLoadDialog::ListId)->AbsoluteRect();
            h.Tap(list.x + 20, list.y + SaveSlotList::RowPixels * slot + 7);
            PostTapOnChild(DialogOk);
        });
    }
    // The load's dialogs after its question: the slot, then the saved game's settings with Ok.
    void ThenLoadSlot(int32_t slot)
    {
        ThenChooseSlot(slot);
        ThenTap<ScenarioSettingsDialog>(DialogOk);
    }
    bool Answered() const { return answers.empty(); }
    // Writes the running game into a slot, as the save command does.
    bool SaveIntoSlot(int32_t slot) { return SaveGame(TheGame.GetWorld(), SaveFolder, SaveSlotPath(SaveFolder, slot)); }
    // Cuts a slot's file to its first part: the header still reads, the game itself does not.
    void DamageSlot(int32_t slot)
    {
        const std::filesystem::path path = SaveFile(("save0" + std::to_string(slot + 1) + ".zvs").c_str());
        std::filesystem::resize_file(path, std::filesystem::file_size(path) * 2 / 3);
    }

    struct Answer {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    void AnswerNext()
    {
        if (answers.empty() || frames < lastAnswer + 3 || !answers.front().ready())
            return;
        const Answer answer = answers.front();
        answers.pop_front();
        lastAnswer = frames;
        answer.act();
    }

    uint32_t maxFrames = 600;
    std::deque<Answer> answers;
    uint32_t lastAnswer = 0;
    uint32_t frames = 0;
    bool stalled = false;
    bool answerNotices = true;
    int notices = 0;
    // Runs every frame after the notices are answered (null: nothing).
    std::function<void(uint32_t)> everyFrame;
    GameDialogs dialogs{h.Dispatcher()};
};

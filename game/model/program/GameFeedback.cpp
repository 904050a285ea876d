// The adventure map's feedback: what the World, the heroes, the players and the castles tell the Game,
// turned into the walking animation and its sound, the map's centre, texts, messages and short map
// animations. Most of it acts only where the player at the device, the active human, can see.

#include "game/model/program/Game.h"

#include "game/media/MapSprite.h"
#include "game/media/SoundBank.h"
#include "game/media/SoundIds.h"
#include "game/model/castles/Castle.h"
#include "game/model/heroes/Hero.h"
#include "game/model/heroes/Player.h"
#include "game/model/mapobjects/Avatar.h"
#include "game/model/program/GameViewHooks.h"
#include "game/model/program/Globals.h"
#include "game/model/world/Path.h"
#include "game/model/world/Terrain.h"
#include "vuvoz/platform/SoundDevice.h"
#include "vuvoz/ui/Application.h"

namespace {

uint32_t HeroStandingSprite(const Hero& hero)
{
    return HeroSprite(hero.GetType(), static_cast<int32_t>(hero.Facing() & 7u), 0);
}

}  // namespace

bool Game::IsHiddenCell(MapPoint cell) const
{
    const Player* human = m_world.ActiveHuman();
    // Nobody at the device sees anything.
    if (human == nullptr)
        return true;
    return human->Fog().IsCellHidden(cell.x, cell.y);
}

bool Game::OwnedByActiveHuman(const Hero& hero) const
{
    const Player* human = m_world.ActiveHuman();
    return human != nullptr && hero.Owner() == human;
}

void Game::TakeStepNow(Hero& hero)
{
    // Each step announces the next from inside Hero::Step: taken here one after the other, a long walk
    // through the fog does not nest a call per step.
    m_stepNow = &hero;
    if (m_steppingNow != 0)
        return;
    m_steppingNow = 1;
    while (m_stepNow != nullptr) {
        Hero* next = m_stepNow;
        m_stepNow = nullptr;
        next->Step();
    }
    m_steppingNow = 0;
}

void Game::OnHeroStep(Hero& hero, const PathStep& step)
{
    const MapPoint cell{step.x, step.y};
    if (OwnedByActiveHuman(hero) && MovesOntoCell(step.kind)) {
        const uint32_t value = m_world.CellAt(cell.x, cell.y);
        // The cell sounds as its fourth corner's kind; under a road, a river or an object, as a road.
        const int32_t terrain = CornerKind(value, 3);
        const uint16_t decoration = CellDecorationOf(value);
        const bool onRoad = m_world.ObjectAt(cell.x, cell.y) != nullptr ||
            (decoration >= PathElementDecoration && decoration != NoDecoration);
        const SoundId id = StepSoundFor(terrain, onRoad);
        if (m_stepSoundChannel == -1) {
            m_stepSoundId = static_cast<int16_t>(id);
            m_stepSoundChannel = TheSoundBank.Play(id, true);
        } else if (static_cast<int16_t>(id) != m_stepSoundId) {
            m_stepSoundId = static_cast<int16_t>(id);
            TheSoundBank.PlayOnChannel(m_stepSoundChannel, id);
        }
        if (m_currentView == GameViewIndex::Adventure && m_adventureScreen != nullptr)
            m_adventureScreen->EnableSidePanel(false);
    }
    if (IsHiddenCell(hero.Position()) || IsHiddenCell(cell) || !MovesOntoCell(step.kind) ||
        m_adventureScreen == nullptr || !m_adventureScreen->AnimateHeroStep(hero)) {
        TakeStepNow(hero);
    }
}

void Game::StopHeroFeedback(Hero& hero)
{
    if (!OwnedByActiveHuman(hero))
        return;
    if (m_stepSoundChannel != -1) {
        TheApplication.Sound().StopChannel(m_stepSoundChannel);
        m_stepSoundChannel = -1;  // the id stays: the next walk compares against it
    }
    if (m_currentView == GameViewIndex::Adventure && m_adventureScreen != nullptr)
        m_adventureScreen->EnableSidePanel(true);
}

void Game::UpdateAmbientAt(Hero& hero)
{
    if (OwnedByActiveHuman(hero))
        m_ambient.Update(hero.Position());
}

void Game::CenterOnHero(Hero& hero)
{
    if (!IsHiddenCell(hero.Position()) && hero.Owner() != nullptr && hero.Owner() == m_world.CurrentPlayer() &&
        m_adventureScreen != nullptr)
        m_adventureScreen->CenterMapOn(hero.Position(), Point{0, 0});
    UpdateAmbientAt(hero);
    if (m_currentView == GameViewIndex::Hero) {
        Player* human = m_world.ActiveHuman();
        GameView* view = CurrentGameView();
        if (human != nullptr && human->CurrentHero() != nullptr && view != nullptr && view->HeroHooks() != nullptr)
            view->HeroHooks()->SetHero(*human->CurrentHero());
    }
}

void Game::ShowTeleport(Hero& hero, MapPoint from, MapPoint to)
{
    const Player* owner = hero.Owner();
    const bool computer = owner != nullptr && owner->Kind() != Player::KindHuman;
    if (computer && (IsHiddenCell(from) || IsHiddenCell(to)))
        return;
    if (m_adventureScreen != nullptr)
        m_adventureScreen->StartCrossFade();
    if (OwnedByActiveHuman(hero))
        TheSoundBank.Play(SoundTeleport, false);
}

void Game::ShowMeeting(Hero& hero, Hero& other)
{
    SwitchView(GameViewIndex::HeroMeeting);
    GameView* view = ViewAt(GameViewIndex::HeroMeeting);
    if (view != nullptr && view->MeetingHooks() != nullptr)
        view->MeetingHooks()->SetHeroes(hero, other);
}

void Game::PlayMapAnimation(uint32_t sprite, MapPoint cell)
{
    if (!IsHiddenCell(cell) && m_adventureScreen != nullptr)
        m_adventureScreen->StartFade(sprite, cell);
}

void Game::ShowFloatingText(const String& text, int32_t x, int32_t y)
{
    if (m_adventureScreen != nullptr)
        m_adventureScreen->AddMapText(text, MapPoint{x, y});
}

void Game::ShowMapMessage(const String& text)
{
    if (m_adventureScreen != nullptr)
        m_adventureScreen->AddMessage(text);
}

void Game::PlaySound(int32_t soundId)
{
    if (soundId >= 0 && soundId <= 0xFFFF)
        TheSoundBank.Play(static_cast<uint16_t>(soundId), false);
}

void Game::OnPlayerTurn(Player& player, bool isActiveHuman)
{
    m_ambient.StopAll();
    if (m_adventureScreen != nullptr)
        m_adventureScreen->EnableControls(player, isActiveHuman);
}

void Game::OnHeroAdded(Player& /*player*/)
{
    if (m_adventureScreen != nullptr)
        m_adventureScreen->UpdateHeroButton();
}

void Game::OnHeroRemoved(Player& /*player*/, const Hero& hero)
{
    m_ambient.StopAll();
    // A hero vanishing from the map the player looks at fades out where he stood.
    if (m_currentView == GameViewIndex::Adventure)
        PlayMapAnimation(HeroStandingSprite(hero), hero.Position());
    // An open hero screen follows the active human's next hero, or closes when none is left.
    if (m_currentView == GameViewIndex::Hero) {
        Player* human = m_world.ActiveHuman();
        GameView* view = CurrentGameView();
        if (human != nullptr && human->CurrentHero() != nullptr) {
            if (view != nullptr && view->HeroHooks() != nullptr)
                view->HeroHooks()->SetHero(*human->CurrentHero());
        } else if (view != nullptr) {
            SwitchView(view->ReturnTo());
        }
    }
    if (m_adventureScreen != nullptr)
        m_adventureScreen->UpdateHeroButton();
}

void Game::OnCastleAdded(Player& /*player*/)
{
    if (m_adventureScreen != nullptr)
        m_adventureScreen->UpdateCastleButton();
}

void Game::OnCastleRemoved(Player& /*player*/)
{
    if (m_adventureScreen != nullptr)
        m_adventureScreen->UpdateCastleButton();
}

void Game::ShowCastle(Castle& castle)
{
    if (!IsHiddenCell(castle.Position()) && m_adventureScreen != nullptr)
        m_adventureScreen->CenterMapOn(castle.Position(), Point{0, 0});
    if (m_currentView == GameViewIndex::Castle) {
        Player* human = m_world.ActiveHuman();
        GameView* view = CurrentGameView();
        Castle* current = human != nullptr ? human->CurrentCastle() : nullptr;
        if (current != nullptr && view != nullptr && view->CastleHooks() != nullptr)
            view->CastleHooks()->SetCastle(*current);
    }
}

void Game::ShowCastleView()
{
    SwitchView(GameViewIndex::Castle);
}

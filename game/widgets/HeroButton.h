#pragma once
// HeroButton: a hero's small portrait in a bevel, or the empty portrait when no hero is shown. It is
// enabled exactly while it shows a hero and darkened while disabled. It only points at the hero: the
// owner replaces or clears it before the hero goes away (on every change of hero and before showing).

#include "game/media/UiSprite.h"
#include "game/widgets/PictureButton.h"

class Hero;

class HeroButton : public PictureButton {
public:
    HeroButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id);

    void SetHero(Hero* hero);
    Hero* GetHero() const { return m_hero; }

private:
    void DrawPicture(Surface& surface, const Rect& rect) const override;

    Hero* m_hero = nullptr;
};

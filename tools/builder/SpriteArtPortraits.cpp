// Hero portraits: a head and shoulders in the class's clothes and headgear (HeroLooks.h), each of the
// four heroes of a class with a face of its own; the small portrait (32 x 20) and the framed picture
// (48 x 48).
#include "tools/builder/HeroLooks.h"
#include "tools/builder/SpriteArt.h"
#include "tools/builder/SpriteManifest.h"

namespace {

namespace M = SpriteManifest;

// The backdrop in the class's colour, the shoulders in its clothes and the neck.
void PaintShoulders(SpriteImage& s, const HeroLook& look, int32_t heroClass, uint16_t skin, int32_t cx, int32_t cy,
                    int32_t r)
{
    for (int32_t y = 0; y < s.height; ++y)  // a dark backdrop in the class's colour, lighter at the top
        FillRect(s, 0, y, s.width, 1, Shade(look.cloak, 75 - 45 * y / s.height));
    // Shoulders and clothes.
    FillEllipse(s, cx, cy + r * 28 / 10, r * 22 / 10, r * 13 / 10, look.body);
    if (heroClass == 0) {  // armour plates and a cloak at the sides
        FillEllipse(s, cx - r * 14 / 10, cy + r * 19 / 10, r * 6 / 10, r * 5 / 10, Rgb(220, 225, 235));
        FillEllipse(s, cx + r * 14 / 10, cy + r * 19 / 10, r * 6 / 10, r * 5 / 10, Rgb(220, 225, 235));
    } else if (heroClass == 1) {  // a fur over bare shoulders
        FillEllipse(s, cx, cy + r * 20 / 10, r * 12 / 10, r * 5 / 10, Rgb(120, 85, 40));
    }
    FillRect(s, cx - r * 4 / 10, cy + r * 7 / 10, r * 8 / 10 + 1, r * 9 / 10, Shade(skin, 85));
}

// The head, ears, eyes, brows, nose and mouth.
void PaintFace(SpriteImage& s, const HeroFace& face, int32_t heroClass, uint16_t skin, int32_t cx, int32_t cy,
               int32_t r)
{
    FillEllipse(s, cx, cy, r * 85 / 100, r, skin);
    FillCircle(s, cx - r * 85 / 100, cy, std::max(1, r / 5), Shade(skin, 90));
    FillCircle(s, cx + r * 85 / 100, cy, std::max(1, r / 5), Shade(skin, 90));
    const int32_t eyeY = cy - r / 10, eyeDx = r * 35 / 100;
    const uint16_t eyeColour =
        heroClass == 3 ? Rgb(230, 40, 30) : (heroClass == 4 ? Rgb(40, 160, 90) : Rgb(40, 60, 120));
    for (int32_t side : {-1, 1}) {
        if (r >= 8) {
            FillRect(s, cx + side * eyeDx - 1, eyeY, 3, 2, 0xFFFF);
            FillRect(s, cx + side * eyeDx, eyeY, 1, 2, eyeColour);
        } else {
            s.Put(cx + side * eyeDx, eyeY, Rgb(20, 20, 30));
        }
        Line(s, cx + side * eyeDx - 1, eyeY - std::max(1, r / 4), cx + side * eyeDx + 1, eyeY - std::max(1, r / 4),
             face.style == HeroFace::Bald ? Shade(skin, 70) : face.hair);
    }
    Line(s, cx, cy, cx, cy + r * 3 / 10, Shade(skin, 75));
    Line(s, cx - r / 4, cy + r * 6 / 10, cx + r / 4, cy + r * 6 / 10, Rgb(150, 60, 60));
}

// Hair on top, and the beard.
void PaintHair(SpriteImage& s, const HeroFace& face, int32_t cx, int32_t cy, int32_t r)
{
    switch (face.style) {
    case HeroFace::Short:
        FillEllipse(s, cx, cy - r * 7 / 10, r * 8 / 10, r * 4 / 10, face.hair);
        break;
    case HeroFace::Long:
        FillEllipse(s, cx, cy - r * 7 / 10, r * 9 / 10, r * 4 / 10, face.hair);
        FillRect(s, cx - r * 9 / 10, cy - r / 2, std::max(1, r / 4), r * 12 / 10, face.hair);
        FillRect(s, cx + r * 9 / 10 - std::max(1, r / 4) + 1, cy - r / 2, std::max(1, r / 4), r * 12 / 10, face.hair);
        break;
    case HeroFace::Curly:
        for (int32_t k = -2; k <= 2; ++k)
            FillCircle(s, cx + k * r * 35 / 100, cy - r * 8 / 10 + (k * k) * r / 10, std::max(1, r * 3 / 10),
                       face.hair);
        break;
    case HeroFace::Bald:
        FillRect(s, cx - r * 85 / 100, cy - r / 4, std::max(1, r / 5), r / 2, face.hair);
        FillRect(s, cx + r * 85 / 100 - std::max(1, r / 5) + 1, cy - r / 4, std::max(1, r / 5), r / 2, face.hair);
        break;
    }
    if (face.beard == HeroFace::Full)
        FillEllipse(s, cx, cy + r * 7 / 10, r * 6 / 10, r * 5 / 10, face.hair);
    else if (face.beard == HeroFace::Moustache)
        Line(s, cx - r / 3, cy + r * 45 / 100, cx + r / 3, cy + r * 45 / 100, face.hair, std::max(1, r / 6));
}

// The class's headgear over the hair.
void PaintHeadgear(SpriteImage& s, const HeroLook& look, int32_t cx, int32_t cy, int32_t r)
{
    const uint16_t hat = look.headColour;
    switch (look.head) {
    case HeroLook::Helmet:
        FillEllipse(s, cx, cy - r * 5 / 10, r * 9 / 10, r * 6 / 10, hat);
        FillRect(s, cx - r * 9 / 10, cy - r * 5 / 10, r * 18 / 10 + 1, std::max(1, r / 4), Shade(hat, 80));
        Line(s, cx, cy - r, cx + r / 2, cy - r * 17 / 10, look.accent, std::max(1, r / 4));
        break;
    case HeroLook::HornedHelm:
        FillEllipse(s, cx, cy - r * 6 / 10, r * 85 / 100, r * 5 / 10, hat);
        Line(s, cx - r * 7 / 10, cy - r * 8 / 10, cx - r * 12 / 10, cy - r * 16 / 10, Rgb(245, 240, 225),
             std::max(1, r / 4));
        Line(s, cx + r * 7 / 10, cy - r * 8 / 10, cx + r * 12 / 10, cy - r * 16 / 10, Rgb(245, 240, 225),
             std::max(1, r / 4));
        break;
    case HeroLook::PointedHat:
        FillTriangle(s, cx - r * 12 / 10, cy - r / 2, cx + r * 12 / 10, cy - r / 2, cx - r / 3, cy - r * 22 / 10, hat);
        FillRect(s, cx - r * 13 / 10, cy - r * 6 / 10, r * 26 / 10 + 1, std::max(1, r / 5), Shade(hat, 130));
        FillCircle(s, cx - r / 3, cy - r * 13 / 10, std::max(1, r / 6), Rgb(250, 230, 90));
        break;
    case HeroLook::HornedHood:
    case HeroLook::Hood: {
        // A hood framing the face, horned for the warlock.
        for (int32_t y = -r * 13 / 10; y <= r * 12 / 10; ++y)
            for (int32_t x = -r * 12 / 10; x <= r * 12 / 10; ++x) {
                const bool outer = x * x * 100 / 144 + y * y * 100 / 169 <= r * r;
                const bool inner = x * x * 100 / 49 + (y - r / 5) * (y - r / 5) * 100 / 81 <= r * r;
                if (outer && !inner)
                    s.Put(cx + x, cy + y, hat);
            }
        if (look.head == HeroLook::HornedHood) {
            Line(s, cx - r * 8 / 10, cy - r, cx - r * 13 / 10, cy - r * 18 / 10, Rgb(200, 40, 40), std::max(1, r / 4));
            Line(s, cx + r * 8 / 10, cy - r, cx + r * 13 / 10, cy - r * 18 / 10, Rgb(200, 40, 40), std::max(1, r / 4));
        }
        break;
    }
    case HeroLook::LongHair:  // a circlet with a gem
        Line(s, cx - r * 8 / 10, cy - r / 2, cx + r * 8 / 10, cy - r / 2, Rgb(240, 210, 80), std::max(1, r / 6));
        FillCircle(s, cx, cy - r / 2, std::max(1, r / 6), look.accent);
        break;
    }
}

// The bust with its head of radius r centred at (cx, cy).
void PaintBust(SpriteImage& s, const HeroLook& look, const HeroFace& face, int32_t heroClass, int32_t cx, int32_t cy,
               int32_t r)
{
    const uint16_t skin = heroClass == 5 ? Mix(face.skin, Rgb(200, 210, 200), 60) : face.skin;
    PaintShoulders(s, look, heroClass, skin, cx, cy, r);
    // Hair behind the head.
    if (face.style == HeroFace::Long || look.head == HeroLook::LongHair)
        FillEllipse(s, cx, cy + r * 5 / 10, r * 12 / 10, r * 15 / 10,
                    look.head == HeroLook::LongHair ? Mix(face.hair, look.headColour, 50) : face.hair);
    PaintFace(s, face, heroClass, skin, cx, cy, r);
    PaintHair(s, face, cx, cy, r);
    PaintHeadgear(s, look, cx, cy, r);
}

// Halves a picture, each pixel the mean of four: small portraits keep their features.
SpriteImage HalfSize(const SpriteImage& big)
{
    SpriteImage s = NewSprite(big.width / 2, big.height / 2, false);
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x) {
            const uint16_t a = Mix(big.pixels[size_t(2 * y) * big.width + 2 * x],
                                   big.pixels[size_t(2 * y) * big.width + 2 * x + 1], 50);
            const uint16_t b = Mix(big.pixels[size_t(2 * y + 1) * big.width + 2 * x],
                                   big.pixels[size_t(2 * y + 1) * big.width + 2 * x + 1], 50);
            s.At(x, y) = Mix(a, b, 50);
        }
    return s;
}

}  // namespace

void PaintHeroPortraits(SpriteBankWriter& bank)
{
    for (int32_t h = 0; h < 24; ++h) {
        const int32_t heroClass = h / static_cast<int32_t>(M::HeroesPerClass);
        const HeroLook& look = HeroLooks[heroClass];
        const HeroFace& face = HeroFaces[size_t(h) % M::HeroesPerClass];
        SpriteImage big = NewSprite(64, 40, false);
        PaintBust(big, look, face, heroClass, 32, 18, 10);
        SpriteImage portrait = HalfSize(big);
        Bevel(portrait, 0, 0, 32, 20, Shade(look.cloak, 150), 0);
        bank.Set(M::HeroPortrait + static_cast<uint32_t>(h), portrait);
        // The screens sink it in a 50 x 50 bevel one pixel in (the meeting's portrait button is 48 x 48):
        // the picture fills what the bevel holds and leaves all four of its sides to be seen.
        SpriteImage picture = NewSprite(48, 48, false);
        PaintBust(picture, look, face, heroClass, 24, 21, 11);
        Bevel(picture, 0, 0, 48, 48, Shade(look.cloak, 160), 0);
        bank.Set(M::HeroPicture + static_cast<uint32_t>(h), picture);
    }
}

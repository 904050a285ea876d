// The creatures' figures: one painter per body kind (CreatureLooks.h), facing right, standing on the
// bottom of a 40 x 44 canvas (64 x 44 for two-cell creatures).
#include "tools/builder/CreatureLooks.h"
#include "tools/builder/SpriteArt.h"

#include "game/model/armies/CreatureTable.h"

#include <algorithm>

namespace {

// Rows count downward from 0 in the 44-row canvas, so rows 42 and 43 stay free below the feet. The
// outline added at the very end of CreatureFigure needs one of them.
constexpr int32_t Ground = 41;  // the row the feet stand on
constexpr uint16_t Steel = Rgb(200, 205, 215);
constexpr uint16_t Wood = Rgb(120, 80, 40);
constexpr uint16_t Ink = Rgb(15, 10, 5);

// Where a figure's parts are: centre x, top of the head, the shoulders, the hips and the feet.
struct Frame {
    // All values are canvas pixels: headCy is the middle of the head, headR its radius, and
    // halfWidth is measured from cx to either side of the body. ground is also where a standing
    // spear or staff ends, so painters of figures without legs of their own pass a copy of the
    // frame with ground set to hipY.
    int32_t cx, headCy, headR, shoulderY, hipY, ground, halfWidth;
};

// Derives all the proportions from one height, in 34ths, with integer division. A height of 32 on
// ground 41 gives headR 3, headCy 12, shoulderY 16, hipY 30 and halfWidth 3, with the crown of the
// head at row 9, which is ground - height. A stocky figure has shorter legs and a wider body:
// height 27 puts the hips at 34 and makes halfWidth 4.
Frame FigureFrame(int32_t cx, int32_t ground, int32_t height, bool stocky)
{
    Frame f;
    f.cx = cx;
    f.ground = ground;
    // The lower limits of 2 here and for halfWidth keep small figures from losing their head or
    // body to the integer division.
    f.headR = std::max(2, height * 4 / 34);
    f.headCy = ground - height + f.headR;
    f.shoulderY = f.headCy + f.headR + 1;
    f.hipY = ground - height * (stocky ? 9 : 12) / 34;
    f.halfWidth = std::max(2, height * (stocky ? 6 : 4) / 34);
    return f;
}

// The hand that holds the weapon: low at the side while standing, forward and up while striking.
void WeaponHand(const Frame& f, bool attacking, int32_t& x, int32_t& y)
{
    // For the 32-high frame centred on column 20, the hand is at (26, 28) standing and at (29, 15)
    // striking. The arm and the weapon both start from this point, so a change here moves them
    // together.
    x = f.cx + f.halfWidth + (attacking ? 6 : 3);
    y = attacking ? f.shoulderY - 1 : f.hipY - 2;
}

// Draws the weapon outward from the hand that WeaponHand gives, so the arm must be drawn to the
// same hand with the same frame and attacking flag. It is called after the body and head, which
// puts the weapon in front of them. The accent colours the lance's shaft, the hammer's head and
// the staff's knob and sparks.
void PaintWeapon(SpriteImage& s, const Frame& f, Gear gear, bool attacking, uint16_t accent)
{
    int32_t hx, hy;
    WeaponHand(f, attacking, hx, hy);
    // The upper end of an upright pole, six rows above the crown of the head: row 3 for the
    // 32-high frame. A spear point or the tines rise four rows more and can pass the top of the
    // canvas, so this painter depends on the drawing helpers accepting points outside the picture.
    const int32_t top = f.headCy - f.headR - 6;
    switch (gear) {
    case Gear::None:
        break;
    case Gear::Sword:
        if (attacking)
            Line(s, hx, hy, hx + 12, hy - 4, Steel, 2);
        else
            Line(s, hx, hy, hx + 2, hy - 11, Steel, 2);
        // The crossguard lies level while the blade is upright and tilts by one row at each end
        // when the blade is thrust forward.
        Line(s, hx - 2, hy + (attacking ? -1 : 0), hx + 2, hy + (attacking ? 1 : 0), Rgb(200, 160, 40));
        break;
    case Gear::Dagger:
        Line(s, hx, hy, attacking ? hx + 6 : hx + 1, attacking ? hy - 2 : hy - 5, Steel, 1);
        break;
    case Gear::Spear:
    case Gear::Pitchfork:
    case Gear::Lance: {
        // Standing, the pole is vertical from the frame's ground to top. Striking, it lies almost
        // level through the hand, 10 columns behind it and 18 ahead, rising 4 rows toward the
        // point.
        const int32_t x0 = attacking ? hx - 10 : hx, y0 = attacking ? hy + 1 : f.ground;
        const int32_t x1 = attacking ? hx + 18 : hx, y1 = attacking ? hy - 3 : top;
        Line(s, x0, y0, x1, y1, gear == Gear::Lance ? accent : Wood, gear == Gear::Lance ? 2 : 1);
        if (gear == Gear::Pitchfork) {
            // The three tines sit two pixels apart across the shaft and run four pixels along it,
            // so the roles of x and y swap between the upright and the level pose.
            for (int32_t k = -1; k <= 1; ++k)
                Line(s, x1 + (attacking ? 0 : 2 * k), y1 + (attacking ? 2 * k : 0), x1 + (attacking ? 4 : 2 * k),
                     y1 + (attacking ? 2 * k : -4), Steel);
        } else {
            FillTriangle(s, x1 - 2, y1 + (attacking ? -2 : 2), x1 + 2, y1 + (attacking ? 2 : 2),
                         x1 + (attacking ? 5 : 0), y1 + (attacking ? 0 : -4), Steel);
        }
        break;
    }
    case Gear::Club:
        if (attacking) {
            Line(s, hx, hy, hx - 2, hy - 12, Wood, 2);
            FillCircle(s, hx - 2, hy - 13, 3, Shade(Wood, 80));
        } else {
            Line(s, hx, hy, hx + 4, hy + 8, Wood, 2);
            FillCircle(s, hx + 4, hy + 8, 3, Shade(Wood, 80));
        }
        break;
    case Gear::Axe:
    case Gear::Hammer: {
        const int32_t ex = attacking ? hx + 2 : hx + 1, ey = attacking ? hy - 12 : hy - 10;
        Line(s, hx, hy + 3, ex, ey, Wood, 2);
        if (gear == Gear::Axe)
            FillTriangle(s, ex, ey - 1, ex + 6, ey - 4, ex + 6, ey + 4, Steel);
        else
            FillRect(s, ex - 3, ey - 3, 8, 5, accent);
        break;
    }
    case Gear::Staff: {
        const int32_t x0 = attacking ? hx - 4 : hx, y0 = attacking ? hy + 10 : f.ground;
        const int32_t x1 = attacking ? hx + 6 : hx, y1 = attacking ? hy - 10 : top;
        Line(s, x0, y0, x1, y1, Wood, 1);
        FillCircle(s, x1, y1, 2, accent);
        // Sparks in a slanting row of four ahead of the knob, at rows y1 - 3, y1 - 1, y1 + 1 and
        // y1 + 3, each one column further out.
        if (attacking)
            for (int32_t k = 0; k < 4; ++k)
                s.Put(x1 + 3 + k, y1 - 3 + 2 * k, Shade(accent, 160));
        break;
    }
    case Gear::Bow: {
        const int32_t bx = hx + 1, r = 8;
        for (int32_t y = -r; y <= r; ++y) {
            // A parabola bulging forward: dx is 4 at the grip (y = 0), 3 at y = 4 or -4, and 0 at
            // the tips, where the string is tied. Each row gets two pixels to thicken the bow.
            const int32_t dx = (r * r - y * y) * 4 / (r * r);
            s.Put(bx + dx, hy + y, Wood);
            s.Put(bx + dx + 1, hy + y, Wood);
        }
        // The string is drawn in two halves meeting at the hand's row; drawing the bow moves that
        // meeting point 4 columns back, and the arrow starts from it.
        const int32_t pull = attacking ? -4 : 0;
        Line(s, bx, hy - r, bx + pull, hy, Rgb(230, 230, 230));
        Line(s, bx + pull, hy, bx, hy + r, Rgb(230, 230, 230));
        if (attacking)
            Line(s, bx + pull, hy, bx + 10, hy, Steel);
        break;
    }
    }
}

// Paints from back to front: hair behind, the face, the eye, the headgear and then the beard. The
// figure looks right, so the eye is right of the centre and back hair and plume are on the left.
// Only the position and radius of the head are taken from the frame, which lets riders and
// serpents share this method.
void PaintHead(SpriteImage& s, const Frame& f, const CreatureLook& look)
{
    const int32_t cx = f.cx, cy = f.headCy, r = f.headR;
    // A bare head also gets long hair when the creature wears a cape. It must come before the
    // face, which covers the part of the block that reaches into the circle.
    if (look.head == Headgear::Hair || (look.head == Headgear::Bare && (look.traits & Cape)))
        FillRect(s, cx - r - 1, cy - 1, r, r + 4, look.second);  // hair down the back
    FillCircle(s, cx, cy, r, look.skin);
    if (look.traits & OneEye) {
        FillCircle(s, cx + 1, cy - 1, std::max(1, r / 2), 0xFFFF);
        s.Put(cx + 2, cy - 1, Ink);
    } else {
        // With a radius of 3 this is two columns right of the centre and one row above it.
        s.Put(cx + r / 2 + 1, cy - 1, Ink);
    }
    switch (look.head) {
    case Headgear::Bare:
        break;
    case Headgear::Helmet:
        FillRect(s, cx - r, cy - r, 2 * r + 1, r, look.second);
        s.Put(cx + r, cy, look.second);
        // The plume takes the main colour, or red when that is also the helmet's colour and the
        // plume would not stand out.
        Line(s, cx - 1, cy - r - 1, cx - 3, cy - r - 4, look.main == look.second ? Rgb(200, 40, 40) : look.main, 2);
        break;
    case Headgear::Hood:
        // The hood's disc is one pixel larger than the head and covers the face with its eye. A
        // smaller face is therefore painted into the opening, shifted right and down, and given an
        // eye again.
        FillCircle(s, cx - 1, cy - 1, r + 1, look.main);
        FillCircle(s, cx + 1, cy + 1, r - 1, look.skin);
        s.Put(cx + r / 2 + 1, cy, Ink);
        break;
    case Headgear::PointedHat:
        // The tip is 9 rows above the crown of the head. For the 32-high caster that is 12 - 3 - 9
        // = row 0, the top row of the canvas, so a taller hat or figure would lose its tip.
        FillTriangle(s, cx - r - 2, cy - r + 1, cx + r + 2, cy - r + 1, cx - 2, cy - r - 9, look.main);
        FillRect(s, cx - r - 2, cy - r, 2 * r + 5, 2, look.second);
        break;
    case Headgear::Horns:
        Line(s, cx - r, cy - r + 1, cx - r - 2, cy - r - 4, Rgb(240, 235, 220), 2);
        Line(s, cx + r, cy - r + 1, cx + r + 2, cy - r - 4, Rgb(240, 235, 220), 2);
        break;
    case Headgear::Crown:
        FillRect(s, cx - r, cy - r - 1, 2 * r + 1, 2, look.second);
        // Points on every second column across the band: with radius 3 they stand at -3, -1, 1 and
        // 3 from the centre.
        for (int32_t k = -r; k <= r; k += 2)
            s.Put(cx + k, cy - r - 2, look.second);
        break;
    case Headgear::Hair:
        FillRect(s, cx - r, cy - r, 2 * r, 2, look.second);
        break;
    }
    if (look.traits & Beard)
        FillTriangle(s, cx - 1, cy + 1, cx + r + 1, cy + 1, cx + 1, cy + r + 4, Rgb(230, 230, 230));
}

// A figure on two legs: legs, cape, body, arms, head and what it holds.
void PaintFigure(SpriteImage& s, const Frame& f, const CreatureLook& look, bool attacking, bool robe)
{
    const uint16_t legs = Shade(look.second == look.main ? look.main : look.second, 80);
    // The cape comes before the legs and body because it hangs behind them; it spreads backward,
    // to the left, and stops three rows above the ground.
    if (look.traits & Cape)
        FillTriangle(s, f.cx - f.halfWidth, f.shoulderY, f.cx, f.shoulderY, f.cx - f.halfWidth - 6, f.ground - 3,
                     Shade(look.second, 75));
    // Floating takes precedence over the robe and over legs: the body narrows from the hips to a
    // wisp trailing to the left, in the skin colour.
    if (look.traits & Floating) {
        FillTriangle(s, f.cx - f.halfWidth, f.hipY, f.cx + f.halfWidth, f.hipY, f.cx - 5, f.ground - 2,
                     Shade(look.skin, 85));
        FillCircle(s, f.cx - 5, f.ground - 3, 2, Shade(look.skin, 70));
    } else if (robe) {
        // Two triangles sharing a diagonal make one trapezoid from the shoulders to a hem four
        // columns wider on each side. For the 32-high caster on column 20 it goes from columns
        // 17-23 to 13-27.
        FillTriangle(s, f.cx - f.halfWidth, f.shoulderY, f.cx - f.halfWidth - 4, f.ground, f.cx + f.halfWidth + 4,
                     f.ground, look.main);
        FillTriangle(s, f.cx - f.halfWidth, f.shoulderY, f.cx + f.halfWidth, f.shoulderY, f.cx + f.halfWidth + 4,
                     f.ground, look.main);
        Line(s, f.cx + 1, f.shoulderY + 2, f.cx + 2, f.ground, Shade(look.main, 70));
    } else {
        const int32_t t = (look.traits & Stocky) ? 3 : 2;
        // Striking widens the step by moving both feet apart while the hips stay where they are.
        const int32_t stride = attacking ? 3 : 1;
        Line(s, f.cx - 2, f.hipY, f.cx - 2 - stride, f.ground, legs, t);
        Line(s, f.cx + 2, f.hipY, f.cx + 2 + stride, f.ground, legs, t);
    }
    FillRect(s, f.cx - f.halfWidth, f.shoulderY, 2 * f.halfWidth + 1, f.hipY - f.shoulderY + 1, look.main);
    FillRect(s, f.cx - f.halfWidth, f.hipY - 2, 2 * f.halfWidth + 1, 2, Shade(look.second, 90));  // belt
    // The far arm, then the near arm reaching for the weapon hand.
    Line(s, f.cx - f.halfWidth, f.shoulderY + 1, f.cx - f.halfWidth - 2, f.hipY, Shade(look.main, 75), 2);
    int32_t hx, hy;
    WeaponHand(f, attacking, hx, hy);
    // An armed figure's arm must end at the weapon hand, or the weapon would hang loose. An
    // unarmed one thrusts the arm up and forward to strike, and otherwise lets it hang to the
    // hips.
    if (look.gear != Gear::None)
        Line(s, f.cx + f.halfWidth, f.shoulderY + 1, hx, hy, Shade(look.main, 110), 2);
    else if (attacking)
        Line(s, f.cx + f.halfWidth, f.shoulderY + 1, hx + 2, f.shoulderY - 3, Shade(look.main, 110), 2);
    else
        Line(s, f.cx + f.halfWidth, f.shoulderY + 1, f.cx + f.halfWidth + 2, f.hipY, Shade(look.main, 110), 2);
    if (look.gear != Gear::None || attacking)
        s.Put(hx, hy, look.skin);
    PaintHead(s, f, look);
    PaintWeapon(s, f, look.gear, attacking, look.second);
    // The shield is painted last and so covers the body, the near arm and whatever part of the
    // weapon passes behind it.
    if (look.traits & Shield) {
        const int32_t sx = f.cx + f.halfWidth - 1, sy = f.shoulderY + 2;
        FillEllipse(s, sx, sy + 4, 3, 5, look.second);
        FillEllipse(s, sx, sy + 4, 1, 2, Shade(look.second, 140));
    }
}

// A four-legged animal: body, legs, tail, neck and head; wings, horn or hump by variant.
void PaintBeast(SpriteImage& s, int32_t cx, int32_t ground, int32_t size, const CreatureLook& look, uint8_t variant,
                bool attacking, uint16_t body, uint16_t accent)
{
    // The size is the half length of the body, and the other measures follow from it. Size 11
    // gives ry 4 and the body's middle at row 41 - 10 - 2 = 29; a wolf uses shorter legs and comes
    // to row 32. PaintRider relies on these heights to seat its rider, so changes here must be
    // checked there.
    const int32_t rx = size, ry = std::max(3, size * 5 / 12);
    const bool low = variant == Wolf;
    const int32_t by = ground - (low ? size * 8 / 12 : size * 11 / 12) - ry / 2;
    const uint16_t leg = Shade(body, 80);
    const int32_t stride = attacking ? 3 : 0;
    // Each pass draws one hind and one front leg. At rest both legs of a pair meet in one foot; in
    // an attack the feet spread by 3 columns to each side and the front pair leaves the ground by
    // 3 rows.
    for (int32_t k : {-1, 1}) {
        Line(s, cx - rx * 2 / 3 + k, by + 1, cx - rx * 2 / 3 - k * stride, ground, leg, 2);
        Line(s, cx + rx * 2 / 3 + k, by + 1, cx + rx * 2 / 3 + k * stride, ground - (attacking ? 3 : 0), leg, 2);
    }
    // Tail.
    if (variant == Wolf)
        FillEllipse(s, cx - rx - 2, by - 3, 4, 2, Shade(body, 90));
    else if (variant != Griffin)
        Line(s, cx - rx, by - 1, cx - rx - 3, by + ry + 4, accent, 2);
    else
        Line(s, cx - rx, by, cx - rx - 6, by - 4, body, 1);
    FillEllipse(s, cx, by, rx, ry, body);
    if (variant == Camel)
        FillEllipse(s, cx - 2, by - ry, rx / 2, ry, Shade(body, 105));
    if (variant == DeadHorse)
        for (int32_t k = -2; k <= 2; ++k)
            Line(s, cx + 3 * k, by - ry + 2, cx + 3 * k, by + ry - 2, Shade(body, 160));
    // Neck and head, reaching forward when attacking.
    const int32_t nx = cx + rx - 2, ny = by - ry / 2;
    // Attacking stretches the neck 4 columns forward and lowers the head by 2 rows. Everything on
    // the head, from beak to horn, is placed from (hx, hy) and moves along.
    const int32_t hx = nx + size / 2 + (attacking ? 4 : 0), hy = by - ry - size / 3 + (attacking ? 2 : 0);
    if (variant == Griffin) {
        Line(s, nx, ny, hx, hy, look.skin, 4);
        FillCircle(s, hx, hy, std::max(3, size / 4), look.skin);
        FillTriangle(s, hx + 2, hy - 2, hx + 8, hy + 1, hx + 2, hy + 3, Rgb(250, 200, 40));  // beak
        s.Put(hx + 1, hy - 1, Ink);
    } else if (variant == Wolf) {
        FillCircle(s, hx - 2, hy + 2, std::max(3, size / 4), body);
        FillTriangle(s, hx, hy, hx + 8, hy + 3, hx, hy + 5, body);  // snout
        FillTriangle(s, hx - 4, hy, hx - 1, hy - 1, hx - 3, hy - 5, Shade(body, 85));  // ear
        s.Put(hx, hy + 1, Ink);
        if (attacking)
            Line(s, hx + 2, hy + 5, hx + 7, hy + 4, 0xFFFF);
    } else {
        // The branch for all the remaining animals, horses among them; a camel has a thinner neck
        // and no mane. The mane uses accent, which also colours the tail and the unicorn's horn.
        Line(s, nx, ny, hx, hy, body, variant == Camel ? 3 : 5);
        FillEllipse(s, hx + 3, hy + 1, std::max(3, size / 4), std::max(2, size / 6), body);
        s.Put(hx + 2, hy - 1, variant == DeadHorse ? Rgb(250, 40, 30) : Ink);
        if (variant != Camel)
            Line(s, nx - 1, ny - 1, hx - 1, hy - 2, accent, 2);  // mane
        if (variant == Unicorn)
            Line(s, hx + 3, hy - 2, hx + 9, hy - 9, accent, 1);
    }
    if (variant == Pegasus || variant == Griffin) {
        const int32_t wx = cx - 2, wy = by - ry;
        // The lift is added to the row, and rows count downward, so a positive value lowers the
        // wing tips for a downbeat. The roots stay on the back.
        const int32_t lift = attacking ? 6 : 0;
        FillTriangle(s, wx - 6, wy, wx + 6, wy, wx - 10, wy - size - 4 + lift, look.second);
        FillTriangle(s, wx - 6, wy, wx - 10, wy - size - 4 + lift, wx - 16, wy - size / 2 + lift,
                     Shade(look.second, 85));
    }
}

// Paints the mount with PaintBeast at size 14 and then only the upper half of a person above it.
// When Joined is set, both are one creature: the mount takes the main colour and the upper body
// the skin colour. Otherwise the main colour belongs to the rider and the second to the mount.
void PaintRider(SpriteImage& s, int32_t w, const CreatureLook& look, bool attacking)
{
    const int32_t cx = w / 2 - 2;
    const bool joined = (look.traits & Joined) != 0;
    const uint16_t mount = joined ? look.main : look.second;
    const uint16_t mane = look.variant == DeadHorse ? Rgb(90, 20, 20) : Shade(mount, 60);
    PaintBeast(s, cx, Ground, 14, look, look.variant, attacking, mount, mane);
    // The rider sits forward on the back, over the shoulders, so that a portrait showing the mount's front
    // half shows the rider too; or it grows out of the chest.
    const Frame f = FigureFrame(joined ? cx + 9 : cx + 5, joined ? Ground - 14 : Ground - 13, 22, false);
    CreatureLook rider = look;
    rider.traits = static_cast<uint8_t>(look.traits & ~Joined);
    if (!joined)
        Line(s, f.cx + 1, f.hipY, f.cx + 3, f.hipY + 5, Shade(look.main, 70), 2);  // the leg at the horse's side
    FillRect(s, f.cx - f.halfWidth, f.shoulderY, 2 * f.halfWidth + 1, f.hipY - f.shoulderY + 1,
             joined ? look.skin : look.main);
    // With ground moved up to the hips, an upright spear or staff ends there instead of running
    // down across the mount.
    const Frame upper{f.cx, f.headCy, f.headR, f.shoulderY, f.hipY, f.hipY, f.halfWidth};
    PaintHead(s, upper, rider);
    int32_t hx, hy;
    WeaponHand(upper, attacking, hx, hy);
    Line(s, f.cx + f.halfWidth, f.shoulderY + 1, hx, hy, Shade(joined ? look.skin : look.main, 110), 2);
    // PaintWeapon colours a lance's shaft with the accent. The second colour is the coat of a
    // separate mount, so a lance gets a pale colour of its own to stand out.
    PaintWeapon(s, upper, look.gear, attacking, look.gear == Gear::Lance ? Rgb(230, 230, 235) : look.second);
    if (rider.traits & Cape)
        FillTriangle(s, f.cx - f.halfWidth, f.shoulderY, f.cx - f.halfWidth - 7, f.hipY + 3, f.cx - f.halfWidth, f.hipY,
                     Rgb(180, 30, 30));
}

// One painter for the winged dragon with a single head and, with manyHeads, the wingless body with
// five. The tail and wings come first, then legs and body, then the necks, so that each later part
// covers the joint of the one before. The centre is 6 columns left of the middle to leave room for
// the neck.
void PaintDragon(SpriteImage& s, int32_t w, const CreatureLook& look, bool attacking, bool manyHeads)
{
    const int32_t cx = w / 2 - 6, by = Ground - 12;
    const bool bony = (look.traits & Bony) != 0;
    const uint16_t body = look.main, belly = look.second;
    // Tail curling back to the ground.
    Line(s, cx - 14, by, cx - 22, by + 6, body, 4);
    Line(s, cx - 22, by + 6, cx - 28, by + 9, body, 2);
    // Wings behind the body.
    if (!manyHeads) {
        // Negative, so the wing tips go up by 4 rows in an attack, the opposite of the beasts and
        // the bird.
        const int32_t lift = attacking ? -4 : 0;
        const uint16_t membrane = bony ? Shade(look.second, 80) : Shade(belly, 90);
        FillTriangle(s, cx - 8, by - 6, cx + 6, by - 6, cx - 14, by - 30 + lift, membrane);
        FillTriangle(s, cx - 14, by - 30 + lift, cx - 8, by - 6, cx - 24, by - 14 + lift, Shade(membrane, 85));
        Line(s, cx + 6, by - 6, cx - 14, by - 30 + lift, Shade(body, 80), 2);
        if (bony)
            for (int32_t k = 0; k < 3; ++k)
                FillCircle(s, cx - 10 - 3 * k, by - 16 + 2 * k + lift, 1, 0);
    }
    // Legs and body.
    Line(s, cx - 8, by + 2, cx - 9, Ground, Shade(body, 75), 3);
    Line(s, cx + 8, by + 2, cx + 9 + (attacking ? 2 : 0), Ground, Shade(body, 75), 3);
    FillEllipse(s, cx, by, 16, 7, body);
    FillEllipse(s, cx + 2, by + 3, 11, 3, belly);
    if (bony)
        for (int32_t k = -3; k <= 3; ++k)
            Line(s, cx + 3 * k, by - 5, cx + 3 * k, by + 4, Rgb(235, 235, 215));
    // Necks and heads.
    const int32_t necks = manyHeads ? 5 : 1;
    for (int32_t n = 0; n < necks; ++n) {
        // Five heads fan out over spreads of -10, -5, 0, 5 and 10 rows. With by at 29 they lie at
        // rows 3, 8, 13, 18 and 23, and the outermost are 6 columns behind the middle one. A
        // single head has spread 0 and lies at row 9.
        const int32_t spread = manyHeads ? (n - 2) * 5 : 0;
        const int32_t hx = cx + 20 + (attacking ? 5 : 0) + (manyHeads ? -std::abs(n - 2) * 3 : 0);
        const int32_t hy = by - 20 + spread + (manyHeads ? 4 : 0);
        // The neck has two segments with a bend between them. All necks leave the body at one
        // point, and the bend takes half of the spread, so they part gradually.
        Line(s, cx + 10, by - 3, cx + 16 + spread / 2, by - 12 + spread / 2, body, manyHeads ? 2 : 4);
        Line(s, cx + 16 + spread / 2, by - 12 + spread / 2, hx, hy, body, manyHeads ? 2 : 3);
        const uint16_t head = bony ? Rgb(235, 235, 215) : Shade(body, 110);
        FillEllipse(s, hx + 3, hy, manyHeads ? 3 : 5, manyHeads ? 2 : 3, head);
        s.Put(hx + 3, hy - 1, bony ? 0 : Rgb(255, 230, 40));
        if (look.head == Headgear::Horns)
            Line(s, hx, hy - 2, hx - 3, hy - 6, Rgb(240, 230, 200));
        if (attacking && !manyHeads) {  // breath
            FillTriangle(s, hx + 8, hy, hx + 18, hy - 5, hx + 18, hy + 5,
                         bony ? Rgb(150, 230, 120) : Rgb(255, 150, 30));
            FillTriangle(s, hx + 8, hy, hx + 14, hy - 2, hx + 14, hy + 2, Rgb(255, 240, 120));
        }
    }
}

// The tail and wings go behind the body, whose ellipse hides their roots. Positive lift drops the
// wing tips: in an attack the highest one moves from row -1 to row 9.
void PaintBird(SpriteImage& s, int32_t w, const CreatureLook& look, bool attacking)
{
    const int32_t cx = w / 2, by = Ground - 16;
    // Long tail feathers trailing back, alternating colours like flames.
    for (int32_t k = 0; k < 3; ++k)
        Line(s, cx - 4, by + 2, cx - 24 + 2 * k, by + 10 - 5 * k, k % 2 ? look.second : look.skin, 2);
    const int32_t lift = attacking ? 10 : 0;
    FillTriangle(s, cx - 6, by - 2, cx + 6, by - 2, cx - 12, by - 26 + lift, look.main);
    FillTriangle(s, cx - 6, by - 2, cx - 12, by - 26 + lift, cx - 22, by - 12 + lift, look.second);
    FillTriangle(s, cx - 2, by, cx + 8, by, cx + 14, by - 22 + lift, Shade(look.main, 115));
    FillEllipse(s, cx, by, 9, 5, look.main);
    Line(s, cx + 6, by - 2, cx + 11, by - 8, look.main, 3);
    FillCircle(s, cx + 12, by - 9, 3, look.second);
    FillTriangle(s, cx + 14, by - 10, cx + 19, by - 8, cx + 14, by - 7, Rgb(240, 200, 40));
    s.Put(cx + 12, by - 10, Ink);
    Line(s, cx - 1, by + 4, cx - 2, Ground, Rgb(200, 160, 40));
    Line(s, cx + 2, by + 4, cx + 3, Ground, Rgb(200, 160, 40));
}

// Paints the wings and then an ordinary figure from PaintFigure over them. A fairy is 20 high with
// its ground 6 rows above the common one, so it hovers; the others are 28 high and stand. The
// variant chooses round wings or pointed ones.
void PaintFlyer(SpriteImage& s, int32_t w, const CreatureLook& look, bool attacking)
{
    const bool fairy = look.variant == Fairy;
    const Frame f = FigureFrame(w / 2, fairy ? Ground - 6 : Ground, fairy ? 20 : 28, false);
    const int32_t lift = attacking ? -4 : 0;
    const int32_t wx = f.cx - 1, wy = f.shoulderY + 1;
    if (fairy) {
        FillEllipse(s, wx - 6, wy - 4 + lift, 6, 4, look.second);
        FillEllipse(s, wx - 5, wy + 3, 4, 3, Shade(look.second, 90));
    } else {
        const uint16_t wing = look.variant == BatWings ? Rgb(30, 20, 30) : look.second;
        FillTriangle(s, wx, wy, wx - 16, wy - 10 + lift, wx - 12, wy + 8, wing);
        FillTriangle(s, wx, wy, wx - 10, wy - 14 + lift, wx - 16, wy - 10 + lift, Shade(wing, 120));
        for (int32_t k = 0; k < 3; ++k)
            Line(s, wx, wy, wx - 16 + 2 * k, wy - 10 + 6 * k + lift, Shade(wing, 70));
    }
    // Bat wings have a fixed dark colour, and the second colour is replaced by red for the
    // clothes. This is done on a copy, since look refers to the shared table.
    CreatureLook body = look;
    if (look.variant == BatWings)
        body.second = Rgb(170, 20, 30);
    PaintFigure(s, f, body, attacking, false);
    // Drawn after the figure because PaintHead would cover them.
    if (look.variant == BatWings && attacking)
        Line(s, f.cx + 2, f.headCy + 2, f.cx + 3, f.headCy + 4, 0xFFFF);  // fangs
}

// Built from single lines instead of PaintFigure, so that the spaces between the bones stay open.
// The skull is drawn here as well, so the look's headgear and beard have no effect; its gear and
// shield do.
void PaintSkeleton(SpriteImage& s, int32_t w, const CreatureLook& look, bool attacking)
{
    const Frame f = FigureFrame(w / 2, Ground, 32, false);
    const uint16_t bone = look.main;
    const int32_t stride = attacking ? 3 : 1;
    Line(s, f.cx - 1, f.hipY, f.cx - 1 - stride, f.ground, bone);
    Line(s, f.cx + 1, f.hipY, f.cx + 1 + stride, f.ground, bone);
    Line(s, f.cx, f.shoulderY, f.cx, f.hipY, bone);  // spine
    // With shoulders at 16 and hips at 30 the ribs fall on the even rows 18 to 28, leaving one
    // open row between them.
    for (int32_t y = f.shoulderY + 2; y < f.hipY - 1; y += 2)
        Line(s, f.cx - 3, y, f.cx + 3, y, bone);  // ribs
    Line(s, f.cx - 3, f.hipY, f.cx + 3, f.hipY, bone);
    Line(s, f.cx - 3, f.shoulderY + 1, f.cx - 5, f.hipY, bone);
    int32_t hx, hy;
    WeaponHand(f, attacking, hx, hy);
    Line(s, f.cx + 3, f.shoulderY + 1, hx, hy, bone);
    FillCircle(s, f.cx, f.headCy, f.headR, bone);
    s.Put(f.cx + 1, f.headCy - 1, 0);
    s.Put(f.cx + 3, f.headCy - 1, 0);
    Line(s, f.cx + 1, f.headCy + 2, f.cx + 3, f.headCy + 2, Shade(bone, 50));
    PaintWeapon(s, f, look.gear, attacking, look.second);
    if (look.traits & Shield)
        FillRect(s, f.cx - 7, f.shoulderY + 2, 4, 8, Rgb(120, 40, 30));
}

void PaintZombie(SpriteImage& s, int32_t w, const CreatureLook& look, bool attacking)
{
    // Hunched forward: the head low and ahead of the body, both arms reaching out.
    const Frame f = FigureFrame(w / 2 - 2, Ground, 30, false);
    Line(s, f.cx - 2, f.hipY, f.cx - 4, f.ground, Shade(look.main, 70), 2);
    Line(s, f.cx + 2, f.hipY, f.cx + 3, f.ground, Shade(look.main, 70), 2);
    // Two triangles form a body whose upper edge is shifted 2 columns forward from the hips, which
    // gives the lean.
    FillTriangle(s, f.cx - f.halfWidth, f.hipY, f.cx + f.halfWidth, f.hipY, f.cx + f.halfWidth + 2, f.shoulderY + 2,
                 look.main);
    FillTriangle(s, f.cx - f.halfWidth, f.hipY, f.cx - f.halfWidth + 2, f.shoulderY + 3, f.cx + f.halfWidth + 2,
                 f.shoulderY + 2, look.main);
    for (int32_t k = 0; k < 3; ++k)
        s.Put(f.cx - 2 + 2 * k, f.hipY + 1, look.main);  // rags
    const int32_t reach = attacking ? 12 : 8;
    Line(s, f.cx + 2, f.shoulderY + 3, f.cx + 2 + reach, f.shoulderY + 3, look.skin, 2);
    Line(s, f.cx, f.shoulderY + 5, f.cx + reach, f.shoulderY + 6, Shade(look.skin, 80), 2);
    // The head is 4 columns ahead and 4 rows below its place in the frame: row 18, level with the
    // shoulders. No weapon is painted for this body, whatever the look's gear says.
    FillCircle(s, f.cx + 4, f.headCy + 4, f.headR, look.skin);
    s.Put(f.cx + 6, f.headCy + 3, Rgb(200, 30, 20));
}

// Placed by its own numbers, without a frame, gear or headgear. The body narrows to a ragged hem
// that ends at row 38, three rows above the ground, so the figure floats. An attack lengthens the
// arm and opens the mouth.
void PaintGhost(SpriteImage& s, int32_t w, const CreatureLook& look, bool attacking)
{
    const int32_t cx = w / 2, top = 6;
    FillCircle(s, cx, top + 7, 7, look.main);
    FillTriangle(s, cx - 7, top + 7, cx + 7, top + 7, cx - 9, Ground - 6, look.main);
    FillTriangle(s, cx + 7, top + 7, cx - 9, Ground - 6, cx + 4, Ground - 4, look.main);
    for (int32_t k = 0; k < 3; ++k)
        FillCircle(s, cx - 8 + 5 * k, Ground - 5 - k, 2, Shade(look.main, 90));
    const int32_t reach = attacking ? 10 : 5;
    Line(s, cx + 5, top + 14, cx + 5 + reach, top + 11, look.second, 2);
    FillEllipse(s, cx + 1, top + 6, 1, 2, 0);
    FillEllipse(s, cx + 5, top + 6, 1, 2, 0);
    FillEllipse(s, cx + 3, top + 11, 1, attacking ? 2 : 1, 0);
}

void PaintSerpent(SpriteImage& s, int32_t w, const CreatureLook& look, bool attacking)
{
    const int32_t cx = w / 2;
    // Coils on the ground behind the figure.
    FillEllipse(s, cx - 12, Ground - 4, 14, 4, look.main);
    FillEllipse(s, cx - 8, Ground - 9, 10, 3, Shade(look.main, 115));
    Line(s, cx - 26, Ground - 3, cx - 30, Ground - 8, look.main, 2);
    for (int32_t k = 0; k < 6; ++k)
        s.Put(cx - 22 + 4 * k, Ground - 5, look.second);
    // The upper body rises from the coils, with its ground 8 rows above the common one; the block
    // below fills it down to there in place of legs.
    const Frame f = FigureFrame(cx + 2, Ground - 8, 24, false);
    FillRect(s, f.cx - f.halfWidth, f.shoulderY, 2 * f.halfWidth + 1, f.ground - f.shoulderY, look.skin);
    FillRect(s, f.cx - f.halfWidth, f.shoulderY + 2, 2 * f.halfWidth + 1, 3, look.second);
    const Frame upper{f.cx, f.headCy, f.headR, f.shoulderY, f.hipY, f.hipY, f.halfWidth};
    CreatureLook head = look;
    // The headgear is removed on a copy because the snakes below take its place.
    head.head = Headgear::Bare;
    PaintHead(s, upper, head);
    // Snakes for hair.
    for (int32_t k = -2; k <= 2; ++k)
        Line(s, f.cx + k * 2, f.headCy - f.headR, f.cx + k * 3 + (k % 2 ? 1 : -1), f.headCy - f.headR - 4, look.main);
    int32_t hx, hy;
    WeaponHand(upper, attacking, hx, hy);
    Line(s, f.cx + f.halfWidth, f.shoulderY + 1, hx, hy, look.skin, 2);
    PaintWeapon(s, upper, look.gear, attacking, look.second);
}

void PaintElemental(SpriteImage& s, int32_t w, const CreatureLook& look, bool attacking)
{
    const int32_t cx = w / 2;
    const int32_t reach = attacking ? 6 : 0;
    // What a variant means depends on the body kind: here it is the element, for beasts and riders
    // the animal, for flyers the wings. Values not named below are drawn as water.
    switch (look.variant) {
    case Earth: {
        // Boulders piled into a heavy figure.
        FillCircle(s, cx - 5, Ground - 4, 4, look.second);
        FillCircle(s, cx + 5, Ground - 4, 4, look.second);
        FillCircle(s, cx, Ground - 15, 9, look.main);
        FillCircle(s, cx - 9, Ground - 19, 4, Shade(look.main, 90));
        FillCircle(s, cx + 10 + reach, Ground - 19 + (attacking ? -3 : 0), 4, Shade(look.main, 90));
        FillCircle(s, cx + 1, Ground - 28, 5, Shade(look.main, 110));
        Line(s, cx - 4, Ground - 18, cx + 3, Ground - 11, look.second);
        Line(s, cx + 4, Ground - 21, cx - 1, Ground - 14, look.second);
        s.Put(cx + 3, Ground - 29, Rgb(250, 220, 80));
        break;
    }
    case Air: {
        // A funnel of wind, wide at the top, with streaks around it.
        for (int32_t y = 6; y <= Ground; ++y) {
            // The half width falls from 12 at row 6 to 2 at the ground. The middle sways one
            // column left or right every 6 rows, and in an attack the top leans 5 columns forward
            // while the foot stays in place.
            const int32_t half = 2 + (Ground - y) * 10 / (Ground - 6);
            const int32_t sway = (y / 6) % 2 ? 1 : -1;
            for (int32_t x = -half; x <= half; ++x)
                s.Put(cx + x + sway + (attacking ? (Ground - y) / 6 : 0), y,
                      ((y + x / 3) % 6) < 2 ? look.second : look.main);
        }
        for (int32_t k = 0; k < 3; ++k)
            Line(s, cx - 14, 12 + 8 * k, cx - 8, 10 + 8 * k, Shade(look.second, 80));
        break;
    }
    case Fire: {
        // Tongues of flame around a bright core.
        FillTriangle(s, cx - 10, Ground, cx + 10, Ground, cx, 4, look.main);
        FillTriangle(s, cx - 12, Ground, cx - 2, Ground, cx - 9, 14, Shade(look.main, 85));
        FillTriangle(s, cx + 2, Ground, cx + 13, Ground, cx + 10 + reach, 12, Shade(look.main, 90));
        FillTriangle(s, cx - 6, Ground, cx + 6, Ground, cx, 14, look.second);
        FillTriangle(s, cx - 3, Ground - 2, cx + 3, Ground - 2, cx, 24, Rgb(255, 250, 200));
        s.Put(cx - 2, 18, Ink);
        s.Put(cx + 2, 18, Ink);
        break;
    }
    default: {
        // A standing wave: a tall drop with a curling crest.
        FillEllipse(s, cx, Ground - 10, 9, 10, look.main);
        FillTriangle(s, cx - 9, Ground - 12, cx + 9, Ground - 12, cx + 2, 6, look.main);
        // The crest is a crescent: a smaller disc in the body's colour, set two columns back,
        // covers most of the lighter one.
        FillCircle(s, cx + 5 + reach, 10, 4, look.second);
        FillCircle(s, cx + 3 + reach, 11, 2, look.main);
        for (int32_t k = 0; k < 3; ++k)
            Line(s, cx - 5 + 2 * k, Ground - 18 + 4 * k, cx - 1 + 2 * k, Ground - 19 + 4 * k, look.second);
        s.Put(cx + 3, 18, 0xFFFF);
        break;
    }
    }
}

}  // namespace

// Chooses the canvas and painter from the two creature tables, then scales and outlines the
// result. The id indexes both tables without a check, so it must be a valid creature and the
// tables must keep the same order. The picture faces right; the battle sprites mirror it for the
// other side.
SpriteImage CreatureFigure(int32_t id, bool attacking)
{
    const CreatureRecord& c = CreatureTable[static_cast<size_t>(id)];
    const CreatureLook& look = CreatureLooks[static_cast<size_t>(id)];
    const int32_t w = c.width == 2 ? 64 : 40;
    // The vertical anchor of -28 puts the bottom edge of the canvas 16 rows below the cell's
    // sprite point, the same foot row the fortification pieces use.
    SpriteImage s = NewSprite(w, 44, true, 0, 16 - 44);
    switch (look.body) {
    case CreatureBody::Soldier:
    case CreatureBody::Archer:
        PaintFigure(s, FigureFrame(w / 2, Ground, (look.traits & Stocky) ? 27 : 32, (look.traits & Stocky) != 0), look,
                    attacking, false);
        break;
    case CreatureBody::Caster:
        PaintFigure(s, FigureFrame(w / 2, Ground, 32, false), look, attacking, true);
        break;
    case CreatureBody::Giant:
        PaintFigure(s, FigureFrame(w / 2 - 2, Ground, 40, true), look, attacking, false);
        break;
    case CreatureBody::Rider:
        PaintRider(s, w, look, attacking);
        break;
    case CreatureBody::Beast:
        PaintBeast(s, w / 2 - 2, Ground, w > 40 ? 15 : 11, look, look.variant, attacking, look.main, look.second);
        break;
    case CreatureBody::Dragon:
        PaintDragon(s, w, look, attacking, false);
        break;
    case CreatureBody::Hydra:
        PaintDragon(s, w, look, attacking, true);
        break;
    case CreatureBody::Bird:
        PaintBird(s, w, look, attacking);
        break;
    case CreatureBody::Flyer:
        PaintFlyer(s, w, look, attacking);
        break;
    case CreatureBody::Skeleton:
        PaintSkeleton(s, w, look, attacking);
        break;
    case CreatureBody::Zombie:
        PaintZombie(s, w, look, attacking);
        break;
    case CreatureBody::Ghost:
        PaintGhost(s, w, look, attacking);
        break;
    case CreatureBody::Serpent:
        PaintSerpent(s, w, look, attacking);
        break;
    case CreatureBody::Elemental:
        PaintElemental(s, w, look, attacking);
        break;
    }
    // Lower levels stand smaller; the strongest fill their cell.
    const int32_t percent = std::min(100, 70 + 6 * c.level);
    SpriteImage scaled = percent < 100 ? ScaledAboutBase(s, percent) : s;
    // Outlined only after scaling, so the line is one pixel wide at every size and is not thinned
    // or broken by the shrinking.
    Outline(scaled, Ink);
    return scaled;
}

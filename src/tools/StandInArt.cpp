/*
 * Paints simple placeholder pictures of units, effects, icons and formations in code, without
 * reading image files. Units and effects are built from filled shapes in a small square canvas: a
 * pose is worked out from clip and frame, the body and weapon are painted back to front, and the
 * result is outlined and copied into a larger RGBA picture. The atlas and sheet makers also record
 * where each picture landed as UV rectangles, so pixel layout and UVs must change together.
 * Formation icons skip the canvas and set squares in an image directly. Alpha 0 means "nothing
 * drawn here" throughout the canvas code, and outlining and layering both depend on it.
 */
#include "tools/StandInArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "platform/render/Color32.h"
#include "presentation/UnitIconRecord.h"

namespace tools {

namespace {

using data::TroopType;
using platform::Color32;
using presentation::ParticleAnimType;

constexpr float PI = std::numbers::pi_v<float>;
constexpr int32_t CELL = STAND_IN_CELL_PIXELS;
// The atlas is this many columns wide whatever the detail level, so a record's frame count must
// not exceed it or the cells would run past the row's end.
constexpr int32_t ATLAS_COLUMNS = presentation::UnitTexAnimRecord::DETAILED_FRAME_COUNT;

constexpr Color32 PLAYER_BODY{95, 143, 226, 255};
constexpr Color32 OPPONENT_BODY{228, 111, 109, 255};
constexpr Color32 OUTLINE{28, 28, 36, 255};
constexpr Color32 METAL{208, 211, 220, 255};
constexpr Color32 WOOD{150, 104, 58, 255};
constexpr Color32 HORSE{128, 88, 56, 255};
constexpr Color32 MANE{74, 50, 32, 255};
constexpr Color32 SKIN{232, 198, 160, 255};
constexpr Color32 WHITE{255, 255, 255, 255};

Color32 Shade(Color32 c, float f) {
    auto ch = [f](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * f, 0.0f, 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

// One square picture drawn with filled shapes in units of a 32-pixel cell, origin at the centre,
// +y up, sampled at `size` pixels a side; later shapes cover earlier ones. Outline() then rings
// every shape with a dark edge one cell pixel wide.
class Cell {
public:
    // `scale_` is canvas pixels per cell unit: a 256-pixel canvas over a 32-unit cell gives 8, so
    // the same drawing calls work at both sizes.
    explicit Cell(int32_t size = CELL)
        : size_(size),
          scale_(static_cast<float>(size) / CELL),
          colours(static_cast<size_t>(size) * static_cast<size_t>(size), Color32{0, 0, 0, 0}) {}

    // Tests every pixel's centre against `inside` and overwrites the hits without blending, so a
    // translucent colour replaces what was there. Parts of a shape beyond the canvas are simply
    // never visited.
    void Fill(const std::function<bool(float, float)>& inside, Color32 colour) {
        for (int32_t y = 0; y < size_; ++y)
            for (int32_t x = 0; x < size_; ++x) {
                // Half a pixel is added to sample at the centre: in a 32-pixel cell, x = 0 becomes
                // -15.5 and x = 31 becomes 15.5, symmetric about the origin.
                const float px = (static_cast<float>(x) + 0.5f) / scale_ - CELL / 2.0f;
                const float py = (static_cast<float>(y) + 0.5f) / scale_ - CELL / 2.0f;
                if (inside(px, py)) colours[Index(x, y)] = colour;
            }
    }
    void Disc(float cx, float cy, float r, Color32 c) {
        Fill([=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, c);
    }
    // The band lies on both sides of r, so it is twice `halfWidth` thick.
    void Ring(float cx, float cy, float r, float halfWidth, Color32 c) {
        Fill([=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - r) <= halfWidth; }, c);
    }
    void Box(float x0, float y0, float x1, float y1, Color32 c) {
        Fill([=](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }, c);
    }
    void Segment(float x0, float y0, float x1, float y1, float halfWidth, Color32 c) {
        Fill(
            [=](float x, float y) {
                const float dx = x1 - x0, dy = y1 - y0;
                const float len2 = dx * dx + dy * dy;
                // t is the nearest point along the segment, clamped to its ends, which rounds them
                // off by `halfWidth`. A segment of no length keeps t at 0 and draws a disc instead
                // of dividing by zero.
                const float t =
                    len2 > 0.0f ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0f, 1.0f) : 0.0f;
                return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= halfWidth;
            },
            c);
    }
    // An arc of radius r about (cx, cy) from angle a0 to a1 (degrees, 0 = +x, counter-clockwise).
    void Arc(float cx, float cy, float r, float a0, float a1, float halfWidth, Color32 c) {
        Fill(
            [=](float x, float y) {
                // atan2 gives -180 to 180, and the loop lifts the angle by full turns until it
                // reaches a0. For an arc from -60 to 200, a point at -170 becomes 190 and counts
                // as inside. Angles are never lowered, so a0 should not lie below -180.
                float a = std::atan2(y - cy, x - cx) * 180.0f / PI;
                while (a < a0) a += 360.0f;
                return a <= a1 && std::abs(std::hypot(x - cx, y - cy) - r) <= halfWidth;
            },
            c);
    }
    // A segment from (x, y) of length `length` at `degrees` from +y (clockwise positive).
    void Stick(float x, float y, float degrees, float length, float halfWidth, Color32 c) {
        // Sine goes to x and cosine to y because the angle is measured from +y: 0 points up and
        // -30 leans towards -x.
        const float a = degrees * PI / 180.0f;
        Segment(x, y, x + std::sin(a) * length, y + std::cos(a) * length, halfWidth, c);
    }
    // Every clear pixel within one cell pixel (a square around it) of a drawn one takes `c`:
    // a square dilation of the drawn pixels, done as a row pass and a column pass.
    void Outline(Color32 c) {
        // One cell unit in canvas pixels, at least 1 so that a small canvas still gets an edge: 8
        // on a 256-pixel canvas.
        const int32_t r = std::max(1, static_cast<int32_t>(std::lround(scale_)));
        std::vector<uint8_t> rows(colours.size(), 0), near(colours.size(), 0);
        // Row pass: marks pixels with something drawn within r to the left or right. Splitting the
        // square this way costs at most 2 x (2r + 1) probes a pixel instead of (2r + 1) squared,
        // 34 against 289 at r = 8.
        for (int32_t y = 0; y < size_; ++y)
            for (int32_t x = 0; x < size_; ++x)
                for (int32_t d = -r; d <= r && rows[Index(x, y)] == 0; ++d)
                    rows[Index(x, y)] = Drawn(x + d, y) ? 1 : 0;
        // Column pass over the row marks, not the colours, which widens each marked run into a
        // square. It needs the row pass finished for the whole picture.
        for (int32_t y = 0; y < size_; ++y)
            for (int32_t x = 0; x < size_; ++x)
                for (int32_t d = -r; d <= r && near[Index(x, y)] == 0; ++d)
                    near[Index(x, y)] = (y + d >= 0 && y + d < size_ && rows[Index(x, y + d)] != 0) ? 1 : 0;
        // Colours change only after both masks are complete, so the new edge does not feed its own
        // growth. Calling Outline again would add a second ring around the first.
        for (size_t i = 0; i < colours.size(); ++i)
            if (colours[i].a == 0 && near[i] != 0) colours[i] = c;
    }
    // Into an RGBA picture `width` pixels wide (bottom row first) with its lower-left at (x0, y0),
    // each pixel as a `zoom` x `zoom` block.
    void CopyTo(std::vector<uint8_t>& pixels, int32_t width, int32_t x0, int32_t y0, int32_t zoom = 1) const {
        // Clear pixels are copied too and overwrite the target. Nothing is clipped: the caller
        // must leave size x zoom pixels of room right of x0 and above y0.
        for (int32_t y = 0; y < size_ * zoom; ++y)
            for (int32_t x = 0; x < size_ * zoom; ++x) {
                const Color32 c = colours[Index(x / zoom, y / zoom)];
                uint8_t* p = &pixels[(static_cast<size_t>(y0 + y) * static_cast<size_t>(width) +
                                      static_cast<size_t>(x0 + x)) *
                                     4];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
    }

    // Draws `top`'s drawn pixels over this one's; both the same size.
    void Cover(const Cell& top) {
        // Pixels are matched by plain index, which names the same place in both canvases only when
        // their sizes agree.
        for (size_t i = 0; i < colours.size(); ++i)
            if (top.colours[i].a != 0) colours[i] = top.colours[i];
    }

private:
    size_t Index(int32_t x, int32_t y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(size_) + static_cast<size_t>(x);
    }
    // Places outside the canvas count as clear, so Outline's row pass can probe past the left and
    // right edges.
    bool Drawn(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < size_ && y < size_ && colours[Index(x, y)].a != 0;
    }
    int32_t size_;
    float scale_;
    std::vector<Color32> colours;
};

// Where one picture of an animation is: `stride` swings -1..1 over a run cycle, `reach` rises
// 0..1..0 over an attack, `swing` turns -1..1 over an attack, `bob` breathes over an idle cycle.
struct Pose {
    float stride = 0.0f;
    float reach = 0.0f;
    float swing = 0.0f;
    float bob = 0.0f;
};

// Sets only the fields of the clip asked for and leaves the others at 0, the resting value that
// DrawUnit and DrawWeapon expect. `frames` must be positive.
Pose PoseOf(presentation::UnitAnimType anim, int32_t frame, int32_t frames) {
    // t stops short of 1, so a looping clip does not show its first picture twice. With 8 frames,
    // frame 2 gives t = 0.25 and a full stride of 1.
    const float t = static_cast<float>(frame) / static_cast<float>(frames);
    Pose pose;
    switch (anim) {
        case presentation::UnitAnimType::IDLE:
            pose.bob = std::sin(2.0f * PI * t);
            break;
        case presentation::UnitAnimType::RUN:
            pose.stride = std::sin(2.0f * PI * t);
            break;
        case presentation::UnitAnimType::ATTACK:
            // Over 8 frames, reach is 0 at frame 0, 1 at frame 4 and about 0.38 at frame 7, while
            // swing runs from -1 through 0 to 0.75.
            pose.reach = std::sin(PI * t);
            pose.swing = 2.0f * t - 1.0f;
            break;
    }
    return pose;
}

enum class Weapon { SWORD_SHIELD, DAGGERS, PIKE, BOW, CROSSBOW, LANCE, HAMMER, STAFF, BIG_SHIELD, HARP };

// Draws over whatever is already in the cell, so it comes after the body. (handX, handY) is the
// right hand; the left one, where used, is its mirror at -handX. `p` moves the weapon only through
// reach and swing, so running does not affect it.
void DrawWeapon(Cell& c, Weapon weapon, const Pose& p, float handX, float handY, Color32 body) {
    // Up to 5 units forward at the middle of an attack.
    const float thrust = 5.0f * p.reach;
    switch (weapon) {
        case Weapon::SWORD_SHIELD:
            c.Disc(-handX - 1.0f, handY - 1.0f, 4.0f, Shade(body, 0.6f));
            // The first attack frame has swing -1 but reach 0; the reach test holds the sword at
            // its resting -30 degrees there instead of -100. Of 8 frames, frame 1 is then at
            // -82.5, frame 4 at -30 and frame 7 at 22.5.
            c.Stick(handX, handY, -30.0f + 70.0f * p.swing * (p.reach > 0 ? 1.0f : 0.0f), 9.0f, 1.2f, METAL);
            break;
        case Weapon::DAGGERS:
            // The blades trade lengths: 5 and 10 at rest, 10 and 5 at full reach, which reads as
            // one stab after the other.
            c.Stick(handX, handY, 10.0f, 5.0f + thrust, 1.1f, METAL);
            c.Stick(-handX, handY, -10.0f, 5.0f + (5.0f - thrust), 1.1f, METAL);
            break;
        case Weapon::PIKE:
            // Shaft and head get the same thrust, so the head stays joined to the shaft's end at
            // handY + 8.
            c.Segment(handX, handY - 8.0f + thrust, handX, handY + 8.0f + thrust, 0.9f, WOOD);
            c.Segment(handX, handY + 8.0f + thrust, handX, handY + 11.0f + thrust, 1.5f, METAL);
            break;
        case Weapon::LANCE:
            c.Segment(handX, handY - 6.0f + thrust, handX, handY + 10.0f + thrust, 1.4f, METAL);
            break;
        case Weapon::BOW:
            // The arc's ends lie at about x = 7.5 either side and 0.7 above handY when reach is 0,
            // which is where the string below is drawn. Changing the radius or the angles means
            // moving the string as well. During a shot the bow moves 1 unit forward and the string
            // stays.
            c.Arc(0.0f, handY - 2.0f + p.reach, 8.0f, 20.0f, 160.0f, 1.1f, WOOD);
            c.Segment(-7.5f, handY + 0.7f, 7.5f, handY + 0.7f, 0.4f, WHITE);
            break;
        case Weapon::CROSSBOW:
            c.Segment(0.0f, handY - 2.0f, 0.0f, handY + 7.0f, 1.2f, WOOD);
            // The crossbar slides back 1 unit at full reach while the stock stays put.
            c.Segment(-6.0f, handY + 5.0f - p.reach, 6.0f, handY + 5.0f - p.reach, 1.0f, METAL);
            break;
        case Weapon::HAMMER:
            // Swings from -40 to 40 degrees at full reach and back again, since reach falls to 0
            // after mid-attack.
            c.Stick(handX, handY, -40.0f + 80.0f * p.reach, 8.0f, 1.0f, WOOD);
            {
                // The same angle as the handle's, in radians; the two must be kept in step. The
                // head sits 9 units out, just past the 8-unit handle, and overlaps its end.
                const float a = (-40.0f + 80.0f * p.reach) * PI / 180.0f;
                c.Disc(handX + std::sin(a) * 9.0f, handY + std::cos(a) * 9.0f, 2.8f, METAL);
            }
            break;
        case Weapon::STAFF:
            // Shaft top and orb share the offset, at most 2 units, so they move as one.
            c.Segment(handX, handY - 6.0f, handX, handY + 8.0f + thrust * 0.4f, 0.9f, WOOD);
            c.Disc(handX, handY + 9.0f + thrust * 0.4f, 2.4f, Color32{170, 90, 230, 255});
            break;
        case Weapon::BIG_SHIELD:
            // The shield spans the front and advances 2 units, while the blade beside it lengthens
            // from 6 to 11.
            c.Box(-7.0f, handY + 1.0f + p.reach * 2.0f, 7.0f, handY + 4.0f + p.reach * 2.0f, METAL);
            c.Stick(handX + 2.0f, handY, 0.0f, 6.0f + thrust, 1.0f, METAL);
            break;
        case Weapon::HARP:
            // The harp ignores the pose; its arc covers 260 degrees and leaves the lower left
            // open.
            c.Arc(handX - 3.0f, handY + 3.0f, 4.5f, -60.0f, 200.0f, 1.0f, Color32{214, 170, 40, 255});
            c.Segment(handX - 3.0f, handY + 0.0f, handX - 3.0f, handY + 6.5f, 0.4f, WHITE);
            break;
    }
}

// The flags choose which branch of DrawUnit runs, with siege tested before mounted; neither flag
// means on foot.
struct KindLook {
    Weapon weapon;
    bool mounted = false;
    bool siege = false;
};

// Also used by StandInUnitSize, so a type's picture and its size come from the same entry.
KindLook LookOf(TroopType type) {
    switch (type) {
        case TroopType::SWORD:
            return {Weapon::SWORD_SHIELD};
        case TroopType::DAGGER:
            return {Weapon::DAGGERS};
        case TroopType::ARMOR_PIKE:
            return {Weapon::PIKE};
        case TroopType::LONG_BOW:
            return {Weapon::BOW};
        case TroopType::CROSS_BOW:
            return {Weapon::CROSSBOW};
        case TroopType::CATAPULT:
            return {Weapon::HAMMER, false, true};
        case TroopType::BALLISTA:
            return {Weapon::CROSSBOW, false, true};
        case TroopType::MOUNTED_BOW:
            return {Weapon::BOW, true};
        case TroopType::MOUNTED_CROSS_BOW:
            return {Weapon::CROSSBOW, true};
        case TroopType::MOUNTED_ARMOR_LANCE:
            return {Weapon::LANCE, true};
        case TroopType::MOUNTED_PIKE:
            return {Weapon::PIKE, true};
        case TroopType::MOUNTED_HAMMER:
            return {Weapon::HAMMER, true};
        case TroopType::CMD_GLADIATOR_1:
            return {Weapon::SWORD_SHIELD};
        case TroopType::CMD_ARCHER_1:
            return {Weapon::BOW};
        case TroopType::CMD_YATOU_1:
            return {Weapon::DAGGERS};
        case TroopType::CMD_DEFENDER_1:
            return {Weapon::BIG_SHIELD};
        case TroopType::CMD_DWARF_1:
            return {Weapon::HAMMER};
        case TroopType::CMD_NERD_1:
            return {Weapon::CROSSBOW};
        case TroopType::CMD_HEAVY_WEAPON_1:
            return {Weapon::HAMMER};
        case TroopType::CMD_NECROMANCER_1:
            return {Weapon::STAFF};
        case TroopType::CMD_SWORDSMAN_1:
            return {Weapon::SWORD_SHIELD};
        case TroopType::CMD_NIJASU_1:
            return {Weapon::DAGGERS};
        case TroopType::CMD_WITCH_1:
            return {Weapon::STAFF};
        case TroopType::CMD_HARP_1:
            return {Weapon::HARP};
        // A type without its own entry still gets a picture: on foot with sword and shield.
        default:
            return {Weapon::SWORD_SHIELD};
    }
}

// Commanders are drawn from the player's pictures on both sides (their disc tells the side), so
// their colours stay clear of both side colours and of the selection highlight.
Color32 CommanderColour(TroopType type) {
    static constexpr std::array<Color32, 12> palette{{
        {214, 170, 40, 255},
        {150, 92, 204, 255},
        {72, 164, 92, 255},
        {232, 142, 40, 255},
        {44, 172, 172, 255},
        {222, 112, 184, 255},
        {164, 112, 72, 255},
        {160, 160, 170, 255},
        {164, 204, 64, 255},
        {212, 206, 96, 255},
        {112, 84, 164, 255},
        {64, 124, 64, 255},
    }};
    // Value 151 takes the first colour, and 163 wraps round to it again. The cast to an unsigned
    // type precedes the modulo, so the index stays inside the palette even for a value below 151.
    return palette[static_cast<size_t>(data::EnumValue(type) - 151) % palette.size()];
}

// Paints back to front, as later shapes cover earlier ones, and leaves outlining to the caller.
// The siege and mounted branches return early, so the code after them handles units on foot.
void DrawUnit(Cell& c, TroopType type, bool isPlayer, const Pose& p) {
    const KindLook look = LookOf(type);
    const bool commander = data::IsCommanderKind(type);
    // For a commander the side is ignored and both sides get the same picture.
    const Color32 body = commander ? CommanderColour(type) : (isPlayer ? PLAYER_BODY : OPPONENT_BODY);
    if (look.siege) {
        // A wheeled frame with its crew's colour on the frame.
        for (float wx : {-8.0f, 8.0f})
            for (float wy : {-8.0f, 7.0f}) c.Disc(wx, wy + p.stride * 0.6f, 2.6f, MANE);
        c.Box(-7.0f, -10.0f, 7.0f, 9.0f, WOOD);
        c.Box(-5.0f, -7.0f, 5.0f, 5.0f, body);
        if (type == TroopType::CATAPULT) {
            // The arm's tip goes from y = 9 at rest to -5 at full reach, and the stone is drawn on
            // that tip.
            const float arm = 9.0f - 14.0f * p.reach;
            c.Segment(0.0f, -4.0f, 0.0f, arm, 1.4f, WOOD);
            c.Disc(0.0f, arm, 3.0f, Color32{120, 118, 112, 255});
        } else {
            c.Arc(0.0f, 2.0f, 11.0f, 25.0f, 155.0f, 1.5f, WOOD);
            // The bolt's tip draws back from 14 to 11 at full reach.
            c.Segment(0.0f, -6.0f, 0.0f, 14.0f - 3.0f * p.reach, 1.0f, METAL);
        }
        return;
    }
    if (look.mounted) {
        // The horse from above, legs reaching out in turn while it runs.
        for (float side : {-1.0f, 1.0f}) {
            // `side` flips the stride, so one side stretches as the other gathers: at stride 1 the
            // right legs end at y = 10 and -11, the left ones at 4 and -5.
            c.Segment(side * 4.0f, 5.0f, side * 6.0f, 7.0f + 3.0f * p.stride * side, 1.2f, MANE);
            c.Segment(side * 4.0f, -6.0f, side * 6.0f, -8.0f - 3.0f * p.stride * side, 1.2f, MANE);
        }
        // Drawn after the legs to cover their inner ends, and before the rider, who sits on top.
        c.Segment(0.0f, -9.0f, 0.0f, 7.0f, 5.0f, HORSE);
        c.Segment(0.0f, 7.0f, 0.0f, 12.0f + p.stride, 2.6f, HORSE);
        c.Segment(0.0f, 6.0f, 0.0f, 11.0f + p.stride, 0.9f, MANE);
        c.Disc(0.0f, -1.0f, 4.8f + 0.2f * p.bob, body);
        c.Disc(0.0f, -0.5f, 2.6f, METAL);
        DrawWeapon(c, look.weapon, p, 4.0f, 1.0f, body);
        return;
    }
    const float r = commander ? 7.0f : 6.0f;
    // Larger than the body and set 1 unit back, so a dark rim stays visible behind it.
    if (commander) c.Disc(0.0f, -1.0f, 8.5f, Shade(body, 0.55f));  // the cape
    // Feet stepping out in turn while running.
    if (p.stride != 0.0f) {
        // The feet go under the body. At full stride a foot reaches about 6.5 from the centre,
        // showing just beyond a body of radius 6.
        c.Disc(-2.5f, 4.0f * p.stride, 1.8f, MANE);
        c.Disc(2.5f, -4.0f * p.stride, 1.8f, MANE);
    }
    c.Disc(0.0f, 0.0f, r + 0.3f * p.bob, body);
    // For a commander this is a gold disc, and the smaller skin disc drawn next leaves a gold ring
    // around the face.
    c.Disc(0.0f, 0.6f, r * 0.5f, commander ? Color32{214, 170, 40, 255} : SKIN);
    if (commander) c.Disc(0.0f, 0.6f, r * 0.32f, SKIN);
    // The hands scale with the body: (4.5, 3.3) for radius 6 and (5.25, 3.85) for radius 7.
    DrawWeapon(c, look.weapon, p, r * 0.75f, r * 0.55f, body);
}

enum class Effect { DISC, LINE, BAR, BLOT, FIGURE, RING, ARROW, KNIFE, STAR, ROCK, BURST, ORB, BADGE, SLASH };

// `pips` matters only for BADGE, and several shapes use fixed colours instead of `colour`.
struct EffectLook {
    Effect shape;
    Color32 colour = WHITE;
    int32_t pips = 0;
};

EffectLook EffectOf(ParticleAnimType clip) {
    using P = ParticleAnimType;
    switch (clip) {
        case P::UNIT_BG:
        case P::UNIT_BG_B:
        case P::CMD_BG:
            return {Effect::DISC};
        case P::TARGET_LINE:
            return {Effect::LINE};
        case P::LIVE_BAR_F:
            return {Effect::BAR};
        case P::TROOP_DEAD:
            return {Effect::BLOT, {112, 44, 40, 255}};
        case P::TROOP_FLEE:
            return {Effect::FIGURE, {176, 176, 184, 255}};
        case P::FORMATION_DISMISS_OPPONENT:
        case P::FORMATION_DISMISS_PLAYER:
        case P::INPUT_CONFIRM:
            return {Effect::RING};
        case P::BULLET_ARROW_T_BOW:
        case P::BULLET_ARROW_T_CAR:
        case P::BULLET_ARROW_CMD_R:
        case P::BULLET_ARROW_CMD_W:
            return {Effect::ARROW};
        case P::BULLET_DAGGER_T:
        case P::BULLET_DAGGER_CMD_1:
            return {Effect::KNIFE, METAL};
        case P::BULLET_DAGGER_CMD_2:
            return {Effect::STAR, METAL};
        case P::BULLET_ROCK:
            return {Effect::ROCK, {132, 126, 118, 255}};
        case P::BULLET_BOOM_ROCK:
            return {Effect::BURST, {255, 168, 40, 255}};
        case P::BULLET_BOOM_NECRO_P:
            return {Effect::BURST, {176, 92, 232, 255}};
        case P::BULLET_BOOM_NECRO_B:
            return {Effect::BURST, {92, 200, 112, 255}};
        case P::BULLET_NECRO:
            return {Effect::ORB, {168, 84, 228, 255}};
        case P::BULLET_WITCH:
            return {Effect::ORB, {92, 220, 112, 255}};
        case P::BULLET_HARP:
            return {Effect::ORB, {84, 220, 232, 255}};
        case P::BE_KNOCKED:
        case P::BE_HURTED:
        case P::LR_ATK:
        case P::MELEE_ATK:
            return {Effect::SLASH};
        default:
            break;
    }
    // Relies on the nine level clips having consecutive values from LEVEL_1 on, which becomes
    // level 1. Any other clip that reaches this point falls back to the plain disc.
    const int32_t level = data::EnumValue(clip) - data::EnumValue(P::LEVEL_1) + 1;
    if (level >= 1 && level <= 9) return {Effect::BADGE, {214, 170, 40, 255}, level};
    return {Effect::DISC};
}

// Unlike DrawUnit, this outlines for itself, since only some effects want a dark edge. `frame`
// counts from 0.
void DrawEffect(Cell& c, const EffectLook& look, int32_t frame) {
    // Frame 0 is drawn at size 1, frame 1 at 1.12 and frame 2 at 1.24.
    const float grow = 1.0f + 0.12f * static_cast<float>(frame);
    const Color32 col = look.colour;
    switch (look.shape) {
        case Effect::DISC:
            c.Disc(0.0f, 0.0f, 15.0f, WHITE);
            c.Ring(0.0f, 0.0f, 15.3f, 0.6f, Color32{176, 176, 176, 255});
            break;
        case Effect::LINE:
            c.Box(-7.0f, -16.0f, 7.0f, 16.0f, Color32{255, 255, 255, 210});
            break;
        case Effect::BAR:
            // Along the right edge of the disc it is drawn over; cut from the top as live drains.
            c.Box(11.0f, -16.0f, 15.0f, 16.0f, WHITE);
            break;
        case Effect::BLOT:
            c.Disc(0.0f, 0.0f, 7.0f - frame, col);
            c.Segment(-6.0f, -6.0f, 6.0f, 6.0f, 1.5f, Shade(col, 0.6f));
            c.Segment(-6.0f, 6.0f, 6.0f, -6.0f, 1.5f, Shade(col, 0.6f));
            c.Outline(OUTLINE);
            break;
        case Effect::FIGURE:
            c.Disc(0.0f, 0.0f, 6.0f, col);
            // The foot is on the left in frame 0 and on the right afterwards, which makes a step.
            c.Disc(frame == 0 ? -3.0f : 3.0f, 6.0f, 2.0f, MANE);
            c.Outline(OUTLINE);
            break;
        case Effect::RING:
            c.Ring(0.0f, 0.0f, 12.0f * grow, 1.8f, WHITE);
            break;
        case Effect::ARROW:
            // Drawn into narrow quads (0.4 to 0.6 wide): a thick shaft, a wide head at +y.
            c.Segment(0.0f, -14.0f, 0.0f, 8.0f, 3.5f, Color32{214, 168, 108, 255});
            // A triangle 12 units to either side at y = 5, narrowing to a point at y = 15.
            c.Fill(
                [](float x, float y) { return y >= 5.0f && y <= 15.0f && std::abs(x) <= (15.0f - y) * 1.2f; },
                METAL);
            c.Box(-10.0f, -15.0f, -4.0f, -9.0f, WHITE);
            c.Box(4.0f, -15.0f, 10.0f, -9.0f, WHITE);
            c.Outline(OUTLINE);
            break;
        case Effect::KNIFE:
            c.Segment(0.0f, -10.0f, 0.0f, -3.0f, 1.5f, WOOD);
            c.Segment(0.0f, -3.0f, 0.0f, 12.0f, 2.4f, col);
            break;
        case Effect::STAR:
            // Two loops of four arms make eight, 45 degrees apart. Each frame turns them 22.5
            // degrees, so frame 1's arms fall midway between those of frame 0.
            for (int32_t k = 0; k < 4; ++k)
                c.Stick(0.0f, 0.0f, 45.0f * static_cast<float>(k) + 22.5f * static_cast<float>(frame),
                        12.0f * grow, 1.6f, col);
            for (int32_t k = 0; k < 4; ++k)
                c.Stick(0.0f, 0.0f,
                        180.0f + 45.0f * static_cast<float>(k) + 22.5f * static_cast<float>(frame),
                        12.0f * grow, 1.6f, col);
            break;
        case Effect::ROCK:
            c.Disc(0.0f, 0.0f, 9.0f, col);
            c.Disc(2.5f, 2.5f, 3.5f, Shade(col, 0.7f));
            c.Outline(OUTLINE);
            break;
        case Effect::BURST:
            for (int32_t k = 0; k < 8; ++k)
                c.Stick(0.0f, 0.0f, 45.0f * static_cast<float>(k), 13.0f * grow, 2.0f, col);
            // Painted last so the pale core hides where the rays meet.
            c.Disc(0.0f, 0.0f, 6.0f * grow, Color32{255, 236, 150, 255});
            break;
        case Effect::ORB:
            c.Disc(0.0f, 0.0f, 9.0f * grow, Shade(col, 0.7f));
            c.Disc(0.0f, 0.0f, 6.0f * grow, col);
            c.Disc(-2.0f, 2.0f, 2.0f, WHITE);
            break;
        case Effect::BADGE:
            c.Disc(0.0f, 0.0f, 13.0f, col);
            // Pips fill a grid of three columns from the top left: k = 0 is at (-7, 7), k = 4 in
            // the centre and k = 8 at (7, -7), which is room for nine.
            for (int32_t k = 0; k < look.pips; ++k)
                c.Disc(-7.0f + 7.0f * static_cast<float>(k % 3), 7.0f - 7.0f * static_cast<float>(k / 3),
                       2.3f, OUTLINE);
            c.Outline(OUTLINE);
            break;
        case Effect::SLASH:
            // Drawn into quads four times wider than high (3.2 x 0.8): a crescent of a swing.
            c.Arc(0.0f, -40.0f + 4.0f * static_cast<float>(frame), 52.0f, 70.0f, 110.0f, 4.5f,
                  Color32{255, 255, 255, 235});
            // The circle's centre far below the cell makes the arc shallow, with its crest at y =
            // 12 in frame 0 and 4 higher each frame. This narrower opaque arc replaces the middle
            // of the translucent one, so both must share centre and radius.
            c.Arc(0.0f, -40.0f + 4.0f * static_cast<float>(frame), 52.0f, 75.0f, 105.0f, 2.0f, WHITE);
            break;
    }
}

}  // namespace

// Width and height given to every frame of a type's atlas. Commanders are tested first, so their
// size does not depend on their LookOf entry.
float StandInUnitSize(TroopType type) {
    if (data::IsCommanderKind(type)) return 2.0f;
    const KindLook look = LookOf(type);
    if (look.siege) return 2.2f;
    return look.mounted ? 2.0f : 1.6f;
}

// Lays out one row per animation and one column per frame. Row numbers are cast straight to
// UnitAnimType, so its values must run from 0 without gaps.
StandInAtlas MakeStandInAtlas(TroopType type, bool isPlayer, bool detailed) {
    StandInAtlas atlas;
    auto& record = atlas.record;
    record.MType = type;
    record.IsPlayer = isPlayer;
    record.IsMoreDetailsVer = detailed;
    record.width = ATLAS_COLUMNS * CELL;
    record.height = presentation::UNIT_ANIM_TYPE_COUNT * CELL;
    // Starts fully transparent, so columns beyond the record's frame count stay empty.
    atlas.pixels.assign(static_cast<size_t>(record.width) * static_cast<size_t>(record.height) * 4, 0);
    const int32_t frames = record.FrameCount();
    const float size = StandInUnitSize(type);
    for (int32_t a = 0; a < presentation::UNIT_ANIM_TYPE_COUNT; ++a)
        for (int32_t k = 0; k < frames; ++k) {
            // A fresh cell for each picture, so nothing of the previous pose remains.
            Cell cell;
            DrawUnit(cell, type, isPlayer, PoseOf(static_cast<presentation::UnitAnimType>(a), k, frames));
            cell.Outline(OUTLINE);
            cell.CopyTo(atlas.pixels, record.width, k * CELL, a * CELL);
            presentation::UnitTexAnimFrame frame;
            frame.Width = size;
            frame.Height = size;
            // Left, bottom, width and height as fractions of the atlas. It divides by the fixed
            // column count, not by `frames`, because the atlas keeps its full width even when
            // fewer frames are drawn.
            frame.UV = {static_cast<float>(k) / ATLAS_COLUMNS,
                        static_cast<float>(a) / presentation::UNIT_ANIM_TYPE_COUNT, 1.0f / ATLAS_COLUMNS,
                        1.0f / presentation::UNIT_ANIM_TYPE_COUNT};
            record.frames[static_cast<size_t>(a)].push_back(frame);
        }
    // Assigned after the loop, once every cell has been painted.
    record.pixels = atlas.pixels;
    return atlas;
}

// One row per clip and one column per frame. `frames` must be positive for the sheet to hold
// anything.
StandInSheet MakeStandInSheet(int32_t frames) {
    StandInSheet out;
    std::vector<ParticleAnimType> clips;
    // The order of the enum's entries fixes each clip's row.
    for (const auto& entry : data::kEnumEntries<ParticleAnimType>) clips.push_back(entry.value);
    const int32_t rows = static_cast<int32_t>(clips.size());
    out.sheet.width = frames * CELL;
    out.sheet.height = rows * CELL;
    out.pixels.assign(static_cast<size_t>(out.sheet.width) * static_cast<size_t>(out.sheet.height) * 4, 0);
    for (int32_t f = 0; f < frames; ++f)  // interleaved: every clip's frame f, then f + 1
        for (int32_t row = 0; row < rows; ++row) {
            Cell cell;
            DrawEffect(cell, EffectOf(clips[static_cast<size_t>(row)]), f);
            cell.CopyTo(out.pixels, out.sheet.width, f * CELL, row * CELL);
            // Appended in step with the loops, so the entry for a clip's row at frame f has index
            // f x rows + row.
            out.sheet.entries.push_back(
                {clips[static_cast<size_t>(row)],
                 {static_cast<float>(f) / static_cast<float>(frames),
                  static_cast<float>(row) / static_cast<float>(rows), 1.0f / static_cast<float>(frames),
                  1.0f / static_cast<float>(rows)}});
        }
    out.sheet.pixels = out.pixels;
    return out;
}

std::vector<uint8_t> MakeStandInIcon(TroopType type) {
    // Drawn at a quarter of the icon's size and shown in 4 x 4 blocks: the pictures are simple
    // shapes, and the icon files want 1024 x 1024.
    constexpr int32_t DRAWN = presentation::UnitIconRecord::UNIT_ICON_SIZE / 4;
    Cell cell(DRAWN);
    cell.Disc(0.0f, 0.0f, 15.5f, Color32{44, 50, 66, 255});
    cell.Ring(0.0f, 0.0f, 15.0f, 0.5f, Color32{214, 170, 40, 255});
    // The unit gets its own canvas because Outline changes only clear pixels: drawn straight onto
    // the opaque disc, it would get no edge. Cover then lays the outlined unit over the
    // background.
    Cell unit(DRAWN);
    // Frame 0 of IDLE has bob 0, so the unit stands at rest, in the player's colours unless it is
    // a commander.
    DrawUnit(unit, type, true, PoseOf(presentation::UnitAnimType::IDLE, 0, 8));
    unit.Outline(OUTLINE);
    cell.Cover(unit);
    std::vector<uint8_t> pixels(presentation::UnitIconRecord::PIXEL_BYTES, 0);
    // A zoom of 4 brings the quarter-size canvas back to the full icon width. The corners outside
    // the disc stay transparent.
    cell.CopyTo(pixels, presentation::UnitIconRecord::UNIT_ICON_SIZE, 0, 0, 4);
    return pixels;
}

// `formIndex` picks the shape in every sub-formation and in WBPosInfos, and is used without a
// range check, so it must be valid for all of them.
platform::Image MakeStandInFormationIcon(const data::FormationData& formation, int32_t formIndex) {
    static constexpr std::array<Color32, 4> groupColours{{
        {95, 143, 226, 255},
        {120, 190, 120, 255},
        {228, 150, 90, 255},
        {180, 130, 220, 255},
    }};
    constexpr int32_t EDGE = data::FormationData::MAX_LEN_OF_FORMATION_EDGE;
    constexpr int32_t HALF = data::FormationData::HALF_MAX_LEN_OF_FORMATION_EDGE;
    constexpr int32_t PITCH = STAND_IN_FORMATION_ICON_PIXELS / EDGE;
    // PITCH is rounded down, so the grid may be smaller than the icon; half of the leftover goes
    // to each side.
    constexpr int32_t MARGIN = (STAND_IN_FORMATION_ICON_PIXELS - PITCH * EDGE) / 2;
    platform::Image image(STAND_IN_FORMATION_ICON_PIXELS, STAND_IN_FORMATION_ICON_PIXELS);
    // Grid rows grow downward; the image's row 0 is its bottom.
    auto square = [&](const core::WarPos& pos, Color32 colour, int32_t inset) {
        // Positions count from the grid's centre, so adding HALF turns column -HALF into the first
        // square from the left.
        const int32_t left = MARGIN + (pos.Col + HALF) * PITCH;
        const int32_t top = MARGIN + (pos.Row + HALF) * PITCH;
        // `inset` trims all four sides, so drawing twice with a larger second inset leaves a
        // border of the first colour.
        for (int32_t y = top + inset; y < top + PITCH - inset; ++y)
            for (int32_t x = left + inset; x < left + PITCH - inset; ++x)
                image.Set(x, STAND_IN_FORMATION_ICON_PIXELS - 1 - y, colour);
    };
    const size_t shape = static_cast<size_t>(formIndex);
    for (size_t g = 0; g < formation.SubFormationDatasArray.size(); ++g)
        for (const core::WarPos& pos : formation.SubFormationDatasArray[g].FPosInfos[shape].left) {
            square(pos, OUTLINE, 1);
            // Insets 1 and 3 leave a dark border 2 pixels wide and a 2-pixel gap between
            // neighbours. A fifth group would reuse the first colour.
            square(pos, groupColours[g % groupColours.size()], 3);
        }
    // Drawn last and over the full pitch, so it stands out from the group squares and covers one
    // at the same position.
    square(formation.WBPosInfos[shape].left, OUTLINE, 0);
    square(formation.WBPosInfos[shape].left, Color32{236, 186, 0, 255}, 2);
    return image;
}

}  // namespace tools

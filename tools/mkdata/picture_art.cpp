// The stand-in art. Everyone who runs the game sees only this, so each cell must explain itself.
// Rules for every cell, including those later tables add:
// - A sprite the game turns, mirrors, or draws under about 48 px (ship, arms, shots, bullets,
//   items, enemies, bosses, stage objects, sparks, particles) carries no words: a shape by role,
//   a colour by kind, and a dark rim so it reads on every stage's tiles. Its kind comes from the
//   handle table it is cut into (KindOf); a new sprite table joins that list.
// - Words only on large cells drawn upright, and then the words the player should read (a caption,
//   a banner, a menu word, a name plate), all from the list of stand-in words (stand_in_words.h),
//   never the table's name for the cell (WordsOf, SparkWords). Speech is groups of dots.
// - Where the game draws a cell partly off screen, or lays other pictures over part of it, the
//   cell's ink goes where it shows: no text cut off, none under another picture, none over
//   another text, on any screen.
// - Each stage has its own palette and pattern, with its number faint in the tiles.
// - Pictures the game paints over (the panel, the closet) show their labels and slots where the
//   painters put their numbers, bars and figures.
// - What the game draws row after row at a pitch (the closet's cursor and cells, the font in the
//   replay list) keeps within that pitch, clear of the next row, and whole on screen in the last.
// - Costumes are layers of one figure, each part inside both boxes it is shown in, the closet's slot
//   and the roulette's reel window, at its column's lift (partRows).
// - Enemy fire (bullets, beams, muzzle flashes) is warm or pink with a light core; the player's
//   shots are cool. No enemy bullet shares its main hue with a player's shot.
// - A picture the game lays over another keeps the transparent colour around what it shows
//   (flip-book pictures over their backdrop, credit lines over each other, talk portraits over
//   the field).
// - Nothing random and nothing from the clock: the same bytes on every run.
#include "tools/mkdata/picture_art.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/stage/pictures.h"
#include "core/stage/stage_pictures.h"
#include "frontend/cutscenes.h"
#include "frontend/ending.h"
#include "frontend/picture_tables.h"
#include "frontend/results.h"
#include "frontend/roulette.h"
#include "frontend/title_menu.h"
#include "frontend/transformation.h"
#include "tools/mkdata/people.h"
#include "tools/mkdata/picture_files.h"
#include "tools/mkdata/stand_in_words.h"
#include "tools/mkdata/text.h"

namespace {

std::string Lower(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool EndsWith(const std::string& text, const char* suffix) {
    std::string s = suffix;
    return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}

// Colours by role; none lies near magenta, so compression never turns a colour transparent, and
// none is the text outline's, so a cell's words can be told from its shapes.
struct RoleColours {
    Rgb fill, dark, text;
};

RoleColours ColoursOf(PictureRole role) {
    switch (role) {
    case ROLE_SHIP: return {{40, 200, 255}, {10, 70, 140}, {255, 255, 255}};
    case ROLE_ARM: return {{70, 200, 80}, {20, 90, 30}, {255, 255, 255}};
    case ROLE_SHOT: return {{255, 235, 70}, {200, 120, 0}, {40, 30, 0}};
    case ROLE_BULLET: return {{255, 80, 40}, {255, 240, 220}, {255, 255, 255}};
    case ROLE_ENEMY: return {{210, 40, 40}, {90, 10, 10}, {255, 255, 255}};
    case ROLE_BOSS: return {{120, 70, 200}, {40, 20, 90}, {255, 255, 255}};
    case ROLE_ITEM: return {{240, 200, 0}, {120, 80, 0}, {255, 255, 255}};
    case ROLE_EFFECT: return {{120, 190, 255}, {20, 60, 120}, {255, 255, 255}};
    case ROLE_EXPLOSION: return {{255, 140, 0}, {255, 230, 90}, {255, 255, 255}};
    case ROLE_TILE: return {{60, 110, 70}, {30, 60, 40}, {220, 240, 220}};
    case ROLE_PORTRAIT: return {{230, 185, 150}, {90, 60, 120}, {255, 255, 255}};
    case ROLE_WINDOW: return {{20, 35, 100}, {200, 210, 255}, {255, 255, 255}};
    case ROLE_PANEL: return {{50, 55, 75}, {170, 180, 200}, {255, 255, 255}};
    case ROLE_CAPTION: return {{25, 25, 35}, {220, 200, 60}, {255, 240, 120}};
    case ROLE_SCREEN: return {{30, 40, 70}, {80, 100, 150}, {255, 255, 255}};
    case ROLE_DIGITS: return {{0, 0, 0}, {0, 0, 0}, {255, 255, 255}};
    case ROLE_FONT: return {{0, 0, 0}, {0, 0, 0}, {255, 255, 255}};
    case ROLE_STORY: return {{150, 170, 210}, {60, 50, 80}, {255, 255, 255}};
    case ROLE_STORY_FRAME: return {{110, 75, 45}, {50, 30, 15}, {255, 230, 190}};
    }
    return {{128, 128, 128}, {64, 64, 64}, {255, 255, 255}};
}

constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kRim = {28, 24, 36};   // the dark edge that keeps a sprite readable on any tile

// Enemy fire is warm or pink and the player's shots are cool, so a new player never takes one for
// the other. The pinks keep their green at 60 or more, well off magenta, so no compression of a
// sheet can turn one transparent.
const Rgb enemyFireColours[8] = {{240, 60, 40},  {255, 125, 30}, {245, 60, 120}, {255, 185, 40},
                                 {225, 75, 215}, {250, 95, 65},  {255, 95, 170}, {235, 70, 150}};
const Rgb playerShotColours[6] = {{70, 220, 255}, {80, 230, 130},  {120, 130, 255},
                                  {60, 225, 195}, {150, 240, 90}, {90, 160, 255}};

// A bright colour around the wheel; the band around magenta is skipped.
Rgb HueColour(int step, int saturation = 230, int value = 255) {
    int hue = (step * 97) % 300;   // degrees 0-299 with 300 taken out below
    if (hue >= 270) hue += 60;     // 270-329 lies near magenta
    hue %= 360;
    int sector = hue / 60, f = (hue % 60) * 255 / 60;
    int p = value * (255 - saturation) / 255, q = value * (255 - saturation * f / 255) / 255;
    int t = value * (255 - saturation * (255 - f) / 255) / 255;
    int r = value, g = t, b = p;
    switch (sector) {
    case 0: r = value, g = t, b = p; break;
    case 1: r = q, g = value, b = p; break;
    case 2: r = p, g = value, b = t; break;
    case 3: r = p, g = q, b = value; break;
    case 4: r = t, g = p, b = value; break;
    default: r = value, g = p, b = q; break;
    }
    return {uint8_t(r), uint8_t(g), uint8_t(b)};
}

// A string's own number, for choosing among stand-ins by name.
unsigned Hash(const std::string& text) {
    unsigned sum = 0;
    for (char c : text) sum = sum * 31 + static_cast<unsigned char>(c);
    return sum;
}

// Story panels take their sky from their name, so neighbouring panels of a scene differ.
Rgb StorySky(const std::string& label) {
    static const Rgb skies[] = {{150, 170, 210}, {200, 160, 120}, {120, 170, 140}, {180, 140, 190},
                                {210, 190, 110}, {110, 150, 190}, {190, 120, 120}, {140, 140, 160}};
    return skies[Hash(label) % (sizeof skies / sizeof skies[0])];
}

// ---- which sprite a cell is ------------------------------------------------------------------

enum CellFamily {
    FAMILY_NONE, FAMILY_SHIP, FAMILY_COMPANION, FAMILY_ARM, FAMILY_GHOST, FAMILY_DANGER, FAMILY_ITEM,
    FAMILY_SPARK, FAMILY_ENEMY, FAMILY_BOSS, FAMILY_SHOT, FAMILY_BLAST, FAMILY_BULLET, FAMILY_PARTICLE,
    FAMILY_STAGE_OBJECT, FAMILY_COSTUME, FAMILY_SHIELD, FAMILY_WARP, FAMILY_SCENERY,
    FAMILY_FIELD_BACKDROP,   // kind 0 the overlay scene, 1 the curtain that fades in before it
    FAMILY_FLIP_BOOK, FAMILY_FLICKER, FAMILY_CREDIT,
    FAMILY_PORTRAIT,       // frame: the index in portraitSprites
    FAMILY_TITLE_FIGURE,   // kind 0 the intro's character, 1 the menu's
    FAMILY_SPEECH,         // kind 0 a talk strip, 1 a story line, 2 the transformation's line
    FAMILY_NAME_PLATE,     // frame: the plate's index
    FAMILY_TAIL,           // kind 0 towards the player at the left, 1 towards the partner
    FAMILY_REEL,           // kind 0 the reel window, 1 the machine
    FAMILY_GLOW,           // what the title adds over its logo as it appears
    FAMILY_SUBTITLE,       // kind 0 the title's subtitle, 1 what the title adds over it as it appears
};

struct CellKind {
    CellFamily family;
    int kind, frame;
};

struct SpriteTable {
    const ImageHandle* first;
    int kinds, frames;
    CellFamily family;
    int firstKind;
};

// Where `cell` lies in the handles first[0 .. count-1]; -1 when it is not one of them.
int IndexIn(const ImageHandle* cell, const ImageHandle* first, int count) {
    auto at = reinterpret_cast<uintptr_t>(cell), start = reinterpret_cast<uintptr_t>(first);
    if (at < start || at >= start + size_t(count) * sizeof(ImageHandle)) return -1;
    return int((at - start) / sizeof(ImageHandle));
}

CellKind KindOf(const ImageHandle* cell) {
    const SpriteTable tables[] = {
        {&shipSprites[0][0], 2, 30, FAMILY_SHIP, 0},
        {&companionSprites[0][0], 2, 4, FAMILY_COMPANION, 0},
        {&armSprites[0][0], 17, 4, FAMILY_ARM, 0},
        {&warpGhostSprites[0], 1, 4, FAMILY_GHOST, 0},
        {&dangerMarkerSprites[0], 1, 5, FAMILY_DANGER, 0},
        {&itemSprites[0], 21, 1, FAMILY_ITEM, 0},
        {&effectSprites[0], 69, 1, FAMILY_SPARK, 2},
        {&enemySprites[0][0], 32, 16, FAMILY_ENEMY, 0},
        {&bossSprites[0][0], 32, 16, FAMILY_BOSS, 0},
        {&shotSprites[0][0], 21, 8, FAMILY_SHOT, 0},
        {&blastSprites[0], 1, 4, FAMILY_BLAST, 0},
        {&bulletSprites[0][0], 40, 16, FAMILY_BULLET, 0},
        {&particleSprites[0][0], 12, 12, FAMILY_PARTICLE, 0},
        {&stageObjectSprites[0][0], 10, 6, FAMILY_STAGE_OBJECT, 0},
        {&costumeSprites[0][0], 5, 4, FAMILY_COSTUME, 0},
        {&shieldSprite, 1, 1, FAMILY_SHIELD, 0},
        {&warpRingSprite, 1, 1, FAMILY_WARP, 0},
        {&warpCoreSprite, 1, 1, FAMILY_WARP, 1},
        {&scenerySprites[0], 1, 8, FAMILY_SCENERY, 0},
        {&melScenePicture, 1, 1, FAMILY_FIELD_BACKDROP, 0},
        {&overlayPicture, 1, 1, FAMILY_FIELD_BACKDROP, 1},
        {&flipBookPictures[0], 1, FLIP_BOOK_PICTURES, FAMILY_FLIP_BOOK, 0},
        {&transformationBackdropA[0], 1, TRANSFORMATION_BACKDROPS, FAMILY_FLICKER, 0},
        {&transformationBackdropB[0], 1, TRANSFORMATION_BACKDROPS, FAMILY_FLICKER, 1},
        {&creditLines[0][0], CREDIT_BLOCKS, CREDIT_LINES, FAMILY_CREDIT, 0},
        {&portraitSprites[0], 1, 14, FAMILY_PORTRAIT, 0},
        {&titleCharacterA, 1, 1, FAMILY_TITLE_FIGURE, 0},
        {&titleCharacterB, 1, 1, FAMILY_TITLE_FIGURE, 1},
        {&talkStrips[0], 1, 16, FAMILY_SPEECH, 0},
        {&cutsceneStrips[0], 1, SCENE_STRIPS_MAX, FAMILY_SPEECH, 1},
        {&transformationCaption, 1, 1, FAMILY_SPEECH, 2},
        {&namePlates[0], 1, NAME_PLATE_COUNT, FAMILY_NAME_PLATE, 0},
        {&transformationPlate, 1, 1, FAMILY_NAME_PLATE, 0},
        {&talkTailLeftSprite, 1, 1, FAMILY_TAIL, 0},
        {&talkTailRightSprite, 1, 1, FAMILY_TAIL, 1},
        {&rouletteWindow, 1, 1, FAMILY_REEL, 0},
        {&rouletteMachine, 1, 1, FAMILY_REEL, 1},
        {&titleLogoFlash, 1, 1, FAMILY_GLOW, 0},
        {&titleSubtitle, 1, 1, FAMILY_SUBTITLE, 0},
        {&titleSubtitleFlash, 1, 1, FAMILY_SUBTITLE, 1},
    };
    for (const SpriteTable& table : tables) {
        int index = IndexIn(cell, table.first, table.kinds * table.frames);
        if (index >= 0) return {table.family, table.firstKind + index / table.frames, index % table.frames};
    }
    return {FAMILY_NONE, 0, 0};
}

// The words of the spark pictures that stand for words; every other spark is a shape.
const char* SparkWords(int kind) {
    if (kind == 2 || kind == 3) return "SHIELD FULL";
    if (kind == 24) return "TIME";
    if (kind >= 39 && kind <= 48) return "BONUS";
    if (kind == 55) return "HIT!";
    return nullptr;
}

// ---- sprites: shapes by role, colour by kind ---------------------------------------------------

// A shape drawn with a dark rim one pixel wider all round.
template <typename Shape>
void Rimmed(Raster& raster, Shape shape, int x, int y, int w, int h, Rgb fill) {
    shape(raster, x, y, w, h, kRim);
    if (w > 4 && h > 4) shape(raster, x + 1, y + 1, w - 2, h - 2, fill);
}

bool Elongated(int w, int h) { return w >= 2 * h || h >= 2 * w; }

void PaintShip(Raster& raster, int x, int y, int w, int h, Rgb fill, Rgb dark) {
    // an arrow: a triangle with a notch cut from its tail, a cockpit near the nose
    Rimmed(raster, FillTriangleUp, x, y, w, h, fill);
    FillTriangleUp(raster, x + w * 3 / 10, y + h * 7 / 10, w - 2 * (w * 3 / 10), h - h * 7 / 10, kMagenta);
    FillTriangleUp(raster, x + w * 3 / 8, y + h / 5, w - 2 * (w * 3 / 8), h / 2, dark);
    FillEllipse(raster, x + w / 2 - w / 12, y + h / 3, w / 6 + 1, h / 7, kWhite);
}

void PaintArm(Raster& raster, int x, int y, int w, int h, int kind, int frame) {
    Rgb fill = HueColour(kind * 3 + 1, 170);
    Rimmed(raster, FillTriangleUp, x + w / 3, y + 1, w - 2 * (w / 3), h / 2, Mix(fill, kWhite, 110));
    Rimmed(raster, FillEllipse, x + w / 6, y + h / 4, w - 2 * (w / 6), h * 5 / 8, fill);
    // the weapon's mark in the middle, turning with the frame
    int cx = x + w / 2, cy = y + h / 4 + h * 5 / 16, r = std::max(2, w / 8);
    Rgb mark = Mix(fill, kRim, 170);
    switch (kind % 4) {
    case 0: FillEllipse(raster, cx - r, cy - r, 2 * r, 2 * r, mark); break;
    case 1: FillRect(raster, cx - r, cy - r / 3 - 1, 2 * r, r * 2 / 3 + 2, mark); break;
    case 2: FillDiamond(raster, cx - r, cy - r, 2 * r, 2 * r, mark); break;
    default: FillRing(raster, cx - r, cy - r, 2 * r, 2 * r, 2, mark); break;
    }
    if (frame % 2 == 1) FillEllipse(raster, cx - 2, cy - 2, 4, 4, kWhite);
}

void PaintShot(Raster& raster, int x, int y, int w, int h, int kind, int frame) {
    Rgb fill = playerShotColours[kind % 6];
    if (Elongated(w, h)) {
        Rimmed(raster, FillEllipse, x, y, w, h, fill);
        FillEllipse(raster, x + w / 4, y + h / 4, w - 2 * (w / 4), h - 2 * (h / 4), kWhite);
        return;
    }
    int inset = frame % 2 == 0 ? 3 : 4;
    switch (kind % 3) {
    case 0:
        Rimmed(raster, FillDiamond, x, y, w, h, fill);
        FillDiamond(raster, x + w / inset, y + h / inset, w - 2 * (w / inset), h - 2 * (h / inset), kWhite);
        break;
    case 1:   // a four-pointed star
        FillDiamond(raster, x, y + h * 3 / 8, w, h - 2 * (h * 3 / 8), fill);
        FillDiamond(raster, x + w * 3 / 8, y, w - 2 * (w * 3 / 8), h, fill);
        FillEllipse(raster, x + w / inset, y + h / inset, w - 2 * (w / inset), h - 2 * (h / inset), kWhite);
        break;
    default:
        FillRing(raster, x, y, w, h, std::max(2, std::min(w, h) / 6), fill);
        FillEllipse(raster, x + w * 3 / 8, y + h * 3 / 8, w - 2 * (w * 3 / 8), h - 2 * (h * 3 / 8), kWhite);
        break;
    }
}

// Enemy fire: a warm or pink body with a light core.
void PaintBullet(Raster& raster, int x, int y, int w, int h, Rgb fill, int frame) {
    Rimmed(raster, FillEllipse, x, y, w, h, fill);
    int inset = frame % 2 == 0 ? 3 : 4;
    int iw = std::max(1, w - 2 * (w / inset)), ih = std::max(1, h - 2 * (h / inset));
    FillEllipse(raster, x + (w - iw) / 2, y + (h - ih) / 2, iw, ih, Mix(fill, kWhite, 200));
}

void PaintItem(Raster& raster, int x, int y, int w, int h, int type) {
    Rgb fill = HueColour(type * 7 + 3, 210);
    Rimmed(raster, FillDiamond, x, y, w, h, fill);
    FillDiamond(raster, x + w / 4, y + h / 4, w - 2 * (w / 4), h - 2 * (h / 4), Mix(fill, kWhite, 150));
    // a mark by type, so items of near colours still differ
    int cx = x + w / 2, cy = y + h / 2;
    Rgb mark = Mix(fill, kRim, 190);
    switch (type % 3) {
    case 0: FillEllipse(raster, cx - 2, cy - 2, 5, 5, mark); break;
    case 1: FillRect(raster, cx - 4, cy - 1, 9, 3, mark); break;
    default: FillRect(raster, cx - 1, cy - 4, 3, 9, mark); break;
    }
}

void PaintEnemy(Raster& raster, int x, int y, int w, int h, int kind, int frame) {
    // warm, dark-edged bodies; the shape changes with the kind
    static const Rgb bodies[] = {{210, 50, 40},  {220, 120, 30}, {170, 60, 110}, {200, 170, 40},
                                 {150, 80, 40},  {230, 80, 80},  {120, 140, 40}, {190, 100, 150}};
    Rgb fill = bodies[kind % 8];
    switch (kind / 8 % 4 == 0 ? kind % 4 : (kind + 1) % 4) {
    case 0: Rimmed(raster, FillDiamond, x, y, w, h, fill); break;
    case 1: Rimmed(raster, FillEllipse, x, y, w, h, fill); break;
    case 2: Rimmed(raster, FillTriangleDown, x, y, w, h, fill); break;
    default:
        Rimmed(raster, FillRect, x + w / 8, y + h / 8, w - 2 * (w / 8), h - 2 * (h / 8), fill);
        FillDiamond(raster, x + w / 4, y + h / 4, w - 2 * (w / 4), h - 2 * (h / 4), Mix(fill, kRim, 120));
        break;
    }
    int ew = std::max(2, w / 5), eh = std::max(2, h / 5);
    Rgb eye = frame % 2 == 0 ? Rgb{255, 240, 120} : kWhite;
    Rimmed(raster, FillEllipse, x + (w - ew) / 2, y + (h - eh) / 2, ew, eh, eye);
}

void PaintBoss(Raster& raster, int x, int y, int w, int h, int kind, int frame) {
    Rgb fill = HueColour(kind * 11 + 7, 140, 200);
    Rgb plate = Mix(fill, kRim, 110);
    switch (kind % 3) {
    case 0: Rimmed(raster, FillEllipse, x, y, w, h, fill); break;
    case 1: Rimmed(raster, FillDiamond, x, y, w, h, fill); break;
    default:
        Rimmed(raster, FillRect, x, y, w, h, fill);
        FrameRect(raster, x + 3, y + 3, w - 6, h - 6, plate);
        break;
    }
    FillRing(raster, x + w / 4, y + h / 4, w - 2 * (w / 4), h - 2 * (h / 4), std::max(2, std::min(w, h) / 16), plate);
    int cw = std::max(3, w / 6), ch = std::max(3, h / 6);
    Rimmed(raster, FillEllipse, x + (w - cw) / 2, y + (h - ch) / 2, cw, ch,
           frame % 2 == 0 ? Rgb{255, 220, 90} : Rgb{255, 120, 60});
}

void PaintStageObject(Raster& raster, int x, int y, int w, int h, int kind) {
    Rgb fill = Mix(HueColour(kind * 13, 90, 170), Rgb{140, 130, 110}, 128);
    Rimmed(raster, FillRect, x, y, w, h, fill);
    FrameRect(raster, x + 3, y + 3, w - 6, h - 6, Mix(fill, kRim, 120));
    for (int bx : {x + 5, x + w - 9})
        for (int by : {y + 5, y + h - 9}) FillEllipse(raster, bx, by, 4, 4, Mix(fill, kWhite, 120));
}

void PaintExplosion(Raster& raster, int x, int y, int w, int h, CellKind cell, int frame) {
    // grows with the frame, so a played sequence reads as a burst; colour by particle row
    Rgb outer = {255, 140, 0}, inner = {255, 230, 90};
    if (cell.family == FAMILY_PARTICLE && cell.kind >= 9) outer = {90, 170, 255}, inner = {220, 240, 255};
    if (cell.family == FAMILY_PARTICLE && cell.kind == 8) outer = {40, 200, 255}, inner = kWhite;
    if (cell.family == FAMILY_PARTICLE && (cell.kind == 3 || cell.kind == 4)) outer = {255, 220, 60}, inner = kWhite;
    int step = frame % 12 + 4;
    int ew = w * step / 16, eh = h * step / 16;
    FillEllipse(raster, x + (w - ew) / 2, y + (h - eh) / 2, ew, eh, outer);
    FillEllipse(raster, x + (w - ew / 2) / 2, y + (h - eh / 2) / 2, ew / 2, eh / 2, inner);
}

void PaintSpark(Raster& raster, int x, int y, int w, int h, int kind, int frame) {
    if (kind >= 4 && kind <= 23) {
        // the shield gauge's drip: a bright notch running along the bars
        int at = x + 9 + (frame % 20) * 125 / 20;
        FillRect(raster, at, y + 3, 6, 8, {200, 255, 255});
        return;
    }
    if (kind == 35) {   // the shield gauge full: both bars framed
        FrameRect(raster, x + 8, y + 2, 63, 10, kWhite);
        FrameRect(raster, x + 77, y + 2, 63, 10, kWhite);
        return;
    }
    Rimmed(raster, FillDiamond, x, y, w, h, HueColour(kind));
}

// ---- stage tiles -------------------------------------------------------------------------------

struct StagePalette {
    Rgb base, accent, line;
};

const StagePalette stagePalettes[7] = {
    {{60, 60, 70}, {80, 80, 90}, {40, 40, 50}},
    {{50, 110, 60}, {72, 138, 78}, {34, 80, 44}},     // 1: fields
    {{170, 140, 80}, {192, 162, 104}, {128, 100, 58}}, // 2: sand
    {{30, 72, 140}, {52, 104, 172}, {20, 50, 108}},    // 3: sea
    {{88, 94, 106}, {120, 126, 138}, {58, 62, 72}},    // 4: metal
    {{112, 42, 30}, {150, 72, 40}, {72, 26, 20}},      // 5: rock and fire
    {{40, 30, 72}, {70, 56, 112}, {24, 18, 46}},       // 6: night
};

// The stage a sheet belongs to, from the number in its name; 0 when it has none.
int StageOfPath(const std::string& path) {
    for (char c : path)
        if (c >= '1' && c <= '6') return c - '0';
    return 0;
}

// Patterns repeat every 120 px down and across, so neighbouring tiles meet without a seam.
void PaintTile(Raster& raster, int x, int y, int w, int h, int stage, bool far, int id) {
    StagePalette palette = stagePalettes[stage];
    if (far) palette = {Mix(palette.base, kRim, 90), Mix(palette.accent, kRim, 90), Mix(palette.line, kRim, 90)};
    FillRect(raster, x, y, w, h, palette.base);
    for (int py = 0; py < h; py++)
        for (int px = 0; px < w; px++) {
            int u = px % 120, v = py % 120;
            bool accent = false, line = false;
            switch (stage) {
            case 1: accent = (u / 60 + v / 60) % 2 == 0; line = u % 60 == 0 || v % 60 == 0; break;
            case 2: accent = (u + v) % 40 < 14; line = (u + v) % 40 == 0; break;
            case 3: {
                int wave = (u % 40 < 20 ? u % 20 : 20 - u % 20) / 4;
                accent = (v + wave) % 30 < 6;
                line = (v + wave) % 30 == 6;
                break;
            }
            case 4: accent = (u / 40 + v / 30) % 2 == 0; line = u % 40 == 0 || v % 30 == 0; break;
            case 5: {
                int du = u % 40 - 20, dv = v % 40 - 20;
                accent = du * du + dv * dv < 120;
                line = du * du + dv * dv >= 120 && du * du + dv * dv < 150;
                break;
            }
            case 6: accent = (u * 7 + v * 13) % 97 == 0 || (u * 3 + v * 11) % 89 == 0; line = u % 60 == 30 && v % 4 < 2; break;
            default: line = u % 40 == 0 || v % 40 == 0; break;
            }
            if (accent) Plot(raster, x + px, y + py, palette.accent);
            if (line) Plot(raster, x + px, y + py, palette.line);
        }
    // the stage's number, faint, in two places that move with the tile
    if (stage > 0) {
        std::string number = std::to_string(stage);
        Rgb faint = Mix(palette.base, kWhite, 36);
        int size = std::min(h - 10, 90);
        int at = (id * 150) % std::max(1, w - size);
        DrawTextPlainCentred(raster, x + at, y, std::min(w, size), h, number, size, faint);
        if (w >= 360) DrawTextPlainCentred(raster, x + (at + w / 2) % (w - size), y, size, h, number, size, faint);
    }
}

// ---- the panel, the closet and the costumes --------------------------------------------------------

void Label(Raster& raster, int x, int y, const char* text, int size, Rgb color) {
    DrawText(raster, x, y, text, size, color);
}

// Where the game paints the panel's numbers and bars (screen x less 480).
void PaintPanel(Raster& raster) {
    const Rgb back = {38, 44, 66}, recess = {18, 22, 36}, edge = {150, 160, 190}, label = {255, 220, 120};
    FillRect(raster, 0, 0, raster.width, raster.height, back);
    FrameRect(raster, 0, 0, raster.width, raster.height, edge);
    FrameRect(raster, 2, 2, raster.width - 4, raster.height - 4, Mix(back, edge, 100));
    DrawTextCentred(raster, 4, 10, raster.width - 8, 30, "ORVANTE", 22, {150, 220, 255});
    Label(raster, 8, 56, "HI-SCORE", 13, label);
    FillRect(raster, 6, 74, raster.width - 12, 28, recess);
    Label(raster, 8, 101, "SCORE", 13, label);
    FillRect(raster, 6, 119, raster.width - 12, 28, recess);
    Label(raster, 8, 198, "SHIELD", 13, label);
    FillRect(raster, 15, 218, 63, 11, recess);
    FillRect(raster, 84, 218, 63, 11, recess);
    Label(raster, 8, 246, "WARP", 13, label);
    FillRect(raster, 15, 266, 132, 11, recess);
    FillRect(raster, 44, 352, 74, 102, recess);   // where the dressed figure stands
    FrameRect(raster, 44, 352, 74, 102, edge);
    Label(raster, 120, 364, "LIVES", 9, label);
    FillRect(raster, 134, 385, 23, 29, recess);
}

const Rgb costumeRowColours[5] = {{225, 70, 70}, {70, 150, 240}, {80, 200, 100}, {240, 200, 50}, {180, 110, 230}};
const char* const costumeRowWords[5] = {"RED", "BLUE", "GREEN", "YELLOW", "PURPLE"};
const char* const costumePartWords[4] = {"HAIR", "TOP", "SKIRT", "SHOES"};   // the closet's headings
const Rgb kSkin = {236, 192, 160};
const Rgb kStaff = {90, 60, 120}, kStaffGem = {170, 220, 255};

// The rows of its 94-row cell each column's part covers: its first row and one past its last. Each
// part is drawn from its first row, and the screens that show the parts lay their boxes around
// these rows: the closet's slots and the roulette's reel window, each at its column's lift.
const int partRows[4][2] = {{1, 34}, {32, 58}, {32, 94}, {60, 92}};

// Column 0 is the head and hair, 1 the top, 2 the skirt and the staff, 3 the legs and shoes; drawn
// at one place they layer into one figure holding the staff at its side.
void PaintCostume(Raster& raster, int x, int y, int row, int column) {
    Rgb colour = costumeRowColours[row % 5], shade = Mix(colour, kRim, 110);
    const int top = y + partRows[column][0], end = y + partRows[column][1];
    switch (column) {
    case 0:
        Rimmed(raster, FillEllipse, x + 20, end - 26, 26, 26, kSkin);
        Rimmed(raster, FillEllipse, x + 17, top + 2, 32, 14, colour);
        FillRect(raster, x + 17, top + 9, 6, 18, colour);
        FillRect(raster, x + 43, top + 9, 6, 18, colour);
        FillTriangleDown(raster, x + 44, top, 12, 10, shade);   // the bow
        FillTriangleUp(raster, x + 44, top + 8, 12, 10, shade);
        FillEllipse(raster, x + 27, top + 18, 3, 4, kRim);
        FillEllipse(raster, x + 37, top + 18, 3, 4, kRim);
        break;
    case 1:
        Rimmed(raster, FillEllipse, x + 10, end - 24, 12, 24, colour);   // sleeves
        Rimmed(raster, FillEllipse, x + 44, end - 24, 12, 24, colour);
        Rimmed(raster, FillRect, x + 19, top, 28, end - top, colour);
        FillTriangleDown(raster, x + 27, top + 1, 12, 8, kWhite);       // the collar
        FillRect(raster, x + 32, top + 10, 2, 14, shade);
        break;
    case 2:
        Rimmed(raster, FillTriangleUp, x + 9, top + 16, 48, 32, colour);
        FillRect(raster, x + 14, top + 42, 38, 3, shade);                // the hem
        // the staff, its gem at the shoulder and its foot on the ground; the same in every row
        FillRect(raster, x + 5, top + 8, 3, end - top - 8, kStaff);
        Rimmed(raster, FillEllipse, x + 1, top, 11, 11, kStaffGem);
        break;
    default:
        FillRect(raster, x + 24, top, 7, 28, kSkin);
        FillRect(raster, x + 35, top, 7, 28, kSkin);
        Rimmed(raster, FillRect, x + 21, end - 8, 12, 8, colour);       // shoes
        Rimmed(raster, FillRect, x + 33, end - 8, 12, 8, colour);
        break;
    }
}

// The closet draws its cursor at (264 + 91 c, 34 + 89 r) for column c and row r, and each part over
// the slot at its place, from row 43 + 89 r of the screen to row 104 + 89 r (partRows, the closet's
// lifts 9, -12, -28, -30 and its y 39 + 89 r). The cursor keeps to 80 of its picture's rows, so the
// fifth row's stays whole above the screen's foot, and rings the slot 4 px in, so the slot leaves 4
// rows of room above and below the parts.
enum {
    CLOSET_X = 264, CLOSET_Y = 34, CLOSET_COLUMN_PITCH = 91, CLOSET_ROW_PITCH = 89,
    CLOSET_CURSOR_ROWS = 80, CLOSET_SLOT_INSET = 4,
};

void PaintClosetBack(Raster& raster) {
    const Rgb back = {44, 36, 60}, slot = {64, 56, 86}, edge = {140, 130, 170};
    const int cursorW = 82, slotW = cursorW - 2 * CLOSET_SLOT_INSET, slotH = CLOSET_CURSOR_ROWS - 2 * CLOSET_SLOT_INSET;
    FillRect(raster, 0, 0, raster.width, raster.height, back);
    DrawTextCentred(raster, 10, 20, 230, 40, "CLOSET", 30, {255, 220, 140});
    FillRect(raster, 46, 184, 86, 114, slot);   // the stand of the dressed figure
    FrameRect(raster, 46, 184, 86, 114, edge);
    for (int column = 0; column < 4; column++) {
        const int x = CLOSET_X + CLOSET_COLUMN_PITCH * column;
        DrawTextCentred(raster, x, 6, cursorW, 24, costumePartWords[column], 14, {220, 210, 255});
        for (int row = 0; row < 5; row++) {
            const int y = CLOSET_Y + CLOSET_ROW_PITCH * row;
            FillRect(raster, x + CLOSET_SLOT_INSET, y + CLOSET_SLOT_INSET, slotW, slotH, slot);
            FrameRect(raster, x + CLOSET_SLOT_INSET, y + CLOSET_SLOT_INSET, slotW, slotH, edge);
        }
    }
    // The keys the closet reads, one a line under the dressed figure, clear of the columns.
    const char* const keys[] = {"LEFT/RIGHT: PART", "UP/DOWN: DRESS", "Z: DONE"};
    for (int i = 0; i < 3; i++) DrawTextCentred(raster, 10, 400 + 20 * i, 240, 20, keys[i], 14, {200, 200, 220});
}

// A frame three pixels thick in the cursor's rows; the rows below them stay transparent.
void PaintClosetCursor(Raster& raster) {
    for (int i = 0; i < 3; i++)
        FrameRect(raster, i, i, raster.width - 2 * i, CLOSET_CURSOR_ROWS - 2 * i, {255, 230, 80});
}

// ---- the overlay scene -------------------------------------------------------------------------

constexpr int kFieldSize = 480;

// The backdrop of the overlay scene: a night sky with bands of cloud and stars. The scene scrolls
// it down the field, so its bottom meets its top.
void PaintFieldScene(Raster& raster, int x, int y, int w, int h) {
    const Rgb sky = {20, 18, 48}, cloud = {32, 28, 70}, star = {210, 215, 255};
    FillRect(raster, x, y, w, h, sky);
    for (int py = 0; py < h; py++)
        for (int px = 0; px < w; px++)
            if ((px + 2 * py) % 160 < 36) Plot(raster, x + px, y + py, cloud);   // 2 x 480 is six periods
    for (uint32_t i = 0; i < 90; i++) {
        uint32_t spread = (i + 1) * 2654435761u;   // scatters the stars without a pattern
        int sx = int(spread % uint32_t(w)), sy = 2 + int((spread >> 13) % uint32_t(h - 4));
        int size = 1 + int(i % 3 / 2);
        FillRect(raster, x + sx, y + sy, size, size, star);
    }
}

// The curtain that fades in over the field before the overlay scene: a dark whirl.
void PaintFieldCurtain(Raster& raster, int x, int y, int w, int h) {
    const Rgb rings[2] = {{36, 16, 58}, {60, 26, 90}};
    int cx = x + w / 2, cy = y + h / 2;
    for (int r = 360, i = 0; r > 0; r -= 24, i++) FillEllipse(raster, cx - r, cy - r, 2 * r, 2 * r, rings[i % 2]);
    FillEllipse(raster, cx - 20, cy - 20, 40, 40, {150, 90, 220});
}

// The stage-6 pulse, added over the scene growing and shrinking: rings of light on the
// transparent colour.
void PaintPulse(Raster& raster, int x, int y, int w, int h) {
    int cx = x + w / 2, cy = y + h / 2;
    for (int r = 60; r <= 220; r += 40) FillRing(raster, cx - r, cy - r, 2 * r, 2 * r, 8, {140, 100, 255});
    FillEllipse(raster, cx - 24, cy - 24, 48, 48, {200, 170, 255});
}

// ---- the transformation ----------------------------------------------------------------------------

// A four-pointed spark.
void Sparkle(Raster& raster, int cx, int cy, int r, Rgb color) {
    FillDiamond(raster, cx - r, cy - r / 4, 2 * r, r / 2 + 1, color);
    FillDiamond(raster, cx - r / 4, cy - r, r / 2 + 1, 2 * r, color);
}

// A few sparks scattered around a point, `spread` pixels out at most.
void Sparkles(Raster& raster, int cx, int cy, int spread, Rgb colour) {
    static const int tenths[6][2] = {{-9, -6}, {8, -8}, {-7, 4}, {10, 3}, {-3, 9}, {5, 8}};
    for (const auto& at : tenths)
        Sparkle(raster, cx + at[0] * spread / 10, cy + at[1] * spread / 10, std::max(5, spread / 8), colour);
}

// The flip-book: the figure in the closet's first dress lights up, takes the gold dress piece by
// piece (hair, top, skirt, shoes) and ends in a burst of sparks. The ground stays transparent, so
// the flickering backdrop the scene draws behind some pictures shows around the figure.
void PaintFlipBook(Raster& raster, int x, int y, int w, int h, int n) {
    const int changedAt[4] = {9, 15, 21, 27};   // the picture each column's piece changes in
    const int goldRow = 3;
    int cx = x + w / 2, cy = y + h / 2;
    if (n >= 1 && n <= 8) {
        // the glow: pictures 1 to 4 flicker bright and dim, then it widens
        Rgb glow = n <= 4 && n % 2 == 0 ? Rgb{150, 130, 220} : Rgb{255, 240, 160};
        int grow = n <= 4 ? 0 : (n - 4) * 6;
        FillRing(raster, cx - 72 - grow, y + 6, 144 + 2 * grow, h - 12, 6 + grow / 3, glow);
    }
    Raster figure = MakeRaster(66, 94, kMagenta);
    for (int column = 3; column >= 0; column--)
        PaintCostume(figure, 0, 0, n >= changedAt[column] ? goldRow : 0, column);
    DrawScaled(raster, cx - 66, cy - 94, figure, 2);
    // a spark over the piece while it changes
    const int pieceY[4] = {-70, -20, 20, 75};
    for (int column = 0; column < 4; column++)
        if (n >= changedAt[column] && n < changedAt[column] + 3)
            Sparkle(raster, cx + 40 - 10 * (n - changedAt[column]), cy + pieceY[column], 14, kWhite);
    if (n >= 29) {
        // the burst: sparks fly out, and stay around the finished figure
        static const int directions[8][2] = {{10, 0}, {7, 7}, {0, 10}, {-7, 7}, {-10, 0}, {-7, -7}, {0, -10}, {7, -7}};
        int distance = 40 + (std::min(n, 34) - 29) * 12;
        Rgb spark = n % 2 == 0 ? kWhite : Rgb{255, 230, 120};
        for (const auto& d : directions)
            Sparkle(raster, cx + d[0] * distance / 10, cy + d[1] * distance * 9 / 100, 9, spark);
    }
}

// The flickering grounds behind the flip-book: A warm stripes, B cool rings, each of its three
// pictures a step further on, so drawn in turn they flicker and move.
void PaintFlicker(Raster& raster, int x, int y, int w, int h, int which, int phase) {
    const Rgb warm[2] = {{90, 34, 24}, {170, 86, 40}}, cool[2] = {{24, 30, 86}, {60, 100, 180}};
    for (int py = 0; py < h; py++)
        for (int px = 0; px < w; px++) {
            bool light;
            if (which == 0) {
                light = (px + py + phase * 12) % 36 < 18;
            } else {
                int dx = px - w / 2, dy = py - h / 2;
                light = (int(std::sqrt(double(dx * dx + dy * dy))) + 30 - phase * 10) % 30 < 15;
            }
            Plot(raster, x + px, y + py, (which == 0 ? warm : cool)[light ? 1 : 0]);
        }
}

// ---- words on screens ------------------------------------------------------------------------------

// The staff roll. The roll lays a block's four lines one over another at one place as they fade
// in, and fades the last one out alone: so line l holds the block's first l + 1 parts, each where
// the whole credit puts it, on the transparent colour, and each new line only adds its part.
const char* const creditParts[CREDIT_BLOCKS][CREDIT_LINES] = {
    {"ORVANTE", "THE", "QUILLSTAR", "STAFF"},
    {"GAME", "PROGRAM:", "THE ORVANTE", "TEAM"},
    {"PICTURES", "AND", "SOUNDS:", "ORVANTE-MKDATA"},
    {"LETTERS:", "DEJAVU", "SANS", "BOLD"},
    {"THANK", "YOU", "FOR", "PLAYING"},
};

// The first `parts` parts of a block's credit.
std::string CreditText(int block, int parts) {
    std::string text;
    for (int part = 0; part < parts; part++) {
        if (part > 0) text += ' ';
        text += creditParts[block][part];
    }
    return text;
}

void PaintCredit(Raster& raster, int x, int y, int w, int h, int block, int line) {
    // one size for every block, the one the longest credit fits in
    int size = 26;
    for (int b = 0; b < CREDIT_BLOCKS; b++)
        size = std::min(size, FittingSize(CreditText(b, CREDIT_LINES), w - 4, h, 26));
    std::string whole = CreditText(block, CREDIT_LINES), shown = CreditText(block, line + 1);
    int tw = 0, th = 0;
    if (size == 0 || !MeasureText(whole, size, &tw, &th)) return;
    DrawText(raster, x + (w - tw) / 2, y + (h - th) / 2, shown, size, {255, 240, 120});
}

// The results screen's offer to save the replay. The screen draws this picture at (123, 321)
// and its ">", the font's 24 px cell centred 10 px right of x 268, at y 360 for YES or 380 for
// NO: the question goes above, and each answer on its cursor's row, just right of the cursor.
void PaintSaveQuestion(Raster& raster) {
    const int pictureX = 123, pictureY = 321, cursorX = 268, cursorCell = 24;
    const int answerY[2] = {360, 380};
    const char* const answers[2] = {"YES", "NO"};
    RoleColours colours = ColoursOf(ROLE_CAPTION);
    FillRect(raster, 0, 0, raster.width, raster.height, colours.fill);
    FrameRect(raster, 0, 0, raster.width, raster.height, colours.dark);
    DrawTextCentred(raster, 4, 3, raster.width - 8, answerY[0] - pictureY - 5, "SAVE REPLAY?", 22, colours.text);
    int answerX = cursorX + 10 + cursorCell / 2 - pictureX + 6;
    for (int i = 0; i < 2; i++) {
        int size = 16, tw = 0, th = 0;
        if (!MeasureText(answers[i], size, &tw, &th)) return;
        DrawText(raster, answerX, answerY[i] - pictureY + (cursorCell - th) / 2, answers[i], size, kWhite);
    }
}

// What each font cell shows. The text painter folds lower case to upper case and every code from
// 91 to 96 to 91, which the game's texts reach only with the "_" of a replay's name; the cells it
// never reaches, the control codes and the space stay empty.
std::string FontCellText(int code) {
    if (code == 91) return "_";
    if (code <= 32 || (code > 91 && code <= 122) || code >= 127) return "";
    return std::string(1, char(code));
}

// ---- the story's pictures -----------------------------------------------------------------------

// A comic panel: sky, ground, a sun or a moon, one or two figures; its name (never drawn) places
// them, so neighbouring panels differ.
void PaintStoryPanel(Raster& raster, int x, int y, int w, int h, const std::string& name) {
    RoleColours colours = ColoursOf(ROLE_STORY);
    unsigned mix = Hash(name);
    Rgb sky = StorySky(name);
    FillRect(raster, x, y, w, h, sky);
    int sun = w / 7, sunX = x + w / 6 + int(mix % 5) * (w * 2 / 15), sunY = y + h / 10 + int(mix / 5 % 3) * (h / 12);
    FillEllipse(raster, sunX, sunY, sun, sun, Mix(sky, kWhite, mix % 2 == 0 ? 200 : 120));
    int horizon = y + h * 2 / 3;
    FillRect(raster, x, horizon, w, y + h - horizon, colours.dark);
    int figures = 1 + int(mix / 15 % 2);
    for (int i = 0; i < figures; i++) {
        int fw = w / 6, fh = h / 2, fx = x + w / 8 + int((mix >> (4 + 3 * i)) % 4) * (w / 5) + i * (w / 8);
        FillEllipse(raster, std::min(fx, x + w - fw - 2), y + h / 3 + i * (h / 12), fw, fh - i * (h / 12), colours.dark);
    }
    FrameRect(raster, x, y, w, h, colours.dark);
}

// ---- the talk windows and the story's lines ---------------------------------------------------

// The talk window's tail hangs from the window's lower edge (it overlaps the last rows of the
// window's frame, which opens it into the window) and points at the speaker: down to the left for
// the player's lines, down to the right for the partner's.
void PaintTalkTail(Raster& raster, int x, int y, int w, int h, bool towardsRight) {
    RoleColours colours = ColoursOf(ROLE_WINDOW);
    int baseLeft = w * 3 / 10, baseRight = w * 7 / 10, tip = towardsRight ? w - 2 : 1;
    for (int py = 0; py < h; py++) {
        int left = baseLeft + (tip - baseLeft) * py / (h - 1), right = baseRight + (tip - baseRight) * py / (h - 1);
        if (left > right) std::swap(left, right);
        FillRect(raster, x + left, y + py, right - left + 1, 1, colours.fill);
        FillRect(raster, x + left, y + py, 2, 1, colours.dark);
        FillRect(raster, x + right - 1, y + py, 2, 1, colours.dark);
    }
}

// Speech stands in as groups of dots. A talk strip lies inside the talk window (and the boss
// banner's window), so it shows only its line on the transparent colour. A story line is a box
// under the scene's panel; its words keep to the box's upper rows, clear of the captions the
// attract demo lays over the box's lower left corner.
void PaintSpeech(Raster& raster, int x, int y, int w, int h, int kind, unsigned seed) {
    std::string line = SpeechLine(seed);
    if (kind == 0) {
        DrawTextCentred(raster, x + 8, y + 8, w - 16, h - 16, line, 30, kWhite);
        return;
    }
    RoleColours colours = ColoursOf(ROLE_CAPTION);
    FillRect(raster, x, y, w, h, colours.fill);
    FrameRect(raster, x, y, w, h, colours.dark);
    const int wordRows = 60;
    DrawTextCentred(raster, x + 8, y + 8, w - 16, wordRows, line, 28, colours.text);
}

// Name plate 0 is the player character's; every other plate names the partner of the scene.
void PaintNamePlate(Raster& raster, int x, int y, int w, int h, int plate) {
    RoleColours colours = ColoursOf(ROLE_CAPTION);
    FillRect(raster, x, y, w, h, colours.fill);
    FrameRect(raster, x, y, w, h, colours.dark);
    DrawTextCentred(raster, x + 1, y + 1, w - 2, h - 2, plate == 0 ? "ORVANTE" : "PARTNER", 22, colours.text);
}

// ---- people --------------------------------------------------------------------------------------

const Look playerLook = {{200, 62, 56}, {228, 92, 80}};
const Look transformedLook = {{245, 205, 60}, {250, 225, 120}};
const Look partnerLooks[6] = {   // stages 1 to 6
    {{110, 70, 40}, {70, 150, 240}},   {{40, 40, 52}, {80, 190, 100}},    {{230, 210, 130}, {60, 180, 190}},
    {{150, 150, 165}, {240, 150, 50}}, {{60, 40, 90}, {160, 120, 230}},   {{40, 50, 110}, {200, 205, 225}},
};
const Look extraLooks[5] = {
    {{70, 60, 50}, {120, 170, 150}}, {{150, 110, 60}, {150, 160, 190}}, {{40, 40, 40}, {170, 150, 120}},
    {{200, 190, 170}, {110, 140, 110}}, {{90, 50, 40}, {140, 130, 170}},
};

// Where the faces sit. The game lays an expression over the player's picture at (193, 110) of it,
// 80 by 130, so the player's head is painted where that picture's head lies; the partner stands
// as far right of the field's middle as the player stands left of it.
enum {
    FACE_INSET_X = 193, FACE_INSET_Y = 110,
    HEAD_RADIUS = 34, HEAD_IN_FACE_X = 40, HEAD_IN_FACE_Y = 40,
    PLAYER_HEAD_X = FACE_INSET_X + HEAD_IN_FACE_X, HEAD_Y = FACE_INSET_Y + HEAD_IN_FACE_Y,
    PLAYER_PORTRAIT_X = -70, PARTNER_PORTRAIT_X = 154,   // both at rest, leaning to their side
    PARTNER_HEAD_X = 480 - (PLAYER_PORTRAIT_X + PLAYER_HEAD_X) - PARTNER_PORTRAIT_X,
    BUST_BOTTOM = HEAD_Y + 4 * HEAD_RADIUS,   // the rows below stay clear, where the ship flies
    PORTRAIT_W = 280,
    // the player's shoulders keep inside the picture, turned towards the partner; the partner's
    // the same way round
    BUST_TURN = PORTRAIT_W - 2 - (2 * HEAD_RADIUS + (BUST_BOTTOM - HEAD_Y) / 8 + 2) - PLAYER_HEAD_X,
};

// The pictures of the talk windows: the player character, the partner of each stage, the
// transformed player, the heads that change the player's expression, and the extra pictures of
// the last stage. Index 2 is the boss banner.
void PaintPortrait(Raster& raster, int x, int y, int w, int h, int index, const std::string& path) {
    static const Expression faces[9] = {EXPRESSION_CALM,  EXPRESSION_CALM,    EXPRESSION_CALM,
                                        EXPRESSION_SMILE, EXPRESSION_ALERT,   EXPRESSION_WORRIED,
                                        EXPRESSION_GRAVE, EXPRESSION_RESOLVED, EXPRESSION_RESOLVED};
    switch (index) {
    case 0:
        PaintBust(raster, x + PLAYER_HEAD_X, y + HEAD_Y, HEAD_RADIUS, y + BUST_BOTTOM, BUST_TURN, playerLook,
                  EXPRESSION_CALM);
        return;
    case 1: {
        int stage = std::clamp(StageOfPath(path), 1, 6);
        PaintBust(raster, x + PARTNER_HEAD_X, y + HEAD_Y, HEAD_RADIUS, y + BUST_BOTTOM, -BUST_TURN,
                  partnerLooks[stage - 1], EXPRESSION_CALM);
        return;
    }
    case 7:
        PaintBust(raster, x + PLAYER_HEAD_X, y + HEAD_Y, HEAD_RADIUS, y + BUST_BOTTOM, BUST_TURN, transformedLook,
                  EXPRESSION_RESOLVED);
        Sparkles(raster, x + PLAYER_HEAD_X, y + HEAD_Y + HEAD_RADIUS * 2, HEAD_RADIUS * 2, kWhite);
        return;
    case 3: case 4: case 5: case 6: case 8:
        PaintHead(raster, x + HEAD_IN_FACE_X, y + HEAD_IN_FACE_Y, HEAD_RADIUS, index == 8 ? transformedLook : playerLook,
                  faces[index]);
        return;
    default: {
        int extra = std::clamp(index - 9, 0, 4), r = std::min(w, h) / 7, headY = r + 2 * kHairReach;
        PaintBust(raster, x + w / 2, y + headY, r, y + headY + 4 * r, 0, extraLooks[extra], EXPRESSION_GRAVE);
        return;
    }
    }
}

// The title's character: the dressed figure of the closet, large, on the transparent colour; at
// first in the first dress, then (as the menu comes) in gold with sparks around.
void PaintTitleFigure(Raster& raster, int x, int y, int w, int h, bool gold) {
    const int scale = 4, figureW = 66, figureH = 94;
    Raster figure = MakeRaster(figureW, figureH, kMagenta);
    for (int column = 3; column >= 0; column--) PaintCostume(figure, 0, 0, gold ? 3 : 0, column);
    int left = x + (w - figureW * scale) / 2, top = y + h - figureH * scale - 16;
    DrawScaled(raster, left, top, figure, scale);
    if (gold) Sparkles(raster, x + w / 2, top + figureH * scale / 2, w / 2 - 12, kWhite);
}

// The boss-break banner, growing over the middle of the field when a boss core is shot down and
// shrinking away. At its full size it stands from y 120 of the field, and the banner window, down to
// y 154, covers its top rows while the partner's last line shows: the word keeps below them, and
// nothing runs along the banner's top edge for the window to cut short. Rays in the stage's colours
// rise behind the word from a band of stars at its foot and run on up to the top edge.
void PaintBanner(Raster& raster, int x, int y, int w, int h, int stage) {
    const int windowBottom = 154, hidden = windowBottom - (kFieldSize - h) / 2;
    const int band = h / 6, wordTop = hidden + 6, wordBottom = h - band - 6;
    const StagePalette& palette = stagePalettes[stage];
    const Rgb rays[2] = {Mix(palette.line, kRim, 128), palette.accent}, gold = {235, 190, 60};
    const double cx = w / 2.0, cy = h - band;
    for (int py = 0; py < h - band; py++)
        for (int px = 0; px < w; px++) {
            int sector = int((std::atan2(py - cy, px - cx) + M_PI) * 12 / M_PI);
            Plot(raster, x + px, y + py, rays[sector % 2]);
        }
    FillRect(raster, x, y + h - band, w, band, gold);
    FillRect(raster, x, y + h - band, w, 2, kRim);
    for (int sx = band / 2; sx < w; sx += band) Sparkle(raster, x + sx, y + h - band / 2, band * 3 / 8, kWhite);
    DrawTextCentred(raster, x + 8, y + wordTop, w - 16, wordBottom - wordTop, "BOSS DOWN!", 64, {255, 240, 120});
}

constexpr Rgb kGlow = {110, 110, 130};

// The subtitle stands at (243, 430) under the title; the screens below the title menu lay their
// captions over it from the left up to x 273 and from the right from x 367, so it shows as a
// plate between those, in the middle of the screen, and its glow lights that plate alone.
void PaintSubtitle(Raster& raster, int x, int y, int h, bool glow) {
    const int subtitleX = 243, left = 273 - subtitleX, right = 367 - subtitleX;
    RoleColours colours = ColoursOf(ROLE_CAPTION);
    if (glow) {
        FillRect(raster, x + left, y, right - left, h, kGlow);
        return;
    }
    FillRect(raster, x + left, y, right - left, h, colours.fill);
    FrameRect(raster, x + left, y, right - left, h, colours.dark);
    const int small = h * 2 / 5;   // "THE" small above the name
    DrawTextCentred(raster, x + left + 2, y + 1, right - left - 4, small, "THE", small, colours.text);
    DrawTextCentred(raster, x + left + 2, y + small, right - left - 4, h - small - 1, "QUILLSTAR", h, colours.text);
}

// The title's logo: the name large in the top rows and a quill crossing a star. The title prints
// over the dimmed logo the level selection's heading at y 64 and, with no replay to list,
// "NOTHING" from (16, 3) to x 158: the name keeps above the one and right of the other.
void PaintLogo(Raster& raster, int x, int y, int w, int h) {
    const int headingY = 64, nothingRight = 16 + 20 * 7 + 2, nameX = nothingRight + 12;
    RoleColours colours = ColoursOf(ROLE_CAPTION);
    FillRect(raster, x, y, w, h, colours.fill);
    FrameRect(raster, x, y, w, h, colours.dark);
    DrawTextCentred(raster, x + nameX, y + 4, w - nameX - 8, headingY - 8, "ORVANTE", 56, colours.text);
    int cx = x + w / 3, cy = y + (headingY + h) / 2;
    Sparkle(raster, cx, cy, (h - headingY) / 3, {90, 110, 190});
    for (int i = 0; i < 9; i++)   // the quill: a long feather from lower left to upper right
        FillDiamond(raster, cx - 80 + 16 * i, cy + 36 - 8 * i, 22, 12, Mix({240, 230, 210}, {150, 170, 230}, 28 * i));
}

// ---- the roulette ------------------------------------------------------------------------------

// The roulette draws the reel window at y 201 and the won costume's labels from y 285: the window
// ends above them.
enum { REEL_WINDOW_Y = 201, REEL_LABELS_Y = 285, REEL_WINDOW_ROWS = REEL_LABELS_Y - REEL_WINDOW_Y };

void PaintReelWindow(Raster& raster, int x, int y, int w) {
    RoleColours colours = ColoursOf(ROLE_WINDOW);
    FillRect(raster, x, y, w, REEL_WINDOW_ROWS, colours.fill);
    FrameRect(raster, x, y, w, REEL_WINDOW_ROWS, colours.dark);
    FrameRect(raster, x + 2, y + 2, w - 4, REEL_WINDOW_ROWS - 4, colours.dark);
}

// The machine stands at (150, 132); its reel windows start at y 201 and its labels end at 342.
// It says what happened above the reels and shows a row of lights below the labels.
void PaintRouletteMachine(Raster& raster, int x, int y, int w, int h) {
    const int machineY = 132, topRows = REEL_WINDOW_Y - machineY, lightsFrom = 343 - machineY;
    RoleColours colours = ColoursOf(ROLE_PANEL);
    FillRect(raster, x, y, w, h, colours.fill);
    FrameRect(raster, x, y, w, h, colours.dark);
    FrameRect(raster, x + 3, y + 3, w - 6, h - 6, colours.dark);
    DrawTextCentred(raster, x + 10, y + 8, w - 20, topRows - 14, "NEW COSTUME!", 30, {255, 220, 120});
    const Rgb lights[2] = {{255, 220, 120}, {120, 220, 255}};
    for (int i = 0, lx = x + 16; lx + 12 < x + w - 10; i++, lx += 24)
        Rimmed(raster, FillEllipse, lx, y + lightsFrom + (h - lightsFrom - 12) / 2, 12, 12, lights[i % 2]);
}

// ---- captions, digits and frames -------------------------------------------------------------------

// The demo's caption blinks at (1, 393), and the caption strip covers the screen from y 423 in
// every frame: the caption keeps to the rows above the strip and leaves the rest transparent.
void PaintDemoCaption(Raster& raster, int x, int y, int w) {
    const int rows = 423 - 393;
    RoleColours colours = ColoursOf(ROLE_CAPTION);
    FillRect(raster, x, y, w, rows, colours.fill);
    FrameRect(raster, x, y, w, rows, colours.dark);
    DrawTextCentred(raster, x + 1, y + 1, w - 2, rows - 2, "DEMO PLAY", 24, colours.text);
}

// The title draws its two captions at y 423 under the level, practice and replay screens. They set
// their words low, in rows 469 to 477, with their dark outline in the first and last of those rows,
// and leave the rows above transparent, so they hide nothing a screen draws above them. The cut's
// last row stays empty: there the left caption shares its compression blocks with the frame of the
// caption strip below it, which the compression keeps before anything else.
void PaintTitleCaption(Raster& raster, int x, int y, int w, const std::string& words) {
    const int top = 469 - 423, rows = 9;
    DrawInkCentred(raster, x + 1, y + top, w - 2, rows, words, 24, ColoursOf(ROLE_CAPTION).text);
}

// The small digits, as seven segments in the cell's lower 20 rows. The boss time draws a cell
// centred at y 7, so its top six rows lie above the screen; and it draws its two digits 12 px
// apart, so a digit keeps within 10 columns.
void PaintSmallDigit(Raster& raster, int x, int y, int w, int h, int digit) {
    static const uint8_t segments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};   // bits a-g
    const int rows = 20, columns = 10, thick = 2;
    const int left = x + (w - columns) / 2 + 1, top = y + h - rows + 1, iw = columns - 2, ih = rows - 2;
    const int half = ih / 2;
    const int boxes[7][4] = {
        {0, 0, iw, thick},        {iw - thick, 0, thick, half + 1}, {iw - thick, half, thick, ih - half},
        {0, ih - thick, iw, thick}, {0, half, thick, ih - half},    {0, 0, thick, half + 1},
        {0, half - 1, iw, thick},
    };
    for (int pass = 0; pass < 2; pass++)
        for (int s = 0; s < 7; s++) {
            if ((segments[digit] >> s & 1) == 0) continue;
            const int* b = boxes[s];
            if (pass == 0) FillRect(raster, left + b[0] - 1, top + b[1] - 1, b[2] + 2, b[3] + 2, kRim);
            else FillRect(raster, left + b[0], top + b[1], b[2], b[3], kWhite);
        }
}

// Cells whose words the player should read, from the list of stand-in words; every other cell
// shows none. The roulette names a won costume as the closet would: its colour, then the closet's
// heading for its column. Title cards are told by their file, since one handle holds them all.
std::string WordsOf(const ImageHandle* cell, const std::string& path) {
    struct Words {
        const ImageHandle* cell;
        const char* words;
    };
    static const Words byCell[] = {
        {&captionStrip, "PUSH Z KEY TO PLAY"}, {&titleCaptionLeft, "Z : DECIDE"}, {&titleCaptionRight, "X : CANCEL"},
        {&extendBannerSprite, "1UP"},          {&reentryCaptionSprite, "RE-ENTRY"}, {&startCaptionSprite, "START"},
    };
    for (const Words& words : byCell)
        if (cell == words.cell) return words.words;
    int row = IndexIn(cell, rouletteRowLabels, ROULETTE_LABELS);   // rows 1 to 4
    if (row >= 0) return costumeRowWords[row + 1];
    int column = IndexIn(cell, rouletteColumnLabels, ROULETTE_LABELS);
    if (column >= 0) return costumePartWords[column];
    if (path == "data/logo.bmp") return "ORVANTE THE QUILLSTAR";
    if (path == "data/pr1b.bmp") return "PROLOGUE";
    if (path == "data/pr2b.bmp") return "INTERLUDE";
    if (path == "data/y1977.bmp") return "1977";
    if (path.rfind("data/subtitle", 0) == 0) return "STAGE " + std::to_string(StageOfPath(path));
    return "";
}

// `label` is the table's name for the cell: never drawn, it only tells story pictures apart.
void PaintCell(Raster& raster, PictureRole role, int x, int y, int w, int h, const std::string& label, int frame,
               const ImageHandle* target, int stage, const std::string& path) {
    RoleColours colours = ColoursOf(role);
    CellKind cell = KindOf(target);
    int labelSize = std::clamp(h / 3, 7, 12);
    std::string words = WordsOf(target, path);
    if (target == &demoCaption) {
        PaintDemoCaption(raster, x, y, w);
        return;
    }
    if (target == &titleCaptionLeft || target == &titleCaptionRight) {
        PaintTitleCaption(raster, x, y, w, words);
        return;
    }
    if (target == &titleLogo) {
        PaintLogo(raster, x, y, w, h);
        return;
    }
    // Sprites the game turns, mirrors or draws small carry no words, only shapes.
    switch (cell.family) {
    case FAMILY_SHIP:
        PaintShip(raster, x, y, w, h, cell.kind == 0 ? Rgb{40, 200, 255} : Rgb{255, 200, 40},
                  cell.kind == 0 ? Rgb{10, 70, 140} : Rgb{140, 80, 10});
        return;
    case FAMILY_COMPANION: PaintShip(raster, x + w / 6, y + h / 6, w - w / 3, h - h / 3, {110, 230, 130}, {20, 100, 50}); return;
    case FAMILY_GHOST: FillRing(raster, x, y, w, h, 3, {150, 230, 255}); return;
    case FAMILY_DANGER:
        Rimmed(raster, FillTriangleUp, x, y, w, h, {255, 210, 40});
        FillRect(raster, x + w / 2 - 1, y + h / 3, 3, h / 3, kRim);
        FillRect(raster, x + w / 2 - 1, y + h * 3 / 4, 3, 2, kRim);
        return;
    case FAMILY_ARM: PaintArm(raster, x, y, w, h, cell.kind, cell.frame); return;
    case FAMILY_ITEM: PaintItem(raster, x, y, w, h, cell.kind); return;
    case FAMILY_ENEMY:
        if (role == ROLE_BOSS) PaintBoss(raster, x, y, w, h, cell.kind + 32, cell.frame);
        else PaintEnemy(raster, x, y, w, h, cell.kind, cell.frame);
        return;
    case FAMILY_BOSS: PaintBoss(raster, x, y, w, h, cell.kind, cell.frame); return;
    case FAMILY_STAGE_OBJECT: PaintStageObject(raster, x, y, w, h, cell.kind); return;
    case FAMILY_SHOT:
        if (role == ROLE_SHOT) PaintShot(raster, x, y, w, h, cell.kind, cell.frame);
        else PaintExplosion(raster, x, y, w, h, cell, frame);
        return;
    case FAMILY_BLAST:
    case FAMILY_PARTICLE: PaintExplosion(raster, x, y, w, h, cell, frame); return;
    case FAMILY_BULLET: {
        // all enemy fire, the beams among them, never painted like the player's shots; a muzzle
        // flash is paler
        Rgb fill = enemyFireColours[cell.kind % 8];
        PaintBullet(raster, x, y, w, h, role == ROLE_EFFECT ? Mix(fill, kWhite, 120) : fill, cell.frame);
        return;
    }
    case FAMILY_SHIELD:
        FillRing(raster, x, y, w, h, 5, {90, 230, 255});
        FillRing(raster, x + 10, y + 10, w - 20, h - 20, 2, {200, 250, 255});
        return;
    case FAMILY_WARP:
        if (cell.kind == 0) FillRing(raster, x, y, w, h, std::max(3, w / 16), {170, 120, 255});
        else Rimmed(raster, FillEllipse, x, y, w, h, {200, 170, 255});
        return;
    case FAMILY_COSTUME: PaintCostume(raster, x, y, cell.kind, cell.frame); return;
    case FAMILY_SCENERY: {
        // stage 6 loads one field-sized picture into the first scenery handle: its pulse
        if (w >= kFieldSize) {
            PaintPulse(raster, x, y, w, h);
            return;
        }
        Rgb rock = Mix(stagePalettes[stage].line, Rgb{150, 150, 150}, 90);
        FillEllipse(raster, x + w / 8, y + h / 4, w / 2, h / 2, rock);
        FillEllipse(raster, x + w * 3 / 8, y + h / 8, w / 2, h * 5 / 8, Mix(rock, kWhite, 40));
        return;
    }
    case FAMILY_FIELD_BACKDROP:
        if (cell.kind == 0) PaintFieldScene(raster, x, y, w, h);
        else PaintFieldCurtain(raster, x, y, w, h);
        return;
    case FAMILY_FLIP_BOOK: PaintFlipBook(raster, x, y, w, h, cell.frame); return;
    case FAMILY_FLICKER: PaintFlicker(raster, x, y, w, h, cell.kind, cell.frame); return;
    case FAMILY_CREDIT: PaintCredit(raster, x, y, w, h, cell.kind, cell.frame); return;
    case FAMILY_PORTRAIT:
        if (cell.frame == 2) {
            PaintBanner(raster, x, y, w, h, StageOfPath(path));
            return;
        }
        PaintPortrait(raster, x, y, w, h, cell.frame, path);
        return;
    case FAMILY_TITLE_FIGURE: PaintTitleFigure(raster, x, y, w, h, cell.kind == 1); return;
    case FAMILY_SPEECH: PaintSpeech(raster, x, y, w, h, cell.kind, Hash(path) * 31 + unsigned(cell.frame)); return;
    case FAMILY_NAME_PLATE: PaintNamePlate(raster, x, y, w, h, cell.frame); return;
    case FAMILY_TAIL: PaintTalkTail(raster, x, y, w, h, cell.kind == 1); return;
    case FAMILY_REEL:
        if (cell.kind == 0) PaintReelWindow(raster, x, y, w);
        else PaintRouletteMachine(raster, x, y, w, h);
        return;
    case FAMILY_GLOW:
        // added over its picture as that appears: the whole box lights up, words and all
        FillRect(raster, x, y, w, h, kGlow);
        return;
    case FAMILY_SUBTITLE: PaintSubtitle(raster, x, y, h, cell.kind == 1); return;
    case FAMILY_SPARK:
        if (SparkWords(cell.kind) == nullptr) {
            PaintSpark(raster, x, y, w, h, cell.kind, cell.frame + frame);
            return;
        }
        // words over the field with nothing behind them, so they hide no bullet
        DrawTextCentred(raster, x + 1, y + 1, w - 2, h - 2, SparkWords(cell.kind), std::clamp(h - 4, 7, 28),
                        {255, 240, 120});
        return;
    case FAMILY_NONE: break;
    }
    switch (role) {
    case ROLE_SHIP:
    case ROLE_ARM:
    case ROLE_SHOT:
    case ROLE_BULLET:
    case ROLE_ENEMY:
    case ROLE_ITEM:
    case ROLE_EXPLOSION:
        // a sprite outside the tables above: still a shape, never words
        PaintExplosion(raster, x, y, w, h, cell, frame);
        return;
    case ROLE_BOSS:
    case ROLE_WINDOW:
    case ROLE_PANEL:
        FillRect(raster, x, y, w, h, colours.fill);
        FrameRect(raster, x, y, w, h, colours.dark);
        if (w > 8 && h > 8) FrameRect(raster, x + 2, y + 2, w - 4, h - 4, colours.dark);
        break;
    case ROLE_TILE:
        PaintTile(raster, x, y, w, h, stage, w < 480, frame);
        return;
    case ROLE_EFFECT:
        FillRing(raster, x, y, w, h, std::max(2, std::min(w, h) / 8), colours.fill);
        break;
    case ROLE_PORTRAIT:
        FillRect(raster, x + w / 8, y + h / 2, w - w / 4, h - h / 2, colours.dark);
        FillEllipse(raster, x + w / 4, y + h / 8, w / 2, h / 2, colours.fill);
        break;
    case ROLE_CAPTION:
    case ROLE_SCREEN:
        FillRect(raster, x, y, w, h, colours.fill);
        FrameRect(raster, x, y, w, h, colours.dark);
        labelSize = std::clamp(h - 6, 7, 28);
        break;
    case ROLE_DIGITS:
    case ROLE_FONT:
        break;
    case ROLE_STORY: PaintStoryPanel(raster, x, y, w, h, label); return;
    case ROLE_STORY_FRAME: {
        // a full-screen frame, open where the panel shows through, told from the others by one to
        // three studs in its lower right corner, clear of every caption
        FillRect(raster, x, y, w, h, colours.fill);
        FrameRect(raster, SCENE_PANEL_X - 3, SCENE_PANEL_Y - 3, SCENE_PANEL_W + 6, SCENE_PANEL_H + 6, colours.dark);
        FillRect(raster, SCENE_PANEL_X, SCENE_PANEL_Y, SCENE_PANEL_W, SCENE_PANEL_H, kMagenta);
        int studs = std::max(0, IndexIn(target, cutsceneFrames, SCENE_FRAME_PICTURES)) + 1;
        for (int i = 0; i < studs; i++) FillDiamond(raster, x + w - 24 - 16 * i, y + h - 24, 10, 10, colours.dark);
        return;
    }
    }
    if (!words.empty()) DrawTextCentred(raster, x + 1, y + 1, w - 2, h - 2, words, labelSize, colours.text);
}

std::string GlyphText(char c) {
    if (c == 'x') return "\xC3\x97";   // the multiplication sign
    return std::string(1, c);
}

}  // namespace

std::vector<PlannedPicture> PlanPictures() {
    std::vector<PlannedPicture> plan;
    for (int32_t t = 0; t < pictureTableCount; t++) {
        const PictureTable& table = pictureTables[t];
        for (int32_t f = 0; f < table.count; f++) {
            const PictureFile& file = table.files[f];
            auto found = std::find_if(plan.begin(), plan.end(), [&](const PlannedPicture& p) {
                return Lower(p.path) == Lower(file.path);
            });
            if (found == plan.end()) {
                plan.push_back(PlannedPicture{});
                found = plan.end() - 1;
                found->path = file.path;
                found->role = file.role;
                found->label = file.label;
            }
            PlannedPicture& picture = *found;
            picture.width = std::max<int>(picture.width, file.width);
            picture.height = std::max<int>(picture.height, file.height);
            // Nothing cut from it: it is shown whole, by a handle table or by a screen of its own.
            if (file.cutCount == 0 && file.grid == nullptr) {
                picture.whole = true;
                if (picture.wholeTarget == nullptr) picture.wholeTarget = file.whole;
            }
            for (int c = 0; c < file.cutCount; c++) {
                const PictureCut& cut = file.cuts[c];
                picture.cuts.push_back(&cut);
                for (int i = 0; i < cut.count; i++) {
                    picture.width = std::max(picture.width, CutCellX(cut, i) + cut.w);
                    picture.height = std::max(picture.height, CutCellY(cut, i) + cut.h);
                }
            }
            if (file.grid != nullptr) {
                picture.grids.push_back(&file);
                picture.width = std::max(picture.width, file.gridAcross * file.cellWidth);
                picture.height = std::max(picture.height, file.gridDown * file.cellHeight);
            }
        }
    }
    for (PlannedPicture& picture : plan) {
        picture.width = std::max(picture.width, 1);
        picture.height = std::max(picture.height, 1);
    }
    return plan;
}

Raster PaintPicture(const PlannedPicture& picture) {
    Raster raster = MakeRaster(picture.width, picture.height, kMagenta);
    std::string path = Lower(picture.path);
    int stage = path.find("haikei") != std::string::npos ? StageOfPath(path) : 0;
    if (picture.whole) {
        std::string label = picture.label != nullptr ? picture.label : "";
        if (path == "data/waku.bmp") PaintPanel(raster);
        else if (path == "data/closet.bmp") PaintClosetBack(raster);
        else if (path == "data/closetcur.bmp") PaintClosetCursor(raster);
        else if (path == "data/yesno.bmp") PaintSaveQuestion(raster);
        else
            PaintCell(raster, picture.role, 0, 0, picture.width, picture.height, label, 11, picture.wholeTarget, stage,
                      path);
    }
    for (const PictureCut* cut : picture.cuts)
        for (int i = 0; i < cut->count; i++) {
            int x = CutCellX(*cut, i), y = CutCellY(*cut, i);
            if (cut->role == ROLE_DIGITS) {
                if (IndexIn(cut->target + i, smallDigitSprites, 10) >= 0) {
                    PaintSmallDigit(raster, x, y, cut->w, cut->h, cut->glyphs[i] - '0');
                    continue;
                }
                RoleColours colours = ColoursOf(ROLE_DIGITS);
                DrawGlyphCentred(raster, x, y, cut->w, cut->h, GlyphText(cut->glyphs[i]), cut->h, colours.text);
                continue;
            }
            std::string label = cut->label != nullptr ? cut->label : "";
            if (!label.empty() && cut->count > 1) {
                label += ' ';
                label += std::to_string(i);
            }
            PaintCell(raster, cut->role, x, y, cut->w, cut->h, label, i, cut->target + i, stage, path);
        }
    for (const PictureFile* grid : picture.grids)
        for (int n = 0; n < grid->gridCount; n++) {
            std::string shown = FontCellText(n);
            if (shown.empty()) continue;
            int x = GridCellX(*grid, n), y = GridCellY(*grid, n);
            // The replay list sets its names 16 rows apart in 24-row cells: an underscore below the
            // line would run into the top of the name under it.
            if (shown == "_")
                DrawGlyphOnBaseline(raster, x, y, grid->cellWidth, grid->cellHeight, '_', grid->cellHeight,
                                    ColoursOf(ROLE_FONT).text);
            else
                DrawGlyphCentred(raster, x, y, grid->cellWidth, grid->cellHeight, shown, grid->cellHeight,
                                 ColoursOf(ROLE_FONT).text);
        }
    return raster;
}

std::vector<uint8_t> EncodePicture(const PlannedPicture& picture, const Raster& raster) {
    std::string lower = Lower(picture.path);
    if (EndsWith(lower, ".dds")) {
        if (picture.role == ROLE_FONT || picture.role == ROLE_PORTRAIT || picture.role == ROLE_STORY)
            return EncodeDdsUncompressed(raster);
        // The compression looks only at what the game draws: its cells, or the whole picture.
        std::vector<PixelBox> shown;
        if (picture.whole) shown.push_back({0, 0, raster.width, raster.height});
        for (const PictureCut* cut : picture.cuts)
            for (int i = 0; i < cut->count; i++)
                shown.push_back({CutCellX(*cut, i), CutCellY(*cut, i), cut->w, cut->h});
        for (const PictureFile* grid : picture.grids)
            for (int n = 0; n < grid->gridCount; n++)
                shown.push_back({GridCellX(*grid, n), GridCellY(*grid, n), grid->cellWidth, grid->cellHeight});
        return EncodeDdsDxt1(raster, shown);
    }
    return EncodeBmp24(raster);
}

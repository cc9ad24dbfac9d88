#include "tools/mkdata/demo_pilot.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "core/world/globals.h"
#include "core/world/objects.h"

namespace {

enum {
    PX = 1024,
    SHIP_RADIUS = 4,
    SHIP_SPEED = 3600,        // field units a frame; a diagonal goes 100/141 of it on each axis
    EDGE_MARGIN = 16,         // px the ship keeps from the field's edge
    LOOK_FRAMES = 16,         // how far ahead a stick position is followed
    LOOK_STEP = 2,            // frames between the looks along it
    BODY_LOOK_FRAMES = 64,    // bodies are big and slow: a hit by one is looked for further on
    BODY_LOOK_STEP = 4,
    ROOM_WEIGHT = 8,
    EDGE_ROOM = 32,           // px from the field's edge where the ship starts to feel boxed in
    EDGE_WEIGHT = 64,
    POST_TOP = 40,            // a post under a target stays in this band of the field, px
    POST_BOTTOM = 170,
    POST_IDLE_Y = 160,        // the post with nothing to shoot at
    TARGET_AHEAD = 40,        // px a thing must be above the ship to be worth lining up under
    DEAD_ZONE = 6,            // px off the post that counts as there
    HIT_COST = 1 << 26,       // a hit on the guessed path outweighs any room or seeking
    ROOM_CAP = 1000,
};

struct Threat {
    int32_t x, y, vx, vy;   // the box's centre now and its speed, field units
    int32_t halfW, halfH;   // px
    bool circle;
    bool body;              // an enemy, boss or ground object rather than a bullet
};

constexpr uint8_t kSticks[] = {
    0, INPUT_UP, INPUT_DOWN, INPUT_LEFT, INPUT_RIGHT,
    INPUT_UP | INPUT_LEFT, INPUT_UP | INPUT_RIGHT, INPUT_DOWN | INPUT_LEFT, INPUT_DOWN | INPUT_RIGHT,
};

bool Alive(const GameObject* o) { return o->state == OBJ_STATE_SPAWNED || o->state == OBJ_STATE_ACTIVE; }

// What the ship lines up under: the sturdiest part of a boss that shots can hit, else the lowest
// such enemy or ground object ahead of the ship (a block left standing closes the way).
const GameObject* Target()
{
    const GameObject* best = nullptr;
    for (const GameObject* o = bossList.first; o; o = o->next)
        if (o->state == OBJ_STATE_ACTIVE && o->hitClass >= HIT_CLASS_NORMAL && (!best || o->hitPoints > best->hitPoints))
            best = o;
    if (best) return best;
    const GameObject* player = Player();
    const int32_t reach = (fieldHalfWidth - EDGE_MARGIN) * PX;
    for (const ObjectList* list : {&enemyList, &stageObjectList})
        for (const GameObject* o = list->first; o; o = o->next) {
            if (o->state != OBJ_STATE_ACTIVE || o->hitClass < HIT_CLASS_NORMAL) continue;
            if (o->x < -reach || o->x > reach || o->y > player->y - TARGET_AHEAD * PX) continue;
            if (!best || o->y > best->y) best = o;
        }
    return best;
}

void Post(const PilotStyle& style, int32_t* x, int32_t* y)
{
    *x = style.postX * PX;
    *y = style.postY * PX;
    if (!style.followsTarget) return;
    const GameObject* target = Target();
    if (!target) {
        *y = POST_IDLE_Y * PX;
        return;
    }
    *x += target->x;
    *y = std::clamp(target->y + style.postY * PX, POST_TOP * PX, POST_BOTTOM * PX);
}

// Where each thing was a frame ago, so that its speed is what it did, however it moves (ground
// objects ride the scroll, some things turn or are carried by a parent).
struct Seen {
    uint32_t serial;
    int32_t x, y;
};
std::unordered_map<const GameObject*, Seen> seenBefore, seenNow;

// The lists of what can hurt the ship, and how: bullets while active and armed, bodies while
// alive and of a class that hurts on contact.
struct Hazard {
    const ObjectList* list;
    bool body;
    int32_t leastClass;
};
const Hazard kHazards[] = {
    {&bulletListA, false, 0},
    {&bulletListB, false, 0},
    {&enemyList, true, HIT_CLASS_NORMAL},
    {&bossList, true, HIT_CLASS_NORMAL},
    {&stageObjectList, true, HIT_CLASS_STAGE_OBJECT},
};

bool Hurts(const GameObject* o, const Hazard& hazard)
{
    if (!hazard.body) return o->state == OBJ_STATE_ACTIVE && o->hitPoints > 0;
    return Alive(o) && o->hitClass >= hazard.leastClass;
}

// The boxes of everything that hurts that could come within `margin` of the ship during the
// look-ahead, as the game tests them.
std::vector<Threat> Threats(int32_t margin)
{
    const GameObject* player = Player();
    std::vector<Threat> threats;
    for (const Hazard& hazard : kHazards)
        for (const GameObject* o = hazard.list->first; o; o = o->next) {
            if (!Hurts(o, hazard)) continue;
            int32_t vx = o->vx, vy = o->vy;
            auto before = seenBefore.find(o);
            if (before != seenBefore.end() && before->second.serial == o->serial) {
                vx = o->x - before->second.x;
                vy = o->y - before->second.y;
            }
            const int64_t travel =
                int64_t(hazard.body ? BODY_LOOK_FRAMES : LOOK_FRAMES) * (SHIP_SPEED + std::abs(vx) + std::abs(vy));
            for (int32_t i = 0; i < 4; ++i) {
                if (o->boxHalfW[i] == 0 || o->boxHalfH[i] == 0) continue;
                const Threat t{o->x + o->boxX[i] * PX, o->y + o->boxY[i] * PX, vx, vy, o->boxHalfW[i], o->boxHalfH[i],
                               o->boxHalfW[i] == o->boxHalfH[i] && o->boxIsRect == 0, hazard.body};
                const int64_t reach = travel + int64_t(t.halfW + t.halfH + SHIP_RADIUS + margin) * PX;
                if (std::llabs(int64_t(t.x) - player->x) < reach && std::llabs(int64_t(t.y) - player->y) < reach)
                    threats.push_back(t);
            }
        }
    return threats;
}

// Room between the ship at (x, y) and the box `frames` from now, px; below 0 they touch.
int32_t Room(const Threat& t, int32_t frames, int32_t x, int32_t y)
{
    const int64_t dx = std::llabs(int64_t(t.x) + int64_t(t.vx) * frames - x) / PX;
    const int64_t dy = std::llabs(int64_t(t.y) + int64_t(t.vy) * frames - y) / PX;
    int64_t gap;
    if (t.circle) {
        const int64_t reach = t.halfW + SHIP_RADIUS;
        if (dx * dx + dy * dy < reach * reach) return -1;
        // Near enough the distance along the line, without a square root.
        gap = std::max<int64_t>((dx > dy ? dx + dy / 2 : dy + dx / 2) - reach, 0);
    } else {
        const int64_t inset = SHIP_RADIUS * 100 / 141;   // the ship's circle as the game tests it
        gap = std::max(dx - t.halfW - inset, dy - t.halfH - inset);
    }
    return int32_t(std::min<int64_t>(gap, ROOM_CAP));
}

// The ship's place after a frame of the stick, as the game moves it: an axis whose move would
// leave the field keeps its old value.
int32_t Step(int32_t position, int32_t speed, int32_t halfExtent)
{
    const int32_t moved = position + speed;
    const int32_t limit = (halfExtent - EDGE_MARGIN) * PX;
    return moved > -limit && moved < limit ? moved : position;
}

}  // namespace

const PilotStyle pilotStyles[] = {
    {true, 0, 200, 24, 16},     // under the target, firing up at it
    {true, 0, 400, 32, 16},     // as low as it goes under it, with more time to turn
    {true, -80, 200, 24, 16},   // beside it, left and right
    {true, 80, 200, 24, 16},
    // Places in the field, made for with a will whatever comes: ways out of a corner.
    {false, -150, 150, 24, 96},
    {false, 150, 150, 24, 96},
    {false, -150, 40, 24, 96},
    {false, 150, 40, 24, 96},
    {false, 0, 100, 24, 96},
    {false, 0, -60, 24, 96},
    {false, -90, 200, 24, 96},
    {false, 90, 200, 24, 96},
};
const int32_t pilotStyleCount = int32_t(sizeof pilotStyles / sizeof pilotStyles[0]);

uint8_t PilotInput(int32_t style)
{
    // Fire is held, except in a talk, where it is tapped to page through the lines.
    uint8_t fire = INPUT_FIRE;
    if (talkSceneOne == 1 || talkSceneTwo == 1) fire = stageFrame % 4 < 2 ? INPUT_FIRE : 0;

    const PilotStyle& s = pilotStyles[style];
    const GameObject* player = Player();
    int32_t postX, postY;
    Post(s, &postX, &postY);
    const std::vector<Threat> threats = Threats(s.margin);

    // Each stick position held through the look-ahead: the cost of the hits on the guessed path
    // and of the room given up, then of being boxed in by the field's edge and of the distance
    // left to the post. The first of equal costs wins.
    int64_t bestCost = 0;
    uint8_t best = 0;
    for (uint8_t stick : kSticks) {
        const int32_t dx = (stick & INPUT_RIGHT) ? 1 : (stick & INPUT_LEFT) ? -1 : 0;
        const int32_t dy = (stick & INPUT_UP) ? -1 : (stick & INPUT_DOWN) ? 1 : 0;
        const int32_t divisor = dx != 0 && dy != 0 ? 141 : 100;
        const int32_t vx = dx * SHIP_SPEED * 100 / divisor, vy = dy * SHIP_SPEED * 100 / divisor;
        int32_t x = player->x, y = player->y;
        int32_t lookX = x, lookY = y;
        int64_t cost = 0;
        for (int32_t frame = 1; frame <= BODY_LOOK_FRAMES; ++frame) {
            x = Step(x, vx, fieldHalfWidth);
            y = Step(y, vy, fieldHalfHeight);
            if (frame == LOOK_FRAMES) lookX = x, lookY = y;
            const bool near = frame <= LOOK_FRAMES;
            if (frame % (near ? LOOK_STEP : BODY_LOOK_STEP) != 0) continue;
            int32_t closest = s.margin;
            for (const Threat& t : threats) {
                if (!near && !t.body) continue;
                const int32_t room = Room(t, frame, x, y);
                if (room < 0) cost += HIT_COST / frame;
                else closest = std::min(closest, room);
            }
            if (near) cost += int64_t(s.margin - closest) * (s.margin - closest) * (LOOK_FRAMES + 1 - frame) * ROOM_WEIGHT;
        }
        for (int32_t edgeGap : {fieldHalfWidth - EDGE_MARGIN - std::abs(lookX) / PX,
                                fieldHalfHeight - EDGE_MARGIN - std::abs(lookY) / PX})
            if (edgeGap < EDGE_ROOM) cost += int64_t(EDGE_ROOM - edgeGap) * (EDGE_ROOM - edgeGap) * EDGE_WEIGHT;
        int64_t away = std::llabs(int64_t(lookX) - postX) / PX + std::llabs(int64_t(lookY) - postY) / PX;
        if (away < DEAD_ZONE) away = 0;
        cost += away * s.seek;
        if (stick == kSticks[0] || cost < bestCost) {
            bestCost = cost;
            best = stick;
        }
    }
    return uint8_t(fire | best);
}

void PilotWatch()
{
    seenNow.clear();
    for (const Hazard& hazard : kHazards)
        for (const GameObject* o = hazard.list->first; o; o = o->next) seenNow[o] = Seen{o->serial, o->x, o->y};
    seenBefore.swap(seenNow);
}

/*
 * Stages 1, 3, 4 and 6 set field speed 1024, far layer 512 and drift 682 (2 * 1024 / 3) every
 * frame; stages 2 and 5 only up to frame 150, and any other stage leaves all three as they are.
 */
#include "core/draw/scroll_speeds.h"

#include "core/world/globals.h"

void SetStageScrollSpeeds() {
    switch (stage) {
    case 1:
    case 3:
    case 4:
    case 6:
        break;
    case 2:
    case 5:
        if (stageFrame > 150) return;
        break;
    default:
        return;
    }
    scrollSpeed = 1024;
    farScrollSpeed = scrollSpeed / 2;
    driftSpeed = 2 * scrollSpeed / 3;
}

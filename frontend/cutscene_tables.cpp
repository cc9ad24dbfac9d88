// The story scenes as data: each scene's steps and the pictures it loads. Every frame of a step
// applies its row again.
#include <iterator>

#include "frontend/cutscenes.h"

namespace {

// frame, panel, plate, line, music, sound, flags, length
constexpr CutsceneStep scene0Steps[] = {
    {0, 0, SCENE_NOTHING, 0, MUSIC_CUE_NONE, 0, 0, 200},   // step -1
    {0, 0, 0, 0, 1, 0, 0, 200},   // step 0
    {0, 1, 1, 1, MUSIC_CUE_NONE, 0, 0, 200},   // step 1
    {0, 2, 1, 2, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 2
    {0, 2, 0, 3, MUSIC_CUE_NONE, 0, 0, 200},   // step 3
    {0, 3, 2, 4, 0, 0, STEP_NO_WIPE, 200},   // step 4
    {0, 3, 3, 5, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 5
    {3, 3, SCENE_NOTHING, SCENE_NOTHING, 4, 0, STEP_NO_WIPE, 200},   // step 6
    {4, 3, SCENE_NOTHING, SCENE_NOTHING, MUSIC_CUE_NONE, 0, 0, 200},   // step 7
    {0, 4, 2, 6, 0, 0, 0, 200},   // step 8
    {0, 5, 0, 7, MUSIC_CUE_NONE, 0, 0, 200},   // step 9
    {1, 6, 0, 8, MUSIC_CUE_NONE, 0, 0, 200},   // step 10
    {1, 7, 2, 9, MUSIC_CUE_NONE, 0, 0, 200},   // step 11
    {1, 8, 1, 10, MUSIC_CUE_NONE, 0, 0, 200},   // step 12
    {1, 9, 3, 11, MUSIC_CUE_NONE, 0, 0, 200},   // step 13
    {2, 10, 3, 12, -1, 0, STEP_NO_WIPE, 200},   // step 14
    {2, 10, 1, 13, MUSIC_CUE_NONE, 0, 0, 200},   // step 15
    {2, SCENE_NOTHING, SCENE_NOTHING, SCENE_NOTHING, 2, 0, STEP_PANELS_FLASH, 300},   // step 16
    {2, 16, SCENE_NOTHING, SCENE_NOTHING, MUSIC_CUE_NONE, 0, 0, 100},   // step 17
    {2, 17, 3, 14, 3, 0, 0, 200},   // step 18
};

// Scenes 1 to 6 each open with a step on frame 3 whose panel, plate and line are all
// SCENE_NOTHING, and each of those scenes loads its subtitle picture into frame slot 3. The script
// gives this scene 9 steps from step 0, the length of this array; the opening starts at step -1,
// so its row for step s sits at index s + 1.
constexpr CutsceneStep scene1Steps[] = {
    {3, SCENE_NOTHING, SCENE_NOTHING, SCENE_NOTHING, MUSIC_CUE_NONE, 0, 0, 200},   // step 0
    {0, 0, 4, 0, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 1
    {0, 0, 5, 1, MUSIC_CUE_NONE, 0, 0, 200},   // step 2
    {0, 1, 1, 2, MUSIC_CUE_NONE, 0, 0, 200},   // step 3
    {0, 2, 0, 3, MUSIC_CUE_NONE, 0, 0, 200},   // step 4
    {1, 3, SCENE_NOTHING, 4, -1, 33, STEP_REDDENS, 200},   // step 5
    {1, 4, 0, 5, 0, 0, 0, 200},   // step 6
    {1, 5, 5, 6, MUSIC_CUE_NONE, 0, 0, 200},   // step 7
    {1, 6, SCENE_NOTHING, 7, MUSIC_CUE_NONE, 0, 0, 200},   // step 8
};

// Each STEP_NO_WIPE step here is followed by a step on the same panel: steps 1 to 3 on panel 0,
// then steps 6, 8, 9 and 15. Step 13 is the STEP_REDDENS step with music -1 and sound 33, and step
// 14 cues music 0.
constexpr CutsceneStep scene2Steps[] = {
    {3, SCENE_NOTHING, SCENE_NOTHING, SCENE_NOTHING, MUSIC_CUE_NONE, 0, 0, 200},   // step 0
    {0, 0, 7, 0, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 1
    {0, 0, 1, 1, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 2
    {0, 0, 0, 2, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 3
    {0, 0, 7, 3, MUSIC_CUE_NONE, 0, 0, 200},   // step 4
    {0, 1, 5, 4, MUSIC_CUE_NONE, 0, 0, 200},   // step 5
    {0, 2, 0, 5, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 6
    {0, 2, 1, 6, MUSIC_CUE_NONE, 0, 0, 200},   // step 7
    {0, 3, 1, 7, 0, 0, STEP_NO_WIPE, 200},   // step 8
    {0, 3, 0, 8, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 9
    {0, 3, 1, 9, MUSIC_CUE_NONE, 0, 0, 200},   // step 10
    {0, 4, 0, 10, MUSIC_CUE_NONE, 0, 0, 200},   // step 11
    {0, 5, SCENE_NOTHING, SCENE_NOTHING, MUSIC_CUE_NONE, 0, 0, 200},   // step 12
    {1, 6, SCENE_NOTHING, 11, -1, 33, STEP_REDDENS, 200},   // step 13
    {1, 7, 0, 12, 0, 0, 0, 200},   // step 14
    {1, 8, 5, 13, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 15
    {1, 8, 5, 14, MUSIC_CUE_NONE, 0, 0, 200},   // step 16
    {1, 9, SCENE_NOTHING, 15, MUSIC_CUE_NONE, 0, 0, 200},   // step 17
};

// Here step 3 is STEP_NO_WIPE on panel 0 while step 4 moves to panel 1. Panels 1, 2 and 7 each
// serve two steps, and the STEP_REDDENS step 10 is followed by music 0.
constexpr CutsceneStep scene3Steps[] = {
    {3, SCENE_NOTHING, SCENE_NOTHING, SCENE_NOTHING, MUSIC_CUE_NONE, 0, 0, 200},   // step 0
    {0, 0, 9, 0, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 1
    {0, 0, 10, 1, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 2
    {0, 0, 9, 2, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 3
    {0, 1, 17, 3, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 4
    {0, 1, 9, 4, MUSIC_CUE_NONE, 0, 0, 200},   // step 5
    {0, 2, 9, 5, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 6
    {0, 2, 17, 6, MUSIC_CUE_NONE, 0, 0, 200},   // step 7
    {0, 3, 1, 7, MUSIC_CUE_NONE, 0, 0, 200},   // step 8
    {0, 4, 0, 8, MUSIC_CUE_NONE, 0, 0, 200},   // step 9
    {1, 5, SCENE_NOTHING, 9, -1, 33, STEP_REDDENS, 200},   // step 10
    {1, 6, 0, 10, 0, 0, 0, 200},   // step 11
    {1, 7, 9, 11, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 12
    {1, 7, 9, 12, MUSIC_CUE_NONE, 0, 0, 200},   // step 13
    {1, 8, SCENE_NOTHING, 13, MUSIC_CUE_NONE, 0, 0, 200},   // step 14
};

// Panel 8 is shown at step 8, before panel 4, so panel numbers do not follow step order here.
// After the STEP_REDDENS step 9, this scene cues music 2 where scenes 1, 2, 3, 5 and 6 cue 0.
constexpr CutsceneStep scene4Steps[] = {
    {3, SCENE_NOTHING, SCENE_NOTHING, SCENE_NOTHING, MUSIC_CUE_NONE, 0, 0, 200},   // step 0
    {0, 0, 1, 0, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 1
    {0, 0, 1, 1, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 2
    {0, 0, 0, 2, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 3
    {0, 1, 1, 3, 0, 0, STEP_NO_WIPE, 200},   // step 4
    {0, 1, 1, 4, MUSIC_CUE_NONE, 0, 0, 200},   // step 5
    {0, 2, 18, 5, MUSIC_CUE_NONE, 0, 0, 200},   // step 6
    {0, 3, 1, 6, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 7
    {0, 8, 0, 7, MUSIC_CUE_NONE, 0, 0, 200},   // step 8
    {1, 4, SCENE_NOTHING, 8, -1, 33, STEP_REDDENS, 200},   // step 9
    {1, 5, 0, 9, 2, 0, 0, 200},   // step 10
    {1, 6, 5, 10, MUSIC_CUE_NONE, 0, 0, 200},   // step 11
    {1, 7, SCENE_NOTHING, 11, MUSIC_CUE_NONE, 0, 0, 200},   // step 12
};

// Panel 10 is shown at step 11, between panels 4 and 5, and plates 13 and 14 appear in no other
// scene. The STEP_REDDENS step 13 is followed by music 0.
constexpr CutsceneStep scene5Steps[] = {
    {3, SCENE_NOTHING, SCENE_NOTHING, SCENE_NOTHING, MUSIC_CUE_NONE, 0, 0, 200},   // step 0
    {0, 0, 0, 0, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 1
    {0, 0, 1, 1, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 2
    {0, 0, 0, 2, MUSIC_CUE_NONE, 0, 0, 200},   // step 3
    {0, 1, SCENE_NOTHING, 3, MUSIC_CUE_NONE, 0, 0, 200},   // step 4
    {0, 2, 0, 4, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 5
    {0, 2, 1, 5, MUSIC_CUE_NONE, 0, 0, 200},   // step 6
    {0, 3, 1, 6, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 7
    {0, 3, 13, 7, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 8
    {0, 3, 0, 8, MUSIC_CUE_NONE, 0, 0, 200},   // step 9
    {0, 4, 1, 9, MUSIC_CUE_NONE, 0, 0, 200},   // step 10
    {0, 10, 0, 10, MUSIC_CUE_NONE, 0, 0, 200},   // step 11
    {0, 5, 13, 11, MUSIC_CUE_NONE, 0, 0, 200},   // step 12
    {1, 6, SCENE_NOTHING, 12, -1, 33, STEP_REDDENS, 200},   // step 13
    {1, 7, 0, 13, 0, 0, 0, 200},   // step 14
    {1, 8, 14, 14, MUSIC_CUE_NONE, 0, 0, 200},   // step 15
    {1, 9, SCENE_NOTHING, 15, MUSIC_CUE_NONE, 0, 0, 200},   // step 16
};

// Steps 4 to 8 run on frame 1 with no plate, ending on the STEP_REDDENS step; steps 9 to 20 return
// to frame 0. Panel 10 opens the scene at step 3 and panel 11 closes it.
constexpr CutsceneStep scene6Steps[] = {
    {3, SCENE_NOTHING, SCENE_NOTHING, SCENE_NOTHING, MUSIC_CUE_NONE, 0, 0, 200},   // step 0
    {0, 0, 2, 0, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 1
    {0, 0, 1, 1, MUSIC_CUE_NONE, 0, 0, 200},   // step 2
    {0, 10, 0, 2, MUSIC_CUE_NONE, 0, 0, 200},   // step 3
    {1, 1, SCENE_NOTHING, 3, MUSIC_CUE_NONE, 0, 0, 200},   // step 4
    {1, 2, SCENE_NOTHING, 4, MUSIC_CUE_NONE, 0, 0, 200},   // step 5
    {1, 3, SCENE_NOTHING, 5, MUSIC_CUE_NONE, 0, 0, 200},   // step 6
    {1, 4, SCENE_NOTHING, 6, MUSIC_CUE_NONE, 0, 0, 200},   // step 7
    {1, 5, SCENE_NOTHING, 7, -1, 33, STEP_REDDENS, 200},   // step 8
    {0, 6, 2, 8, 0, 0, STEP_NO_WIPE, 200},   // step 9
    {0, 6, 2, 9, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 10
    {0, 6, 1, 10, MUSIC_CUE_NONE, 0, 0, 200},   // step 11
    {0, 7, 2, 11, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 12
    {0, 7, 0, 12, MUSIC_CUE_NONE, 0, 0, 200},   // step 13
    {0, 8, 0, 13, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 14
    {0, 8, 2, 14, MUSIC_CUE_NONE, 0, 0, 200},   // step 15
    {0, 9, 0, 15, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 16
    {0, 9, 1, 16, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 17
    {0, 9, 2, 17, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 18
    {0, 9, 2, 18, MUSIC_CUE_NONE, 0, 0, 200},   // step 19
    {0, 11, 0, 19, MUSIC_CUE_NONE, 0, 0, 200},   // step 20
};

// The ending starts on frame 0 with a panel and has no STEP_REDDENS step. Sounds 34, 17 and 37 are
// cued on its last three steps, and its last length of 360 is the longest in these tables.
constexpr CutsceneStep scene7Steps[] = {
    {0, 0, SCENE_NOTHING, 0, MUSIC_CUE_NONE, 0, 0, 200},   // step 0
    {0, 1, 0, 1, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 1
    {0, 1, 1, 2, MUSIC_CUE_NONE, 0, 0, 200},   // step 2
    {0, 2, 16, 3, MUSIC_CUE_NONE, 0, 0, 200},   // step 3
    {0, 3, 0, 4, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 4
    {0, 3, 16, 6, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 5
    {0, 3, 0, 7, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 6
    {0, 3, 16, 8, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 7
    {0, 3, 16, 9, MUSIC_CUE_NONE, 0, STEP_NO_WIPE, 200},   // step 8
    {0, 4, 0, 10, MUSIC_CUE_NONE, 0, 0, 200},   // step 9
    {1, 5, 0, 11, -1, 34, 0, 200},   // step 10
    {1, 6, 0, 12, MUSIC_CUE_NONE, 17, 0, 200},   // step 11
    {1, 7, SCENE_NOTHING, 13, MUSIC_CUE_NONE, 37, 0, 360},   // step 12
};

// Every panel cut is 300 × 225, and the cuts are stacked 226 apart, so panel n starts at y =
// 226·n: panel 17 starts at 3842. Panels 11 to 15 are named by no step's panel column; their
// labels tie them to step 16, the STEP_PANELS_FLASH step whose own panel is SCENE_NOTHING.
constexpr PictureCut scene0PanelCuts[] = {
    Cut(&cutscenePanels[0], 0, 0, 300, 225, ROLE_STORY, "OPENING  STEPS -1,0  PANEL 0"),
    Cut(&cutscenePanels[1], 0, 226, 300, 225, ROLE_STORY, "OPENING  STEP 1  PANEL 1"),
    Cut(&cutscenePanels[2], 0, 452, 300, 225, ROLE_STORY, "OPENING  STEPS 2,3  PANEL 2"),
    Cut(&cutscenePanels[3], 0, 678, 300, 225, ROLE_STORY, "OPENING  STEPS 4-7  PANEL 3"),
    Cut(&cutscenePanels[4], 0, 904, 300, 225, ROLE_STORY, "OPENING  STEP 8  PANEL 4"),
    Cut(&cutscenePanels[5], 0, 1130, 300, 225, ROLE_STORY, "OPENING  STEP 9  PANEL 5"),
    Cut(&cutscenePanels[6], 0, 1356, 300, 225, ROLE_STORY, "OPENING  STEP 10  PANEL 6"),
    Cut(&cutscenePanels[7], 0, 1582, 300, 225, ROLE_STORY, "OPENING  STEP 11  PANEL 7"),
    Cut(&cutscenePanels[8], 0, 1808, 300, 225, ROLE_STORY, "OPENING  STEP 12  PANEL 8"),
    Cut(&cutscenePanels[9], 0, 2034, 300, 225, ROLE_STORY, "OPENING  STEP 13  PANEL 9"),
    Cut(&cutscenePanels[10], 0, 2260, 300, 225, ROLE_STORY, "OPENING  STEPS 14-16  PANEL 10"),
    Cut(&cutscenePanels[11], 0, 2486, 300, 225, ROLE_STORY, "OPENING  STEP 16  PANEL 11"),
    Cut(&cutscenePanels[12], 0, 2712, 300, 225, ROLE_STORY, "OPENING  STEP 16  PANEL 12"),
    Cut(&cutscenePanels[13], 0, 2938, 300, 225, ROLE_STORY, "OPENING  STEP 16  PANEL 13"),
    Cut(&cutscenePanels[14], 0, 3164, 300, 225, ROLE_STORY, "OPENING  STEP 16  PANEL 14"),
    Cut(&cutscenePanels[15], 0, 3390, 300, 225, ROLE_STORY, "OPENING  STEP 16  PANEL 15"),
    Cut(&cutscenePanels[16], 0, 3616, 300, 225, ROLE_STORY, "OPENING  STEP 17  PANEL 16"),
    Cut(&cutscenePanels[17], 0, 3842, 300, 225, ROLE_STORY, "OPENING  STEP 18  PANEL 17"),
};
constexpr PictureCut scene0StripCuts[] = {
    Run(&cutsceneStrips[0], 15, 0, 1, 300, 109, 0, 111, ROLE_CAPTION, "OPENING  LINE"),
};

// The same 226-px stacking as the opening; panel 0 serves steps 1 and 2, and each later panel
// serves one step.
constexpr PictureCut scene1PanelCuts[] = {
    Cut(&cutscenePanels[0], 0, 0, 300, 225, ROLE_STORY, "SCENE 1  STEPS 1,2  PANEL 0"),
    Cut(&cutscenePanels[1], 0, 226, 300, 225, ROLE_STORY, "SCENE 1  STEP 3  PANEL 1"),
    Cut(&cutscenePanels[2], 0, 452, 300, 225, ROLE_STORY, "SCENE 1  STEP 4  PANEL 2"),
    Cut(&cutscenePanels[3], 0, 678, 300, 225, ROLE_STORY, "SCENE 1  STEP 5  PANEL 3"),
    Cut(&cutscenePanels[4], 0, 904, 300, 225, ROLE_STORY, "SCENE 1  STEP 6  PANEL 4"),
    Cut(&cutscenePanels[5], 0, 1130, 300, 225, ROLE_STORY, "SCENE 1  STEP 7  PANEL 5"),
    Cut(&cutscenePanels[6], 0, 1356, 300, 225, ROLE_STORY, "SCENE 1  STEP 8  PANEL 6"),
};
constexpr PictureCut scene1StripCuts[] = {
    Run(&cutsceneStrips[0], 8, 0, 1, 300, 109, 0, 111, ROLE_CAPTION, "SCENE 1  LINE"),
};

// Ten cuts, from panel 0 at y 0 to panel 9 at y 2034; panels 0, 2, 3 and 8 serve several steps, as
// their labels list.
constexpr PictureCut scene2PanelCuts[] = {
    Cut(&cutscenePanels[0], 0, 0, 300, 225, ROLE_STORY, "SCENE 2  STEPS 1-4  PANEL 0"),
    Cut(&cutscenePanels[1], 0, 226, 300, 225, ROLE_STORY, "SCENE 2  STEP 5  PANEL 1"),
    Cut(&cutscenePanels[2], 0, 452, 300, 225, ROLE_STORY, "SCENE 2  STEPS 6,7  PANEL 2"),
    Cut(&cutscenePanels[3], 0, 678, 300, 225, ROLE_STORY, "SCENE 2  STEPS 8-10  PANEL 3"),
    Cut(&cutscenePanels[4], 0, 904, 300, 225, ROLE_STORY, "SCENE 2  STEP 11  PANEL 4"),
    Cut(&cutscenePanels[5], 0, 1130, 300, 225, ROLE_STORY, "SCENE 2  STEP 12  PANEL 5"),
    Cut(&cutscenePanels[6], 0, 1356, 300, 225, ROLE_STORY, "SCENE 2  STEP 13  PANEL 6"),
    Cut(&cutscenePanels[7], 0, 1582, 300, 225, ROLE_STORY, "SCENE 2  STEP 14  PANEL 7"),
    Cut(&cutscenePanels[8], 0, 1808, 300, 225, ROLE_STORY, "SCENE 2  STEPS 15,16  PANEL 8"),
    Cut(&cutscenePanels[9], 0, 2034, 300, 225, ROLE_STORY, "SCENE 2  STEP 17  PANEL 9"),
};
constexpr PictureCut scene2StripCuts[] = {
    Run(&cutsceneStrips[0], 16, 0, 1, 300, 109, 0, 111, ROLE_CAPTION, "SCENE 2  LINE"),
};

// Nine cuts, one for each of panels 0 to 8 that scene3Steps names.
constexpr PictureCut scene3PanelCuts[] = {
    Cut(&cutscenePanels[0], 0, 0, 300, 225, ROLE_STORY, "SCENE 3  STEPS 1-3  PANEL 0"),
    Cut(&cutscenePanels[1], 0, 226, 300, 225, ROLE_STORY, "SCENE 3  STEPS 4,5  PANEL 1"),
    Cut(&cutscenePanels[2], 0, 452, 300, 225, ROLE_STORY, "SCENE 3  STEPS 6,7  PANEL 2"),
    Cut(&cutscenePanels[3], 0, 678, 300, 225, ROLE_STORY, "SCENE 3  STEP 8  PANEL 3"),
    Cut(&cutscenePanels[4], 0, 904, 300, 225, ROLE_STORY, "SCENE 3  STEP 9  PANEL 4"),
    Cut(&cutscenePanels[5], 0, 1130, 300, 225, ROLE_STORY, "SCENE 3  STEP 10  PANEL 5"),
    Cut(&cutscenePanels[6], 0, 1356, 300, 225, ROLE_STORY, "SCENE 3  STEP 11  PANEL 6"),
    Cut(&cutscenePanels[7], 0, 1582, 300, 225, ROLE_STORY, "SCENE 3  STEPS 12,13  PANEL 7"),
    Cut(&cutscenePanels[8], 0, 1808, 300, 225, ROLE_STORY, "SCENE 3  STEP 14  PANEL 8"),
};
constexpr PictureCut scene3StripCuts[] = {
    Run(&cutsceneStrips[0], 14, 0, 1, 300, 109, 0, 111, ROLE_CAPTION, "SCENE 3  LINE"),
};

// Cut i fills cutscenePanels[i] and sits 226·i down, so cut 8 stays last even though step 8 shows
// it before panel 4.
constexpr PictureCut scene4PanelCuts[] = {
    Cut(&cutscenePanels[0], 0, 0, 300, 225, ROLE_STORY, "SCENE 4  STEPS 1-3  PANEL 0"),
    Cut(&cutscenePanels[1], 0, 226, 300, 225, ROLE_STORY, "SCENE 4  STEPS 4,5  PANEL 1"),
    Cut(&cutscenePanels[2], 0, 452, 300, 225, ROLE_STORY, "SCENE 4  STEP 6  PANEL 2"),
    Cut(&cutscenePanels[3], 0, 678, 300, 225, ROLE_STORY, "SCENE 4  STEP 7  PANEL 3"),
    Cut(&cutscenePanels[4], 0, 904, 300, 225, ROLE_STORY, "SCENE 4  STEP 9  PANEL 4"),
    Cut(&cutscenePanels[5], 0, 1130, 300, 225, ROLE_STORY, "SCENE 4  STEP 10  PANEL 5"),
    Cut(&cutscenePanels[6], 0, 1356, 300, 225, ROLE_STORY, "SCENE 4  STEP 11  PANEL 6"),
    Cut(&cutscenePanels[7], 0, 1582, 300, 225, ROLE_STORY, "SCENE 4  STEP 12  PANEL 7"),
    Cut(&cutscenePanels[8], 0, 1808, 300, 225, ROLE_STORY, "SCENE 4  STEP 8  PANEL 8"),
};
constexpr PictureCut scene4StripCuts[] = {
    Run(&cutsceneStrips[0], 12, 0, 1, 300, 109, 0, 111, ROLE_CAPTION, "SCENE 4  LINE"),
};

// Eleven cuts; as in scene 4, the last one (panel 10 at y 2260) is shown out of step order, at
// step 11.
constexpr PictureCut scene5PanelCuts[] = {
    Cut(&cutscenePanels[0], 0, 0, 300, 225, ROLE_STORY, "SCENE 5  STEPS 1-3  PANEL 0"),
    Cut(&cutscenePanels[1], 0, 226, 300, 225, ROLE_STORY, "SCENE 5  STEP 4  PANEL 1"),
    Cut(&cutscenePanels[2], 0, 452, 300, 225, ROLE_STORY, "SCENE 5  STEPS 5,6  PANEL 2"),
    Cut(&cutscenePanels[3], 0, 678, 300, 225, ROLE_STORY, "SCENE 5  STEPS 7-9  PANEL 3"),
    Cut(&cutscenePanels[4], 0, 904, 300, 225, ROLE_STORY, "SCENE 5  STEP 10  PANEL 4"),
    Cut(&cutscenePanels[5], 0, 1130, 300, 225, ROLE_STORY, "SCENE 5  STEP 12  PANEL 5"),
    Cut(&cutscenePanels[6], 0, 1356, 300, 225, ROLE_STORY, "SCENE 5  STEP 13  PANEL 6"),
    Cut(&cutscenePanels[7], 0, 1582, 300, 225, ROLE_STORY, "SCENE 5  STEP 14  PANEL 7"),
    Cut(&cutscenePanels[8], 0, 1808, 300, 225, ROLE_STORY, "SCENE 5  STEP 15  PANEL 8"),
    Cut(&cutscenePanels[9], 0, 2034, 300, 225, ROLE_STORY, "SCENE 5  STEP 16  PANEL 9"),
    Cut(&cutscenePanels[10], 0, 2260, 300, 225, ROLE_STORY, "SCENE 5  STEP 11  PANEL 10"),
};
constexpr PictureCut scene5StripCuts[] = {
    Run(&cutsceneStrips[0], 16, 0, 1, 300, 109, 0, 111, ROLE_CAPTION, "SCENE 5  LINE"),
};

// Twelve cuts reaching y 2486; panel 10 is first shown at step 3 and panel 11 at step 20.
constexpr PictureCut scene6PanelCuts[] = {
    Cut(&cutscenePanels[0], 0, 0, 300, 225, ROLE_STORY, "SCENE 6  STEPS 1,2  PANEL 0"),
    Cut(&cutscenePanels[1], 0, 226, 300, 225, ROLE_STORY, "SCENE 6  STEP 4  PANEL 1"),
    Cut(&cutscenePanels[2], 0, 452, 300, 225, ROLE_STORY, "SCENE 6  STEP 5  PANEL 2"),
    Cut(&cutscenePanels[3], 0, 678, 300, 225, ROLE_STORY, "SCENE 6  STEP 6  PANEL 3"),
    Cut(&cutscenePanels[4], 0, 904, 300, 225, ROLE_STORY, "SCENE 6  STEP 7  PANEL 4"),
    Cut(&cutscenePanels[5], 0, 1130, 300, 225, ROLE_STORY, "SCENE 6  STEP 8  PANEL 5"),
    Cut(&cutscenePanels[6], 0, 1356, 300, 225, ROLE_STORY, "SCENE 6  STEPS 9-11  PANEL 6"),
    Cut(&cutscenePanels[7], 0, 1582, 300, 225, ROLE_STORY, "SCENE 6  STEPS 12,13  PANEL 7"),
    Cut(&cutscenePanels[8], 0, 1808, 300, 225, ROLE_STORY, "SCENE 6  STEPS 14,15  PANEL 8"),
    Cut(&cutscenePanels[9], 0, 2034, 300, 225, ROLE_STORY, "SCENE 6  STEPS 16-19  PANEL 9"),
    Cut(&cutscenePanels[10], 0, 2260, 300, 225, ROLE_STORY, "SCENE 6  STEP 3  PANEL 10"),
    Cut(&cutscenePanels[11], 0, 2486, 300, 225, ROLE_STORY, "SCENE 6  STEP 20  PANEL 11"),
};
constexpr PictureCut scene6StripCuts[] = {
    Run(&cutsceneStrips[0], 20, 0, 1, 300, 109, 0, 111, ROLE_CAPTION, "SCENE 6  LINE"),
};

// Eight cuts for panels 0 to 7, each matching the ending step its label names.
constexpr PictureCut scene7PanelCuts[] = {
    Cut(&cutscenePanels[0], 0, 0, 300, 225, ROLE_STORY, "ENDING  STEP 0  PANEL 0"),
    Cut(&cutscenePanels[1], 0, 226, 300, 225, ROLE_STORY, "ENDING  STEPS 1,2  PANEL 1"),
    Cut(&cutscenePanels[2], 0, 452, 300, 225, ROLE_STORY, "ENDING  STEP 3  PANEL 2"),
    Cut(&cutscenePanels[3], 0, 678, 300, 225, ROLE_STORY, "ENDING  STEPS 4-8  PANEL 3"),
    Cut(&cutscenePanels[4], 0, 904, 300, 225, ROLE_STORY, "ENDING  STEP 9  PANEL 4"),
    Cut(&cutscenePanels[5], 0, 1130, 300, 225, ROLE_STORY, "ENDING  STEP 10  PANEL 5"),
    Cut(&cutscenePanels[6], 0, 1356, 300, 225, ROLE_STORY, "ENDING  STEP 11  PANEL 6"),
    Cut(&cutscenePanels[7], 0, 1582, 300, 225, ROLE_STORY, "ENDING  STEP 12  PANEL 7"),
};
// 14 rows; the ending's line column reaches 13.
constexpr PictureCut scene7StripCuts[] = {
    Run(&cutsceneStrips[0], 14, 0, 1, 300, 109, 0, 111, ROLE_CAPTION, "ENDING  LINE"),
};

// Every scene's file list repeats this one run. The plate column of the step tables reaches 18, at
// scene 4 step 6.
constexpr PictureCut namePlateCuts[] = {
    Run(&namePlates[0], NAME_PLATE_COUNT, 0, 1, 220, 30, 0, 30, ROLE_CAPTION, "NAME"),
};

// Describes a picture used as a set of cuts: no whole-picture handle, zero sizing fields and a
// null label, since each cut carries its own label. cutCount is written by hand at each use and
// must equal the array's length, such as 18 for scene0PanelCuts.
constexpr PictureFile Cuts(const char* path, const PictureCut* cuts, int cutCount, PictureRole role) {
    // cutCount is narrowed to int16_t here.
    return {path, nullptr, cuts, int16_t(cutCount), 0, 0, 0, 0, 0, nullptr, 0, 0, role, nullptr};
}
// Describes a picture loaded whole into a single handle at a fixed 640 × 480, with no cut list and
// a count of 0.
constexpr PictureFile Whole(const char* path, ImageHandle* whole, PictureRole role, const char* label) {
    return {path, whole, nullptr, 0, 0, 0, 0, 0, 0, nullptr, 640, 480, role, label};
}

// Each scene's files in a row; the opening has its lead-in picture last.
constexpr PictureFile cutsceneFiles[] = {
    // opening
    Cuts("data/demo0.bmp", scene0PanelCuts, 18, ROLE_STORY),
    Cuts("data/bun0.bmp", scene0StripCuts, 1, ROLE_CAPTION),
    Cuts("data/name.dds", namePlateCuts, 1, ROLE_CAPTION),
    Whole("data/demo_a.bmp", &cutsceneFrames[0], ROLE_STORY_FRAME, "FRAME A"),
    Whole("data/demo_b.bmp", &cutsceneFrames[1], ROLE_STORY_FRAME, "FRAME B"),
    Whole("data/demo_c.bmp", &cutsceneFrames[2], ROLE_STORY_FRAME, "FRAME C"),
    Whole("data/pr1b.bmp", &cutsceneFrames[3], ROLE_SCREEN, "PROLOGUE"),
    Whole("data/pr2b.bmp", &cutsceneFrames[4], ROLE_SCREEN, "INTERLUDE"),
    Whole("data/Y1977.bmp", &cutsceneLeadIn, ROLE_SCREEN, "1977"),
    // scene 1
    Cuts("data/demo1.bmp", scene1PanelCuts, 7, ROLE_STORY),
    Cuts("data/bun1.bmp", scene1StripCuts, 1, ROLE_CAPTION),
    Cuts("data/name.dds", namePlateCuts, 1, ROLE_CAPTION),
    Whole("data/demo_a.bmp", &cutsceneFrames[0], ROLE_STORY_FRAME, "FRAME A"),
    Whole("data/demo_b.bmp", &cutsceneFrames[1], ROLE_STORY_FRAME, "FRAME B"),
    Whole("data/demo_c.bmp", &cutsceneFrames[2], ROLE_STORY_FRAME, "FRAME C"),
    Whole("data/subtitle1.bmp", &cutsceneFrames[3], ROLE_SCREEN, "STAGE 1"),
    Whole("data/pr2b.bmp", &cutsceneFrames[4], ROLE_SCREEN, "INTERLUDE"),
    // scene 2
    Cuts("data/demo2.bmp", scene2PanelCuts, 10, ROLE_STORY),
    Cuts("data/bun2.bmp", scene2StripCuts, 1, ROLE_CAPTION),
    Cuts("data/name.dds", namePlateCuts, 1, ROLE_CAPTION),
    Whole("data/demo_a.bmp", &cutsceneFrames[0], ROLE_STORY_FRAME, "FRAME A"),
    Whole("data/demo_b.bmp", &cutsceneFrames[1], ROLE_STORY_FRAME, "FRAME B"),
    Whole("data/demo_c.bmp", &cutsceneFrames[2], ROLE_STORY_FRAME, "FRAME C"),
    Whole("data/subtitle2.bmp", &cutsceneFrames[3], ROLE_SCREEN, "STAGE 2"),
    Whole("data/pr2b.bmp", &cutsceneFrames[4], ROLE_SCREEN, "INTERLUDE"),
    // scene 3
    Cuts("data/demo3.bmp", scene3PanelCuts, 9, ROLE_STORY),
    Cuts("data/bun3.bmp", scene3StripCuts, 1, ROLE_CAPTION),
    Cuts("data/name.dds", namePlateCuts, 1, ROLE_CAPTION),
    Whole("data/demo_a.bmp", &cutsceneFrames[0], ROLE_STORY_FRAME, "FRAME A"),
    Whole("data/demo_b.bmp", &cutsceneFrames[1], ROLE_STORY_FRAME, "FRAME B"),
    Whole("data/demo_c.bmp", &cutsceneFrames[2], ROLE_STORY_FRAME, "FRAME C"),
    Whole("data/subtitle3.bmp", &cutsceneFrames[3], ROLE_SCREEN, "STAGE 3"),
    Whole("data/pr2b.bmp", &cutsceneFrames[4], ROLE_SCREEN, "INTERLUDE"),
    // scene 4
    Cuts("data/demo4.bmp", scene4PanelCuts, 9, ROLE_STORY),
    Cuts("data/bun4.bmp", scene4StripCuts, 1, ROLE_CAPTION),
    Cuts("data/name.dds", namePlateCuts, 1, ROLE_CAPTION),
    Whole("data/demo_a.bmp", &cutsceneFrames[0], ROLE_STORY_FRAME, "FRAME A"),
    Whole("data/demo_b.bmp", &cutsceneFrames[1], ROLE_STORY_FRAME, "FRAME B"),
    Whole("data/demo_c.bmp", &cutsceneFrames[2], ROLE_STORY_FRAME, "FRAME C"),
    Whole("data/subtitle4.bmp", &cutsceneFrames[3], ROLE_SCREEN, "STAGE 4"),
    Whole("data/pr2b.bmp", &cutsceneFrames[4], ROLE_SCREEN, "INTERLUDE"),
    // scene 5
    Cuts("data/demo5.bmp", scene5PanelCuts, 11, ROLE_STORY),
    Cuts("data/bun5.bmp", scene5StripCuts, 1, ROLE_CAPTION),
    Cuts("data/name.dds", namePlateCuts, 1, ROLE_CAPTION),
    Whole("data/demo_a.bmp", &cutsceneFrames[0], ROLE_STORY_FRAME, "FRAME A"),
    Whole("data/demo_b.bmp", &cutsceneFrames[1], ROLE_STORY_FRAME, "FRAME B"),
    Whole("data/demo_c.bmp", &cutsceneFrames[2], ROLE_STORY_FRAME, "FRAME C"),
    Whole("data/subtitle5.bmp", &cutsceneFrames[3], ROLE_SCREEN, "STAGE 5"),
    Whole("data/pr2b.bmp", &cutsceneFrames[4], ROLE_SCREEN, "INTERLUDE"),
    // scene 6
    Cuts("data/demo6.bmp", scene6PanelCuts, 12, ROLE_STORY),
    Cuts("data/bun6.bmp", scene6StripCuts, 1, ROLE_CAPTION),
    Cuts("data/name.dds", namePlateCuts, 1, ROLE_CAPTION),
    Whole("data/demo_a.bmp", &cutsceneFrames[0], ROLE_STORY_FRAME, "FRAME A"),
    Whole("data/demo_b.bmp", &cutsceneFrames[1], ROLE_STORY_FRAME, "FRAME B"),
    Whole("data/demo_c.bmp", &cutsceneFrames[2], ROLE_STORY_FRAME, "FRAME C"),
    Whole("data/subtitle6.bmp", &cutsceneFrames[3], ROLE_SCREEN, "STAGE 6"),
    Whole("data/pr2b.bmp", &cutsceneFrames[4], ROLE_SCREEN, "INTERLUDE"),
    // ending
    Cuts("data/demoe.bmp", scene7PanelCuts, 8, ROLE_STORY),
    Cuts("data/bune.bmp", scene7StripCuts, 1, ROLE_CAPTION),
    Cuts("data/name.dds", namePlateCuts, 1, ROLE_CAPTION),
    Whole("data/demo_a.bmp", &cutsceneFrames[0], ROLE_STORY_FRAME, "FRAME A"),
    Whole("data/demo_b.bmp", &cutsceneFrames[1], ROLE_STORY_FRAME, "FRAME B"),
    Whole("data/demo_c.bmp", &cutsceneFrames[2], ROLE_STORY_FRAME, "FRAME C"),
    Whole("data/pr1b.bmp", &cutsceneFrames[3], ROLE_SCREEN, "PROLOGUE"),
    Whole("data/pr2b.bmp", &cutsceneFrames[4], ROLE_SCREEN, "INTERLUDE"),
};

}  // namespace

// steps, first step, step count, first file, file count
extern const CutsceneScript cutsceneScripts[SCENE_COUNT] = {
    {scene0Steps, -1, 19, &cutsceneFiles[0], 9},
    {scene1Steps, 0, 9, &cutsceneFiles[9], 8},
    {scene2Steps, 0, 18, &cutsceneFiles[17], 8},
    {scene3Steps, 0, 15, &cutsceneFiles[25], 8},
    {scene4Steps, 0, 13, &cutsceneFiles[33], 8},
    {scene5Steps, 0, 17, &cutsceneFiles[41], 8},
    {scene6Steps, 0, 21, &cutsceneFiles[49], 8},
    {scene7Steps, 0, 13, &cutsceneFiles[57], 8},
};

// cutsceneScripts indexes into this same array. Its first-file offsets 0, 9, 17, 25, 33, 41, 49
// and 57, with 9 files for the opening and 8 for each other scene, tile the array end to end.
extern const PictureFile* const cutscenePictureFiles = cutsceneFiles;
// std::size keeps this count in step with the array: 9 files for the opening plus 8 for each of
// the seven other scenes, 65 in all.
extern const int32_t cutscenePictureFileCount = int32_t(std::size(cutsceneFiles));

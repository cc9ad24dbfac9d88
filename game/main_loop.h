// The life of the program: start-up, the outer (title), stage and frame loops, the end of a game,
// and shutdown.
#pragma once
#include <cstdint>

// The whole program: 0 after a normal shutdown, -1 when the kit cannot start.
int32_t WinMain();

// The steps the loops are made of, callable one by one so each can be exercised alone.
void StartNewGame();          // the new-game values
void BeginStagePass();        // head of a stage pass
void SetUpStage();            // set-up before the stage's first frame, then its pictures and music
void PlaceStageStart();       // boss timer, player and arms at their start, per-stage refills
void UpdateWorld();           // one frame's updates, companion, boss timer and closing ring
int32_t AfterFrameTests();    // Escape, Space, replay stop and stage clear after a frame; 1 = leave
int32_t RunPlayFrame();       // one pass of the frame loop; 1 when the stage pass must end
void EndStagePass();          // the clears and the roulette after a stage pass
void PlayStages();            // the stage loop of one game
int32_t EndGame();            // the end of a game: 1 when the program must shut down

// At a stage clear in normal play: progress and the costume a first clear of stage 2, 4 or 6 wins.
void UnlockStageCostumes();
// Draws one costume for wonCostume[slot]; leaves the slot alone when every candidate is taken.
void UnlockCostume(int32_t slot);

// Talk windows during play: the story's lines, one picture strip at a time, with the player
// character's portrait on the left and the stage's partner on the right. Their state is with the
// play globals (core/world/globals.h), where the world digest and the new-game reset reach it.
#pragma once

// Once per play frame after the player's step: starts, advances and ends the talk scene.
void UpdateDialogue();
// The talk window's layer of a play frame, while a talk scene runs.
void DrawTalkWindow();

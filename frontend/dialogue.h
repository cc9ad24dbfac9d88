// Talk windows during play.
#pragma once

void UpdateDialogue();
// The talk window's layer of a play frame, while a talk scene runs.
void DrawTalkWindow();

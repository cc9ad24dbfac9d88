// The stage-clear tally: its count at the end of every drawn play frame, and the tally screen
// that replaces the whole play picture once the count has passed 250.
#pragma once

// Clear music, the count, and "TIME OVER" after a time-out.
void CountClearTally();
void DrawClearTallyScreen();

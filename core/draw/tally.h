// The stage-clear tally: its count at the end of every drawn play frame, and the tally screen
// that replaces the whole play picture once the count has passed 250.
#pragma once

// Clear music, the count (held while the player waits to respawn), and "TIME OVER" after a
// time-out. Called at the end of every drawn play frame.
void CountClearTally();
// The tally screen for a frame with clearTally above 250: bonus lines, the bonus and the
// practice limit on the first such frame, then the count.
void DrawClearTallyScreen();

// The files the game keeps from one run to the next: option files, high scores, progress, and the
// replays a player chooses to save.
#pragma once
#include <cstddef>

// What a save into a folder that is missing means: a game folder without Option/ keeps no options
// by choice, while a replay the player asked for is either saved or named.
enum MissingFolder { MISSING_FOLDER_UNSAID, MISSING_FOLDER_SAID };

// Writes the file whole, never half of it. One that cannot be written is left as it was, and the
// game plays on with the value it holds; it is named in one line on standard error, as it stands
// in the game folder, with the system's reason: "cannot save Option/score_normal.dat: Permission
// denied". false when it was not saved.
bool SaveGameFile(const char* path, const void* data, size_t size, MissingFolder missingFolder);

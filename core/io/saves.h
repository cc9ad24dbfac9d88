// The files the game keeps from one run to the next: option files, high scores, progress, and the
// replays a player chooses to save.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a save into a folder that is missing means: a game folder without Option/ keeps no options
// by choice, while a replay the player asked for is either saved or named.
enum MissingFolder { MISSING_FOLDER_UNSAID, MISSING_FOLDER_SAID };

// Writes the file whole, never half of it, and only when the bytes on disk would change. One that
// cannot be written is left as it was, and the game plays on with the value it holds; so is a file
// standing at the name that cannot be read (what it holds may be what the player keeps). Either is
// named in one line on standard error, as it stands in the game folder, with the system's reason:
// "cannot save Option/score_normal.dat: Permission denied". false when it was not saved.
bool SaveGameFile(const char* path, const void* data, size_t size, MissingFolder missingFolder);
// That line, for a save refused before it was tried.
void SayNotSaved(const char* path, const std::string& why);

// What a read of one of these files found. A missing file (or folder) is the game's ordinary lot;
// one that stands there and cannot be read is the one to name.
enum KeptFileRead { KEPT_FILE_READ, KEPT_FILE_MISSING, KEPT_FILE_NOT_READ };
// Its first `limit` bytes into `bytes` (empty unless read), and the reason it was not read in *why.
KeptFileRead ReadKeptFile(const char* path, size_t limit, std::vector<uint8_t>& bytes, std::string* why);
// One line on standard error for a file that was not read, as it stands in the game folder, with
// the reason and then `instead`: "cannot read Option/score_normal.dat: Permission denied".
void SayNotRead(const char* path, const std::string& why, const std::string& instead = "");

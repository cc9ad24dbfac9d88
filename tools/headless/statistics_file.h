// The --statdump output: the statistics lines go out as the run makes them.
#pragma once
#include <cstdio>
#include <string>

// The stream the run's lines go to (as RunHooks::statFile), or null with why in *why. Into a device
// or FIFO each line goes as it comes, for a reader to follow the run; a regular file is written
// beside itself and replaced only when the stream is closed with every line written, so a run
// that fails or is killed leaves the old file whole.
std::FILE* OpenStatisticsFile(const char* path, std::string* why);
// False, with why in *why, when a line did not get through or the file could not be put in place.
bool CloseStatisticsFile(std::FILE* stream, std::string* why);

// The --statdump output: the statistics lines go out as the run makes them.
#pragma once
#include <cstdio>
#include <string>

// The stream the run's lines go to (as RunHooks::statFile), opened as the shell's ">" opens a file
// (platform/output_file.h), or null with why in *why. Each line reaches the file, device or FIFO
// as it is made, so a reader can follow the run and a run killed part-way leaves every line so far.
std::FILE* OpenStatisticsFile(const char* path, std::string* why);
// False, with why in *why, when a line did not get through or the close reported a failure.
bool CloseStatisticsFile(std::FILE* stream, std::string* why);

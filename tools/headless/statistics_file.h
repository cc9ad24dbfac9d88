// The --statdump output: the statistics lines go out as the run makes them.
#pragma once
#include <cstdio>
#include <string>

// The stream the run's lines go to (as RunHooks::statFile), through the output `fd` (opened as
// platform/output_file.h opens one, and closed with the stream), or null with why in *why. Each
// line reaches the file, device or FIFO as it is made, so a reader can follow the run and a run
// killed part-way leaves every line so far.
std::FILE* OpenStatisticsStream(int fd, std::string* why);
// False, with why in *why, when a line did not get through or the close reported a failure.
bool CloseStatisticsFile(std::FILE* stream, std::string* why);

// What the window/system side of the kit and the sound side call of each other.
#pragma once
#include <cstdint>

// Frees one sound; called by ReleaseHandle for a handle in the sound range.
void ReleaseSoundHandle(int32_t handle);
// Called at every present with the time since the last one (the virtual clock's 17 ms when
// headless, wall time in a window), so the mixer advances when no device pulls it.
void SoundOnPresent(int32_t elapsedMs);
// Called by StartPlatform; 0, or -1 when sound cannot start (the game still runs).
int SoundStartup();
// Called by ShutDownPlatform.
void SoundShutdown();

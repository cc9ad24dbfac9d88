// Placeholder until the mixer lands: every sound call succeeds and plays nothing.
#include "platform/kit.h"
#include "platform/sound_internal.h"

void ReleaseSoundHandle(int32_t) {}
void SoundOnPresent(int32_t) {}
int SoundStartup() { return 0; }
void SoundShutdown() {}

int SelectMidiPlayback(int) { return 0; }
int ReleaseAllSounds(int) { return 0; }
int SetSoundLoadMode(int) { return 0; }
SoundHandle LoadSoundFile(const char*, int, int) { return -1; }
int SetSoundVolume(int, SoundHandle) { return 0; }
int StartSound(SoundHandle, int, int) { return 0; }
int HaltSound(SoundHandle) { return 0; }
int IsSoundPlaying(SoundHandle) { return 0; }

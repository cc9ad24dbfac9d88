// Weak stand-ins so the rules and spawn tests link while the sound table and the kit's sound are
// still being built elsewhere. Any real definition overrides these.
#include "core/sound_effects.h"
#include "platform/kit.h"

__attribute__((weak)) SoundHandle soundHandles[38];
__attribute__((weak)) int StartSound(SoundHandle, int, int) { return 0; }

// Shared between the kit's own files; the game never includes this.
#pragma once

// True when the kit runs without a window: virtual clock, scripted input, off-screen picture.
bool PlatformIsHeadless();

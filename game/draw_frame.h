// Drawing one frame of play. Besides the pixels, the frame's draw owns a few per-frame changes that
// play depends on (the scroll speeds, the talk window's slides, the tally's count), so it runs in
// every mode, headless too.
#pragma once

// The whole frame: the field, the talk window, the overlays and the panel, then the clear tally's
// count; or, once the tally has passed 250, only the tally screen.
void DrawFrame();

// Drawing one frame of play.
#pragma once

void DrawFrame();

// The message pump's input, started and stopped with the window.
#pragma once

void StartInput();
void StopInput();

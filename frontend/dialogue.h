// Talk windows during play.
#pragma once

void UpdateDialogue();

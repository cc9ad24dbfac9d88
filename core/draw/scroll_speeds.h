// The scroll speeds of a drawn play frame: the field pass sets them before it draws anything.
#pragma once

// Stages 1, 3, 4 and 6 scroll at the standard pace every frame; stages 2 and 5 are only started
// at that pace and from then on keep whatever their mid-bosses set.
void SetStageScrollSpeeds();

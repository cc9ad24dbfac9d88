// The drawing calls' state: blend and tint, as a fresh start has them.
#pragma once

void ResetDrawState();

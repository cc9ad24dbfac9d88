// The title menu.
#pragma once

void RunTitleMenu();

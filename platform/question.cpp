// The start-up question: SDL's yes/no box, shown from a child process.
#include <SDL.h>

#include <string>

#include "platform/child_task.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "platform/process.h"

namespace {

bool ShowYesNoBox(const std::string& text, const std::string& caption)
{
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    SDL_MessageBoxData box = {};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.title = caption.c_str();
    box.message = text.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    int chosen = 0;
    return SDL_ShowMessageBox(&box, &chosen) == 0 && chosen == 1;
}

}  // namespace

int AskYesNo(const char* text, const char* caption)
{
    if (PlatformIsHeadless()) return HeadlessAnswer() == 1 ? 1 : 0;
    if (HeadlessAnswer() >= 0) return HeadlessAnswer();
    const std::string message = text ? text : "", title = caption ? caption : "";
    if (EndingSignalCaught()) return -1;
    // SDL's box blocks until it is answered and may be shown by a process of its own (zenity, or a
    // fork for X11), so it is shown from a child leading a group of its own: told to end, the game
    // ends the whole group, and nothing of the box is left.
    const ChildTask box = StartChildTask([&] { return std::string(ShowYesNoBox(message, title) ? "1" : "0"); });
    const std::string answer =
        box.pid < 0 ? (ShowYesNoBox(message, title) ? "1" : "0") : FinishChildTask(box, -1).answer;
    // Told to end, the game has started nothing of SDL's yet to shut down.
    if (EndingSignalCaught()) return -1;
    return answer == "1" ? 1 : 0;
}

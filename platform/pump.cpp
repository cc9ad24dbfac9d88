// The message pump: window events, the pad coming and going, and the one input snapshot per
// pump that every read of the frame sees.
#include <SDL.h>

#include "platform/display.h"
#include "platform/headless.h"
#include "platform/input_map.h"
#include "platform/kit.h"
#include "platform/process.h"
#include "platform/pump.h"
#include "platform/window.h"

namespace {

SDL_GameController* pad = nullptr;
SDL_JoystickID padId = -1;
bool closed = false;
bool minimised = false;
bool unfocused = false;

void OpenFirstPad()
{
    if (pad) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        pad = SDL_GameControllerOpen(i);
        if (pad) {
            padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            return;
        }
    }
}

void ClosePad()
{
    if (pad) SDL_GameControllerClose(pad);
    pad = nullptr;
    padId = -1;
}

void Handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        closed = true;
        EndIfDisplayLost();   // SDL asks so when the Wayland compositor has gone
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: closed = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: minimised = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised = false; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: unfocused = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: unfocused = false; break;
        }
        break;
    case SDL_CONTROLLERDEVICEADDED: OpenFirstPad(); break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (event.cdevice.which == padId) {
            ClosePad();
            OpenFirstPad();
        }
        break;
    }
}

InputSnapshot TakeSnapshot()
{
    InputSnapshot snapshot;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    for (int row = 0; row < KEY_ROW_COUNT; ++row) snapshot.keys[row] = keys[SdlScancodeOfRow(row)] != 0;
    Uint32 mouse = SDL_GetMouseState(nullptr, nullptr);
    if (mouse & SDL_BUTTON_LMASK) snapshot.mouseButtons |= 1;
    if (mouse & SDL_BUTTON_RMASK) snapshot.mouseButtons |= 2;
    if (pad) {
        // Buttons 1 to 10 in the order the original pads numbered theirs.
        static const SDL_GameControllerButton PAD_BUTTONS[PAD_BUTTON_COUNT] = {
            SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X,
            SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
            SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_LEFTSTICK,
            SDL_CONTROLLER_BUTTON_RIGHTSTICK,
        };
        snapshot.padPresent = true;
        for (int i = 0; i < PAD_BUTTON_COUNT; ++i)
            snapshot.pad.buttons[i] = SDL_GameControllerGetButton(pad, PAD_BUTTONS[i]) != 0;
        snapshot.pad.dpadDown = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN) != 0;
        snapshot.pad.dpadLeft = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT) != 0;
        snapshot.pad.dpadRight = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) != 0;
        snapshot.pad.dpadUp = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP) != 0;
        snapshot.pad.stickX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
        snapshot.pad.stickY = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    }
    return snapshot;
}

}  // namespace

void StartInput()
{
    closed = minimised = unfocused = false;
    SetCurrentInput(InputSnapshot());
    if (!PlatformIsHeadless()) OpenFirstPad();
}

void StopInput()
{
    ClosePad();
    SetCurrentInput(InputSnapshot());
}

int PumpWindowMessages()
{
    if (!PlatformStarted() || closed) return -1;
    if (PlatformIsHeadless()) {
        // Input comes from the script; only a quit request (TERM or INT, where the program catches
        // them) is taken from outside, so a run can always be stopped.
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) closed = true;
        if (closed || EndingSignalCaught() || HeadlessWindowClosed()) {
            closed = true;
            return -1;
        }
        InputSnapshot snapshot;
        HeadlessInputForFrame(PresentedFrameCount(), snapshot);
        SetCurrentInput(snapshot);
        return 0;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    // A minimised or unfocused window holds the game still until it comes back, or until TERM or
    // INT asks it to end, or until its window goes, which nothing the game does meanwhile would tell.
    while (!closed && (minimised || unfocused) && !EndingSignalCaught()) {
        if (SDL_WaitEventTimeout(&event, 100)) Handle(event);
        EndIfWindowGone();
    }
    if (EndingSignalCaught()) closed = true;
    // A window run driven from outside (the bench) ends when asked, as a headless one does.
    if (HeadlessWindowClosed()) closed = true;
    if (closed) return -1;
    SetCurrentInput(TakeSnapshot());
    return 0;
}

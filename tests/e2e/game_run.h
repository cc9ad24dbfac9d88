// The real game, started as a user would, watched from outside: a display of the test's own that
// never answers, closes or refuses the login; the stand-in zenity that shows the start-up question;
// the steps taken at chosen moments of a run (a signal to the game, its box or its probe; the X
// server killed or stopped; the game's window acted on by another program); and what was seen.
#pragma once
#include <signal.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/e2e_run.h"
#include "tests/e2e/x_server.h"

// SDL shows the question with zenity when it has no display of its own to show it on. These note
// that the question is open (with their own number, their parent's, the child showing the box, and
// the signals they ignore) and then answer No once told to (a file named `answer`), answer No at
// once, or die.
extern const char* const WAITING_ZENITY;
extern const char* const DYING_ZENITY;

constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
extern const char* const XLIB_REFUSAL;

// An X display no server holds, the test's own: Xlib looks for DISPLAY=:<n> first at this name in
// the abstract socket namespace, which needs no file and goes with the socket. It takes
// connections, and either never answers them, closes them at once, or refuses the login as a
// server does to a client without its key; or it is only a number nobody answers at.
enum DisplayWay { NEVER_ANSWERS, CLOSES, REFUSES, NOBODY };
struct TestDisplay {
    int listener = -1;
    int number = -1;
    DisplayWay way = NEVER_ANSWERS;
    explicit TestDisplay(DisplayWay how);
    ~TestDisplay();
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;
    std::string Name() const { return ":" + std::to_string(number); }
    // The server's refusal of the login the client has sent (X11's connection set-up, least
    // significant byte first as the client's is here), its reason as a server gives it.
    static void Refuse(int connection);
};

// Moments in a run: a connection to the display (the probe's); the box open; the window standing
// (its `drawing:` line); the window standing, the game stuck opening the sound device; the window
// standing, the sound device's thread mixing, and the game reading its options, past its first
// frames: it loads its sounds next, before it touches the display again.
enum Moment { AT_PROBE, AT_QUESTION, IN_PLAY, SOUND_HUNG, SOUNDS_LOADING };
// Who is sent the signal; or what another program does to the game's window on the real X server
// (x_server.h's WindowAction).
enum Target { THE_GAME, THE_BOX_CHILD, THE_PROBE_CHILD, THE_X_SERVER, WINDOW_DESTROYED, WINDOW_CLIENT_KILLED,
              WINDOW_HIDDEN_THEN_DESTROYED, WINDOW_MOVED_INTO_ONE_DESTROYED, DRAG_ENTERS_FROM_A_GONE_WINDOW,
              DRAG_MOVES_FROM_A_GONE_WINDOW };

// At `moment`, `signal` to `target`.
struct Step {
    Moment moment;
    int signal;
    Target target = THE_GAME;
};

struct Scenario {
    const char* videoDriver = "dummy";      // SDL_VIDEODRIVER, unset when null
    const TestDisplay* display = nullptr;   // named by DISPLAY, unset when null
    const XServer* xServer = nullptr;       // or a real one named by DISPLAY
    const char* zenity = WAITING_ZENITY;
    std::vector<int> ignored;                // left ignored by the game's parent (nohup, a script's trap '')
    std::vector<int> blocked;                // left blocked by it (started from a thread that blocks them)
    std::string closed;                      // of "012": the standard descriptors the game starts without
    bool soundHangs = false;                 // opening the sound device never returns
    bool soundMixes = false;                 // a sound device that takes what is mixed, as a real one
                                             // does (SDL's disk driver into /dev/null), not the dummy
    bool stderrUnread = false;               // standard error a pipe whose reader has gone (`2>&1 | true`);
                                             // the window is then looked for on the X server
    std::vector<Step> steps;                 // in turn; the game is told the question's answer before play
};

constexpr size_t MOST_STEPS = 12;
// Written by the process watching the game, in memory both share.
struct GameRun {
    int status = -1;           // exit status, or 128 + the signal that ended it
    bool ended = false;        // within the time allowed after the last step
    bool came[MOST_STEPS] = {};         // each step's moment came while the game ran
    bool aliveAfter[MOST_STEPS] = {};   // the game still ran half a second after each step
    bool questionOpen = false;
    bool boxGone = false;      // once the window stood, nothing of the box was left
    bool nothingLeft = false;  // every process the game started had ended within a second of it
    uint64_t zenityIgnores = 0;   // the signals the program showing the question ignored
    uint64_t probeIgnores = 0;    // and the child probing the display
    char standardFds[3][64] = {}; // what the game's descriptors 0, 1 and 2 held at the question
};

// Ended, or ended and not yet reaped by whoever adopted it.
bool ProcessGone(pid_t pid);
uint64_t Bit(int signal);
uint64_t Bits(const std::vector<int>& signals);

// Runs `orvante` in `run`'s folder, a game folder, with the stand-in zenity first on PATH,
// WAYLAND_DISPLAY unset (and no session bus or runtime folder: nothing of a desktop the tests run
// on is reached), as `scenario` says. Watched from a child that adopts whatever the game leaves
// behind, so that a process left running is seen even after the game has ended.
GameRun RunGame(const HeadlessRun& run, const Scenario& scenario);
// The game on the X server `server`, with SDL's X11 driver, taking `steps`.
Scenario OnX(const XServer& server, const std::vector<Step>& steps);

// Where SDL can drive a screen directly (a DRM card this user may open), it shows the game without
// DISPLAY or WAYLAND_DISPLAY, and there is nothing to refuse.
bool SdlCouldDriveAScreen();
// Xvfb, which the test build installs; a machine without it runs the tests that need it as skipped.
bool XvfbInstalled();

// The one line on stderr, or what was there instead.
std::string OnlyLine(const HeadlessRun& run);
// A game that refused its display: it ended with status 1 before the question, left nothing
// running, and said so in one line naming each of `named`.
void ExpectRefusedBeforeTheQuestion(const HeadlessRun& run, const GameRun& seen, const std::vector<std::string>& named);

// What the game's folder holds at the top once a run has ended: what the test put there, the
// game's output and the stand-in question's notes, and nothing else (a core file, a temporary).
std::set<std::string> FolderNames(const HeadlessRun& run);
extern const std::set<std::string> NAMES_AFTER_A_RUN;

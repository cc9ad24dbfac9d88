#include "tests/e2e/x_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// How long Xvfb may take to start on a loaded machine.
constexpr auto START_PATIENCE = std::chrono::seconds(30);

std::string SocketFile(int number)
{
    return "/tmp/.X11-unix/X" + std::to_string(number);
}

// Xdnd's message `type` to `window`, sent as a drag's source would send it, naming as the source a
// window that existed a moment ago.
void SendDragFromNowhere(Display* x, Window window, const char* type)
{
    const Window gone = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(x, gone);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, type, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(gone);
    // Enter: protocol version 5, and bit 0 set: more types than the three sent, read from the source.
    event.xclient.data.l[1] = (5L << 24) | 1;
    for (int i = 2; i < 5; ++i) event.xclient.data.l[i] = long(XInternAtom(x, "text/uri-list", False));
    // Position: the pointer at (10, 10) on the screen, now, and the action asked for.
    if (std::string(type) == "XdndPosition") {
        event.xclient.data.l[1] = 0;
        event.xclient.data.l[2] = (10L << 16) | 10;
        event.xclient.data.l[3] = CurrentTime;
        event.xclient.data.l[4] = long(XInternAtom(x, "XdndActionCopy", False));
    }
    XSendEvent(x, window, False, NoEventMask, &event);
}

// Long enough for the game to take in what was done to its window and hold still.
void LetTheGameSettle(Display* x)
{
    XSync(x, False);
    std::this_thread::sleep_for(std::chrono::seconds(1));
}

}  // namespace

XServer::XServer()
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    std::fflush(nullptr);
    pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Its own group, so that a terminal's Ctrl-C meant for the test run is not what ends it.
        setpgid(0, 0);
        const int told = dup(ends[1]);   // kept across exec, for the number
        const int quiet = open("/dev/null", O_RDWR);
        dup2(quiet, STDIN_FILENO);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        const std::string fd = std::to_string(told);
        // The server's built-in fonts only, whatever fonts the machine has: SDL shows the start-up
        // question on X with fonts it then cannot find, and falls back on zenity, which the tests
        // stand in for. With the X fonts a desktop has, the box would be X's own and wait for a click.
        // Kept as a desktop's server is, never reset: left by its last client, as by the game's probe
        // before the box connects, Xvfb resets, and a connection made meanwhile is never answered
        // (the game would wait for good on its question).
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", "-fp", "built-ins", "-screen",
               "0", "1024x768x24", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    if (pid < 0) {
        close(ends[0]);
        return;
    }
    // The number comes as a line once the server takes connections; an end without it is a
    // server that did not start.
    std::string told;
    const auto deadline = std::chrono::steady_clock::now() + START_PATIENCE;
    pollfd ready = {ends[0], POLLIN, 0};
    while (told.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        const int polled = poll(&ready, 1, 100);
        if (polled < 0 && errno != EINTR) break;
        if (polled <= 0) continue;
        char buffer[32];
        const ssize_t got = read(ends[0], buffer, sizeof buffer);
        if (got <= 0) break;
        told.append(buffer, size_t(got));
    }
    close(ends[0]);
    if (told.find('\n') == std::string::npos) return;
    number = std::stoi(told);
    struct stat node;
    if (stat(SocketFile(number).c_str(), &node) == 0) {
        socket = node.st_ino;
        socketDevice = node.st_dev;
    }
}

XServer::~XServer()
{
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    // A server killed outright leaves its socket's file; it is ours to take away only while it is
    // still the one our server made (another server may have taken the number since).
    struct stat node;
    if (number >= 0 && stat(SocketFile(number).c_str(), &node) == 0 && node.st_ino == socket &&
        node.st_dev == socketDevice)
        unlink(SocketFile(number).c_str());
}

bool ActOnWindowOf(const std::string& display, pid_t owner, WindowAction action)
{
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return false;
    // A window that goes while it is looked at is no error here.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const Atom pidProperty = XInternAtom(x, "_NET_WM_PID", False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    bool found = false;
    if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, left = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(x, children[i], pidProperty, 0, 1, False, XA_CARDINAL, &type, &format, &items, &left,
                                   &data) == Success &&
                data && format == 32 && items == 1 && pid_t(*reinterpret_cast<unsigned long*>(data)) == owner) {
                found = true;
                switch (action) {
                case DESTROY_WINDOW: XDestroyWindow(x, children[i]); break;
                case KILL_ITS_CLIENT: XKillClient(x, children[i]); break;
                case HIDE_THEN_DESTROY:
                    XUnmapWindow(x, children[i]);
                    LetTheGameSettle(x);
                    XDestroyWindow(x, children[i]);
                    break;
                case MOVE_INTO_A_WINDOW_THEN_DESTROY_IT: {
                    const Window frame = XCreateSimpleWindow(x, root, 0, 0, 1, 1, 0, 0, 0);
                    XReparentWindow(x, children[i], frame, 0, 0);
                    XWarpPointer(x, None, root, 0, 0, 0, 0, DisplayWidth(x, 0) - 1, DisplayHeight(x, 0) - 1);
                    LetTheGameSettle(x);
                    XDestroyWindow(x, frame);
                    break;
                }
                case DRAG_ENTERS_FROM_NOWHERE: SendDragFromNowhere(x, children[i], "XdndEnter"); break;
                case DRAG_MOVES_FROM_NOWHERE: SendDragFromNowhere(x, children[i], "XdndPosition"); break;
                case ONLY_FIND: break;
                }
            }
            if (data) XFree(data);
        }
        if (children) XFree(children);
    }
    XSync(x, False);
    XCloseDisplay(x);
    return found;
}

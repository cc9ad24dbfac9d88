#include "tools/mkdata/demo_replay.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/io/replay.h"
#include "core/io/statdump.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "game/main_loop.h"
#include "platform/harness.h"
#include "platform/process.h"
#include "tools/mkdata/demo_pilot.h"

// The demo is flown by the pilot in this process, the game reading the replay buffer as the demo
// does, one byte ahead of play. A scout, a forked copy of the process, flies the same plan ahead,
// and the demo keeps a margin behind it. When the scout is hit, the demo stops a margin short of
// that frame and plays other plans, each in a copy of its own, then flies the best with a new
// scout out. The copies report through pipes that the demo reads only when it needs to know,
// always in the same order, so the bytes never depend on how the copies are scheduled.

namespace {

enum {
    TALLY_FROZEN = 250,        // past this tally frame the world stands still and nothing is read
    DEMO_STAGES = 3,           // the demo ends once its third stage is cleared
    MARGIN_FRAMES = 240,       // a plan is flown no closer than this to where it comes to grief
    TRIAL_FRAMES = 480,        // how far ahead a trial plays
    MIN_STRETCH_FRAMES = 15,   // with no plan clear of a hit, the longest lasting is flown this long
    ESCAPE_FRAMES = 24,        // how long an escape holds its stick
    REPORT_FRAMES = 30,        // a scout tells how far it got this often
    TRIAL_BATCH = 4,           // trials played at once
    MAX_PLANS = 20,
    PLAY_FRAME_LIMIT = 60000,  // a flight that never finishes still ends
};

// How the ship is flown from a check on: the stick held for a moment first (an escape), then
// the pilot in one of its styles.
struct Plan {
    int32_t style;
    uint8_t stick;
    int32_t stickFrames;
};

// What a copy tells: how many frames it has flown on its plan, whether the ship was hit in the
// last of them, and whether it has stopped (hit, out of frames to play, or its stage over).
struct Report {
    int32_t frames;
    int32_t hit;
    int32_t done;
};

// A copy flying ahead, as the demo sees it.
struct Copy {
    pid_t pid = -1;
    int fd = -1;
};

enum Role { ROLE_DEMO, ROLE_TRIAL, ROLE_SCOUT };

struct Flight {
    RunHooks hooks{};
    int32_t seenPlayFrames = 0;
    Plan plan{};
    int32_t planFrames = 0;    // frames flown on the plan
    int32_t stretchLeft = 0;   // frames flown with no scout out before the next check
    bool failed = false;
    std::string why;           // the system's reason when the demo could not start a copy
    Copy scout;
    Report scouted{};          // what the scout has told so far
    // In a copy:
    Role role = ROLE_DEMO;
    int reportFd = -1;
    int16_t missesBefore = 0;
};
Flight flight;

// The byte the player's step reads next, written before that frame is played.
void FlyFrame()
{
    const Plan& plan = flight.plan;
    const uint8_t input = flight.planFrames < plan.stickFrames ? uint8_t(INPUT_FIRE | plan.stick)
                                                               : PilotInput(plan.style);
    PilotWatch();
    flight.planFrames += 1;
    const int32_t at = replayIndex + 1;
    if (at >= REPLAY_FIRST_FRAME && at < REPLAY_BUFFER_SIZE) replayBuffer[at] = input;
}

// Past the tally's first frames nothing is read or hit any more: no plan is needed.
bool StagePlays() { return leaveStage == 0 && clearTally <= TALLY_FROZEN; }

// In a copy.

void Tell(const Report& report)
{
    const ssize_t written = write(flight.reportFd, &report, sizeof report);
    if (written != ssize_t(sizeof report)) _exit(1);
    if (report.done) _exit(0);
}

// One frame of a copy: it stops at the first hit, at the end of a trial, or once the stage is as
// good as over, so it never lives on to the end of the game (which would write into the folder).
void CopyFrame()
{
    if (missCount != flight.missesBefore) Tell(Report{flight.planFrames, 1, 1});
    if (!StagePlays() || (flight.role == ROLE_TRIAL && flight.planFrames >= TRIAL_FRAMES))
        Tell(Report{flight.planFrames, 0, 1});
    if (flight.role == ROLE_SCOUT && flight.planFrames > 0 && flight.planFrames % REPORT_FRAMES == 0)
        Tell(Report{flight.planFrames, 0, 0});
    FlyFrame();
}

// In the demo.

// Starts a copy flying `plan` from here. 1 in the demo, 0 in the copy, -1 when no copy could be
// made, or the generator has been told to end. `inherited` are read ends of other copies that this
// one must not hold open. The ending signals that end the generator end the copy, and so does the
// generator's end, however it comes.
int32_t Launch(const Plan& plan, Role role, const int* inherited, int32_t inheritedCount, Copy* copy)
{
    const auto cannotStart = [] {
        flight.why = std::string("cannot start a copy of the game: ") + std::strerror(errno);
        return -1;
    };
    int ends[2];
    if (EndingSignalCaught()) return -1;
    if (pipe(ends) != 0) return cannotStart();
    const pid_t pid = ForkChild();
    if (pid == 0) {
        for (int32_t i = 0; i < inheritedCount; ++i) close(inherited[i]);
        close(ends[0]);
        flight.role = role;
        flight.reportFd = ends[1];
        flight.plan = plan;
        flight.planFrames = 0;
        flight.missesBefore = missCount;
        return 0;
    }
    if (pid < 0) {
        const int32_t failed = cannotStart();
        close(ends[0]);
        close(ends[1]);
        return failed;
    }
    close(ends[1]);
    copy->pid = pid;
    copy->fd = ends[0];
    return 1;
}

bool Receive(const Copy& copy, Report* report)
{
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(report);
    while (got < sizeof *report) {
        const ssize_t n = read(copy.fd, bytes + got, sizeof *report - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += size_t(n);
    }
    return true;
}

// Waits for a copy that has stopped; false when it did not end well.
bool Reap(Copy* copy)
{
    close(copy->fd);
    int status = 0;
    while (waitpid(copy->pid, &status, 0) < 0 && errno == EINTR) {
    }
    *copy = Copy();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Ends a scout that may still be flying.
void Recall(Copy* copy)
{
    kill(copy->pid, SIGKILL);
    close(copy->fd);
    while (waitpid(copy->pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    *copy = Copy();
}

// Plays `count` trials at once; their last reports in `outcomes`. False on a failure. In a copy
// it returns true at once, as that copy's trial.
bool PlayTrials(const Plan* plans, int32_t count, Report* outcomes)
{
    Copy trials[MAX_PLANS];
    int fds[MAX_PLANS];
    int32_t started = 0;
    for (; started < count; ++started) {
        const int32_t launched = Launch(plans[started], ROLE_TRIAL, fds, started, &trials[started]);
        if (launched == 0) return true;
        if (launched < 0) break;
        fds[started] = trials[started].fd;
    }
    bool ok = started == count;
    for (int32_t i = 0; i < started; ++i) {
        ok = Receive(trials[i], &outcomes[i]) && ok;
        ok = Reap(&trials[i]) && ok;
    }
    return ok;
}

// Unhit first, then the longer lasting; the earlier of equals stays.
bool Better(const Report& a, const Report& b)
{
    if (a.hit != b.hit) return a.hit == 0;
    return a.frames > b.frames;
}

// A plan that can be flown for a margin and still leave a margin to turn before its hit.
bool Clear(const Report& r) { return !r.hit || r.frames >= 2 * MARGIN_FRAMES; }

bool SendScout()
{
    flight.scouted = Report{};
    return Launch(flight.plan, ROLE_SCOUT, nullptr, 0, &flight.scout) >= 0;
}

// Waits until the scout is a margin ahead, or has stopped. False on a failure.
bool FollowScout()
{
    while (!flight.scouted.done && flight.scouted.frames < flight.planFrames + MARGIN_FRAMES)
        if (!Receive(flight.scout, &flight.scouted)) return false;
    return true;
}

// Picks the plan from here on. The preferred style goes first, as a scout; when it is hit within
// two margins, the other styles and the escapes are played as trials, a few at a time, until one
// is clear; the best found is flown, with a scout out when it is clear. `preferredHitIn`, when
// above 0, is how far ahead the preferred style is already known to be hit. False on a failure.
bool Check(int32_t preferredHitIn)
{
    Plan plans[MAX_PLANS];
    Report outcomes[MAX_PLANS];
    int32_t count = 0;
    for (int32_t style = 0; style < pilotStyleCount; ++style) plans[count++] = Plan{style, 0, 0};
    static constexpr uint8_t kEscapeSticks[] = {INPUT_LEFT, INPUT_RIGHT, INPUT_UP, INPUT_DOWN};
    for (uint8_t stick : kEscapeSticks) plans[count++] = Plan{0, stick, ESCAPE_FRAMES};

    flight.plan = plans[0];
    flight.planFrames = 0;
    if (preferredHitIn > 0) {
        outcomes[0] = Report{preferredHitIn, 1, 1};
    } else {
        if (!SendScout()) return false;
        if (flight.role != ROLE_DEMO) return true;
        while (!flight.scouted.done && flight.scouted.frames < 2 * MARGIN_FRAMES)
            if (!Receive(flight.scout, &flight.scouted)) return false;
        if (Clear(flight.scouted)) return true;
        outcomes[0] = flight.scouted;
        if (!Reap(&flight.scout)) return false;
    }
    int32_t best = 0;
    int32_t tried = 1;
    while (tried < count && !Clear(outcomes[best])) {
        const int32_t batch = std::min<int32_t>(TRIAL_BATCH, count - tried);
        if (!PlayTrials(plans + tried, batch, outcomes + tried)) return false;
        if (flight.role != ROLE_DEMO) return true;
        for (int32_t i = tried; i < tried + batch; ++i)
            if (Better(outcomes[i], outcomes[best])) best = i;
        tried += batch;
    }
    flight.plan = plans[best];
    flight.planFrames = 0;
    if (Clear(outcomes[best])) return SendScout();
    // Nothing gets clear: fly the longest lasting for a while, then look again from there.
    flight.stretchLeft = std::max<int32_t>(outcomes[best].frames / 2, MIN_STRETCH_FRAMES);
    return true;
}

// One frame of the demo: keeps behind the scout, looks for another plan when the scout has met
// its end, and flies. False on a failure.
bool DemoFrame()
{
    int32_t preferredHitIn = 0;
    if (flight.scout.pid > 0) {
        if (!FollowScout()) return false;
        const Report& s = flight.scouted;
        if (s.done && !s.hit && flight.planFrames >= s.frames) {
            if (!Reap(&flight.scout)) return false;   // it saw its stage out
        } else if (s.done && s.hit && flight.planFrames >= s.frames - MARGIN_FRAMES && StagePlays()) {
            if (!Reap(&flight.scout)) return false;
            // Flown on from here, the preferred style is the plan the scout flew.
            if (flight.plan.style == 0 && flight.planFrames >= flight.plan.stickFrames)
                preferredHitIn = s.frames - flight.planFrames;
            flight.stretchLeft = 0;
        }
    }
    if (flight.scout.pid <= 0 && flight.stretchLeft <= 0 && StagePlays()) {
        if (!Check(preferredHitIn)) return false;
        if (flight.role != ROLE_DEMO) {
            CopyFrame();
            return true;
        }
    }
    flight.stretchLeft -= 1;
    FlyFrame();
    return true;
}

bool Finished()
{
    return Player()->hitPoints <= 0 || (stage >= DEMO_STAGES && clearTally > TALLY_FROZEN) ||
           flight.hooks.playFrames >= PLAY_FRAME_LIMIT;
}

// The harness calls this at every presented frame; frames of play are told apart by the count
// of play frames the run hooks keep.
void OnPresent(int32_t)
{
    if (flight.hooks.playFrames == flight.seenPlayFrames) {
        // A scene's frame, not play: a copy has run out of its stage.
        if (flight.role != ROLE_DEMO) Tell(Report{flight.planFrames, 0, 1});
        return;
    }
    flight.seenPlayFrames = flight.hooks.playFrames;
    if (flight.role != ROLE_DEMO) {
        CopyFrame();
        return;
    }
    if (flight.failed) return;
    const bool finished = Finished();
    if (!finished && DemoFrame()) return;
    flight.failed = !finished;
    if (flight.scout.pid > 0) Recall(&flight.scout);
    // Closed before the game ends, so that nothing is written into the folder.
    HarnessRequestClose();
}

}  // namespace

std::vector<uint8_t> MakeDemoReplay()
{
    std::memset(replayBuffer, 0, sizeof replayBuffer);
    flight = Flight();
    flight.hooks.startGame = 1;
    flight.hooks.startMode = PLAY_MODE_DEMO;
    flight.hooks.startDifficulty = DIFFICULTY_NORMAL;
    flight.hooks.startStage = 1;
    HarnessReset();
    HarnessSetHeadless(true);
    HarnessSetDrawing(false);
    HarnessSetPresentHook(OnPresent);
    runHooks = &flight.hooks;
    const int32_t status = WinMain();
    // A copy whose game ended without telling (its window closed by a signal noted before it was
    // made) must not go on to write into the folder.
    if (flight.role != ROLE_DEMO) _exit(1);
    // A signal ends the game before the flight does: its scout may still be out.
    if (flight.scout.pid > 0) Recall(&flight.scout);
    runHooks = nullptr;
    HarnessReset();

    if (EndingSignalCaught()) return {};
    if (status != 0 || flight.failed) {
        const std::string why = flight.why.empty() ? "the game did not start, or a copy of it failed" : flight.why;
        std::fprintf(stderr, "orvante-mkdata: the demo could not be flown: %s\n", why.c_str());
        return {};
    }
    return std::vector<uint8_t>(replayBuffer, replayBuffer + REPLAY_BUFFER_SIZE);
}

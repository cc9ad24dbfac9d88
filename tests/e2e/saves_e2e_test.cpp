// What the game keeps from run to run, when it cannot keep it: a save that fails is named in one
// line with the system's reason, the game plays on with the value in memory, and the files already
// saved stay as they were, with nothing left beside them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/e2e_run.h"

namespace {

namespace fs = std::filesystem;

// The README's example game: game over with a new high score for normal. Its results offer the
// replay question 160 frames after the start-up logo (30), the two scenes before stage 1 (1808 and
// 391) and its 1735 frames of play; YES is chosen there.
const std::string KEYS = "2400 right z\n2460 left z\n2580 up z\n2640 z\n4224 up\n4234\n4244 z\n";
const std::string PLAYED = "stage=0 result=1 frames=1735 score=5177 lives=0 rank=0 miss=4 shields=0 "
                           "replayIndex=1330 rng=4032683047 state=95116ca9ffaa6190";
// What the end of that game saves, in order, over the files the runs below start with: the
// progress it leaves in avaget.dat is the 0 that file already holds, which is not written again.
const char* const SAVED[] = {
    "Option/score_normal.dat", "Option/avable1.dat", "Option/avable2.dat",
    "Option/avable3.dat",      "Option/avable4.dat", "replay/normal/normal_000005177.rpy",
};

// Every name in the folders the game saves into, and what each file holds.
constexpr const char* LIST_SAVES =
    "{ find Option replay | sort; find Option replay -type f -exec cksum {} + | sort; } 2>/dev/null";

// Whether a shell command runs here: a mount namespace may be refused (no privilege, no user
// namespaces), and the tool to change user may be missing.
bool Runs(const std::string& command)
{
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SavesE2e, ASaveThatFailsIsNamedAndCutsNothing)
{
    const bool root = geteuid() == 0;
    // Mounts are made in a mount namespace of the run's own, and go with it (one that is not root
    // gets it in a user namespace). Permission bits do not stop root, nor root in such a namespace:
    // run as root, the runner is run as another user.
    const std::string mounts = root ? "unshare -m" : "unshare -rm";
    const std::string asAnotherUser = root ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
    const struct {
        const char* what;
        std::string wrap;      // what the set-up, the run and the listings run under
        std::string prepare;   // shell words run in the game folder before the run
        std::string as;        // what the runner itself runs under
        int error;             // the reason every save gives; ENOENT: only the replay is said
    } cases[] = {
        {"no permission", "", "chmod 555 Option replay/normal", asAnotherUser, EACCES},
        // one small file system holding both folders, filled before the run
        {"a full device", mounts,
         "mkdir .small && mount -t tmpfs -o size=1m tmpfs .small && cp -a Option replay .small/ && "
         "mount --bind .small/Option Option && mount --bind .small/replay replay && "
         "{ cat /dev/zero >.small/filler 2>/dev/null; true; }",
         "", ENOSPC},
        {"a read-only mount", mounts,
         "mount --bind Option Option && mount -o remount,bind,ro Option && mount --bind replay replay && "
         "mount -o remount,bind,ro replay",
         "", EROFS},
        // a game folder without Option/ keeps no options and says nothing of them; the replay the
        // player asked for is named
        {"no folders", "", "rm -r Option replay/normal", "", ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.wrap.empty() && !Runs(c.wrap + " true")) {
            std::printf("skipped %s: %s is refused here\n", c.what, c.wrap.c_str());
            continue;
        }
        const std::string runner = std::string("'") + ORVANTE_BINARY_DIR + "/orvante-headless'";
        if (!c.as.empty() && !Runs(c.as + " " + runner + " --help")) {
            std::printf("skipped %s: root writes whatever the permissions, and another user cannot run %s "
                        "here through %s\n",
                        c.what, runner.c_str(), c.as.c_str());
            continue;
        }
        HeadlessRun run;
        run.Write("keys.txt", KEYS);
        run.Write("Option/score_normal.dat", "100\n");
        run.Write("Option/avaget.dat", "0\n");
        run.Write("replay/normal/normal_000001000.rpy", std::string(360000, '0'));
        // another user needs the way in and the keys
        fs::permissions(run.folder, fs::perms(0755));
        fs::permissions(run.folder / "data", fs::perms(0755));
        run.Write("run.sh", c.prepare + " || exit 99\n" + LIST_SAVES + " >before.txt\n" +
                                "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + c.as + " " + runner +
                                " --no-draw --start normal:normal:1 --input keys.txt "
                                "--statdump /dev/stdout >stdout.txt 2>stderr.txt\nstatus=$?\n" +
                                LIST_SAVES + " >after.txt\nexit $status\n");
        const std::string command = "cd '" + run.folder.string() + "' && " + c.wrap + " sh run.sh";
        const int status = std::system(command.c_str());
        for (const char* folder : {"Option", "replay/normal"})
            if (run.Exists(folder)) fs::permissions(run.folder / folder, fs::perms(0755));

        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        // the game played on to its end, as it would have
        EXPECT_EQ(run.Lines("stdout.txt"), std::vector<std::string>(2, PLAYED));
        std::vector<std::string> said, expected;
        for (const std::string& line : run.Lines("stderr.txt"))
            if (line.rfind("cannot load ", 0) != 0) said.push_back(line);
        for (const char* file : SAVED)
            if (c.error != ENOENT || std::string(file).rfind("replay/", 0) == 0)
                expected.push_back(std::string("cannot save ") + file + ": " + std::strerror(c.error));
        EXPECT_EQ(said, expected);
        ASSERT_FALSE(run.Read("before.txt").empty());
        EXPECT_EQ(run.Read("after.txt"), run.Read("before.txt"));
    }
}

}  // namespace

/*
 * Reads orvante-headless's command line into HeadlessOptions, or fills *error with the one line
 * that refuses it. ParseHeadlessOptions walks the words once, matching each against
 * HEADLESS_OPTIONS and checking its value, then applies the rules that join options, which hold
 * whatever order the words came in. Last, OutputsHaveFilesOfTheirOwn compares the outputs with one
 * another and with the files listed by FilesRead. FilesRead also backs PathsTheRunReads, which
 * main uses to check each output again when it is opened. The first refusal found is the only one
 * reported.
 */
#include "tools/headless/headless_options.h"

#include <cstdlib>
#include <cstring>
#include <set>

#include "core/io/replay.h"
#include "core/world/globals.h"
#include "platform/kit.h"
#include "platform/one_line.h"
#include "tools/headless/run_files.h"

// main hands this text to AnswerHelpOrRefuse for --help or -h. The ranges and refusals it names
// (STAGE 1-6, counts from 1, the status 2 cases) are the checks made below, so changing either one
// alone would make the text wrong.
const char* const HEADLESS_USAGE =
    "usage: orvante-headless [OPTION]...\n"
    "Runs the game headless in the current folder, a game folder (see orvante-mkdata), and saves\n"
    "there as the game does (high scores, progress, options, replays): experiment in a copy.\n"
    "  --frames N                     close after N presented frames (every screen counts)\n"
    "  --play-frames N                close after N frames of play\n"
    "  --input FILE                   lines \"FRAME KEY...\", the keys held from that frame on:\n"
    "                                 down left right up z x c a s d q w escape space\n"
    "                                 mouse1 mouse2 pad1..pad10; text, 64 MiB at most\n"
    "  --answer yes|no                the answer to the full-screen question (default no)\n"
    "  --shot FRAME:FILE.png          save the picture presented at FRAME (repeatable; not with\n"
    "                                 --no-draw)\n"
    "  --no-draw                      skip the pixel work\n"
    "  --start MODE:DIFFICULTY:STAGE  play one game at once, then end; MODE normal|practice|\n"
    "                                 replay|demo, DIFFICULTY easy|normal|hard|insane, STAGE 1-6\n"
    "  --replay FILE                  the replay that --start replay:... plays (its first\n"
    "                                 360000 bytes)\n"
    "  --record FILE                  write the replay of the run's last normal game to FILE\n"
    "  --statdump FILE                a statistics line at the end of every stage and game\n"
    "  -h, --help                     this text\n"
    "A run ends when the game --start began ends, when --frames or --play-frames closes it, or,\n"
    "once the input is used up, on a screen that only a key press could end (the results screen's\n"
    "replay question, a screen under the title's main menu). The main menu plays the demo when\n"
    "left alone: without --start, --frames or --play-frames, a run whose keys leave it there (or\n"
    "that has none) plays the title and its demo for ever.\n"
    "Inputs are read once, as the shell's \"<\" reads them: a file, a pipe, a FIFO (waited on\n"
    "until its writer comes), /dev/stdin or <(...).\n"
    "Outputs are opened as the shell's \">\" opens them, at the name as written: a file is made or\n"
    "truncated and written in place, a device or FIFO written into (a FIFO needs its reader already\n"
    "there); /dev/stdout, /dev/stderr and /dev/fd/N write through the descriptor the run was given.\n"
    "--statdump and --record are opened before the first frame, --shot at its frame.\n"
    "Exit status 1 when a picture, replay or statistics file asked for was not written, or no\n"
    "longer held what was written when the run ended (its name taken by the game's own save, or\n"
    "the file removed or moved away); each is named. Also 1 when the current folder has no data\n"
    "folder, or when a game started as the demo cannot read the demo's replay (missing, unreadable,\n"
    "or a FIFO, folder or device in its place).\n"
    "Exit status 2, with a line saying why and nothing written, when the command line is refused:\n"
    "an unknown or repeated option, an empty file name, a bad value, an option that cannot apply,\n"
    "an --input or --replay that cannot be read, a key script that is not text or holds more than\n"
    "64 MiB, two inputs on one pipe, two outputs on one file, or an output on a file the run\n"
    "reads: the --input and --replay files, and option/mihon.rpy (the demo's replay) when the run\n"
    "may play the demo (--start demo:..., or no --start: the title plays it when left alone), or\n"
    "on a file of the game's data, newData or Option folder however reached (in another case,\n"
    "through links, dots or a bind mount, a hard link); replay/DIFFICULTY/ is open to outputs.\n"
    "An output is checked again on the file it is opened at: one whose name has come to lead onto\n"
    "such a file since the run began is not written, and the status is 1.\n";

// Digits only, so a sign, a space or a decimal point is refused. The result must lie in [low,
// high]: with low 1 and high 6, "06" gives 6 and is kept, while "007" gives 7 and is refused.
static bool ParseCount(const std::string& text, int32_t low, int32_t high, int32_t* value)
{
    // Nine digits at most keep atoi inside int32_t, since 999999999 is below 2147483647.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    int32_t number = std::atoi(text.c_str());
    if (number < low || number > high) return false;
    *value = number;
    return true;
}

// The position of an exact, case-sensitive match in the first `count` words, or -1 when there is
// none.
static int32_t IndexOf(const std::string& word, const char* const* words, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        if (word == words[i]) return i;
    return -1;
}

// Splits MODE:DIFFICULTY:STAGE at its first two colons. For "normal:hard:3", first is 6 and second
// is 11, giving mode 0, level 2 and stage 3. A third colon stays in the stage part, where
// ParseCount refuses it. On any failure `options` is left untouched.
static bool ParseStart(const std::string& text, HeadlessOptions* options)
{
    // The index found is stored as startMode, so this order is what maps each word to its mode.
    static const char* const modes[] = {"normal", "replay", "practice", "demo"};   // PlayMode order
    static const char* const difficulties[] = {"easy", "normal", "hard", "insane"};
    size_t first = text.find(':');
    // With no first colon, second stays npos and the value is refused.
    size_t second = first == std::string::npos ? first : text.find(':', first + 1);
    if (second == std::string::npos) return false;
    int32_t mode = IndexOf(text.substr(0, first), modes, 4);
    int32_t level = IndexOf(text.substr(first + 1, second - first - 1), difficulties, 4);
    int32_t stageNumber = 0;
    if (mode < 0 || level < 0 || !ParseCount(text.substr(second + 1), 1, 6, &stageNumber)) return false;
    options->start = true;
    options->startMode = mode;
    options->startDifficulty = level;
    options->startStage = stageNumber;
    return true;
}

// The same table feeds ClassifyCommandLine in main and FindOption here. --help and -h are missing
// on purpose, because they are answered before parsing. --no-draw is the one entry without a
// value, which ParseHeadlessOptions depends on.
const ToolOption HEADLESS_OPTIONS[HEADLESS_OPTION_COUNT] = {
    {"--frames", true}, {"--play-frames", true}, {"--input", true},  {"--answer", true},   {"--shot", true},
    {"--no-draw", false}, {"--start", true},     {"--replay", true}, {"--record", true}, {"--statdump", true},
};

// Whole-word matches only, so "--frames=5" is not found and is refused as an unknown option.
static const ToolOption* FindOption(const std::string& word)
{
    for (const ToolOption& option : HEADLESS_OPTIONS)
        if (word == option.name) return &option;
    return nullptr;
}

// A file the run reads or writes and what named it, for the line that refuses two on one file.
struct NamedFile {
    std::string option;
    std::string path;
};

// The files the run reads: its key script, the replay it plays, and the demo's replay whenever it
// may play the demo (a game started as the demo, or a title, which starts it when left alone),
// found as the game finds it.
static std::vector<NamedFile> FilesRead(const HeadlessOptions& options)
{
    std::vector<NamedFile> inputs;
    if (!options.inputPath.empty())
        inputs.push_back({"--input " + EscapedName(options.inputPath), options.inputPath});
    if (!options.replayPath.empty())
        inputs.push_back({"--replay " + EscapedName(options.replayPath), options.replayPath});
    // No --start means the title may be left alone and start the demo, so the demo's replay counts
    // as read here too.
    if (!options.start || options.startMode == PLAY_MODE_DEMO) {
        const std::string demo = ResolvePath(DEMO_REPLAY_PATH);
        inputs.push_back({"the demo's replay " + EscapedName(demo), demo});
    }
    return inputs;
}

// The same files as FilesRead, in the same order, with their labels dropped.
std::vector<std::string> PathsTheRunReads(const HeadlessOptions& options)
{
    std::vector<std::string> paths;
    for (const NamedFile& input : FilesRead(options)) paths.push_back(input.path);
    return paths;
}

// Every output must land on a file of its own, and never on a file the run reads or one of the
// game's own: one would silently truncate the other. Two inputs on one pipe or FIFO would leave
// the second nothing to read.
static bool OutputsHaveFilesOfTheirOwn(const HeadlessOptions& options, std::string* error)
{
    std::vector<NamedFile> outputs;
    const std::vector<NamedFile> inputs = FilesRead(options);
    if (!options.recordPath.empty())
        outputs.push_back({"--record " + EscapedName(options.recordPath), options.recordPath});
    if (!options.statdumpPath.empty())
        outputs.push_back({"--statdump " + EscapedName(options.statdumpPath), options.statdumpPath});
    for (const auto& [frame, path] : options.shots)
        outputs.push_back({"--shot " + std::to_string(frame) + ":" + EscapedName(path), path});
    // Each pair of inputs is compared once, the earlier input named first.
    for (size_t i = 0; i < inputs.size(); ++i) {
        for (size_t k = 0; k < i; ++k) {
            if (SameInputStream(inputs[k].path.c_str(), inputs[i].path.c_str())) {
                *error = inputs[k].option + " and " + inputs[i].option + " name the same pipe, which is read once";
                return false;
            }
        }
    }
    // Each output is compared with the outputs before it, so each pair is checked once. For
    // "--record a --statdump ./a" the line reads "--record a and --statdump ./a name the same
    // file".
    for (size_t i = 0; i < outputs.size(); ++i) {
        std::vector<NamedFile> others(outputs.begin(), outputs.begin() + i);
        // An input is the file the run reads, found as the game finds its own.
        for (const NamedFile& input : inputs) others.push_back({input.option, ResolvePath(input.path.c_str())});
        for (const NamedFile& other : others) {
            if (SameOutputFile(other.path.c_str(), outputs[i].path.c_str())) {
                *error = other.option + " and " + outputs[i].option + " name the same file";
                return false;
            }
        }
        // A non-null result names the game folder the output would land in.
        if (const char* folder = GameFolderOfOutput(outputs[i].path.c_str())) {
            *error = outputs[i].option + " names a file of the game's " + folder + " folder";
            return false;
        }
    }
    return true;
}

// Fills only the fields its options name, so the others keep whatever *options already held. It
// returns false at the first problem, with one line in *error. Words here are compared exactly, so
// a word not starting with '-' that ClassifyCommandLine let through is refused as an unknown
// option.
bool ParseHeadlessOptions(int argc, char** argv, HeadlessOptions* options, std::string* error)
{
    std::set<std::string> given;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        const ToolOption* known = FindOption(option);
        if (!known) {
            *error = "unknown option " + EscapedPiece(option);
            return false;
        }
        // Only pictures come in numbers; any other option given again would silently undo the first.
        if (option != "--shot" && !given.insert(option).second) {
            *error = option + " is given twice";
            return false;
        }
        if (!known->takesValue) {   // the one option without a value
            options->noDraw = true;
            continue;
        }
        // The option was the last word, so there is nothing left to be its value.
        if (i + 1 >= argc) {
            *error = option + " needs a value";
            return false;
        }
        // The next word is taken whatever it looks like, even "-x", matching how
        // ClassifyCommandLine skips it.
        std::string value = argv[++i];
        bool ok = true;
        if (option == "--frames") {
            ok = ParseCount(value, 1, 999999999, &options->frames);
        } else if (option == "--play-frames") {
            ok = ParseCount(value, 1, 999999999, &options->playFrames);
        } else if (option == "--answer") {
            ok = value == "yes" || value == "no";
            options->answerYes = value == "yes";
        } else if (option == "--shot") {
            size_t colon = value.find(':');
            int32_t frame = 0;
            // The split is at the first colon, so "3:a:b.png" gives frame 3 and file "a:b.png". A
            // value such as "10:" or ":x.png" is refused.
            ok = colon != std::string::npos && colon + 1 < value.size() &&
                 ParseCount(value.substr(0, colon), 1, 999999999, &frame);
            if (ok) options->shots.emplace_back(frame, value.substr(colon + 1));
        } else if (option == "--start") {
            ok = ParseStart(value, options);
        } else if (value.empty()) {   // every other option names a file
            *error = option + " needs a file name";
            return false;
        } else if (option == "--input") {
            options->inputPath = value;
        } else if (option == "--replay") {
            options->replayPath = value;
        } else if (option == "--record") {
            options->recordPath = value;
        } else {
            options->statdumpPath = value;
        }
        if (!ok) {
            *error = "bad value for " + option + ": " + EscapedPiece(value);
            return false;
        }
    }
    // These rules run after the loop, so "--replay F --start replay:easy:1" passes just as the
    // reverse order does.
    if (options->start && options->startMode == PLAY_MODE_REPLAY && options->replayPath.empty()) {
        *error = "--start replay needs --replay FILE";
        return false;
    }
    if (!options->replayPath.empty() && !(options->start && options->startMode == PLAY_MODE_REPLAY)) {
        *error = "--replay is only used with --start replay:DIFFICULTY:STAGE";
        return false;
    }
    // Only a normal game writes its keys into the replay: any other start would leave nothing to record.
    if (!options->recordPath.empty() && options->start && options->startMode != PLAY_MODE_NORMAL) {
        *error = "--record is only used with a normal game: --start normal:DIFFICULTY:STAGE, or one chosen "
                 "from the title";
        return false;
    }
    // Without the pixel work every picture would be black.
    if (!options->shots.empty() && options->noDraw) {
        *error = "--shot is not used with --no-draw: no picture is drawn";
        return false;
    }
    // This runs last because it needs every path, including those from repeated --shot options.
    return OutputsHaveFilesOfTheirOwn(*options, error);
}

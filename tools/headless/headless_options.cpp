#include "tools/headless/headless_options.h"

#include <cstdlib>
#include <cstring>

#include "core/world/globals.h"

const char* const HEADLESS_USAGE =
    "usage: orvante-headless [OPTION]...\n"
    "Runs the game headless in the current folder, a game folder (see orvante-mkdata).\n"
    "  --frames N                     close after N presented frames (every screen counts)\n"
    "  --play-frames N                close after N frames of play\n"
    "  --input FILE                   lines \"FRAME KEY...\", the keys held from that frame on:\n"
    "                                 down left right up z x c a s d q w escape space\n"
    "                                 mouse1 mouse2 pad1..pad10\n"
    "  --answer yes|no                the answer to the full-screen question (default no)\n"
    "  --shot FRAME:FILE.png          save the picture presented at FRAME (repeatable)\n"
    "  --no-draw                      skip the pixel work\n"
    "  --start MODE:DIFFICULTY:STAGE  play one game at once, then end; MODE normal|practice|\n"
    "                                 replay|demo, DIFFICULTY easy|normal|hard|insane, STAGE 1-6\n"
    "  --replay FILE                  the replay that --start replay:... plays\n"
    "  --record FILE                  write the replay of the run's last normal game to FILE\n"
    "  --statdump FILE                a statistics line at the end of every stage and game\n"
    "  -h, --help                     this text\n"
    "Once the input is used up, a screen that only a key press could end ends the run.\n"
    "Exit status 1 when a picture, replay or statistics file asked for was not written (each is\n"
    "named), 2 when the command line is refused.\n";

static bool ParseCount(const std::string& text, int32_t low, int32_t high, int32_t* value)
{
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    int32_t number = std::atoi(text.c_str());
    if (number < low || number > high) return false;
    *value = number;
    return true;
}

static int32_t IndexOf(const std::string& word, const char* const* words, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        if (word == words[i]) return i;
    return -1;
}

static bool ParseStart(const std::string& text, HeadlessOptions* options)
{
    static const char* const modes[] = {"normal", "replay", "practice", "demo"};   // PlayMode order
    static const char* const difficulties[] = {"easy", "normal", "hard", "insane"};
    size_t first = text.find(':');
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

const ToolOption HEADLESS_OPTIONS[HEADLESS_OPTION_COUNT] = {
    {"--frames", true}, {"--play-frames", true}, {"--input", true},  {"--answer", true},   {"--shot", true},
    {"--no-draw", false}, {"--start", true},     {"--replay", true}, {"--record", true}, {"--statdump", true},
};

static const ToolOption* FindOption(const std::string& word)
{
    for (const ToolOption& option : HEADLESS_OPTIONS)
        if (word == option.name) return &option;
    return nullptr;
}

bool ParseHeadlessOptions(int argc, char** argv, HeadlessOptions* options, std::string* error)
{
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        const ToolOption* known = FindOption(option);
        if (!known) {
            *error = "unknown option " + option;
            return false;
        }
        if (!known->takesValue) {   // the one option without a value
            options->noDraw = true;
            continue;
        }
        if (i + 1 >= argc) {
            *error = option + " needs a value";
            return false;
        }
        std::string value = argv[++i];
        bool ok = true;
        if (option == "--frames") {
            ok = ParseCount(value, 1, 999999999, &options->frames);
        } else if (option == "--play-frames") {
            ok = ParseCount(value, 1, 999999999, &options->playFrames);
        } else if (option == "--input") {
            options->inputPath = value;
        } else if (option == "--answer") {
            ok = value == "yes" || value == "no";
            options->answerYes = value == "yes";
        } else if (option == "--shot") {
            size_t colon = value.find(':');
            int32_t frame = 0;
            ok = colon != std::string::npos && colon + 1 < value.size() &&
                 ParseCount(value.substr(0, colon), 1, 999999999, &frame);
            if (ok) options->shots.emplace_back(frame, value.substr(colon + 1));
        } else if (option == "--start") {
            ok = ParseStart(value, options);
        } else if (option == "--replay") {
            options->replayPath = value;
        } else if (option == "--record") {
            options->recordPath = value;
        } else {
            options->statdumpPath = value;
        }
        if (!ok) {
            *error = "bad value for " + option + ": " + value;
            return false;
        }
    }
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
    return true;
}

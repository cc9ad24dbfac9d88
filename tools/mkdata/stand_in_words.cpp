#include "tools/mkdata/stand_in_words.h"

#include <iterator>

namespace {

const char* const standInWords[] = {
    // the title, the panel and the captions
    "ORVANTE", "THE", "QUILLSTAR", "HI-SCORE", "SCORE", "SHIELD", "FULL", "WARP", "LIVES", "TIME",
    "BONUS", "HIT!", "1UP", "START", "RE-ENTRY", "BOSS", "DOWN!", "DEMO", "PLAY", "PUSH", "Z", "KEY", "TO",
    "X", ":", "DECIDE", "CANCEL",
    // the story's title cards and speakers
    "STAGE", "1", "2", "3", "4", "5", "6", "PROLOGUE", "INTERLUDE", "1977", "PARTNER",
    // the closet and the roulette
    "CLOSET", "HAIR", "TOP", "SKIRT", "SHOES", "RED", "BLUE", "GREEN", "YELLOW", "PURPLE",
    "LEFT/RIGHT:", "PART", "UP/DOWN:", "DRESS", "Z:", "DONE", "NEW", "COSTUME!",
    // the results screen
    "SAVE", "REPLAY?", "YES", "NO",
    // the staff roll
    "STAFF", "GAME", "PROGRAM:", "TEAM", "PICTURES", "AND", "SOUNDS:", "ORVANTE-MKDATA", "LETTERS:",
    "DEJAVU", "SANS", "BOLD", "THANK", "YOU", "FOR", "PLAYING",
    // speech: groups of two to six dots, last in the list
    "••", "•••", "••••", "•••••", "••••••",
};
constexpr unsigned kSpeechGroups = 5;

}  // namespace

bool IsStandInWord(const std::string& word) {
    for (const char* known : standInWords)
        if (word == known) return true;
    return false;
}

std::string SpeechLine(unsigned seed) {
    const char* const* groups = std::end(standInWords) - kSpeechGroups;
    unsigned mix = seed * 2654435761u + 0x9E3779B9u;
    int count = 3 + int(mix >> 28) % 3;
    std::string line;
    for (int g = 0; g < count; g++) {
        mix = mix * 1103515245u + 12345u;
        if (g > 0) line += ' ';
        line += groups[(mix >> 16) % kSpeechGroups];
    }
    return line;
}

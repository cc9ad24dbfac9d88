// The words the stand-in pictures may show a player: captions, menu and panel words, names,
// credits, and the dots that stand for the story's speech, kept in one list. Every painter
// composes its texts from this list alone, so no table's name for a cell ever reaches the screen.
#pragma once
#include <string>

// True when `word` (one word, no spaces) is in the list.
bool IsStandInWord(const std::string& word);

// A line of stand-in speech, the same for the same seed: a few groups of dots, like the words of a
// sentence seen from afar.
std::string SpeechLine(unsigned seed);

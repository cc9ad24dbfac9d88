// Tooling hooks for the headless runner: a line of run statistics at the end of every stage pass
// and of every game, a way to start one game directly, and word of a screen that waits for a key
// press. Only the runner sets runHooks; in the game it stays null and every hook does nothing.
#pragma once
#include <cstdint>
#include <cstdio>

struct RunHooks {
    std::FILE* statFile;   // where the statistics lines go; null = none
    int32_t playFrames;    // frames of play (frame-loop passes) so far in this run
    int32_t startGame;     // 1 = skip logo, opening and title; play one game, then shut down
    int32_t startMode;     // PlayMode of that game
    int32_t startDifficulty;
    int32_t startStage;
    int32_t playRngNoted;    // 1 once NotePlayRngState ran in this run
    uint32_t playRngState;   // the generator as play last left it
    int32_t worldNoted;      // 1 once NotePlayWorld ran in this run
    uint64_t worldDigest;    // the world as play last left it
    int32_t waitingForPress;   // 1 = since the runner last cleared it, a screen noted it waits for a press
    uint8_t* normalGameReplay;   // null, or REPLAY_BUFFER_SIZE bytes where NotePlayWorld keeps a normal game's replay
    int32_t normalGameKept;      // 1 once normalGameReplay holds one
};

extern RunHooks* runHooks;

// "stage=S result=R frames=F score=N lives=L rank=R miss=M shields=S replayIndex=I rng=STATE state=HASH"
void FormatStatLine(char* out, int32_t size);
void WriteStatLine();
void CountPlayFrame();
// Notes the generator's state as play leaves it: at a new game and after each frame's updates and
// drawing, before the tests that close the frame. The line reports this state, so a first clear's
// costume draw (normal play only) and the roulette after it do not part a game from its replay.
void NotePlayRngState();

// A 64-bit FNV-1a digest of everything play carries from frame to frame: every record of every
// object list in list order (the player's list first, each list's head record included), the shot
// pool, and the globals play reads and writes. Fields go in one at a time, in a fixed order, as
// little-endian bytes; addresses and record serials never go in (a parent link counts as the
// parent's place in that walk), so two runs of the same play give the same digest. What surrounds
// play (the mode, the title, the options, progress and costumes, the generator) stays out.
uint64_t WorldDigest();
// Notes WorldDigest for the statistics line: at a new game, and at the end of each stage pass
// before the lists are cleared. In a normal game it also keeps the replay buffer where the runner
// asks for it, as it stands then: a replay or the demo chosen later in the run loads its own
// bytes over the buffer, and the last normal game's replay must outlive that.
void NotePlayWorld();

// Called in every frame after which the screen shown can only be ended by a fresh key press (or
// Escape, or a closed window): nothing of its own moves it on. Scripted input that has run out
// will never press a key, so the runner ends the run there instead of waiting for ever.
void NoteWaitingForPress();

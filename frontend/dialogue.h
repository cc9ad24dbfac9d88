// Talk windows during play: the story's lines, one picture strip at a time, with the player
// character's portrait on the left and the stage's partner on the right.
#pragma once
#include <cstdint>

enum { TALK_MAX_LINES = 15 };

extern int16_t dialogueLine;                    // current line, also its strip in talkStrips
extern int16_t talkLineCount;                   // the scene ends at this line; 0 = not set up yet
extern int16_t talkLineTimer;                   // frames since the line began
extern int16_t lineSpeaker[TALK_MAX_LINES];     // 0 the player character, 1 the partner, 9-13 the partner's extras
extern int32_t portraitId;                      // which player-character picture shows
extern int16_t talkSlide;                       // entry slide, px
extern int16_t talkLean;                        // -20..20, toward the speaker's side
extern int16_t portraitSlide;                   // 0..-60, the player portrait sliding out
extern int16_t speakerSlide;                    // 0..600, the partner sliding out on the last stage

// Once per play frame after the player's step: starts, advances and ends the talk scene.
void UpdateDialogue();
// The talk window's layer of a play frame, while a talk scene runs.
void DrawTalkWindow();

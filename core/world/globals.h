// Every global that more than one part of the game reads or writes. Reset points:
// G = new game, S = stage set-up, L = head of every stage pass (see the main loops).
#pragma once
#include <cstdint>

enum PlayMode { PLAY_MODE_NORMAL = 0, PLAY_MODE_REPLAY = 1, PLAY_MODE_PRACTICE = 2, PLAY_MODE_DEMO = 3 };
enum Difficulty { DIFFICULTY_EASY = 0, DIFFICULTY_NORMAL = 1, DIFFICULTY_HARD = 2, DIFFICULTY_INSANE = 3 };
enum GameResult { GAME_RESULT_NONE = 0, GAME_RESULT_OVER = 1, GAME_RESULT_CLEARED = 2 };
enum BattlePhase {
    BATTLE_PHASE_CLEARED = 0,
    BATTLE_PHASE_LAST_BOSS_DYING = 1,
    BATTLE_PHASE_EXTRA = 8,
    BATTLE_PHASE_BOSS = 9,
    BATTLE_PHASE_NONE = 10,
};
enum InputBit {
    INPUT_DOWN = 0x1, INPUT_LEFT = 0x2, INPUT_RIGHT = 0x4, INPUT_UP = 0x8, INPUT_FIRE = 0x10, INPUT_WARP = 0x20,
};

// program flow, mode and progress
extern int32_t quitGame;
extern int32_t windowClosed;
extern uint8_t escapePressed;
extern uint8_t gameAborted;
extern int32_t leaveStage;
extern int32_t playMode;
extern int32_t difficulty;
extern int32_t stage;
extern int32_t gameResult;
extern int32_t titleState;
extern int16_t menuCursor;
extern int32_t clearTally;
extern int32_t replayIndex;
extern int32_t replayStopLatch;      // 1 while fire is known held in a replay or demo, so only a fresh press stops it
extern int32_t practiceStageLimit[4];
extern int32_t highScore[4];
extern int16_t bestStageReached[4];
extern uint8_t costumeAvailable[5][4];
extern int16_t costumeChoice[4];
extern int16_t wonCostume[2];
extern int16_t keyboardOnly;

// input
extern int32_t inputBits;
extern int32_t fireLatch, warpLatch, upLatch, downLatch, leftLatch, rightLatch;

// score, lives and rank
extern int32_t score;
extern int32_t extendProgress;
extern int32_t extendsLeft;
extern int32_t rank;
extern int16_t missCount;
extern int32_t shields;
extern int16_t extendBannerY;

// player
extern int32_t respawnTimer;
extern int32_t invincibleTimer;
extern int32_t reentryTimer;
extern int16_t warpFrames;
extern int16_t warpEnergy;
extern int16_t mountWeapon[3];
extern int16_t armWeaponHistory[2][10];
extern int16_t leftArmFireAngle, rightArmFireAngle;
extern int16_t leftArmPlaceAngle, rightArmPlaceAngle;
extern int32_t leftArmX, leftArmY, rightArmX, rightArmY;
extern int32_t mountCooldown[3];
extern int16_t burstStep[3];
extern int16_t fireLevel;
extern int32_t warpSparkPending, warpSparkX, warpSparkY;
extern int32_t companionX, companionY;
extern int32_t nearestBulletDistance;

// stage progress and scrolling
extern int32_t stageFrame;
extern int32_t frameClock;
extern int32_t scrollPosition;
extern int32_t scrollSpeed;
extern int32_t farScrollSpeed;
extern int32_t driftSpeed;
extern int32_t backgroundScroll, farScroll;
extern int32_t horizontalScroll;
extern int32_t scriptIndex;
extern int32_t scriptGate[5];
extern int16_t largeEnemyCount;
extern int32_t fieldHalfWidth, fieldHalfHeight;
extern int16_t scoreTintRed, scoreTintGreen, scoreTintBlue;
extern uint8_t talkSceneOne, talkSceneTwo;

// the talk window of a running talk scene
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
extern uint8_t fieldQuiet;

// fights
extern int32_t battlePhase;
extern int16_t bossesAlive;
extern int32_t bossTimer;
extern int32_t bossTimerStart;
extern int32_t gaugeMax[2];
extern int32_t gaugeValue[2];
extern int32_t killAllTimer;
extern int32_t cancelBulletsTimer;
extern int32_t bossSignalA, bossSignalB, bossSignalC;
extern int32_t bounceWallLeft, bounceWallRight;
extern int32_t ringX, ringY;
extern int32_t ringRadius;
extern int16_t bannerOffset;
extern int16_t whiteFlash;
extern int16_t overlayFade;

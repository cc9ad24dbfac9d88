// The stage-clear tally. After the last boss falls play runs on for 250 counted frames with the
// clear tune, then the tally screen stands alone on the black picture for 200 more. The bonus
// and the practice limit are settled once, on the first tally frame.
#include "core/draw/tally.h"

#include "core/draw/panel.h"
#include "core/io/options.h"
#include "core/stage/music.h"
#include "core/world/globals.h"
#include "core/world/objects.h"
#include "core/world/rules.h"

void CountClearTally()
{
    if (battlePhase == BATTLE_PHASE_CLEARED) {
        if (bossTimer == 0) LoadMusicSet(100);
        else PlayMusicSlot(4);
        // The count waits while the player waits to come back.
        if (respawnTimer == 0) clearTally += 1;
    }
    if (bossTimer == 0) DrawFontText(138, 130, "TIME OVER");
}

// Draws one bonus line: count x rate = product. Returns the product.
static int32_t DrawBonusLine(int32_t y, int32_t count, int32_t rate)
{
    const int32_t product = count * rate;
    DrawSmallNumber(140, y, count, 2);
    DrawFontTextGrey(190, y, "*        =");
    DrawSmallNumber(240, y, rate, 6);
    DrawSmallNumber(380, y, product, 7);
    return product;
}

static void RaisePracticeLimit()
{
    const int32_t next = stage + 1 > 6 ? 7 : stage + 1;
    if (next > 6) return;
    if (practiceStageLimit[difficulty] >= next) return;
    if (playMode != PLAY_MODE_NORMAL) return;
    practiceStageLimit[difficulty] = next;
    WritePracticeFile(difficulty);
}

void DrawClearTallyScreen()
{
    const bool firstFrame = clearTally == 251;
    if (bossTimer > 0) {
        const DifficultyRow& row = difficultyTable[difficulty];
        DrawFontText(209, 77, "STAGE CLEAR");
        DrawFontText(272, 197, "BONUS");
        DrawFontText(140, 230, "SHIELD");
        const int32_t shieldBonus = DrawBonusLine(260, shields, row.clearShieldBonus);
        // Lives in stock only pay at the end of the last stage.
        int32_t stockBonus = 0;
        if (stage == 6) {
            DrawFontText(140, 325, "PLAYER STOCK");
            stockBonus = DrawBonusLine(355, Player()->hitPoints, row.clearStockBonus);
        }
        if (firstFrame) AddScore(shieldBonus + stockBonus, &playerList);
    } else {
        DrawFontText(138, 130, "TIME OVER");
        DrawFontText(138, 160, "BONUS NOTHING");
    }
    if (firstFrame) RaisePracticeLimit();
    clearTally += 1;
}

// Shape checks over the six stage scripts: what play relies on, whatever the level design.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <vector>

#include "core/stage/stage_script.h"

namespace {

// Mirrors ScriptEntry's five fields so that expected entries can be written as braced literals.
struct Row {
    int32_t code, x, y, param, time;
};

bool operator==(const ScriptEntry& e, const Row& r)
{
    return e.code == r.code && e.x == r.x && e.y == r.y && e.param == r.param && e.time == r.time;
}

// A band of the field a gate guards: gated entries must spawn inside the band of their gate.
struct Band {
    int32_t gate;
    int32_t minX, maxX, minY, maxY;
};

// An open bound, far beyond any coordinate in the tables.
constexpr int32_t kAny = 100000;
// Left and Right each take a third of x from -360 to 360, and Centre overlaps both. None of them
// limits y.
constexpr Band Left(int32_t g) { return {g, -360, -120, -kAny, kAny}; }
constexpr Band Centre(int32_t g) { return {g, -220, 220, -kAny, kAny}; }
constexpr Band Right(int32_t g) { return {g, 120, 360, -kAny, kAny}; }

// Expected facts for one stage. entries counts the non-zero entries, secondIndex is the first
// entry of the second section, finalBoss is the last entry, and the kind sets are codes minus 100
// for enemies and minus 200 for objects.
struct StageShape {
    int32_t stage;
    int32_t entries;
    int32_t firstTime;
    int32_t secondIndex;
    int32_t secondTime;
    int32_t jumpTo;                     // scrollPosition after the jump to the second section
    std::vector<Row> jumpEntries;       // the entries whose arrival leads to the jump, last of section one
    Row finalBoss;
    std::vector<Row> markers;           // every stage-event marker, in table order
    std::vector<Band> gates;
    std::set<int32_t> enemyKinds;
    std::set<int32_t> objectKinds;
};

// Gives gtest a short label for the parameter in failure messages.
void PrintTo(const StageShape& s, std::ostream* os) { *os << "stage " << s.stage; }

const std::vector<StageShape>& Shapes()
{
    // Each jump lands short of the second section. For stage 2, the first order is due at
    // 20045*12-480 = 240060, 180 pixels past 239880. For stage 5, 120060 is 220 past 119840.
    static const std::vector<StageShape> shapes = {
        {1, 157, 45, 47, 10045, 120000, {{21, 0, -490, 0, 140}}, {1, 0, -490, 0, 10282},
         {{100, 0, -300, 0, 139}, {100, 0, -300, 1, 10270}, {100, 0, -300, 17, 10272}},
         {Left(1), Centre(3), Right(5)}, {0, 1, 2, 3, 4, 6, 13, 16, 18}, {}},
        {2, 104, 50, 37, 20045, 239880, {{21, -144, -300, 0, 248}, {22, 144, 300, 0, 248}}, {1, 0, -360, 0, 20267},
         {{100, 0, -300, 0, 235}, {100, 0, -300, 1, 20255}, {100, 0, -300, 17, 20257}},
         {{2, -360, 360, -kAny, kAny}}, {0, 2, 3, 12, 13, 14, 16, 17, 18}, {1}},
        {3, 201, 45, 106, 10045, 120000, {{21, 0, -480, 0, 190}}, {1, 0, -440, 0, 10422},
         {{100, 0, -300, 0, 185}, {100, 0, -300, 1, 10410}, {100, 0, -300, 17, 10412}},
         {Left(1), Left(2), Centre(3), Right(4), Right(5)}, {0, 1, 2, 4, 7, 9, 13, 15, 18, 21}, {}},
        {4, 45, 45, 6, 10045, 120000, {{21, 0, -1100, 0, 65}}, {1, 0, -600, 0, 10142},
         {{100, 0, -300, 1, 10130}, {100, 0, -300, 17, 10132}},
         {{1, -kAny, 0, -kAny, 0}, {2, 1, kAny, -kAny, 0}, {3, -kAny, 0, 1, kAny}, {4, 1, kAny, 1, kAny}},
         {0, 2, 7, 13}, {}},
        {5, 237, 45, 139, 10045, 119840, {{21, 0, -420, 0, 460}}, {1, 0, -490, 0, 10262},
         {{100, 0, -300, 1, 10250}, {100, 0, -300, 17, 10252}},
         {Left(1), {2, -kAny, kAny, -kAny, 0}, Centre(3), {4, -kAny, kAny, 1, kAny}},
         {0, 1, 2, 4, 9, 13, 16, 18, 20, 22, 24, 25, 26}, {1, 2, 4, 5}},
        {6, 216, 45, 44, 10055, 120000, {{100, 0, -300, 18, 312}}, {1, 0, -490, 0, 10522},
         {{100, 0, -300, 2, 310}, {100, 0, -300, 18, 312}, {100, 0, -300, 1, 10510}, {100, 0, -300, 19, 10512}},
         {Left(1), {2, -kAny, 0, -kAny, kAny}, Centre(3), {4, 1, kAny, -kAny, kAny}, Right(5)},
         {0, 2, 13, 15, 16, 17, 20, 22, 24, 26}, {1}},
    };
    return shapes;
}

// Turns the 1-based stage number into its row.
const ScriptEntry* Script(const StageShape& s) { return stageScript[s.stage - 1]; }

class StageTablesTest : public ::testing::TestWithParam<StageShape> {};

TEST_P(StageTablesTest, CountTerminatorAndOrder)
{
    const StageShape& s = GetParam();
    const ScriptEntry* script = Script(s);
    // ASSERT stops at the first zero code inside the counted range, which is where the row would
    // end early.
    for (int32_t i = 0; i < s.entries; ++i) ASSERT_NE(script[i].code, 0) << "entry " << i;
    for (int32_t i = s.entries; i < kScriptEntriesPerStage; ++i) {
        EXPECT_TRUE(script[i] == (Row{0, 0, 0, 0, 0})) << "entry " << i;
    }
    // Equal times are allowed, because several orders may share a moment.
    for (int32_t i = 1; i < s.entries; ++i) EXPECT_LE(script[i - 1].time, script[i].time) << "entry " << i;
}

TEST_P(StageTablesTest, SectionsStartWhereStated)
{
    const StageShape& s = GetParam();
    const ScriptEntry* script = Script(s);
    EXPECT_EQ(script[0].time, s.firstTime);
    // First-section times stay under 10000, and the second section starts at 10045 or later.
    EXPECT_LT(script[s.secondIndex - 1].time, 10000);
    EXPECT_EQ(script[s.secondIndex].time, s.secondTime);
    // After the jump the first order of the second section must still lie ahead.
    EXPECT_GT(s.secondTime * 12 - 480, s.jumpTo);
}

TEST_P(StageTablesTest, NothingInTheFirstSectionCanBeStrandedByTheJump)
{
    const StageShape& s = GetParam();
    const ScriptEntry* script = Script(s);
    const int32_t n = static_cast<int32_t>(s.jumpEntries.size());
    for (int32_t i = 0; i < n; ++i) {
        // The jump entries must be exactly the last n entries of section one. Stage 2 has two of
        // them, both at time 248.
        EXPECT_TRUE(script[s.secondIndex - n + i] == s.jumpEntries[i]) << "entry " << s.secondIndex - n + i;
    }
    const int32_t jumpTime = s.jumpEntries.front().time;
    // No order in section one is due after the jump's trigger, so none can be skipped by it.
    for (int32_t i = 0; i < s.secondIndex; ++i) EXPECT_LE(script[i].time, jumpTime) << "entry " << i;
}

TEST_P(StageTablesTest, FinalBossLastWithItsMarkers)
{
    const StageShape& s = GetParam();
    const ScriptEntry* script = Script(s);
    EXPECT_TRUE(script[s.entries - 1] == s.finalBoss);
    std::vector<Row> markers;
    for (int32_t i = 0; i < s.entries; ++i) {
        const ScriptEntry& e = script[i];
        // Code 100 is taken as the event marker, and param tells the markers apart.
        if (e.code == 100) markers.push_back({e.code, e.x, e.y, e.param, e.time});
    }
    ASSERT_EQ(markers.size(), s.markers.size());
    for (size_t i = 0; i < markers.size(); ++i) {
        EXPECT_EQ(markers[i].param, s.markers[i].param) << "marker " << i;
        EXPECT_EQ(markers[i].time, s.markers[i].time) << "marker " << i;
        EXPECT_EQ(markers[i].x, s.markers[i].x);
        EXPECT_EQ(markers[i].y, s.markers[i].y);
    }
    // The two before the final boss: 12 and 10 time units ahead of it.
    EXPECT_EQ(markers[markers.size() - 2].time, s.finalBoss.time - 12);
    EXPECT_EQ(markers.back().time, s.finalBoss.time - 10);
}

TEST_P(StageTablesTest, CodesKindsAndGatesFitTheStage)
{
    const StageShape& s = GetParam();
    const ScriptEntry* script = Script(s);
    // The expected boss codes are the final boss's 1 plus any jump entry under 100. A marker of
    // code 100 adds nothing.
    std::set<int32_t> bossCodes = {1};
    for (const Row& r : s.jumpEntries) {
        if (r.code < 100) bossCodes.insert(r.code);
    }
    std::set<int32_t> enemies, objects, gates, bosses;
    for (int32_t i = 0; i < s.entries; ++i) {
        const ScriptEntry& e = script[i];
        SCOPED_TRACE(::testing::Message() << "stage " << s.stage << " entry " << i << " code " << e.code);
        if (e.code >= 1 && e.code <= 99) {
            bosses.insert(e.code);
        } else if (e.code >= 100 && e.code <= 199) {
            enemies.insert(e.code - 100);
        } else if (e.code >= 200 && e.code <= 999) {
            objects.insert(e.code - 200);
        } else {
            // Gated entries only ever send enemies.
            ASSERT_GE(e.code, 1000);
            ASSERT_LE(e.code, 5999);
            // The thousands digit is the gate and the rest is an enemy code. For example, 2107 is
            // gate 2 and kind 7.
            const int32_t gate = e.code / 1000;
            const int32_t k = e.code - gate * 1000;
            ASSERT_GE(k, 100);
            ASSERT_LE(k, 199);
            enemies.insert(k - 100);
            gates.insert(gate);
            // Each gated entry must lie inside its gate's band, bounds included, and the gate must
            // be listed for the stage.
            auto band = std::find_if(s.gates.begin(), s.gates.end(), [&](const Band& b) { return b.gate == gate; });
            ASSERT_NE(band, s.gates.end()) << "gate " << gate << " is not used on this stage";
            EXPECT_GE(e.x, band->minX);
            EXPECT_LE(e.x, band->maxX);
            EXPECT_GE(e.y, band->minY);
            EXPECT_LE(e.y, band->maxY);
        }
    }
    EXPECT_EQ(bosses, bossCodes);
    EXPECT_EQ(enemies, s.enemyKinds);
    EXPECT_EQ(objects, s.objectKinds);
    std::set<int32_t> listedGates;
    for (const Band& b : s.gates) listedGates.insert(b.gate);
    // Listed gates must match the used ones both ways, so every listed gate is used at least once.
    EXPECT_EQ(gates, listedGates);
}

INSTANTIATE_TEST_SUITE_P(AllStages, StageTablesTest, ::testing::ValuesIn(Shapes()),
                         [](const ::testing::TestParamInfo<StageShape>& info) {
                             // The tests are named Stage1 to Stage6 after the stage field.
                             return "Stage" + std::to_string(info.param.stage);
                         });

TEST(StageTablesLandmarks, StageOneOpensWithFiveDartsAndMarksItsFinalBoss)
{
    const ScriptEntry* s1 = stageScript[0];
    EXPECT_TRUE(s1[0] == (Row{101, 0, -300, 256, 45}));
    EXPECT_TRUE(s1[1] == (Row{101, 120, -300, 256, 47}));
    EXPECT_TRUE(s1[4] == (Row{101, -300, -120, 512, 50}));
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(s1[i].code, 101);
    // Entries 2 and 3 fall strictly between times 47 and 50.
    for (int32_t i = 2; i < 4; ++i) EXPECT_TRUE(s1[i].time > 47 && s1[i].time < 50);
    EXPECT_TRUE(s1[154] == (Row{100, 0, -300, 1, 10270}));
    EXPECT_TRUE(s1[155] == (Row{100, 0, -300, 17, 10272}));
}

TEST(StageTablesLandmarks, StageFourSendsFortressesFromTheFourCornersSixTimes)
{
    // Six rounds, 10060 to 10085 every 5 units, four corners each: 24 entries.
    const Row corners[4] = {{1107, -400, -200, 0, 0}, {2107, 400, -200, 512, 0}, {3107, -400, 200, 0, 0},
                            {4107, 400, 200, 512, 0}};
    const ScriptEntry* s4 = stageScript[3];
    int32_t first = 0;
    while (s4[first].time < 10060) ++first;
    for (int32_t round = 0; round < 6; ++round) {
        for (int32_t c = 0; c < 4; ++c) {
            Row want = corners[c];
            want.time = 10060 + 5 * round;
            EXPECT_TRUE(s4[first + round * 4 + c] == want) << "round " << round << " corner " << c;
        }
    }
    // The entry after the 24 must come later than the last round.
    EXPECT_GT(s4[first + 24].time, 10085);
}

TEST(StageTablesLandmarks, StageFiveStartsItsWaveGeneratorOnceInTheFirstSection)
{
    const ScriptEntry* s5 = stageScript[4];
    std::vector<int32_t> at;
    for (int32_t i = 0; s5[i].code != 0; ++i) {
        // Kind 26 counts whether it is sent directly as 126 or through any gate.
        if (s5[i].code == 126 || s5[i].code % 1000 == 126) at.push_back(i);
    }
    ASSERT_EQ(at.size(), 1u);
    // Index 139 is stage 5's secondIndex, so the one start lies in section one.
    EXPECT_LT(at[0], 139);
}

TEST(StageTablesLandmarks, BackgroundRowsLoopBeforeTheStopTile)
{
    const int32_t standard[24] = {1, 2, 3, 4, 5, 6, 7, 8, 5, 6, 7, 8, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const int32_t stage5[24] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 13, 14, 15, 16, 13, 14, 15, 16};
    for (int32_t s = 1; s <= 6; ++s) {
        // The standard rows repeat 5 to 8 three times before 9 to 16. Stage 5 instead repeats 13
        // to 16.
        const int32_t* want = s == 5 ? stage5 : standard;
        for (int32_t r = 0; r < 24; ++r) EXPECT_EQ(backgroundMap[s - 1][r], want[r]) << "stage " << s << " row " << r;
        EXPECT_EQ(backgroundMap[s - 1][24], 10000);
        for (int32_t r = 25; r < kBackgroundRows; ++r) EXPECT_EQ(backgroundMap[s - 1][r], 0);
        // The loop tables are indexed by the stage number itself, while backgroundMap uses s - 1.
        EXPECT_EQ(backgroundLoopBound[s], 24);
        EXPECT_EQ(backgroundLoopLength[s], 4);
    }
}

}  // namespace

// One battle and ApplyLoss, on the engine and on the plain transcription of
// the rules alike: the rules' examples hold for both.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/battle.h"
#include "engine/dice.h"
#include "engine/exception.h"
#include "engine/settings.h"
#include "engine/tables.h"
#include "tests/engine/fixture.h"

namespace {

using BattleTest = RulesTest;
// Runs each TEST_P here once per implementation, reached through impl(); the EngineTest tests
// further down call FightBattle and ApplyLoss directly and so check the engine alone.
INSTANTIATE_FOR_BOTH(BattleTest);

// Tests compare the dice against StateAfter(Seeded, n), the state n draws after this one, which
// counts how many dice a battle rolled.
const uint64_t Seeded = DiceGenerator::SeededState(1);

// The eight numbers of every status line of a log, in order.
std::vector<std::array<long, 8>> StatusLines(const std::string& log)
{
    std::vector<std::array<long, 8>> lines;
    for (const std::string& line : Lines(log)) {
        std::array<long, 8> v{};
        if (std::sscanf(line.c_str(), "%ld %ld %ld %ld %ld %ld %ld %ld", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                        &v[6], &v[7]) == 8)
            lines.push_back(v);
    }
    return lines;
}

TEST_P(BattleTest, WorkedBattle)
{
    Army attacker{10'000'000, 0, 0, 150, 0};
    Army defender = attacker;
    // Log flag 1 writes the log; result 1 is the attacker's win, here because the defender
    // retreats in day 2's shock phase.
    EXPECT_EQ(impl().fightBattle(attacker, defender, 1), 1);
    EXPECT_EQ(attacker, (Army{9'634'905, 0, 0, 70, 0}));
    EXPECT_EQ(defender, (Army{9'385'397, 0, 0, -15, 0}));

    // The log prints men in thousands, truncated: 9,634,905 shows as 9634. These infantry-only
    // armies lose nothing by fire, so each fire phase repeats the last status three times.
    const std::string fullStrength = StatusLine(10000, 0, 0, 150, 10000, 0, 0, 150);
    const std::string afterDayOne = StatusLine(9778, 0, 0, 102, 9628, 0, 0, 51);
    // Day 1's shock runs three rounds; day 2 ends in its second shock round when the defender
    // reaches -15, so the retreat line comes before that round's status. The last line is spelled
    // out to pin StatusLine's column widths.
    const std::vector<std::string> expected{
        "Battle begin\n",
        "Day 1 Fire phase\n",
        fullStrength,
        fullStrength,
        fullStrength,
        "Day 1 Shock phase\n",
        StatusLine(9925, 0, 0, 134, 9875, 0, 0, 117),
        StatusLine(9851, 0, 0, 118, 9751, 0, 0, 84),
        afterDayOne,
        "Day 2 Fire phase\n",
        afterDayOne,
        afterDayOne,
        afterDayOne,
        "Day 2 Shock phase\n",
        StatusLine(9706, 0, 0, 86, 9506, 0, 0, 18),
        "Defender retreats\n",
        "  9634      0    0  70   9385      0    0 -15\n",
    };
    EXPECT_EQ(Lines(BattleLog.Text()), expected);
    // Eight draws: two dice at the start of each of the four phases, the first four being the 9,
    // 4, 6, 4 listed further down.
    EXPECT_EQ(Dice.State(), StateAfter(Seeded, 8));
}

TEST_P(BattleTest, WorkedBattleWithTheLogOffLeavesTheLogAlone)
{
    // Text put in beforehand shows that with the log off FightBattle neither appends to nor clears
    // BattleLog.
    BattleLog.Replace("earlier text\n");
    Army attacker{10'000'000, 0, 0, 150, 0};
    Army defender = attacker;
    EXPECT_EQ(impl().fightBattle(attacker, defender, 0), 1);
    EXPECT_EQ(attacker, (Army{9'634'905, 0, 0, 70, 0}));
    EXPECT_EQ(defender, (Army{9'385'397, 0, 0, -15, 0}));
    EXPECT_EQ(BattleLog.Text(), "earlier text\n");
    // The same eight draws with the log off, so logging cannot shift later dice.
    EXPECT_EQ(Dice.State(), StateAfter(Seeded, 8));
}

// One call of applyLoss: the army before, the loss in men, the expected return value and the army
// after.
struct ApplyLossCase {
    Army before;
    int32_t loss;
    int result;
    Army after;
};

TEST_P(BattleTest, ApplyLossExamples)
{
    // Morale and Level never change.
    const ApplyLossCase cases[] = {
        {{10'000'000, 0, 0, 77, 33}, 75'000, 0, {9'925'101, 0, 0, 77, 33}},
        {{10'000'000, 0, 0, 77, 33}, 125'000, 0, {9'875'134, 0, 0, 77, 33}},
        {{100, 0, 0, 77, 33}, 1'000, 1, {0, 0, 0, 77, 33}},
        {{0, 0, 1, 77, 33}, 9, 0, {0, 0, 1, 77, 33}},
        {{0, 0, 0, 77, 33}, 0, 0, {0, 0, 0, 77, 33}},
        // The largest loss within the limits, on an army that bears it.
        {{306'783'378, 34'087'042, 340'870, 1, 2}, 306'783'378, 0, {68'174'084, 0, 0, 1, 2}},
    };
    // The men taken are not the loss given: 75,000 removes 74,899 and 125,000 removes 124,866,
    // while 1,000 against 100 men empties the army with result 1 and a loss of 9 leaves a lone gun
    // untouched.
    for (const ApplyLossCase& c : cases) {
        Army army = c.before;
        EXPECT_EQ(impl().applyLoss(army, c.loss), c.result) << c.loss;
        EXPECT_EQ(army, c.after) << c.loss;
    }
}

// The log is compared line by line in full, and draws is the number of dice the battle rolls,
// checked through StateAfter.
struct EndCase {
    const char* name;
    Army attacker, defender;
    int result;
    std::vector<std::string> log;
    Army attackerAfter, defenderAfter;
    int draws;
};

// The first four raw dice are 9 and 4 (day 1 fire), 6 and 4 (day 1 shock);
// with the commanders' 2 the dice are 11, 6, 8 and 6 on Plains.
std::vector<EndCase> EndCases()
{
    // Troops gives counts in thousands: Troops(500, ...) ends below as 492,551 men.
    const Army strong = Troops(10000, 0, 0, 150, 0);
    const Army empty = Troops(0, 0, 0, 150, 0);
    // Result 1 is the attacker's win and 0 the defender's; when both break together the attacker
    // is tested first and loses. A crush at the start of day 1's shock leaves the loser 0 men and
    // 0 morale with its Level kept. An empty army, or one already at morale 0 or below, loses
    // after the two fire dice with nothing taken, and such battles draw only those two.
    std::vector<EndCase> cases{
        {"attacker crushes: the defender keeps its Level, no status line", strong, Troops(1, 0, 0, 150, 7), 1,
         {"Battle begin\n", "Day 1 Fire phase\n", StatusLine(strong, Troops(1, 0, 0, 150, 7)),
          StatusLine(strong, Troops(1, 0, 0, 150, 7)), StatusLine(strong, Troops(1, 0, 0, 150, 7)),
          "Day 1 Shock phase\n", "Attacker has crushed defender!\n"},
         strong, {0, 0, 0, 0, 7}, 4},
        {"defender crushes", Troops(1, 0, 0, 150, 5), strong, 0,
         {"Battle begin\n", "Day 1 Fire phase\n", StatusLine(Troops(1, 0, 0, 150, 5), strong),
          StatusLine(Troops(1, 0, 0, 150, 5), strong), StatusLine(Troops(1, 0, 0, 150, 5), strong),
          "Day 1 Shock phase\n", "Defender has crushed attacker!\n"},
         {0, 0, 0, 0, 5}, strong, 4},
        // Shock strengths 0 and 0: no crush, no loss, yet morale falls.
        {"no crush at 0 against 0", Troops(1, 0, 0, 20, 0), Troops(1, 0, 0, 20, 0), 1,
         {"Battle begin\n", "Day 1 Fire phase\n", StatusLine(1, 0, 0, 20, 1, 0, 0, 20),
          StatusLine(1, 0, 0, 20, 1, 0, 0, 20), StatusLine(1, 0, 0, 20, 1, 0, 0, 20), "Day 1 Shock phase\n",
          "Defender retreats\n", StatusLine(1, 0, 0, 4, 1, 0, 0, -13)},
         Troops(1, 0, 0, 4, 0), Troops(1, 0, 0, -13, 0), 4},
        // Fire strength 0 in column 2: no loss, so no morale lost by fire.
        // Then both break in the first shock round; the attacker is tested
        // first and loses.
        {"fire without loss, then both break", Troops(500, 0, 0, 10, 9), Troops(500, 0, 0, 10, 9), 0,
         {"Battle begin\n", "Day 1 Fire phase\n", StatusLine(500, 0, 0, 10, 500, 0, 0, 10),
          StatusLine(500, 0, 0, 10, 500, 0, 0, 10), StatusLine(500, 0, 0, 10, 500, 0, 0, 10),
          "Day 1 Shock phase\n", "Attacker retreats\n", "Defender retreats\n",
          StatusLine(492, 0, 0, -6, 487, 0, 0, -23)},
         {492'551, 0, 0, -6, 9}, {487'684, 0, 0, -23, 9}, 4},
        {"attacker destroyed", Troops(1, 0, 0, 600, 60), Troops(99999, 0, 0, 600, 60), 0,
         {"Battle begin\n", "Day 1 Fire phase\n", "The attacker is destroyed\n",
          StatusLine(0, 0, 0, 584, 99999, 0, 0, 600)},
         {0, 0, 0, 584, 60}, Troops(99999, 0, 0, 600, 60), 2},
        {"defender destroyed", Troops(99999, 0, 0, 600, 60), Troops(1, 0, 0, 600, 60), 1,
         {"Battle begin\n", "Day 1 Fire phase\n", "The defender is destroyed\n",
          StatusLine(99999, 0, 0, 600, 0, 0, 0, 567)},
         Troops(99999, 0, 0, 600, 60), {0, 0, 0, 567, 60}, 2},
        {"two empty armies", empty, empty, 0,
         {"Battle begin\n", "Day 1 Fire phase\n", StatusLine(0, 0, 0, 150, 0, 0, 0, 150)}, empty, empty, 2},
        {"empty attacker", empty, strong, 0,
         {"Battle begin\n", "Day 1 Fire phase\n", StatusLine(empty, strong)}, empty, strong, 2},
        {"empty defender", strong, empty, 1,
         {"Battle begin\n", "Day 1 Fire phase\n", StatusLine(strong, empty)}, strong, empty, 2},
        {"attacker starts at morale 0", Troops(10000, 0, 0, 0, 0), strong, 0,
         {"Battle begin\n", "Day 1 Fire phase\n", StatusLine(Troops(10000, 0, 0, 0, 0), strong)},
         Troops(10000, 0, 0, 0, 0), strong, 2},
        {"defender starts below 0", strong, Troops(10000, 0, 0, -5, 0), 1,
         {"Battle begin\n", "Day 1 Fire phase\n", StatusLine(strong, Troops(10000, 0, 0, -5, 0))}, strong,
         Troops(10000, 0, 0, -5, 0), 2},
        // Both start at 0 and both take a loss by fire: both retreat lines,
        // then the attacker is tested first.
        {"both start at 0 and take losses", Troops(10000, 0, 0, 0, 60), Troops(10000, 0, 0, 0, 60), 0,
         {"Battle begin\n", "Day 1 Fire phase\n", "Attacker retreats\n", "Defender retreats\n",
          StatusLine(9750, 0, 0, -16, 9125, 0, 0, -33)},
         {9'750'168, 0, 0, -16, 60}, {9'125'034, 0, 0, -33, 60}, 2},
    };
    return cases;
}

TEST_P(BattleTest, EndsOfABattle)
{
    for (const EndCase& c : EndCases()) {
        SCOPED_TRACE(c.name);
        // Reseeding gives each case the raw dice 9, 4, 6, 4 named above.
        SeedDice();
        Army attacker = c.attacker;
        Army defender = c.defender;
        EXPECT_EQ(impl().fightBattle(attacker, defender, 1), c.result);
        EXPECT_EQ(Lines(BattleLog.Text()), c.log);
        EXPECT_EQ(attacker, c.attackerAfter);
        EXPECT_EQ(defender, c.defenderAfter);
        EXPECT_EQ(Dice.State(), StateAfter(Seeded, c.draws));

        // The same battle without the log ends the same way.
        SeedDice();
        attacker = c.attacker;
        defender = c.defender;
        EXPECT_EQ(impl().fightBattle(attacker, defender, 0), c.result);
        EXPECT_EQ(attacker, c.attackerAfter);
        EXPECT_EQ(defender, c.defenderAfter);
        EXPECT_EQ(Dice.State(), StateAfter(Seeded, c.draws));
    }
}

enum class Phase { Fire, Shock };
enum class Side { Attacker, Defender };

// One mix of settings whose effect on the first round of a phase shows in the watched side's
// morale, since the enemy's die and column fix that loss through MoraleTaken.
struct DieCase {
    const char* name;
    int32_t fortress, terrain;
    bool crossWater;
    int32_t attackerFire, attackerShock, defenderFire, defenderShock;
    Army attacker, defender;
    Phase phase;
    Side side;          // whose morale is watched
    int32_t die, column;  // the enemy's die and column that take it
};

// The morale that a die in a column takes; 0 in a fire round without loss.
int32_t MoraleTaken(int32_t die, int32_t column)
{
    // The row is the die, already clamped to 0..15, and the fraction of the quotient is dropped
    // toward zero.
    return MoraleLossTable[die][column] / MoraleDivisor;
}

// Each case watches the morale that one side loses in the first round of a
// phase of day 1, which shows the enemy's die and column. The raw dice are
// 9 and 4 in the fire phase and 6 and 4 in the shock phase.
std::vector<DieCase> DieCases()
{
    const Army l0 = Troops(10000, 0, 0, 600, 0);
    const Army l60 = Troops(10000, 0, 0, 600, 60);
    // 2,001 cavalry against 1,000 is the smallest count over twice the enemy's, which earns the
    // cavalry bonus in the cases below; 2,000 earns none.
    const Army cavalryL14 = Troops(500, 2001, 0, 600, 14);
    // In an assault (fortress 1) the attacker's cavalry bonus is lost while the defender's stays,
    // the defender's dice read FortressColumnTable and the attacker's shock die
    // AssaultShockColumnTable.
    const Army cavalryL0 = Troops(0, 1000, 0, 600, 0);
    // Each die is written as raw die + commander value + modifiers, e.g. 6 + 2 - 1 is the
    // attacker's raw shock die, its shock 2 and -1 for fortress level 1. In shock, crossing water
    // costs the attacker 2, Forest, Desert and Marsh cost both sides 1 and Mountain only the
    // attacker; in fire, crossing water and Mountain cost the attacker 1 and Desert the defender
    // 1.
    return {
        // Cavalry superiority.
        {"attacker's cavalry bonus in a field battle", 0, 0, false, 2, 1, 2, 2, cavalryL14, cavalryL0, Phase::Shock,
         Side::Defender, 6 + 1 + 1, ShockColumnTable[2][0]},
        {"exactly twice the cavalry earns no bonus", 0, 0, false, 2, 1, 2, 2, Troops(500, 2000, 0, 600, 14),
         cavalryL0, Phase::Shock, Side::Defender, 6 + 1, ShockColumnTable[2][0]},
        {"no attacker's cavalry bonus in an assault", 1, 0, false, 2, 2, 2, 2, cavalryL14, cavalryL0, Phase::Shock,
         Side::Defender, 6 + 2 - 1, AssaultShockColumnTable[2][0]},
        {"defender's cavalry bonus in an assault", 1, 0, false, 2, 2, 2, 3, Troops(2000, 1000, 0, 600, 0),
         Troops(0, 2001, 0, 600, 0), Phase::Shock, Side::Attacker, 4 + 3 + 1, FortressColumnTable[0][0]},
        {"defender's cavalry bonus in a field battle", 0, 0, false, 2, 2, 2, 3, Troops(2000, 1000, 0, 600, 0),
         Troops(0, 2001, 0, 600, 0), Phase::Shock, Side::Attacker, 4 + 3 + 1, ShockColumnTable[0][0]},
        // The defender's columns in an assault.
        {"defender's shock column in an assault", 1, 0, false, 2, 2, 2, 2, Troops(1000, 0, 0, 600, 60), l0,
         Phase::Shock, Side::Attacker, 4 + 2, FortressColumnTable[0][6]},
        {"defender's shock column in a field battle", 0, 0, false, 2, 2, 2, 2, Troops(1000, 0, 0, 600, 60), l0,
         Phase::Shock, Side::Attacker, 4 + 2, ShockColumnTable[0][6]},
        {"defender's fire column in an assault", 1, 0, false, 2, 2, 2, 2, Troops(10000, 0, 0, 600, 14),
         Troops(0, 0, 100, 600, 8), Phase::Fire, Side::Attacker, 4 + 2, FortressColumnTable[0][2]},
        {"class 0 fires in column 5 in a field battle", 0, 0, false, 2, 2, 2, 2, Troops(10000, 0, 0, 600, 14),
         Troops(0, 0, 100, 600, 8), Phase::Fire, Side::Attacker, 4 + 2, FireColumnTable[0][2]},
        // Dice clamped to 0..15.
        {"attacker's shock die clamped at 0", 0, 0, false, 2, -1000, 2, 2, l0, l0, Phase::Shock, Side::Defender, 0,
         0},
        {"attacker's shock die clamped at 15", 0, 0, false, 2, 1000, 2, 2, l0, l0, Phase::Shock, Side::Defender, 15,
         0},
        {"defender's shock die clamped at 0", 0, 0, false, 2, 2, 2, -1000, l0, l0, Phase::Shock, Side::Attacker, 0,
         0},
        {"defender's shock die clamped at 15", 0, 0, false, 2, 2, 2, 1000, l0, l0, Phase::Shock, Side::Attacker, 15,
         0},
        {"a negative fortress level raises the attacker's dice", -1000, 0, false, 2, 2, 2, 2, l0, l0, Phase::Shock,
         Side::Defender, 15, AssaultShockColumnTable[0][0]},
        {"a high fortress level lowers the attacker's dice", 1000, 0, false, 2, 2, 2, 2, l0, l0, Phase::Shock,
         Side::Defender, 0, AssaultShockColumnTable[0][0]},
        {"attacker's fire die clamped at 15", 0, 0, false, 1000, 2, 2, 2, l60, l60, Phase::Fire, Side::Defender, 15,
         FireColumnTable[6][6]},
        {"defender's fire die clamped at 15", 0, 0, false, 2, 2, 1000, 2, l60, l60, Phase::Fire, Side::Attacker, 15,
         FireColumnTable[6][6]},
        // Die 0 takes no troops by fire, and so no morale.
        {"attacker's fire die clamped at 0", 0, 0, false, -1000, 2, 2, 2, l60, l60, Phase::Fire, Side::Defender, 0,
         ColumnCount - 1},
        // Crossing water.
        {"crossing lowers the attacker's shock die by 2", 0, 0, true, 2, 2, 2, 2, l0, l0, Phase::Shock,
         Side::Defender, 6 + 2 - 2, 0},
        {"crossing lowers the attacker's fire die by 1", 0, 0, true, 0, 2, 2, 2, l60, l60, Phase::Fire,
         Side::Defender, 9 + 0 - 1, FireColumnTable[6][6]},
        // The terrain's penalties.
        {"Plains, attacker", 0, 0, false, 2, 2, 2, 2, l0, l0, Phase::Shock, Side::Defender, 6 + 2, 0},
        {"Plains, defender", 0, 0, false, 2, 2, 2, 2, l0, l0, Phase::Shock, Side::Attacker, 4 + 2, 0},
        {"Forest, attacker", 0, 1, false, 2, 2, 2, 2, l0, l0, Phase::Shock, Side::Defender, 6 + 2 - 1, 0},
        {"Forest, defender", 0, 1, false, 2, 2, 2, 2, l0, l0, Phase::Shock, Side::Attacker, 4 + 2 - 1, 0},
        {"Mountain, attacker", 0, 2, false, 2, 2, 2, 2, l0, l0, Phase::Shock, Side::Defender, 6 + 2 - 1, 0},
        {"Mountain, defender", 0, 2, false, 2, 2, 2, 2, l0, l0, Phase::Shock, Side::Attacker, 4 + 2, 0},
        {"Desert, attacker", 0, 3, false, 2, 2, 2, 2, l0, l0, Phase::Shock, Side::Defender, 6 + 2 - 1, 0},
        {"Desert, defender", 0, 3, false, 2, 2, 2, 2, l0, l0, Phase::Shock, Side::Attacker, 4 + 2 - 1, 0},
        {"Marsh, attacker", 0, 4, false, 2, 2, 2, 2, l0, l0, Phase::Shock, Side::Defender, 6 + 2 - 1, 0},
        {"Marsh, defender", 0, 4, false, 2, 2, 2, 2, l0, l0, Phase::Shock, Side::Attacker, 4 + 2 - 1, 0},
        {"Mountain fire penalty for the attacker only", 0, 2, false, 0, 2, 0, 2, l60, l60, Phase::Fire,
         Side::Defender, 9 + 0 - 1, FireColumnTable[6][6]},
        {"Mountain: no fire penalty for the defender", 0, 2, false, 2, 2, 5, 2, l60, l60, Phase::Fire,
         Side::Attacker, 4 + 5, FireColumnTable[6][6]},
        {"Desert fire penalty for the defender", 0, 3, false, 2, 2, 5, 2, l60, l60, Phase::Fire, Side::Attacker,
         4 + 5 - 1, FireColumnTable[6][6]},
    };
}

TEST_P(BattleTest, DiceModifiersAndColumns)
{
    for (const DieCase& c : DieCases()) {
        SCOPED_TRACE(c.name);
        // Reset first so settings of the previous case, such as a fortress level, cannot carry
        // over.
        ResetEngineState();
        SeedDice();
        FortressLevel = c.fortress;
        TerrainIndex = c.terrain;
        CrossWater = c.crossWater;
        AttackerFire = c.attackerFire;
        AttackerShock = c.attackerShock;
        DefenderFire = c.defenderFire;
        DefenderShock = c.defenderShock;
        Army attacker = c.attacker;
        Army defender = c.defender;
        impl().fightBattle(attacker, defender, 1);

        const auto status = StatusLines(BattleLog.Text());
        const std::size_t moraleField = c.side == Side::Attacker ? 3 : 7;
        const long start = c.side == Side::Attacker ? c.attacker.Morale : c.defender.Morale;
        long taken = 0;
        if (c.phase == Phase::Fire) {
            ASSERT_GE(status.size(), 1u);
            taken = start - status[0][moraleField];
        } else {
            ASSERT_GE(status.size(), 4u) << BattleLog.Text();
            taken = status[2][moraleField] - status[3][moraleField];
        }
        EXPECT_EQ(taken, MoraleTaken(c.die, c.column)) << BattleLog.Text();
    }
}

// With no cavalry term in its shock, an attacking cavalry army storming a
// fortress is crushed by any defender with shock strength; in the field its
// cavalry holds.
TEST_P(BattleTest, AttackingCavalryTakesNoPartInTheShockOfAnAssault)
{
    // Fortress 1 storms a fortress and 0 fights in the field, each from the same seed and armies.
    for (int32_t fortress : {1, 0}) {
        SCOPED_TRACE(fortress);
        SeedDice();
        FortressLevel = fortress;
        Army attacker = Troops(0, 10000, 0, 150, 0);
        Army defender = Troops(10000, 0, 0, 150, 0);
        impl().fightBattle(attacker, defender, 1);
        const std::vector<std::string> lines = Lines(BattleLog.Text());
        ASSERT_GE(lines.size(), 7u);
        EXPECT_EQ(lines[5], "Day 1 Shock phase\n");
        if (fortress != 0) {
            EXPECT_EQ(lines[6], "Defender has crushed attacker!\n");
        } else {
            EXPECT_EQ(lines[6].find("crushed"), std::string::npos);
        }
    }
}

// The engine refuses a Level or TerrainIndex outside its table before it
// changes anything.
TEST_F(EngineTest, OutOfTableIndexesAreRefusedBeforeAnythingChanges)
{
    struct Case {
        int32_t attackerLevel, defenderLevel, terrain;
    };
    // One index per case lies outside its table: Levels 61, -1 and 99999 against 0..60, and
    // terrains 5 and -1 against the five names.
    for (const Case& c : {Case{61, 0, 0}, Case{0, -1, 0}, Case{0, 0, 5}, Case{0, 0, -1}, Case{99999, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.attackerLevel << " " << c.defenderLevel << " " << c.terrain);
        TerrainIndex = c.terrain;
        BattleLog.Replace("kept\n");
        Army attacker = Troops(10000, 0, 0, 150, c.attackerLevel);
        Army defender = Troops(10000, 0, 0, 150, c.defenderLevel);
        const Army attackerBefore = attacker;
        const Army defenderBefore = defender;
        // Armies, dice and log are recorded first, so the throw is seen to come before any write
        // or draw.
        const uint64_t dice = Dice.State();
        EXPECT_THROW(FightBattle(attacker, defender, 1), Exception);
        EXPECT_EQ(attacker, attackerBefore);
        EXPECT_EQ(defender, defenderBefore);
        EXPECT_EQ(Dice.State(), dice);
        EXPECT_EQ(BattleLog.Text(), "kept\n");
    }
}

// Beyond the limits of the 32-bit rules (more than 6,066 guns) the engine
// computes wider: no overflow, and the counts stay between 0 and the start.
TEST_F(EngineTest, BattlesBeyondTheLimitsStaySound)
{
    struct Case {
        Army attacker, defender;
    };
    // From 20,000 guns up to every count at the int32 maximum; each case is fought 20 times with
    // the log on and off, the dice running on from battle to battle so many rolls are covered.
    const Case cases[] = {
        {Troops(0, 0, 20000, 600, 60), Troops(0, 0, 20000, 600, 60)},
        {Troops(0, 0, 2'000'000, 600, 60), Troops(0, 0, 2'000'000, 600, 60)},
        {Troops(99999, 99999, 2'000'000, 785, 60), Troops(99999, 99999, 20000, 785, 60)},
        {Troops(10000, 0, 0, 150, 0), Troops(0, 0, 2'147'483, 600, 60)},
        {Army{2'147'483'647, 2'147'483'647, 2'147'483'647, 785, 60},
         Army{2'147'483'647, 2'147'483'647, 2'147'483'647, 785, 60}},
    };
    for (const Case& c : cases) {
        for (int withLog : {0, 1}) {
            for (int battle = 0; battle < 20; ++battle) {
                Army attacker = c.attacker;
                Army defender = c.defender;
                const int result = FightBattle(attacker, defender, withLog);
                // Only 0 and 1 may come back, whatever the sizes.
                EXPECT_TRUE(result == 0 || result == 1);
                for (const auto& [after, before] : {std::pair{attacker, c.attacker}, std::pair{defender, c.defender}}) {
                    EXPECT_GE(after.Inf, 0);
                    EXPECT_GE(after.Cav, 0);
                    EXPECT_GE(after.Art, 0);
                    EXPECT_LE(after.Inf, before.Inf);
                    EXPECT_LE(after.Cav, before.Cav);
                    EXPECT_LE(after.Art, before.Art);
                    EXPECT_LE(after.Morale, before.Morale);
                    EXPECT_EQ(after.Level, before.Level);
                }
            }
        }
    }
}

TEST_F(EngineTest, ApplyLossBeyondTheLimits)
{
    Army army{2'000'000'000, 2'000'000'000, 2'000'000'000, 5, 60};
    // A loss of 2^40 men, far above the six billion present, empties all three arms and gives 1.
    EXPECT_EQ(ApplyLoss(army, int64_t(1) << 40), 1);
    EXPECT_EQ(army, (Army{0, 0, 0, 5, 60}));

    army = Army{2'000'000'000, 2'000'000'000, 2'000'000'000, 5, 60};
    // Here 900,000,000 takes 700,000,000 infantry, 100,000,000 cavalry and 1,000,000 guns,
    // 801,000,000 in all, with result 0.
    EXPECT_EQ(ApplyLoss(army, 900'000'000), 0);
    EXPECT_EQ(army, (Army{1'300'000'000, 1'900'000'000, 1'999'000'000, 5, 60}));
}

}  // namespace

#include "window/analysis/search.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <random>
#include <string>

#include "bench/reference.h"
#include "engine/dice.h"
#include "engine/exception.h"
#include "engine/series.h"
#include "engine/settings.h"
#include "engine/tables.h"
#include "tests/analysis/form_entries.h"
#include "tests/engine/battle_settings.h"

namespace {

constexpr int32_t Men = 1000 * Scale;

// Modifiers that hold every die at one end of its range, so that every battle
// of an army goes the same way and every series of it scores the same.
void HoldDice(int32_t attackerFire, int32_t attackerShock, int32_t defenderFire, int32_t defenderShock)
{
    AttackerFire = attackerFire;
    AttackerShock = attackerShock;
    DefenderFire = defenderFire;
    DefenderShock = defenderShock;
}

// The number of draws between two states of the dice.
int64_t DrawsSince(uint64_t start)
{
    DiceGenerator dice;
    dice.SetState(start);
    int64_t draws = 0;
    while (dice.State() != Dice.State() && draws < 10'000'000) {
        dice.Draw();
        ++draws;
    }
    return draws;
}

class Search : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetEngineState();
        SeedDice();
        SeriesLength = 20;
    }

    OptimumResult Run(const Army& own, const Army& opponent)
    {
        BeginOptimumLog();
        return FindOptimumArmy(own, opponent);
    }
};

// Level 0 on Plains: fire takes nothing, and the own army crushes an opponent
// of one man in the first shock round before any loss, whatever its mix: every
// neighbour scores 100 like the army itself, so no trade gains. A battle then
// draws four dice, and a pass 4 × SeriesLength per series.
TEST_F(Search, TradesTriedByTheirConditions)
{
    struct Case {
        Army own;
        int series;  // the army's own, and one per trade tried
    };
    const Case cases[] = {
        {{0, 500 * Scale, 0, 150, 0}, 1},              // less than 1000 cavalry: trades 1 and 6 not tried
        {{0, 1 * Men, 0, 150, 0}, 2},            // exactly 1000: trade 6 only
        {{0, 1 * Men + 1, 0, 150, 0}, 3},        // a thousandth more: trade 1 too
        {{1 * Men, 500 * Scale, 0, 150, 0}, 3},  // trades 2 and 4
        {{0, 0, 10 * Scale, 150, 0}, 3},         // trades 3 and 5
        {{999 * Scale, 0, 9 * Scale, 150, 0}, 1},
        {{1 * Men, 2 * Men, 10 * Scale, 150, 0}, 7},
        {{INT32_MAX - 500 * Scale, 2 * Men, 0, 150, 0}, 4},  // trade 1 would overflow Inf
        {{0, INT32_MAX - 500 * Scale, 10 * Scale, 150, 0}, 4},  // trade 5 would overflow Cav
    };
    const Army opponent{1 * Scale, 0, 0, 150, 0};
    for (const Case& c : cases) {
        SeedDice();
        const uint64_t start = Dice.State();
        const OptimumResult result = Run(c.own, opponent);
        EXPECT_EQ(result.Passes, 1);
        EXPECT_FALSE(result.Periodic);
        EXPECT_EQ(result.Best, c.own);
        EXPECT_EQ(DrawsSince(start), int64_t(c.series) * SeriesLength * 4)
            << c.own.Inf << ' ' << c.own.Cav << ' ' << c.own.Art;
    }
}

TEST_F(Search, OnePassWhenNothingImproves)
{
    const Army own{0, 1 * Men, 0, 150, 0};
    const OptimumResult result = Run(own, Army{1 * Scale, 0, 0, 150, 0});
    EXPECT_EQ(result.Passes, 1);
    EXPECT_EQ(BattleLog.Text(), "Optimum Army:\nInf 0\tCav 1000\tArt 0\tEffect 100.00");
    EXPECT_EQ(ScoreBaseline, 100.0f);
    // The baseline stays for later series, which subtract it.
    EXPECT_EQ(BattleSeries(own, Army{1 * Scale, 0, 0, 150, 0}, 0), 0.0L);
    EXPECT_EQ(CostRate, 0);
}

// Level 0 with every die at 15: cavalry shocks ten times harder than infantry,
// so every pass trades 1000 infantry for 1000 cavalry while infantry lasts.
TEST_F(Search, ClimbKeepsRemainders)
{
    HoldDice(20, 20, 20, 20);
    const Army own{3 * Men, 500 * Scale, 0, 150, 0};
    const OptimumResult result = Run(own, Army{3 * Men, 0, 0, 150, 0});
    EXPECT_EQ(result.Passes, 4);
    EXPECT_FALSE(result.Periodic);
    EXPECT_EQ(result.Best, (Army{0, 3500 * Scale, 0, 150, 0}));
    EXPECT_EQ(BattleLog.Text(), "Optimum Army:\nInf 0\tCav 3500\tArt 0\tEffect 100.00");
}

// Runs the search, then the plain steps from the same dice, and expects the
// same course whenever the steps end by themselves. Returns the steps' end.
reference::SearchEnd ExpectTheSteps(const Army& own, const Army& opponent)
{
    const uint64_t start = Dice.State();
    BeginOptimumLog();
    const OptimumResult result = FindOptimumArmy(own, opponent);
    const std::string memo = BattleLog.Text();
    const uint64_t dice = Dice.State();
    const float baseline = ScoreBaseline;

    Dice.SetState(start);
    BeginOptimumLog();
    const reference::SearchEnd steps = reference::FindOptimumArmy(own, opponent, 10000);
    EXPECT_TRUE(steps.Ended);
    EXPECT_FALSE(result.Periodic);
    EXPECT_EQ(result.Passes, steps.Passes);
    EXPECT_EQ(result.Best, steps.Best);
    EXPECT_EQ(memo, BattleLog.Text());
    EXPECT_EQ(dice, Dice.State());
    EXPECT_EQ(std::bit_cast<uint32_t>(baseline), std::bit_cast<uint32_t>(ScoreBaseline));
    return steps;
}

// In the forest at level 60 infantry and cavalry shock alike, and with the own
// fire die at 0 and the opponent's shock die at 0 the mix changes no battle:
// trades 1 and 2 give armies of equal worth.
const Army EqualOwn{10 * Men, 5 * Men, 0, 600, 60};
const Army EqualOpponent{5 * Men, 0, 0, 400, 40};

void EqualWorth(int32_t ownShock)
{
    TerrainIndex = 1;
    HoldDice(-20, ownShock, 20, -20);
    InfCost = 1;
    CavCost = 2;
}

// With the own shock die held at 15 every series of an army scores the same.
// That score is not a single-precision value and narrows downward, so each
// army shows a small gain over the other: trade 1, the earlier, wins every
// pass until the cavalry runs out, and from then on the last two armies take
// each other's place without end. The search stops once that cycle has
// repeated twice, on the army it measured last.
TEST_F(Search, EndsACourseThatRepeatsWithoutEnd)
{
    EqualWorth(20);
    const OptimumResult result = Run(EqualOwn, EqualOpponent);

    const Army last{14 * Men, 1 * Men, 0, 600, 60};
    EXPECT_EQ(result.Passes, 9);  // four passes of climb, then 13/2 and 14/1 three times each
    EXPECT_TRUE(result.Periodic);
    EXPECT_EQ(result.Best, last);
    EXPECT_EQ(BattleLog.Text(), "Optimum Army:\nInf 14000\tCav 1000\tArt 0\tEffect 75.56");

    const float baseline = ScoreBaseline;
    ScoreBaseline = 0.0f;
    const long double score = BattleSeries(last, EqualOpponent, 0);
    EXPECT_EQ(baseline, static_cast<float>(score));
    EXPECT_LT(static_cast<long double>(baseline), score);
    EXPECT_EQ(BattleSeries(Army{13 * Men, 2 * Men, 0, 600, 60}, EqualOpponent, 0), score);

    // The steps themselves go on between the two armies.
    SeedDice();
    const reference::SearchEnd steps = reference::FindOptimumArmy(EqualOwn, EqualOpponent, 1000);
    EXPECT_FALSE(steps.Ended);
    EXPECT_EQ(steps.Revisits, 1000 - 5);
}

// With the own shock die free every series scores differently: the armies of
// equal worth take each other's place only for a while, and the search
// follows the steps to their own end.
TEST_F(Search, EqualScoresThatTheDiceChangeDoNotEndEarly)
{
    EqualWorth(2);
    EXPECT_GE(ExpectTheSteps(EqualOwn, EqualOpponent).Revisits, 3);
}

TEST_F(Search, FaultInTheFirstSeriesPropagates)
{
    const Army own{10 * Men, 0, 0, 150, 0};
    struct Case {
        const char* what;
        int32_t length;
        Army opponent;
        int32_t costs;
    };
    const Case cases[] = {
        {"no battles", 0, own, 6},
        {"negative length", -1294967296, own, 6},
        {"opponent without troops", 20, Army{0, 0, 0, 150, 0}, 6},
        {"every cost weight 0", 20, own, 0},
    };
    for (const Case& c : cases) {
        SeriesLength = c.length;
        InfCost = CavCost = ArtCost = c.costs;
        ScoreBaseline = 5.0f;
        BeginOptimumLog();
        try {
            FindOptimumArmy(own, c.opponent);
            ADD_FAILURE() << c.what;
        } catch (const Exception& x) {
            EXPECT_EQ(std::string(x.what()), "Invalid floating point operation") << c.what;
        }
        EXPECT_EQ(BattleLog.Text(), "Optimum Army:\n") << c.what;
        EXPECT_EQ(ScoreBaseline, 0.0f) << c.what;
    }
}

// The large search from a fresh start, with the form's cost weights and cycle
// number: the steps revisit pass 27's army at pass 29 and end by themselves
// after pass 31: about 21 million battles.
TEST(SearchLarge, FollowsTheStepsFromAFreshStart)
{
    ResetEngineState();
    SeedDice();
    const BattleArmies armies = BuildBattleSetup(LargeSearchEntries());
    SetSeriesLength("100000");
    SetCostWeights("   10", "   20", "   40");
    BeginOptimumLog();
    const OptimumResult result = FindOptimumArmy(armies.Own, armies.Opponent);
    EXPECT_EQ(result.Passes, 31);
    EXPECT_FALSE(result.Periodic);
    EXPECT_EQ(BattleLog.Text(), "Optimum Army:\nInf 26000\tCav 10000\tArt 340\tEffect 14.36");
}

// Searches drawn at random with short series, whose gains the dice sway
// enough that the steps often return to an army they left: the search must
// run the same passes as the plain steps whenever those end.
int32_t Draw(std::mt19937& generator, int32_t low, int32_t high)
{
    return low + int32_t(generator() % uint32_t(high - low + 1));
}

Army RandomArmy(std::mt19937& generator)
{
    const int32_t level = Draw(generator, 0, 60);
    // Whole thousands most of the time, so that trades can empty an arm.
    const auto men = [&](int32_t thousands) {
        return Draw(generator, 0, thousands) * Men + (generator() % 4 == 0 ? Draw(generator, 1, 999) * Scale : 0);
    };
    return Army{men(30), men(15), Draw(generator, 0, 20) * 10 * Scale,
                LevelTable[level][BaseMorale] + Draw(generator, 0, 200), level};
}

TEST(SearchDifferential, FollowsTheStepsToTheirEnd)
{
    std::mt19937 generator(20261217);
    const int32_t costs[][3] = {{10, 20, 40}, {6, 18, 40}, {1, 2, 3}};
    int revisiting = 0;
    for (int i = 0; i < 200; ++i) {
        ResetEngineState();
        const Army own = RandomArmy(generator);
        const Army opponent = RandomArmy(generator);
        const int32_t* weights = costs[generator() % 3];
        const BattleSettings settings{Draw(generator, -2, 6), Draw(generator, -2, 6), Draw(generator, -2, 6),
                                      Draw(generator, -2, 6), generator() % 5 == 0 ? Draw(generator, 1, 10) : 0,
                                      Draw(generator, 0, 4), generator() % 4 == 0,
                                      generator() % 2 == 0 ? 1.0f : -1.0f, weights[0], weights[1], weights[2],
                                      0.0f};
        settings.Apply();
        SeriesLength = Draw(generator, 20, 400);
        if (own.Inf + own.Cav + own.Art == 0 || opponent.Inf + opponent.Cav + opponent.Art == 0)
            continue;  // a series of an empty army faults; the search tests cover that
        SCOPED_TRACE(i);
        if (ExpectTheSteps(own, opponent).Revisits > 0)
            ++revisiting;
    }
    // About one search in four returns to an army it left; make sure the
    // draw still holds many of them.
    EXPECT_GE(revisiting, 30);
}

}  // namespace

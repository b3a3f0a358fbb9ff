#include "window/analysis/search.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/dice.h"
#include "engine/exception.h"
#include "engine/series.h"
#include "engine/settings.h"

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
        EXPECT_FALSE(result.Returned);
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
    EXPECT_FALSE(result.Returned);
    EXPECT_EQ(result.Best, (Army{0, 3500 * Scale, 0, 150, 0}));
    EXPECT_EQ(BattleLog.Text(), "Optimum Army:\nInf 0\tCav 3500\tArt 0\tEffect 100.00");
}

// In the forest at level 60 infantry and cavalry shock alike, and with the own
// fire die at 0 the mix changes no battle: trades 1 and 2 give armies of the
// same score. That score is not a single-precision value and narrows
// downward, so each of them shows a small gain over the other: trade 1, the
// earlier, wins every pass until the cavalry runs out, and the best trade then
// leads back to the army left before.
TEST_F(Search, EndsInsteadOfReturningToAnArmyLeft)
{
    TerrainIndex = 1;
    HoldDice(-20, 20, 20, -20);
    InfCost = 1;
    CavCost = 2;
    const Army opponent{5 * Men, 0, 0, 400, 40};
    const OptimumResult result = Run(Army{10 * Men, 5 * Men, 0, 600, 60}, opponent);

    const Army last{14 * Men, 1 * Men, 0, 600, 60};
    EXPECT_EQ(result.Passes, 5);
    EXPECT_TRUE(result.Returned);
    EXPECT_EQ(result.Best, last);
    EXPECT_EQ(BattleLog.Text(), "Optimum Army:\nInf 14000\tCav 1000\tArt 0\tEffect 75.56");

    const float baseline = ScoreBaseline;
    ScoreBaseline = 0.0f;
    const long double score = BattleSeries(last, opponent, 0);
    EXPECT_EQ(baseline, static_cast<float>(score));
    EXPECT_LT(static_cast<long double>(baseline), score);
    EXPECT_EQ(BattleSeries(Army{13 * Men, 2 * Men, 0, 600, 60}, opponent, 0), score);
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

}  // namespace

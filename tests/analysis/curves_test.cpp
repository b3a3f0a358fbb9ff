/*
 * Tests ComputeCurve and CheckGraphItems. The main test draws each graph variable's curve, rewinds
 * the dice and replays every point with BattleSeries on armies stepped by hand. It then compares
 * the point numbers, the values and the final dice state. Other tests check that a zero series
 * length faults before any point, that pushing an arm past its largest count faults after the
 * points already handed over, and that out-of-range items are refused.
 */
#include "window/analysis/curves.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/dice.h"
#include "engine/exception.h"
#include "engine/series.h"
#include "engine/settings.h"

namespace {

// Counts are held times Scale, so Men is one thousand men in that unit.
constexpr int32_t Men = 1000 * Scale;

const MoraleEntries MyMorale{6, 10, 10, 10, 0};  // 785 at level 60
const MoraleEntries OppMorale{3, 0, 5, 0, 10};   // 90 at level 0

int32_t Morale(int32_t level, const MoraleEntries& m)
{
    // The level cases set this morale alongside each level, so the replay matches the curve's
    // armies.
    return InitialMorale(level, m.Religion, m.Offensive, m.Land, m.Quality, m.Serfdom);
}

int32_t ResultOf(int graphResult)
{
    // Reads the globals the last BattleSeries left, in the order of the result numbers, so
    // graphResult must be 0..3 and the series must run first.
    const int32_t results[] = {CostRate, WinPercent, MyRestPercent, OppRestPercent};
    return results[graphResult];
}

class Curves : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resetting the engine and seeding the dice gives every test the same dice from the start.
        ResetEngineState();
        SeedDice();
        SeriesLength = 40;
        // A battle in the forest with a water crossing, so that dice decide.
        TerrainIndex = 1;
        CrossWater = true;
        AttackerFire = 3;
        AttackerShock = 4;
    }

    // The points of a curve, and their numbers as handed over.
    struct Drawn {
        std::vector<int> numbers;
        std::vector<int32_t> values;
    };

    Drawn Draw(const Army& own, const Army& opponent, int variable, int result)
    {
        Drawn drawn;
        // Collects each point in the order the callback hands it over.
        ComputeCurve(own, opponent, MyMorale, OppMorale, variable, result, [&](int point, int32_t y) {
            drawn.numbers.push_back(point);
            drawn.values.push_back(y);
        });
        return drawn;
    }
};

// Each variable against series run directly on the engine from the same dice,
// with the records set or stepped by hand before each point.
TEST_F(Curves, PointsMatchSeriesOnTheEngine)
{
    using Change = std::function<void(Army& own, Army& opponent, int point)>;
    struct Case {
        const char* item;
        int variable;
        int result;
        Change change;
    };
    const Case cases[] = {
        {"My Level", MyLevelVariable, CostRateResult,
         [](Army& own, Army&, int i) {
             own.Level = i;
             own.Morale = Morale(i, MyMorale);
         }},
        {"Both Level", BothLevelVariable, WinPercentResult,
         [](Army& own, Army& opp, int i) {
             opp.Level = i;
             opp.Morale = Morale(i, OppMorale);
             own.Level = i;
             own.Morale = Morale(i, MyMorale);
         }},
        {"Inf 60000 Plus", InfPlusVariable, MyRestResult, [](Army& own, Army&, int) { own.Inf += Men; }},
        {"Cav 60000 Plus", CavPlusVariable, OppRestResult, [](Army& own, Army&, int) { own.Cav += Men; }},
        {"Art 600 Plus", ArtPlusVariable, MyRestResult, [](Army& own, Army&, int) { own.Art += 10 * Scale; }},
    };
    const Army own{8 * Men, 2 * Men, 20 * Scale, 300, 30};
    const Army opponent{12 * Men, 1 * Men, 10 * Scale, 275, 25};

    for (const Case& c : cases) {
        // The saved state lets the replay below draw the very dice the curve drew.
        const uint64_t start = Dice.State();
        ScoreBaseline = 37.5f;  // as a search may leave it
        const Drawn drawn = Draw(own, opponent, c.variable, c.result);
        // ComputeCurve must clear a baseline left over from a search before it scores points.
        EXPECT_EQ(ScoreBaseline, 0.0f);

        const uint64_t end = Dice.State();
        Dice.SetState(start);
        std::vector<int> numbers;
        std::vector<int32_t> expected;
        Army o = own;
        Army p = opponent;
        // Changes accumulate: in the infantry case point 0 already has 9000 men and point i has
        // 8000 + 1000(i + 1).
        for (int i = 0; i < CurvePointCount; ++i) {
            c.change(o, p, i);
            BattleSeries(o, p, 1);
            numbers.push_back(i);
            expected.push_back(ResultOf(c.result));
        }
        EXPECT_EQ(drawn.numbers, numbers) << c.item;
        EXPECT_EQ(drawn.values, expected) << c.item;
        // Equal end states show the curve drew exactly as many dice as the replay.
        EXPECT_EQ(Dice.State(), end) << c.item;
    }
}

TEST_F(Curves, NoSeriesNoPoint)
{
    // With no battles the very first series faults, so no point is ever handed over.
    SeriesLength = 0;
    int points = 0;
    try {
        ComputeCurve(Army{10 * Men, 0, 0, 150, 0}, Army{10 * Men, 0, 0, 150, 0}, MyMorale, OppMorale,
                     MyLevelVariable, CostRateResult, [&](int, int32_t) { ++points; });
        ADD_FAILURE() << "no fault";
    } catch (const Exception& x) {
        EXPECT_EQ(std::string(x.what()), "Invalid floating point operation");
    }
    EXPECT_EQ(points, 0);
}

TEST_F(Curves, StepsStopAtTheLargestCount)
{
    struct Case {
        Army own;
        int variable;
        int points;
        const char* message;
    };
    // Infantry 2,100,000 + 1000(i + 1) stays within 2,147,483 up to i = 46, giving 47 points.
    // Cavalry 2,147,000 + 1000 overflows at once, giving 0 points. Artillery steps by 10:
    // 2,146,900 + 580 still fits, giving 58 points.
    const Case cases[] = {
        {{2'100'000 * Scale, 0, 0, 150, 0}, InfPlusVariable, 47, "Infantry of your army must be 0..2147483"},
        {{1 * Men, 2'147'000 * Scale, 0, 150, 0}, CavPlusVariable, 0, "Cavalry of your army must be 0..2147483"},
        {{1 * Men, 0, 2'146'900 * Scale, 150, 0}, ArtPlusVariable, 58, "Artillery of your army must be 0..2147483"},
    };
    // Two battles per point keep the dozens of points cheap.
    SeriesLength = 2;
    for (const Case& c : cases) {
        int points = 0;
        try {
            ComputeCurve(c.own, Army{10 * Men, 0, 0, 150, 0}, MyMorale, OppMorale, c.variable, MyRestResult,
                         [&](int, int32_t) { ++points; });
            ADD_FAILURE() << c.message;
        } catch (const Exception& x) {
            EXPECT_EQ(std::string(x.what()), c.message);
        }
        EXPECT_EQ(points, c.points) << c.message;
    }
}

TEST_F(Curves, UnselectedItemsAreRefusedAndEveryItemPasses)
{
    // Both −1 and one past the last item are refused, for the variable as well as for the result.
    for (auto [variable, result, message] :
         {std::tuple{-1, 0, "Graph Variable must be selected"}, {5, 0, "Graph Variable must be selected"},
          {0, -1, "Graph Function must be selected"}, {0, 4, "Graph Function must be selected"}}) {
        try {
            CheckGraphItems(variable, result);
            ADD_FAILURE() << message;
        } catch (const Exception& x) {
            EXPECT_EQ(std::string(x.what()), message);
        }
    }
    // Every pair of a variable and a result in range must pass.
    for (int variable = MyLevelVariable; variable <= ArtPlusVariable; ++variable)
        for (int result = CostRateResult; result <= OppRestResult; ++result)
            EXPECT_NO_THROW(CheckGraphItems(variable, result)) << variable << ' ' << result;
}

}  // namespace

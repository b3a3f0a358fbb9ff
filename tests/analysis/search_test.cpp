#include "window/analysis/search.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <csignal>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/reference.h"
#include "engine/dice.h"
#include "engine/exception.h"
#include "engine/series.h"
#include "engine/settings.h"
#include "engine/tables.h"
#include "tests/analysis/form_entries.h"
#include "tests/engine/battle_settings.h"
#include "window/analysis/pass_history.h"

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

// Runs body in a child process that an alarm ends after `seconds`, so that a
// search that never returns fails the test instead of hanging the suite. The
// child prints its own failures and exits with 1 when it had any.
void Watched(unsigned seconds, const std::function<void()>& body)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        alarm(seconds);
        body();
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status))
        ADD_FAILURE() << (WTERMSIG(status) == SIGALRM ? "still running after " + std::to_string(seconds) + " s"
                                                      : "ended by signal " + std::to_string(WTERMSIG(status)));
    else {
        const int exitCode = WEXITSTATUS(status);
        EXPECT_EQ(exitCode, 0) << "the failures above";
    }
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

// Runs the search, then the plain steps from the same dice. Wherever the
// steps end on their own within their cap, the search ends on its own at the
// same pass with the same memo, baseline and dice. Where they run on, the
// search must have ended on a course that repeats, after the same passes as
// the steps, standing on the army of its last pass. Returns the steps' end and
// whether the search ended on a repeat.
struct Compared {
    reference::SearchEnd steps;
    bool periodic = false;
};

Compared ExpectTheSteps(const Army& own, const Army& opponent)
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
    if (steps.Ended) {
        EXPECT_FALSE(result.Periodic);
        EXPECT_EQ(result.Passes, steps.Passes);
        EXPECT_EQ(result.Best, steps.Best);
        EXPECT_EQ(memo, BattleLog.Text());
    } else {
        EXPECT_TRUE(result.Periodic);
        Dice.SetState(start);
        EXPECT_EQ(result.Best, reference::FindOptimumArmy(own, opponent, int(result.Passes)).Last);
    }
    EXPECT_EQ(dice, Dice.State());
    EXPECT_EQ(std::bit_cast<uint32_t>(baseline), std::bit_cast<uint32_t>(ScoreBaseline));
    return Compared{steps, result.Periodic};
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

// Courses on which the steps never end. Each row writes its settings and
// gives both armies; the search runs under a watchdog, since on these courses
// a search that misses the repeat never returns.
struct EndlessCourse {
    const char* name;
    std::function<BattleArmies()> setUp;
    int64_t passes;
    int armies;  // the armies the passes start from
    Army last;   // the counts of the last pass's army, which the search stands on
    const char* memo;
};

// The entries of a fresh window with a small own army level 4 against 30 guns
// at level 47, large commander values, in the forest, with a cycle number of
// 20. From pass 5 on the passes start alternately from 3000/8000/0 and
// 2000/9000/0, which score the same on every series; the gains of the trades
// that lose differ on every pass.
BattleArmies FreshWindowAgainstGuns()
{
    ResetEngineState();
    SeedDice();
    BattleSetupEntries e = FormEntries();
    e.MyInf = "5000";
    e.MyCav = "5000";
    e.MyArti = "10";
    e.MyLevel = "4";
    e.OppInf = "0";
    e.OppCav = "0";
    e.OppArt = "30";
    e.OppLevel = "47";
    e.MyCS = "20";
    e.MyCF = "20";
    e.OppCS = "2";
    e.OppCF = "20";
    e.Terrain = "Forest";
    const BattleArmies armies = BuildBattleSetup(e);
    SetCostWeights("12", "23", "28");
    SetSeriesLength("20");
    return armies;
}

TEST_F(Search, EndsACourseThatRepeatsWithoutEnd)
{
    const EndlessCourse courses[] = {
        // With the own shock die held at 15 every series of an army scores
        // the same. That score is not a single-precision value and narrows
        // downward, so each army shows a small gain over the other: trade 1,
        // the earlier, wins every pass until the cavalry runs out, and from
        // then on the last two armies take each other's place: four passes of
        // climb, then 13/2 and 14/1 three times each.
        {"armies of equal worth, every die held",
         [] {
             EqualWorth(20);
             return BattleArmies{EqualOwn, EqualOpponent};
         },
         9, 5, Army{14 * Men, 1 * Men, 0, 600, 60}, "Optimum Army:\nInf 14000\tCav 1000\tArt 0\tEffect 75.56"},
        // Passes 5 to 10 hold three equal cycles of two.
        {"a fresh window against guns", FreshWindowAgainstGuns, 10, 6, Army{2 * Men, 9 * Men, 0, 0, 4},
         "Optimum Army:\nInf 2000\tCav 9000\tArt 0\tEffect 75.57"},
    };
    for (const EndlessCourse& c : courses) {
        SCOPED_TRACE(c.name);
        Watched(60, [&] {
            const BattleArmies armies = c.setUp();
            const uint64_t start = Dice.State();
            const OptimumResult result = Run(armies.Own, armies.Opponent);
            const Army last{c.last.Inf, c.last.Cav, c.last.Art, armies.Own.Morale, armies.Own.Level};
            EXPECT_EQ(result.Passes, c.passes);
            EXPECT_TRUE(result.Periodic);
            EXPECT_EQ(result.Best, last);
            EXPECT_EQ(BattleLog.Text(), c.memo);
            const float baseline = ScoreBaseline;
            const uint64_t dice = Dice.State();

            // The steps ran the same passes, and go on between the armies.
            Dice.SetState(start);
            EXPECT_EQ(reference::FindOptimumArmy(armies.Own, armies.Opponent, int(c.passes)).Last, last);
            EXPECT_EQ(Dice.State(), dice);
            EXPECT_EQ(std::bit_cast<uint32_t>(ScoreBaseline), std::bit_cast<uint32_t>(baseline));
            Dice.SetState(start);
            const reference::SearchEnd steps = reference::FindOptimumArmy(armies.Own, armies.Opponent, 1000);
            EXPECT_FALSE(steps.Ended);
            EXPECT_EQ(steps.Revisits, 1000 - c.armies);

            // The last army scores the baseline on every series: the score,
            // narrowed downward, is the baseline.
            ScoreBaseline = 0.0f;
            const long double score = BattleSeries(last, armies.Opponent, 0);
            EXPECT_EQ(BattleSeries(last, armies.Opponent, 0), score);
            EXPECT_EQ(baseline, static_cast<float>(score));
            EXPECT_LT(static_cast<long double>(baseline), score);
        });
    }
}

// With the own shock die free every series scores differently: the armies of
// equal worth take each other's place only for a while, and the search
// follows the steps to their own end.
TEST_F(Search, EqualScoresThatTheDiceChangeDoNotEndEarly)
{
    EqualWorth(2);
    const Compared compared = ExpectTheSteps(EqualOwn, EqualOpponent);
    EXPECT_FALSE(compared.periodic);
    EXPECT_GE(compared.steps.Revisits, 3);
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

// Searches drawn at random, each compared with the plain steps.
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

// The settings of a drawn search: commander values from -2 to highCommander,
// and a cycle number from shortest to longest.
void DrawSettings(std::mt19937& generator, int32_t highCommander, int32_t shortest, int32_t longest)
{
    const int32_t costs[][3] = {{10, 20, 40}, {6, 18, 40}, {1, 2, 3}};
    const int32_t* weights = costs[generator() % 3];
    const BattleSettings settings{
        Draw(generator, -2, highCommander), Draw(generator, -2, highCommander), Draw(generator, -2, highCommander),
        Draw(generator, -2, highCommander), generator() % 5 == 0 ? Draw(generator, 1, 10) : 0, Draw(generator, 0, 4),
        generator() % 4 == 0, generator() % 2 == 0 ? 1.0f : -1.0f, weights[0], weights[1], weights[2], 0.0f};
    settings.Apply();
    SeriesLength = Draw(generator, shortest, longest);
}

// Draws `searches` searches and compares each with the steps. Returns how
// many revisited an army, and how many ended on a course that repeats.
struct DrawnCourses {
    int revisiting = 0;
    int periodic = 0;
};

DrawnCourses CompareDrawnSearches(uint32_t seed, int searches, int32_t highCommander, int32_t shortest,
                                  int32_t longest)
{
    std::mt19937 generator(seed);
    DrawnCourses drawn;
    for (int i = 0; i < searches; ++i) {
        ResetEngineState();
        const Army own = RandomArmy(generator);
        const Army opponent = RandomArmy(generator);
        DrawSettings(generator, highCommander, shortest, longest);
        if (own.Inf + own.Cav + own.Art == 0 || opponent.Inf + opponent.Cav + opponent.Art == 0)
            continue;  // a series of an empty army faults; the search tests cover that
        SCOPED_TRACE(i);
        const Compared compared = ExpectTheSteps(own, opponent);
        if (compared.steps.Revisits > 0)
            ++drawn.revisiting;
        if (compared.periodic)
            ++drawn.periodic;
    }
    return drawn;
}

// Small commander values and long series: about one search in four returns to
// an army it left; make sure the draw still holds many.
TEST(SearchDifferential, FollowsTheStepsToTheirEnd)
{
    Watched(600, [] { EXPECT_GE(CompareDrawnSearches(20261217, 200, 6, 20, 400).revisiting, 30); });
}

// Large commander values hold dice at the end of their range, and short series
// let single battles sway the gains: here some courses go round between armies
// that score the same on every series, while the gains of other trades change.
// Of these 10,000 searches 16 end on such a course, and on none of them do the
// steps end within their cap. That is this draw's luck, not a law: a trade
// that lost through three cycles can still win later, and in larger draws
// two or three such courses in a hundred leave their cycle and end on their
// own within the cap.
TEST(SearchDifferential, LargeCommandersAndShortSeries)
{
    Watched(600, [] { EXPECT_GE(CompareDrawnSearches(20261217, 10000, 25, 5, 40).periodic, 10); });
}

// Records of passes that start from armies of `infantry` thousand men, the
// other fields alike.
PassRecord Pass(int32_t infantry, uint32_t gain = 1)
{
    PassRecord pass;
    pass.Start = Army{infantry * Men, 0, 0, 100, 0};
    pass.Baseline = 0x42972186;
    pass.Gain = gain;
    pass.Trade = 1;
    return pass;
}

Army Start(int32_t infantry) { return Pass(infantry).Start; }

// The cycle is the passes since the most recent one that started from the next
// army; the course repeats once the last cycle equals the one before it, and
// that one the one before, record for record.
TEST(PassHistory, RepeatsAfterThreeEqualCycles)
{
    struct Case {
        const char* name;
        std::vector<PassRecord> passes;
        int32_t next;
        bool repeats;
    };
    PassRecord otherBaseline = Pass(1), otherTrade = Pass(1);
    ++otherBaseline.Baseline;
    otherTrade.Trade = 0;
    const Case cases[] = {
        {"three cycles of two", {Pass(1), Pass(2), Pass(1), Pass(2), Pass(1), Pass(2)}, 1, true},
        {"two cycles", {Pass(1), Pass(2), Pass(1), Pass(2)}, 1, false},
        {"three cycles of three after a climb", {Pass(7), Pass(1), Pass(2), Pass(3), Pass(1), Pass(2), Pass(3), Pass(1),
                                                  Pass(2), Pass(3)}, 1, true},
        {"the next army not met", {Pass(1), Pass(2), Pass(1), Pass(2), Pass(1), Pass(2)}, 3, false},
        {"the most recent visit decides the cycle", {Pass(1), Pass(2), Pass(1), Pass(2), Pass(1), Pass(2)}, 2, false},
        {"a winning gain differs in its last bit", {Pass(1, 2), Pass(2), Pass(1), Pass(2), Pass(1), Pass(2)}, 1, false},
        {"a baseline differs", {otherBaseline, Pass(2), Pass(1), Pass(2), Pass(1), Pass(2)}, 1, false},
        {"another trade won", {otherTrade, Pass(2), Pass(1), Pass(2), Pass(1), Pass(2)}, 1, false},
    };
    for (const Case& c : cases) {
        PassHistory history;
        for (const PassRecord& pass : c.passes)
            history.Add(pass);
        EXPECT_EQ(history.Repeats(Start(c.next)), c.repeats) << c.name;
    }
}

// A course of a million passes keeps the last Capacity records, and still
// sees every cycle of up to a third of that length repeat, but not a longer one.
TEST(PassHistory, KeepsTheLastPassesOfALongCourse)
{
    for (const std::size_t cycle : {std::size_t(1), PassHistory::LongestCycle, PassHistory::LongestCycle + 1}) {
        PassHistory history;
        uint32_t gain = 0;
        for (int i = 0; i < 1'000'000; ++i)
            history.Add(Pass(i % 2, ++gain));  // the winning gain changes on every pass
        EXPECT_EQ(history.Size(), PassHistory::Capacity);
        for (std::size_t round = 0; round < 3; ++round)
            for (std::size_t i = 0; i < cycle; ++i)
                history.Add(Pass(int32_t(10 + i)));
        EXPECT_EQ(history.Repeats(Start(10)), cycle <= PassHistory::LongestCycle) << cycle;
    }
}

}  // namespace

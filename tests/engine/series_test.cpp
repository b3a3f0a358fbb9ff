// The series, its results, faults and log, and TryCandidate, on the engine
// and on the plain transcription of the rules alike.
#include <cmath>
#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/dice.h"
#include "engine/exception.h"
#include "engine/series.h"
#include "engine/settings.h"
#include "tests/engine/fixture.h"

namespace {

using SeriesTest = RulesTest;
// Each TEST_P below runs twice, once on the engine and once on the reference, with
// ImplementationName naming each instantiation.
INSTANTIATE_FOR_BOTH(SeriesTest);

std::string Format(const char* format, long a, long b)
{
    char line[256];
    std::snprintf(line, sizeof line, format, a, b);
    return line;
}

// Builds the average-rests log line, own side first; the space before the line feed is part of the
// expected text.
std::string AverageRestsLine(long ownInf, long ownCav, long ownArt, long oppInf, long oppCav, long oppArt)
{
    char line[256];
    std::snprintf(line, sizeof line, "%6li %6li %4li %6li %6li %4li \n", ownInf, ownCav, ownArt, oppInf, oppCav,
                  oppArt);
    return line;
}

std::string WinLine(long wins, long n) { return Format("Attacker has won %8li from %8li\n", wins, n); }

// The cost of one battle's losses as the rules count it.
int64_t BattleCost(const Army& start, const Army& after)
{
    // Each arm's loss is turned into whole units before it is weighted, so fractions are dropped.
    // Artillery is multiplied by 100 before the division, so losses of a hundredth of a gun still
    // count.
    return int64_t((start.Inf - after.Inf) / Scale) * InfCost + int64_t((start.Cav - after.Cav) / Scale) * CavCost
        + int64_t(((start.Art - after.Art) * 100) / Scale) * ArtCost;
}

// The series must give what its N battles, fought one by one on the same
// dice, give: each average the total over N rounded down.
TEST_P(SeriesTest, AveragesAreTheTotalsOverTheBattlesRoundedDown)
{
    struct Case {
        Army own, opponent;
        int32_t terrain;
        float sign;
    };
    const Case cases[] = {
        {Troops(10000, 0, 0, 150, 0), Troops(10000, 0, 0, 150, 0), 0, 1.0f},
        {Troops(30000, 10000, 50, 450, 40), Troops(30000, 10000, 50, 450, 35), 1, 1.0f},
        {Troops(30000, 10000, 50, 450, 40), Troops(20000, 15000, 70, 500, 45), 2, -1.0f},
        // Five men a side: a thousandth of a man shows in the rest percentages.
        {Troops(5, 0, 0, 600, 60), Troops(5, 0, 0, 600, 60), 0, 1.0f},
    };
    for (const Case& c : cases) {
        for (int32_t n : {1, 3, 7, 1000}) {
            SCOPED_TRACE(testing::Message() << "terrain " << c.terrain << ", N " << n);
            // Only the settings are reset; the dice carry on from the previous case, and the
            // series is checked by replaying them from start.
            ResetEngineState();
            TerrainIndex = c.terrain;
            AttackerSign = c.sign;
            SeriesLength = n;
            const uint64_t start = Dice.State();

            int64_t wins = 0, own[3] = {}, opp[3] = {}, ownCost = 0, oppCost = 0;
            for (int32_t i = 0; i < n; ++i) {
                Army ownCopy = c.own;
                Army oppCopy = c.opponent;
                // Only a sign of exactly 1 makes the own army attack; otherwise the opponent
                // attacks, and the summed result counts the attacker's wins either way.
                wins += c.sign == 1.0f ? impl().fightBattle(ownCopy, oppCopy, 0)
                                       : impl().fightBattle(oppCopy, ownCopy, 0);
                // Totals are kept in raw scaled units, so averaging and the division by Scale
                // happen only once, below.
                own[0] += ownCopy.Inf, own[1] += ownCopy.Cav, own[2] += ownCopy.Art;
                opp[0] += oppCopy.Inf, opp[1] += oppCopy.Cav, opp[2] += oppCopy.Art;
                ownCost += BattleCost(c.own, ownCopy);
                oppCost += BattleCost(c.opponent, oppCopy);
            }
            const uint64_t end = Dice.State();
            // Without this guard every total could divide evenly, and the rounding down would go
            // untested.
            if (n > 1) {  // the battles differ, so the totals do not all divide evenly
                EXPECT_TRUE(own[0] % n != 0 || opp[0] % n != 0 || ownCost % n != 0 || oppCost % n != 0);
            }

            // The series must draw exactly the same dice as the n separate battles, ending in the
            // same state.
            Dice.SetState(start);
            const long double score = impl().battleSeries(c.own, c.opponent, 1);
            EXPECT_EQ(Dice.State(), end);

            const std::vector<std::string> lines = Lines(BattleLog.Text());
            // The six lines are the heading, the start heading, the start line, the rests heading,
            // the rests, and the win line.
            ASSERT_EQ(lines.size(), 6u);
            EXPECT_EQ(lines[3], "Average rests:\n");
            // Each total is first divided by n and then by Scale, and both divisions truncate.
            EXPECT_EQ(lines[4], AverageRestsLine(own[0] / n / Scale, own[1] / n / Scale, own[2] / n / Scale,
                                                 opp[0] / n / Scale, opp[1] / n / Scale, opp[2] / n / Scale));
            EXPECT_EQ(lines[5], WinLine(long(wins), n));

            using Extended = long double;
            // The percentage is worked out in long double and then truncated; for example 2 wins
            // out of 3 gives 66.
            EXPECT_EQ(WinPercent, int32_t(Extended(wins) * 100 / n));
            const int64_t ownStart = c.own.Inf + c.own.Cav + 100 * int64_t(c.own.Art);
            const int64_t oppStart = c.opponent.Inf + c.opponent.Cav + 100 * int64_t(c.opponent.Art);
            // Each arm's average is floored on its own before the sum, with artillery weighted by
            // 100, as in the start strength.
            EXPECT_EQ(MyRestPercent, int32_t(Extended(own[0] / n + own[1] / n + 100 * (own[2] / n)) * 100 / ownStart));
            EXPECT_EQ(OppRestPercent,
                      int32_t(Extended(opp[0] / n + opp[1] / n + 100 * (opp[2] / n)) * 100 / oppStart));
            const int64_t ownQ = ownCost / n;
            const int64_t oppQ = oppCost / n;
            // The score is the opponent's average cost minus the own cost, times 100, over the
            // larger of the two. For example, own 300 and opponent 200 give -100 × 100 / 300 =
            // -33.33.
            const Extended expected = Extended(oppQ - ownQ) * 100 / Extended(oppQ > ownQ ? oppQ : ownQ);
            EXPECT_EQ(score, expected);
            // The conversion to int32_t truncates toward zero, so -33.33 becomes -33.
            EXPECT_EQ(CostRate, int32_t(expected));
        }
    }
}

TEST_P(SeriesTest, LogOfALongSeries)
{
    SeriesLength = 100000;
    const Army army = Troops(10000, 0, 0, 200, 0);
    impl().battleSeries(army, army, 1);

    const std::vector<std::string> lines = Lines(BattleLog.Text());
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "A series of battles\n");
    EXPECT_EQ(lines[1], "Start armies:\n");
    // Each start army line is the shared status line of both sides, in whole men.
    EXPECT_EQ(lines[2], " 10000      0    0 200  10000      0    0 200\n");
    EXPECT_EQ(lines[3], "Average rests:\n");
    long rests[6] = {};
    ASSERT_EQ(std::sscanf(lines[4].c_str(), "%ld %ld %ld %ld %ld %ld", &rests[0], &rests[1], &rests[2], &rests[3],
                          &rests[4], &rests[5]),
              6);
    // Formatting the parsed numbers again checks the column widths and the trailing space, not
    // only the values.
    EXPECT_EQ(lines[4], AverageRestsLine(rests[0], rests[1], rests[2], rests[3], rests[4], rests[5]));
    long wins = -1, n = -1;
    ASSERT_EQ(std::sscanf(lines[5].c_str(), "Attacker has won %ld from %ld", &wins, &n), 2);
    EXPECT_EQ(lines[5], WinLine(wins, 100000));
    // With equal armies, both ends occur within 100000 battles.
    EXPECT_GT(wins, 0);
    EXPECT_LT(wins, 100000);
    EXPECT_EQ(WinPercent, wins * 100 / 100000);
}

// A strong army against one man: whoever attacks, the strong army crushes the
// other in the first shock round (4 dice a battle).
TEST_P(SeriesTest, AttackerSignChoosesTheAttackerAndTheWinsAreItsOwn)
{
    struct Case {
        float sign;
        int wins;
    };
    const Army own = Troops(10000, 0, 0, 150, 0);
    const Army opponent = Troops(1, 0, 0, 150, 0);
    // A sign of 0.5 acts like -1: the opponent attacks and loses every battle, so the attacker's
    // wins are 0.
    for (const Case& c : {Case{1.0f, 5}, Case{-1.0f, 0}, Case{0.5f, 0}}) {
        SCOPED_TRACE(c.sign);
        SeedDice();
        AttackerSign = c.sign;
        SeriesLength = 5;
        // The own army loses nothing that costs while the opponent loses its one man, so the score
        // is (cost − 0) × 100 / cost = 100.
        EXPECT_EQ(impl().battleSeries(own, opponent, 1), 100.0L);
        const std::vector<std::string> expected{
            "A series of battles\n",
            "Start armies:\n",
            StatusLine(own, opponent),
            "Average rests:\n",
            AverageRestsLine(10000, 0, 0, 0, 0, 0),
            WinLine(c.wins, 5),
        };
        EXPECT_EQ(Lines(BattleLog.Text()), expected);
        // Five battles make each win worth 20 percent.
        EXPECT_EQ(WinPercent, c.wins * 20);
        EXPECT_EQ(MyRestPercent, 100);
        EXPECT_EQ(OppRestPercent, 0);
        EXPECT_EQ(CostRate, 100);
        EXPECT_EQ(Dice.State(), StateAfter(DiceGenerator::SeededState(1), 5 * 4));
    }
}

// Battles that end in their first fire round whatever the dice: both fire
// dice are clamped at 15 and the sides that take a loss start at morale 1.
// Each side's losses fall 7/9, 1/9 and 1/9 on its arms with no carry-over,
// so with only cavalry costing, a side's cost is a ninth of its loss in men.
void UseFireRoundScenario()
{
    AttackerFire = DefenderFire = 1000;
    InfCost = 0;
    CavCost = 1;
    ArtCost = 0;
    // Only cavalry losses cost anything, and three battles are enough to check averages and dice.
    SeriesLength = 3;
}

struct ScoreCase {
    const char* name;
    Army own, opponent;
    float baseline;
    long double score;
    // The four expected results after the series: CostRate, then WinPercent, MyRestPercent and
    // OppRestPercent.
    int32_t costRate, winPercent, myRestPercent, oppRestPercent;
};

// Own at level 60 fires in column 0, the opponent at level 20 in column 4
// (level 0: column 5, no fire). The fire strengths give the losses:
// 3000 x 60 x 10 = 1,800,000 and 6750 x 40 x 10 = 2,700,000 (costs 200 and
// 300); 3750 x 600 = 2,250,000 (cost 250); 1800 x 600 and 2700 x 400 =
// 1,080,000 (cost 120 each).
const ScoreCase ScoreCases[] = {
    {"own 300, opponent 200", Troops(11000, 1000, 3, 1, 60), Troops(67300, 500, 2, 1, 20), 0.0f,
     -10000.0L / 300.0L, -33, 0, 78, 97},
    {"own 0, opponent 250", Troops(15000, 0, 0, 150, 60), Troops(5000, 1000, 10, 1, 0), 0.0f, 100.0L, 100, 100,
     100, 67},
    {"equal 120 with a baseline", Troops(6200, 1000, 3, 1, 60), Troops(26800, 500, 2, 1, 20), 12.5f, -12.5L, -12, 0,
     85, 96},
    {"equal 120", Troops(6200, 1000, 3, 1, 60), Troops(26800, 500, 2, 1, 20), 0.0f, 0.0L, 0, 0, 85, 96},
};

// The baseline is subtracted from the score: in the "equal 120" case, 0 × 100 / 120 − 12.5 =
// −12.5, which CostRate truncates to −12.
TEST_P(SeriesTest, ScoreExamples)
{
    for (const ScoreCase& c : ScoreCases) {
        SCOPED_TRACE(c.name);
        ResetEngineState();
        SeedDice();
        UseFireRoundScenario();
        ScoreBaseline = c.baseline;
        EXPECT_EQ(impl().battleSeries(c.own, c.opponent, 0), c.score);
        EXPECT_EQ(CostRate, c.costRate);
        EXPECT_EQ(WinPercent, c.winPercent);
        EXPECT_EQ(MyRestPercent, c.myRestPercent);
        EXPECT_EQ(OppRestPercent, c.oppRestPercent);
        // Each battle ends in its first fire round after two dice, one per side's fire.
        EXPECT_EQ(Dice.State(), StateAfter(DiceGenerator::SeededState(1), 3 * 2));
    }
}

struct FaultCase {
    const char* name;
    Army own, opponent;
    int32_t n;
    float sign;
    int32_t infCost, cavCost, artCost;
    bool zeroDivide;              // else an invalid operation
    int32_t results[4];           // WinPercent, MyRestPercent, OppRestPercent, CostRate after
    // The count the win line of the log must show, written even when a later result faults.
    long wins;
    // Dice drawn per battle; battles against an empty army end after 2 draws instead of 4.
    int drawsPerBattle;
};

constexpr int32_t Kept = -7;  // a result that the faulting series must not write

TEST_P(SeriesTest, FaultsComeBeforeTheirResultIsStored)
{
    const Army strong = Troops(10000, 0, 0, 150, 0);
    const Army oneMan = Troops(1, 0, 0, 150, 0);
    const Army empty = Troops(0, 0, 0, 150, 0);
    const FaultCase cases[] = {
        {"N = 0", strong, oneMan, 0, 1.0f, 6, 18, 4000, false, {Kept, Kept, Kept, Kept}, 0, 0},
        {"own army without troops", empty, strong, 4, -1.0f, 6, 18, 4000, false, {100, Kept, Kept, Kept}, 4, 2},
        {"opponent without troops", strong, empty, 4, 1.0f, 6, 18, 4000, false, {100, 100, Kept, Kept}, 4, 2},
        {"no cost weights", strong, oneMan, 4, 1.0f, 0, 0, 0, false, {100, 100, 0, Kept}, 4, 4},
        // 999 thousandths of a man lost cost nothing: the fraction is dropped.
        {"nothing that costs is lost", strong, Army{999, 0, 0, 150, 0}, 4, 1.0f, 6, 18, 4000, false, {100, 100, 0, Kept}, 4,
         4},
        {"N below 0", strong, oneMan, -5, 1.0f, 6, 18, 4000, false, {0, 0, 0, Kept}, 0, 0},
        // The opponent's cost -1 a battle against the own 0: (-1 - 0) / 0.
        {"negative cost weight", strong, oneMan, 5, 1.0f, -1, 18, 4000, true, {100, 100, 0, Kept}, 5, 4},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngineState();
        SeedDice();
        SeriesLength = c.n;
        AttackerSign = c.sign;
        InfCost = c.infCost;
        CavCost = c.cavCost;
        ArtCost = c.artCost;
        // The results are stored in order WinPercent, MyRestPercent, OppRestPercent, CostRate. The
        // first 0/0 or x/0 throws, so that result and every later one keep Kept. For example, with
        // N = 0 the win percentage is 0/0, and for an empty own army the own start strength is 0.
        WinPercent = MyRestPercent = OppRestPercent = CostRate = Kept;
        try {
            impl().battleSeries(c.own, c.opponent, 1);
            // Every case must fault; if the call returns, the case fails.
            ADD_FAILURE() << "no fault";
        } catch (const Exception& e) {
            if (c.zeroDivide) {
                EXPECT_EQ(typeid(e), typeid(EZeroDivide));
                // Both the exception type and its exact message must match, as the differential
                // test compares the two.
                EXPECT_STREQ(e.what(), "Floating point division by zero");
            } else {
                EXPECT_EQ(typeid(e), typeid(EInvalidOp));
                EXPECT_STREQ(e.what(), "Invalid floating point operation");
            }
        }
        EXPECT_EQ(WinPercent, c.results[0]);
        EXPECT_EQ(MyRestPercent, c.results[1]);
        EXPECT_EQ(OppRestPercent, c.results[2]);
        EXPECT_EQ(CostRate, c.results[3]);
        const std::vector<std::string> lines = Lines(BattleLog.Text());
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_EQ(lines[0], "A series of battles\n");
        EXPECT_EQ(lines[5], WinLine(c.wins, c.n));
        // A negative N fights no battles, so no dice are drawn. Its win and rest results are 0 / N
        // = 0, and only the cost rate, 0/0, faults.
        const int battles = c.n > 0 ? c.n : 0;
        EXPECT_EQ(Dice.State(), StateAfter(DiceGenerator::SeededState(1), battles * c.drawsPerBattle));
    }
}

TEST_P(SeriesTest, SeriesOfNoBattlesStillWritesItsWholeLog)
{
    SeriesLength = 0;
    const Army own = Troops(10000, 0, 0, 200, 0);
    // The fault comes from the first result, 0/0 wins, after the whole log has been written.
    EXPECT_THROW(impl().battleSeries(own, own, 1), EInvalidOp);
    const std::vector<std::string> expected{
        "A series of battles\n",
        "Start armies:\n",
        " 10000      0    0 200  10000      0    0 200\n",
        "Average rests:\n",
        "     0      0    0      0      0    0 \n",
        "Attacker has won        0 from        0\n",
    };
    // The averages of zero battles are logged as zeros rather than faulting before the log is
    // complete.
    EXPECT_EQ(Lines(BattleLog.Text()), expected);
}

TEST_P(SeriesTest, ASeriesWithTheLogOffLeavesTheLogAlone)
{
    BattleLog.Replace("earlier text\n");
    SeriesLength = 10;
    const Army army = Troops(10000, 0, 0, 150, 0);
    // With the log off, neither a normal series nor a faulting one writes anything, not even the
    // heading.
    impl().battleSeries(army, army, 0);
    EXPECT_EQ(BattleLog.Text(), "earlier text\n");
    SeriesLength = 0;
    EXPECT_THROW(impl().battleSeries(army, army, 0), EInvalidOp);
    EXPECT_EQ(BattleLog.Text(), "earlier text\n");
}

TEST_P(SeriesTest, TryCandidateKeepsOnlyAStrictlyBetterScore)
{
    // These scenarios reuse the fire-round settings of the score examples, so their series scores
    // are known exactly.
    const ScoreCase& minusThird = ScoreCases[0];  // score -33.33...
    const ScoreCase& hundred = ScoreCases[1];     // score 100
    const ScoreCase& zero = ScoreCases[3];        // score 0
    const float minusThirdSingle = float(minusThird.score);
    struct Case {
        const char* name;
        const ScoreCase& scenario;
        float baseline;
        float bestScore;
        bool taken;
        float score;
    };
    const Case cases[] = {
        {"equal score", hundred, 0.0f, 100.0f, false, 100.0f},
        {"better score", hundred, 0.0f, 50.0f, true, 100.0f},
        {"score 0 against 0", zero, 0.0f, 0.0f, false, 0.0f},
        {"equal in single precision", minusThird, 0.0f, minusThirdSingle, false, minusThirdSingle},
        {"better in single precision", minusThird, 0.0f, std::nextafter(minusThirdSingle, -1000.0f), true,
         minusThirdSingle},
        {"baseline subtracted", hundred, 12.5f, 87.0f, true, 87.5f},
    };
    const Army untouched{1, 2, 3, 4, 5};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngineState();
        UseFireRoundScenario();
        ScoreBaseline = c.baseline;
        Army best = untouched;
        float score = -1.0f;
        float bestScore = c.bestScore;
        // The series score is turned into single precision and the baseline subtracted. The
        // candidate is taken only if this beats bestScore strictly, in single precision; ties,
        // including 0 against 0, are not taken.
        impl().tryCandidate(c.scenario.own, c.scenario.opponent, best, score, bestScore);
        // For example, with baseline 12.5 the score of 100 becomes 87.5, which beats 87 and is
        // taken.
        EXPECT_EQ(score, c.score);
        EXPECT_EQ(best, c.taken ? c.scenario.own : untouched);
        EXPECT_EQ(bestScore, c.taken ? c.score : c.bestScore);
        // CostRate is written by the series whether or not the candidate is taken.
        EXPECT_EQ(CostRate, int32_t(c.score));
    }
}

TEST_P(SeriesTest, AFaultingCandidateChangesNothing)
{
    UseFireRoundScenario();
    SeriesLength = 0;
    Army best{1, 2, 3, 4, 5};
    float score = -1.0f;
    float bestScore = -50.0f;
    // The series throws before TryCandidate writes anything, so all three outputs keep their
    // values.
    EXPECT_THROW(impl().tryCandidate(ScoreCases[1].own, ScoreCases[1].opponent, best, score, bestScore), EInvalidOp);
    EXPECT_EQ(best, (Army{1, 2, 3, 4, 5}));
    EXPECT_EQ(score, -1.0f);
    EXPECT_EQ(bestScore, -50.0f);
}

// Beyond the 32-bit limits the engine's series computes wider and its
// results stay within their ranges.
TEST_F(EngineTest, SeriesBeyondTheLimitsStaySound)
{
    struct Case {
        Army own, opponent;
    };
    // Guns in the millions and counts at the int32_t maximum, where the strengths and costs no
    // longer fit in 32 bits.
    const Case cases[] = {
        {Troops(0, 0, 20000, 600, 60), Troops(0, 0, 20000, 600, 60)},
        {Troops(0, 0, 2'000'000, 600, 60), Troops(0, 0, 2'000'000, 600, 60)},
        {Troops(99999, 99999, 2'000'000, 785, 60), Troops(10000, 0, 20000, 600, 60)},
        {Army{2'147'483'647, 2'147'483'647, 2'147'483'647, 785, 60}, Troops(10000, 0, 0, 150, 0)},
    };
    for (const Case& c : cases) {
        for (float sign : {1.0f, -1.0f}) {
            AttackerSign = sign;
            SeriesLength = 20;
            // Only the engine runs here; the score and CostRate must still agree and lie in
            // −100..100.
            const long double score = BattleSeries(c.own, c.opponent, 1);
            EXPECT_GE(score, -100.0L);
            EXPECT_LE(score, 100.0L);
            EXPECT_EQ(CostRate, int32_t(score));
            // The three percentages stay within 0..100 even when strengths exceed 32 bits.
            for (int32_t result : {WinPercent, MyRestPercent, OppRestPercent}) {
                EXPECT_GE(result, 0);
                EXPECT_LE(result, 100);
            }
        }
    }
}

}  // namespace

// The engine against the plain transcription of the rules: on the same dice
// both must give the same records, results, scores, logs and dice, battle by
// battle and series by series, across levels, terrains and settings within
// the rules' limits.
#include <cstring>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "bench/reference.h"
#include "bench/signature.h"
#include "engine/battle.h"
#include "engine/dice.h"
#include "engine/exception.h"
#include "engine/series.h"
#include "engine/settings.h"
#include "engine/tables.h"
#include "tests/engine/battle_settings.h"
#include "tests/engine/fixture.h"

namespace {

struct Scenario {
    Army first, second;  // attacker and defender of a battle; own and opponent of a series
    BattleSettings settings;
};

// Every class edge and a few levels between them; half the levels are drawn
// from all of 0..60.
constexpr int32_t Levels[] = {0, 8, 9, 13, 14, 17, 18, 25, 26, 34, 35, 50, 51, 60, 3, 7, 21, 40, 45, 55};

// Troops in whole men and guns; all within the limits of a battle, and those
// up to 5,000 guns within the limits of a series with the built-in weights.
constexpr int32_t Armies[][3] = {
    {10000, 0, 0}, {30000, 10000, 50}, {99999, 99999, 5000}, {500, 3000, 10},     {0, 20000, 0},
    {0, 0, 200},   {1, 0, 0},          {2500, 2500, 25},     {75000, 0, 4000},    {0, 0, 0},
    {40000, 20001, 0}, {12345, 6789, 101}, {5, 0, 0},        {20, 10, 1},         {0, 5, 0},
};

// Commander values, the outer ones far enough out to clamp the dice.
constexpr int32_t Commanders[] = {-30, -20, -9, -3, 0, 1, 2, 2, 3, 4, 5, 6, 7, 9, 12, 15, 20, 30};
constexpr int32_t Fortresses[] = {0, 0, 0, 0, 1, 5, 60, -3, -1000};
constexpr int32_t Costs[][3] = {{6, 18, 4000}, {6, 18, 4000}, {1, 2, 3}, {0, 0, 0}, {-1, 5, 7}, {10, 0, 0}};
constexpr float Signs[] = {1.0f, -1.0f, 0.5f};
constexpr float Baselines[] = {0.0f, 0.0f, 12.5f, -3.25f, 99.9f};

template <typename T, std::size_t N>
const T& Pick(const T (&values)[N], std::mt19937& generator)
{
    return values[generator() % N];
}

int32_t StartMorale(int32_t level, std::mt19937& generator)
{
    switch (generator() % 6) {
    case 0: return 90;
    case 1: return 785;
    case 2: return LevelTable[level][BaseMorale] + 100 + 10 + 25 + 25 + 25;
    case 3: return int32_t(generator() % 3);  // 0, 1 or 2
    default: return LevelTable[level][BaseMorale];
    }
}

Army RandomArmy(std::mt19937& generator)
{
    const int32_t level = generator() % 2 == 0 ? Pick(Levels, generator) : int32_t(generator() % LevelCount);
    const int32_t* troops = Armies[generator() % (sizeof Armies / sizeof Armies[0])];
    return Troops(troops[0], troops[1], troops[2], StartMorale(level, generator), level);
}

// Scenarios drawn independently feature by feature, so that every level,
// terrain, fortress, crossing, commander and cost meets every other.
std::vector<Scenario> Scenarios()
{
    std::mt19937 generator(20240601);
    std::vector<Scenario> scenarios;
    for (int i = 0; i < 300; ++i) {
        Scenario s{};
        s.first = RandomArmy(generator);
        s.second = RandomArmy(generator);
        const int32_t* costs = Costs[generator() % (sizeof Costs / sizeof Costs[0])];
        s.settings = BattleSettings{Pick(Commanders, generator), Pick(Commanders, generator), Pick(Commanders, generator),
                              Pick(Commanders, generator), Pick(Fortresses, generator), int32_t(generator() % 5),
                              generator() % 2 == 1, Pick(Signs, generator), costs[0], costs[1], costs[2],
                              Pick(Baselines, generator)};
        scenarios.push_back(s);
    }
    return scenarios;
}

std::string Describe(const Scenario& s)
{
    char text[256];
    std::snprintf(text, sizeof text,
                  "first (%d %d %d %d L%d) second (%d %d %d %d L%d) commanders %d %d %d %d fortress %d terrain %d "
                  "crossing %d sign %g costs %d %d %d baseline %g",
                  s.first.Inf, s.first.Cav, s.first.Art, s.first.Morale, s.first.Level, s.second.Inf, s.second.Cav,
                  s.second.Art, s.second.Morale, s.second.Level, s.settings.attackerFire, s.settings.attackerShock,
                  s.settings.defenderFire, s.settings.defenderShock, s.settings.fortress, s.settings.terrain,
                  int(s.settings.crossWater), double(s.settings.sign), s.settings.infCost, s.settings.cavCost,
                  s.settings.artCost, double(s.settings.baseline));
    return text;
}

struct BattleOutcome {
    int result;
    Army attacker, defender;
    std::string log;
    uint64_t dice;

    bool operator==(const BattleOutcome&) const = default;
};

template <typename Fight>
BattleOutcome RunBattle(Fight fight, const Scenario& s, int withLog)
{
    BattleLog.Replace("before\n");
    BattleOutcome o{};
    o.attacker = s.first;
    o.defender = s.second;
    o.result = fight(o.attacker, o.defender, withLog);
    o.log = BattleLog.Text();
    o.dice = Dice.State();
    return o;
}

void PrintTo(const BattleOutcome& o, std::ostream* os)
{
    *os << "result " << o.result << " attacker (" << o.attacker.Inf << " " << o.attacker.Cav << " " << o.attacker.Art
        << " " << o.attacker.Morale << ") defender (" << o.defender.Inf << " " << o.defender.Cav << " "
        << o.defender.Art << " " << o.defender.Morale << ") dice " << o.dice << "\n"
        << o.log;
}

TEST_F(EngineTest, BattlesMatchTheRules)
{
    for (const Scenario& s : Scenarios()) {
        SCOPED_TRACE(Describe(s));
        s.settings.Apply();
        for (int withLog : {1, 0}) {
            for (int battle = 0; battle < 12; ++battle) {
                const uint64_t dice = Dice.State();
                const BattleOutcome expected = RunBattle(reference::FightBattle, s, withLog);
                Dice.SetState(dice);
                const BattleOutcome actual = RunBattle(FightBattle, s, withLog);
                ASSERT_EQ(actual, expected) << "log " << withLog << ", battle " << battle;
            }
        }
    }
}

struct SeriesOutcome {
    std::string error;  // the exception's type and message; empty when none
    unsigned char score[10] = {};
    int32_t results[4] = {};
    std::string log;
    uint64_t dice = 0;

    bool operator==(const SeriesOutcome& o) const
    {
        return error == o.error && std::memcmp(score, o.score, sizeof score) == 0
            && std::memcmp(results, o.results, sizeof results) == 0 && log == o.log && dice == o.dice;
    }
};

void PrintTo(const SeriesOutcome& o, std::ostream* os)
{
    long double score;
    std::memcpy(&score, o.score, sizeof o.score);
    *os << "error '" << o.error << "' score " << double(score) << " results " << o.results[0] << " " << o.results[1]
        << " " << o.results[2] << " " << o.results[3] << " dice " << o.dice << "\n"
        << o.log;
}

template <typename Series>
SeriesOutcome RunSeries(Series series, const Scenario& s, int withLog)
{
    BattleLog.Replace("before\n");
    WinPercent = MyRestPercent = OppRestPercent = CostRate = -99;
    SeriesOutcome o;
    try {
        const long double score = series(s.first, s.second, withLog);
        std::memcpy(o.score, &score, sizeof o.score);
    } catch (const Exception& e) {
        o.error = std::string(typeid(e).name()) + ": " + e.what();
    }
    o.results[0] = WinPercent;
    o.results[1] = MyRestPercent;
    o.results[2] = OppRestPercent;
    o.results[3] = CostRate;
    o.log = BattleLog.Text();
    o.dice = Dice.State();
    return o;
}

TEST_F(EngineTest, SeriesMatchTheRules)
{
    int faults = 0;
    for (const Scenario& s : Scenarios()) {
        SCOPED_TRACE(Describe(s));
        s.settings.Apply();
        for (int32_t n : {1000, 7}) {
            SeriesLength = n;
            const int withLog = (s.first.Level + n) % 2;
            const uint64_t dice = Dice.State();
            const SeriesOutcome expected = RunSeries(reference::BattleSeries, s, withLog);
            Dice.SetState(dice);
            const SeriesOutcome actual = RunSeries(BattleSeries, s, withLog);
            ASSERT_EQ(actual, expected) << "N " << n;
            faults += !expected.error.empty();
        }
    }
    // The table reaches the faults as well as the ordinary ends.
    EXPECT_GT(faults, 0);
}

TEST_F(EngineTest, ApplyLossMatchesTheRules)
{
    std::mt19937 generator(12345);
    auto below = [&generator](int32_t n) { return int32_t(generator() % uint32_t(n)); };
    constexpr int32_t Sizes[] = {10, 1000, 100000, 100'000'000};
    for (int i = 0; i < 200000; ++i) {
        // Counts and losses of every size within the limits, small ones often.
        const int32_t scale = Sizes[i % 4];
        const Army army{below(scale), below(scale), below(scale / 10 + 1), 7, 3};
        const int32_t loss = i % 5 == 0 ? below(306'783'379) : below(scale);
        Army expected = army;
        Army actual = army;
        const int expectedResult = reference::ApplyLoss(expected, loss);
        ASSERT_EQ(ApplyLoss(actual, loss), expectedResult) << army.Inf << " " << army.Cav << " " << army.Art << " " << loss;
        ASSERT_EQ(actual, expected) << army.Inf << " " << army.Cav << " " << army.Art << " " << loss;
    }
}

// The fixed scenario's checksum, fought by the rules, and by the engine.
TEST_F(EngineTest, DeterminismSignature)
{
    const uint64_t expected = DeterminismSignature(reference::FightBattle);
    const uint64_t expectedDice = Dice.State();
    EXPECT_NE(expectedDice, DiceGenerator::SeededState(1));
    EXPECT_EQ(DeterminismSignature(FightBattle), expected);
    EXPECT_EQ(Dice.State(), expectedDice);
}

}  // namespace

/*
 * Supplies the fixture that resets the engine's global state and reseeds the dice both before and
 * after each test, so no test sees another's settings, results, log or dice. It also supplies the
 * two Implementation tables that let a parameterized test call either the engine's or the
 * reference's functions through the same pointers. The rest are helpers the tests compare against:
 * armies built from whole men and guns, formatted status lines, the log split into lines, and a
 * dice state advanced by a given number of draws.
 */
#include "tests/engine/fixture.h"

#include <cstdio>

#include "bench/reference.h"
#include "engine/battle.h"
#include "engine/dice.h"
#include "engine/series.h"
#include "engine/settings.h"

void EngineTest::SetUp()
{
    // Reset first, then seed, so the dice start from the seeded state whatever the previous test
    // left.
    ResetEngineState();
    SeedDice();
}

void EngineTest::TearDown()
{
    ResetEngineState();
    SeedDice();
}

// A captureless lambda converts to the plain function pointer that the applyLoss field holds.
const Implementation EngineImplementation{
    "Engine", FightBattle, [](Army& army, int32_t loss) { return ApplyLoss(army, loss); }, BattleSeries,
    TryCandidate};

const Implementation ReferenceImplementation{"Reference", reference::FightBattle, reference::ApplyLoss,
                                             reference::BattleSeries, reference::TryCandidate};

std::string ImplementationName(const ::testing::TestParamInfo<const Implementation*>& info)
{
    return info.param->name;
}

Army Troops(int32_t inf, int32_t cav, int32_t guns, int32_t morale, int32_t level)
{
    // Counts are held in units of 1/Scale of a man or gun; the morale and level are stored
    // unscaled.
    return Army{inf * Scale, cav * Scale, guns * Scale, morale, level};
}

std::string StatusLine(long aInf, long aCav, long aArt, long aMorale, long dInf, long dCav, long dArt, long dMorale)
{
    char line[256];
    std::snprintf(line, sizeof line, "%6li %6li %4li %3li %6li %6li %4li %3li\n", aInf, aCav, aArt, aMorale, dInf,
                  dCav, dArt, dMorale);
    return line;
}

std::string StatusLine(const Army& a, const Army& d)
{
    // Integer division drops any fraction of a man or gun, so the line shows only whole units.
    return StatusLine(a.Inf / Scale, a.Cav / Scale, a.Art / Scale, a.Morale, d.Inf / Scale, d.Cav / Scale,
                      d.Art / Scale, d.Morale);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a line feed is kept as it is; an empty text gives no lines at all.
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

uint64_t StateAfter(uint64_t state, int draws)
{
    // A separate generator leaves the global Dice untouched while it counts the draws.
    DiceGenerator generator;
    generator.SetState(state);
    for (int i = 0; i < draws; ++i)
        generator.Draw();
    return generator.State();
}

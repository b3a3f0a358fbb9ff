// The analyses of the window as a user runs them from the form values: a
// curve of 61 series, the default optimum search, and a large search. Each
// iteration starts from the seeded dice, so every iteration does the same work.
// Build with CMAKE_BUILD_TYPE=Release for figures.
#include <benchmark/benchmark.h>

#include "engine/dice.h"
#include "engine/settings.h"
#include "tests/analysis/form_entries.h"
#include "window/analysis/curves.h"
#include "window/analysis/search.h"
#include "window/analysis/setup.h"

namespace {

void Prepare(const BattleSetupEntries& entries, BattleArmies& armies)
{
    ResetEngineState();
    armies = BuildBattleSetup(entries);
    SetSeriesLength("100000");
}

void DefaultCurve(benchmark::State& state)
{
    const BattleSetupEntries entries = FormEntries();
    BattleArmies armies;
    Prepare(entries, armies);
    for (auto _ : state) {
        SeedDice();
        int32_t sum = 0;
        ComputeCurve(armies.Own, armies.Opponent, entries.MyMorale, entries.OppMorale, MyLevelVariable,
                     CostRateResult, [&](int, int32_t y) { sum += y; });
        benchmark::DoNotOptimize(sum);
    }
}

void Search(benchmark::State& state, const BattleSetupEntries& entries)
{
    BattleArmies armies;
    Prepare(entries, armies);
    SetCostWeights("   10", "   20", "   40");
    int64_t passes = 0;
    for (auto _ : state) {
        SeedDice();
        BeginOptimumLog();
        passes = FindOptimumArmy(armies.Own, armies.Opponent).Passes;
    }
    state.counters["passes"] = double(passes);
}

void DefaultSearch(benchmark::State& state) { Search(state, FormEntries()); }

void LargeSearch(benchmark::State& state) { Search(state, LargeSearchEntries()); }

}  // namespace

BENCHMARK(DefaultCurve)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DefaultSearch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LargeSearch)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();

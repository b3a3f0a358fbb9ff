// The three series of 100,000 battles, on the engine and on the plain
// transcription of the rules that is its baseline. Each reports the time of
// one series and, as the counter ns_per_battle, the time of one battle.
// Build with CMAKE_BUILD_TYPE=Release for figures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "bench/reference.h"
#include "bench/signature.h"
#include "engine/battle.h"
#include "engine/dice.h"
#include "engine/series.h"
#include "engine/settings.h"
#include "engine/tables.h"

namespace {

constexpr int32_t Battles = 100000;

using SeriesFunction = long double (*)(const Army&, const Army&, int);

struct SeriesCase {
    const char* name;
    Army own, opponent;
    int32_t terrain;
};

Army Troops(int32_t inf, int32_t cav, int32_t guns, int32_t morale, int32_t level)
{
    return Army{inf * Scale, cav * Scale, guns * Scale, morale, level};
}

const SeriesCase Cases[] = {
    // Both armies 10,000 infantry, morale 150, level 0; commanders 2; Plains; a field battle.
    {"default", Troops(10000, 0, 0, 150, 0), Troops(10000, 0, 0, 150, 0), 0},
    // 30,000 infantry, 10,000 cavalry and 50 guns a side at levels 40 and 35 with their base morale; Forest.
    {"mixed", Troops(30000, 10000, 50, LevelTable[40][BaseMorale], 40),
     Troops(30000, 10000, 50, LevelTable[35][BaseMorale], 35), 1},
    // The same armies, both at level 60 with morale 785; Plains.
    {"long", Troops(30000, 10000, 50, 785, 60), Troops(30000, 10000, 50, 785, 60), 0},
};

void RunSeries(benchmark::State& state, SeriesFunction series, const SeriesCase& c)
{
    ResetEngineState();
    SeedDice();
    TerrainIndex = c.terrain;
    SeriesLength = Battles;
    std::chrono::nanoseconds elapsed{0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(series(c.own, c.opponent, 0));
        elapsed += std::chrono::steady_clock::now() - start;
    }
    state.counters["ns_per_battle"]
        = double(elapsed.count()) / (double(state.iterations()) * double(Battles));
    ResetEngineState();
}

}  // namespace

int main(int argc, char** argv)
{
    ResetEngineState();
    const uint64_t reference = DeterminismSignature(reference::FightBattle);
    const uint64_t engine = DeterminismSignature(FightBattle);
    std::printf("Determinism signature (%d battles): engine %016" PRIx64 ", reference %016" PRIx64 "%s\n",
                SignatureBattles, engine, reference, engine == reference ? "" : "  MISMATCH");

    for (const SeriesCase& c : Cases) {
        benchmark::RegisterBenchmark((std::string("Engine/") + c.name).c_str(), RunSeries, BattleSeries, c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Reference/") + c.name).c_str(), RunSeries,
                                     reference::BattleSeries, c)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return engine == reference ? 0 : 1;
}

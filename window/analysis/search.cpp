#include "window/analysis/search.h"

#include <array>
#include <bit>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/series.h"
#include "engine/settings.h"

namespace {

// One trade: the change of each count in thousandths, and the least count
// that the changed arm must keep (trade 1 must leave some cavalry, the others
// may empty an arm).
struct Trade {
    int32_t Inf, Cav, Art;
    int64_t MinInf, MinCav, MinArt;
};

constexpr int32_t Men = 1000 * Scale;
constexpr int32_t Guns = 10 * Scale;
constexpr int64_t NoLimit = INT64_MIN;

constexpr Trade Trades[] = {
    {+Men, -Men, 0, NoLimit, 1, NoLimit},     // 1: new Cav > 0
    {-Men, +Men, 0, 0, NoLimit, NoLimit},     // 2: new Inf >= 0
    {+Men, 0, -Guns, NoLimit, NoLimit, 0},    // 3: new Art >= 0
    {-Men, 0, +Guns, 0, NoLimit, NoLimit},    // 4: new Inf >= 0
    {0, +Men, -Guns, NoLimit, NoLimit, 0},    // 5: new Art >= 0
    {0, -Men, +Guns, NoLimit, 0, NoLimit},    // 6: new Cav >= 0
};

// The count after a trade, computed in 64 bits; true when it meets the
// trade's condition and fits the record (at most 2,147,483,647 thousandths).
bool Traded(int32_t count, int32_t change, int64_t least, int32_t& result)
{
    const int64_t value = int64_t(count) + change;
    if (value < least || value > INT32_MAX)
        return false;
    result = int32_t(value);
    return true;
}

bool Apply(const Trade& t, const Army& from, Army& to)
{
    return Traded(from.Inf, t.Inf, t.MinInf, to.Inf) && Traded(from.Cav, t.Cav, t.MinCav, to.Cav) &&
           Traded(from.Art, t.Art, t.MinArt, to.Art);
}

// What one pass saw, bit for bit: the army it started from, its baseline and
// each trade's gain, or that the trade was not tried. The army that the pass
// chose follows from these.
struct PassRecord {
    Army Start;
    uint32_t Baseline = 0;
    std::array<uint32_t, std::size(Trades)> Gains{};
    uint8_t Tried = 0;  // bit i: trade i + 1 was tried

    friend bool operator==(const PassRecord&, const PassRecord&) = default;
};

// True when the course has become periodic, so that the steps would repeat it
// without end: the next pass starts from the army of an earlier pass, and the
// passes since that one (the cycle) repeat the cycle before them record for
// record, twice in a row. Where the dice change any score, a cycle of scores
// that repeats bit for bit three times over is no more than a vanishingly
// unlikely coincidence, so no course that the steps end by themselves ends
// here.
bool RepeatsWithoutEnd(const std::vector<PassRecord>& passes, const Army& next)
{
    const std::size_t count = passes.size();
    std::size_t cycle = 1;
    while (cycle <= count && passes[count - cycle].Start != next)
        ++cycle;
    if (cycle > count / 3)
        return false;
    for (std::size_t i = count - 2 * cycle; i < count; ++i)
        if (passes[i] != passes[i - cycle])
            return false;
    return true;
}

}  // namespace

void BeginOptimumLog() { BattleLog.Replace("Optimum Army:\n"); }

OptimumResult FindOptimumArmy(const Army& own, const Army& opponent)
{
    OptimumResult result;
    Army best = own;
    Army current = own;
    Army neighbour = own;
    float gain = 0.0f;
    float bestGain = 1.0f;
    std::vector<PassRecord> passes;

    while (bestGain > 0.0f) {
        bestGain = 0.0f;
        current = best;
        PassRecord& pass = passes.emplace_back();
        pass.Start = current;

        // The current army's own score is the baseline of its neighbours' gains.
        ScoreBaseline = 0.0f;
        ScoreBaseline = static_cast<float>(BattleSeries(current, opponent, 0));
        pass.Baseline = std::bit_cast<uint32_t>(ScoreBaseline);

        for (std::size_t i = 0; i < std::size(Trades); ++i) {
            gain = 0.0f;
            if (Apply(Trades[i], current, neighbour)) {
                TryCandidate(neighbour, opponent, best, gain, bestGain);
                pass.Gains[i] = std::bit_cast<uint32_t>(gain);
                pass.Tried |= uint8_t(1u << i);
            }
        }

        // Armies of the same score (every series of each the same, because
        // the dice change no battle) can take each other's place for ever.
        // The search then stands on the army it measured last, and the
        // result line shows it with its own score.
        if (bestGain > 0.0f && RepeatsWithoutEnd(passes, best)) {
            best = current;
            result.Periodic = true;
            break;
        }
    }

    // The baseline holds the final army's score, measured at the start of its pass.
    AppendLogLine("Inf %li\tCav %li\tArt %li\tEffect %3.2f", long(best.Inf / Scale), long(best.Cav / Scale),
                  long(best.Art / Scale), double(ScoreBaseline));
    result.Best = best;
    result.Passes = int(passes.size());
    return result;
}

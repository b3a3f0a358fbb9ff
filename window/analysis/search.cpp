#include "window/analysis/search.h"

#include <bit>
#include <cstdint>
#include <iterator>

#include "engine/series.h"
#include "engine/settings.h"
#include "window/analysis/pass_history.h"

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
    PassHistory history;

    while (bestGain > 0.0f) {
        bestGain = 0.0f;
        current = best;
        ++result.Passes;
        PassRecord pass;
        pass.Start = current;

        // The current army's own score is the baseline of its neighbours' gains.
        ScoreBaseline = 0.0f;
        ScoreBaseline = static_cast<float>(BattleSeries(current, opponent, 0));
        pass.Baseline = std::bit_cast<uint32_t>(ScoreBaseline);

        for (std::size_t i = 0; i < std::size(Trades); ++i) {
            gain = 0.0f;
            if (Apply(Trades[i], current, neighbour)) {
                const float before = bestGain;
                TryCandidate(neighbour, opponent, best, gain, bestGain);
                if (bestGain != before)
                    pass.Trade = uint8_t(i);
            }
        }
        pass.Gain = std::bit_cast<uint32_t>(bestGain);
        history.Add(pass);

        // The search ends once the course has made the same choices, from the
        // same baselines, with the same winning gains, bit for bit, through
        // three cycles. The trades that lost are not compared: a later pass
        // could leave the course only if a trade that lost on every one of
        // those passes came to beat the winner (or to equal it, coming earlier
        // among the trades). The search then stands on the army it measured
        // last, and the result line shows that army with its score.
        if (bestGain > 0.0f && history.Repeats(best)) {
            best = current;
            result.Periodic = true;
            break;
        }
    }

    // The baseline holds the final army's score, measured at the start of its pass.
    AppendLogLine("Inf %li\tCav %li\tArt %li\tEffect %3.2f", long(best.Inf / Scale), long(best.Cav / Scale),
                  long(best.Art / Scale), double(ScoreBaseline));
    result.Best = best;
    return result;
}

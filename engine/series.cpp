#include "engine/series.h"

#include "engine/battle_plan.h"
#include "engine/exception.h"
#include "engine/settings.h"

namespace {

__extension__ typedef __int128 Int128;

// The averages of a series: for each value its integer average over the N
// battles, the quotient that the running quotient and remainder end with.
struct Averages {
    int64_t ownInf, ownCav, ownArt;
    int64_t oppInf, oppCav, oppArt;
    int64_t ownCost, oppCost;
    int32_t wins;
};

// The cost of one side's losses in one battle: whole men of infantry and
// cavalry and whole hundredths of a gun, each times its weight. In 64 bits it
// cannot overflow for any counts and weights.
struct CostWeights {
    int64_t inf, cav, art;

    int64_t Cost(const Army& start, const Army& after) const
    {
        return (int64_t(start.Inf) - after.Inf) / Scale * inf + (int64_t(start.Cav) - after.Cav) / Scale * cav
            + (int64_t(start.Art) - after.Art) * 100 / Scale * art;
    }
};

// Quotient and remainder kept battle by battle, the remainder taking the sign
// of the running sum: exact for values of either sign. Used for the costs when
// a weight or a starting count is negative; otherwise a plain sum divided once
// at the end gives the same quotient.
struct StepAverage {
    int64_t q = 0, r = 0;
    void Add(int64_t x, int64_t n)
    {
        r += x;
        q += r / n;
        r %= n;
    }
};

template <bool StepCosts>
Averages Fight(const Army& own, const Army& opponent, int32_t n)
{
    const bool ownAttacks = AttackerSign == 1.0f;
    const Army& attacker = ownAttacks ? own : opponent;
    const Army& defender = ownAttacks ? opponent : own;
    const BattlePlan plan = PlanBattle(attacker, defender);
    const CostWeights weights{InfCost, CavCost, ArtCost};

    int32_t wins = 0;
    int64_t ownInf = 0, ownCav = 0, ownArt = 0, oppInf = 0, oppCav = 0, oppArt = 0;
    Int128 ownCostSum = 0, oppCostSum = 0;
    StepAverage ownCost, oppCost;

    for (int32_t i = 0; i < n; ++i) {
        Army a = attacker;
        Army d = defender;
        wins += FightPlanned(plan, a, d);
        const Army& ownAfter = ownAttacks ? a : d;
        const Army& oppAfter = ownAttacks ? d : a;
        ownInf += ownAfter.Inf;
        ownCav += ownAfter.Cav;
        ownArt += ownAfter.Art;
        oppInf += oppAfter.Inf;
        oppCav += oppAfter.Cav;
        oppArt += oppAfter.Art;
        if constexpr (StepCosts) {
            ownCost.Add(weights.Cost(own, ownAfter), n);
            oppCost.Add(weights.Cost(opponent, oppAfter), n);
        } else {
            ownCostSum += weights.Cost(own, ownAfter);
            oppCostSum += weights.Cost(opponent, oppAfter);
        }
    }

    // Counts after a battle are never negative, so each rest's quotient is
    // its sum divided by N, rounded down.
    Averages avg{ownInf / n, ownCav / n, ownArt / n, oppInf / n, oppCav / n, oppArt / n, 0, 0, wins};
    if constexpr (StepCosts) {
        avg.ownCost = ownCost.q;
        avg.oppCost = oppCost.q;
    } else {
        avg.ownCost = int64_t(ownCostSum / n);
        avg.oppCost = int64_t(oppCostSum / n);
    }
    return avg;
}

bool CostsNeverNegative(const Army& own, const Army& opponent)
{
    return InfCost >= 0 && CavCost >= 0 && ArtCost >= 0 && NoNegativeCount(own) && NoNegativeCount(opponent);
}

// A floating-point quotient as the platform faults on it: 0 / 0 is an invalid
// operation, any other x / 0 a division by zero.
long double Divide(long double numerator, long double denominator)
{
    if (denominator == 0) {
        if (numerator == 0)
            throw EInvalidOp();
        throw EZeroDivide();
    }
    return numerator / denominator;
}

// Truncation toward zero to 32 bits; a value that does not fit is an invalid
// operation, as the platform's conversion reports it.
int32_t Truncate(long double x)
{
    if (!(x > -2147483649.0L && x < 2147483648.0L))
        throw EInvalidOp();
    return int32_t(x);
}

}  // namespace

long double BattleSeries(const Army& own, const Army& opponent, int withLog)
{
    const int32_t n = SeriesLength;
    Averages avg{};
    if (n > 0)
        avg = CostsNeverNegative(own, opponent) ? Fight<false>(own, opponent, n) : Fight<true>(own, opponent, n);

    if (withLog != 0) {
        BattleLog.Replace("A series of battles\n");
        AppendLogLine("Start armies:\n%6li %6li %4li %3li %6li %6li %4li %3li\n", long(own.Inf / Scale),
                      long(own.Cav / Scale), long(own.Art / Scale), long(own.Morale), long(opponent.Inf / Scale),
                      long(opponent.Cav / Scale), long(opponent.Art / Scale), long(opponent.Morale));
        AppendLogLine("Average rests:\n%6li %6li %4li %6li %6li %4li \n", long(avg.ownInf / Scale),
                      long(avg.ownCav / Scale), long(avg.ownArt / Scale), long(avg.oppInf / Scale),
                      long(avg.oppCav / Scale), long(avg.oppArt / Scale));
        AppendLogLine("Attacker has won %8li from %8li\n", long(avg.wins), long(n));
    }

    // The results, each stored only once its quotient is known to exist.
    WinPercent = Truncate(Divide(static_cast<long double>(avg.wins) * 100, n));
    const int64_t ownStart = int64_t(own.Inf) + own.Cav + 100 * int64_t(own.Art);
    const int64_t ownRest = avg.ownInf + avg.ownCav + 100 * avg.ownArt;
    MyRestPercent = Truncate(Divide(static_cast<long double>(ownRest) * 100, static_cast<long double>(ownStart)));
    const int64_t oppStart = int64_t(opponent.Inf) + opponent.Cav + 100 * int64_t(opponent.Art);
    const int64_t oppRest = avg.oppInf + avg.oppCav + 100 * avg.oppArt;
    OppRestPercent = Truncate(Divide(static_cast<long double>(oppRest) * 100, static_cast<long double>(oppStart)));
    const int64_t larger = avg.oppCost > avg.ownCost ? avg.oppCost : avg.ownCost;
    const long double score =
        Divide(static_cast<long double>(avg.oppCost - avg.ownCost) * 100, static_cast<long double>(larger))
        - static_cast<long double>(ScoreBaseline);
    CostRate = Truncate(score);
    return score;
}

void TryCandidate(const Army& candidate, const Army& opponent, Army& best, float& score, float& bestScore)
{
    score = static_cast<float>(BattleSeries(candidate, opponent, 0));
    if (score > bestScore) {
        best = candidate;
        bestScore = score;
    }
}

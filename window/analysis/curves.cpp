/*
 * Produces the points of a graph: for each of CurvePointCount points either your army's level,
 * both levels, or one of your troop counts is set or raised, a battle series of one run is fought,
 * and the chosen result goes to the callback.
 */
#include "window/analysis/curves.h"

#include "engine/exception.h"
#include "engine/series.h"
#include "engine/settings.h"

namespace {

// Adds step to a count of your army, refusing a count the record cannot hold.
void Step(int32_t& count, int32_t step, const char* field)
{
    // Summed in 64 bits so that a count past INT32_MAX throws instead of wrapping; the count is
    // then left unchanged.
    const int64_t value = int64_t(count) + step;
    if (value > INT32_MAX)
        throw Exception(std::string(field) + " of your army must be " + CountRange());
    count = int32_t(value);
}

void SetLevel(Army& army, int32_t level, const MoraleEntries& m)
{
    army.Level = level;
    // Morale depends on the level, so it is recomputed with it.
    army.Morale = InitialMorale(level, m.Religion, m.Offensive, m.Land, m.Quality, m.Serfdom);
}

int32_t Result(int graphResult)
{
    switch (graphResult) {
    case CostRateResult: return CostRate;
    case WinPercentResult: return WinPercent;
    case MyRestResult: return MyRestPercent;
    // Every other value also lands here; CheckGraphItems is what rejects values outside the range.
    default: return OppRestPercent;
    }
}

}  // namespace

void CheckGraphItems(int graphVariable, int graphResult)
{
    if (graphVariable < MyLevelVariable || graphVariable > ArtPlusVariable)
        throw Exception("Graph Variable must be selected");
    if (graphResult < CostRateResult || graphResult > OppRestResult)
        throw Exception("Graph Function must be selected");
}

void ComputeCurve(Army own, Army opponent, const MoraleEntries& myMorale, const MoraleEntries& oppMorale,
                  int graphVariable, int graphResult, const std::function<void(int point, int32_t y)>& onPoint)
{
    // Every point is the series' own result, whatever score a search left.
    ScoreBaseline = 0.0f;
    for (int i = 0; i < CurvePointCount; ++i) {
        switch (graphVariable) {
        case MyLevelVariable:
            SetLevel(own, i, myMorale);
            break;
        case BothLevelVariable:
            SetLevel(opponent, i, oppMorale);
            SetLevel(own, i, myMorale);
            break;
        // The armies are copies, so steps accumulate: point i uses the entered count plus (i+1)
        // steps, while levels are set to i itself.
        case InfPlusVariable:
            Step(own.Inf, 1000 * Scale, "Infantry");
            break;
        case CavPlusVariable:
            Step(own.Cav, 1000 * Scale, "Cavalry");
            break;
        default:
            Step(own.Art, 10 * Scale, "Artillery");
            break;
        }
        BattleSeries(own, opponent, 1);
        onPoint(i, Result(graphResult));
    }
}

// A plain transcription of the battle rules, step by step, with no
// precomputation: every battle works out its modifiers, columns and combat
// values afresh and every round its strengths. It reads the same settings and
// tables and draws from the same Dice as the engine, so that on the same dice
// it must give the same records, results, scores and logs. It is the baseline
// of the benchmark and the oracle of the engine's differential tests.
//
// The arithmetic is the rules' signed 32-bit arithmetic, so it is exact only
// within the rules' limits (Level 0..60, TerrainIndex 0..4, every loss at
// most 306,783,378, the series' sums within 32 bits); call it only there.
#pragma once

#include <cstdint>

#include "engine/types.h"

namespace reference {

// One battle; see FightBattle in engine/battle.h.
int FightBattle(Army& attacker, Army& defender, int withLog);

// Spreads a loss over the three arms; 1 when the army cannot bear it.
int ApplyLoss(Army& army, int32_t loss);

// A series of SeriesLength battles with its results and score; see
// BattleSeries in engine/series.h. Throws EInvalidOp or EZeroDivide.
long double BattleSeries(const Army& own, const Army& opponent, int withLog);

// The keep-the-best step of the search; see TryCandidate in engine/series.h.
void TryCandidate(const Army& candidate, const Army& opponent, Army& best, float& score, float& bestScore);

// Where the search's steps stopped: the army of the result line (when passCap
// stopped them, the army the next pass would start from), the army the last
// pass started from, the passes run, the passes that started from an army
// that an earlier pass started from, and whether the steps ended on their own
// (false when passCap stopped them first).
struct SearchEnd {
    Army Best;
    Army Last;
    int Passes = 0;
    int Revisits = 0;
    bool Ended = false;
};

// The optimum search's steps as they stand, pass by pass, on the series
// above: from own, each pass measures its current army and tries the six
// trades in order, keeping the best gain, until no trade gains. Appends the
// result line to BattleLog when the steps end on their own. passCap is a
// guard for tests, far above any course they compare; the steps have none.
SearchEnd FindOptimumArmy(const Army& own, const Army& opponent, int passCap);

}  // namespace reference

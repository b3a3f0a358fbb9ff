// A series of battles between the own army and the opponent, its statistics
// and its cost-of-losses score, and the keep-the-best step of the search.
#pragma once

#include "engine/types.h"

// Fights SeriesLength battles on fresh copies of the two records (which stay
// unchanged), the attacker chosen by AttackerSign. Writes WinPercent,
// MyRestPercent, OppRestPercent and CostRate in this order and returns the
// score minus ScoreBaseline. With withLog not 0 it replaces BattleLog with the
// series log. Throws EInvalidOp or EZeroDivide before the faulting result is
// stored, leaving the earlier results and the whole log in place.
long double BattleSeries(const Army& own, const Army& opponent, int withLog);

// Runs a silent series on candidate; stores its score in single precision in
// score and, when that is strictly greater than bestScore, copies candidate to
// best and score to bestScore.
void TryCandidate(const Army& candidate, const Army& opponent, Army& best, float& score, float& bestScore);

// The optimum search: from the entered army, trade 1000 infantry, 1000 cavalry
// or 10 guns against each other, one trade a pass, for as long as a trade
// raises the series score against the opponent.
#pragma once

#include "engine/types.h"

// Replaces BattleLog with the search's first line. The handler calls it before
// it shows the hourglass and reads the entries, so that the log holds this
// line even when the entries are refused or the search faults.
void BeginOptimumLog();

struct OptimumResult {
    Army Best;              // the army of the result line
    int64_t Passes = 0;     // passes run, the last included
    bool Periodic = false;  // ended on a course that repeats (PassHistory::Repeats)
};

// Climbs from own with the settings in force (SeriesLength, the cost weights
// and the battle settings) pass by pass until no trade gains, or until the
// course repeats (Periodic), then appends the result line
// "Inf %li\tCav %li\tArt %li\tEffect %3.2f" (no line feed) to BattleLog.
// Leaves ScoreBaseline at the final army's score. A series fault propagates
// unchanged, with ScoreBaseline and BattleLog as the fault found them.
OptimumResult FindOptimumArmy(const Army& own, const Army& opponent);

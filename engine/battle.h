// One battle between an attacking and a defending army, fought day by day in
// fire and shock phases of three rounds each.
#pragma once

#include <cstdint>

#include "engine/types.h"

// Fights one battle with the battle settings in force. Changes both records in
// place (never Level) and, when withLog is not 0, replaces BattleLog with the
// day-by-day log. Returns 1 when the attacker won, 0 when the defender won.
// Both Levels must lie in 0..60 and TerrainIndex in 0..4; otherwise it throws
// Exception before anything changes.
int FightBattle(Army& attacker, Army& defender, int withLog);

// Spreads a loss (thousandths of a man) over the three arms. Returns 1 when the
// army cannot bear it even after every carry-over (it is then wiped out).
// Computed in 64 bits, so any loss gives a sound result; within the 32-bit
// limits of the rules the results are the rules' own.
int ApplyLoss(Army& army, int64_t loss);

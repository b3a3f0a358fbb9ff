// What a battle computes once before its first day: the columns, the combat
// values and, for every raw roll 0..9, the casualty factor and morale loss
// that the roll and the side's die modifier give each side in each phase.
// Everything here depends only on the battle settings, the two Levels and the
// two starting records, so a series builds it once for all of its battles.
#pragma once

#include <cstdint>

#include "engine/types.h"

struct PhaseTable {
    int32_t lossFactor[RawDieCount];  // casualty entry x (Scale / 100), by raw roll
    int32_t moraleLoss[RawDieCount];  // morale entry / MoraleDivisor, by raw roll
};

struct SidePlan {
    int32_t fireColumn, shockColumn;
    int32_t infFire, cavFire, artFire;
    int32_t infShock, cavShock, artShock;
    PhaseTable fire, shock;
    // No cavalry and no artillery at the start, so none in the whole battle:
    // counts never rise.
    bool infantryOnly;
};

inline bool NoNegativeCount(const Army& army)
{
    return army.Inf >= 0 && army.Cav >= 0 && army.Art >= 0;
}

struct BattlePlan {
    SidePlan attacker, defender;
    // Both records hold no negative count and a morale far from the lowest
    // 32-bit value, as within the rules' limits: the battle may take its
    // fast path.
    bool fast;
    // Neither side's fire can ever take troops or morale: on the fast path a
    // fire phase then changes nothing but the dice.
    bool fireIdle;
};

// Throws Exception when a Level lies outside 0..60 or TerrainIndex outside 0..4.
BattlePlan PlanBattle(const Army& attacker, const Army& defender);

// One battle with the log off, on a plan made for these two records' Levels
// and starting cavalry.
int FightPlanned(const BattlePlan& plan, Army& attacker, Army& defender);

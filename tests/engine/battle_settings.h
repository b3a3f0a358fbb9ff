// The battle settings and weights of one test case, written at once.
#pragma once

#include <cstdint>

#include "engine/settings.h"

// Holds one case's commander, fortress, terrain, water, sign, cost-weight and baseline values, so
// Apply sets them together.
struct BattleSettings {
    int32_t attackerFire, attackerShock, defenderFire, defenderShock;
    int32_t fortress, terrain;
    bool crossWater;
    float sign;
    int32_t infCost, cavCost, artCost;
    float baseline;

    // Writes only these twelve globals; SeriesLength and the dice stay as they are.
    void Apply() const
    {
        AttackerFire = attackerFire;
        AttackerShock = attackerShock;
        DefenderFire = defenderFire;
        DefenderShock = defenderShock;
        FortressLevel = fortress;
        TerrainIndex = terrain;
        CrossWater = crossWater;
        AttackerSign = sign;
        InfCost = infCost;
        CavCost = cavCost;
        ArtCost = artCost;
        ScoreBaseline = baseline;
    }
};

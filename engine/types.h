// Basic types of the battle engine: the army record, the rule constants and
// the table sizes. Every engine file includes this header.
#pragma once

#include <cstdint>

// One side's army. Troop counts are stored in thousandths of a man (or of a
// gun); Morale is in plain points; Level selects a row of LevelTable.
struct Army {
    int32_t Inf = 0;
    int32_t Cav = 0;
    int32_t Art = 0;
    int32_t Morale = 0;
    int32_t Level = 0;

    friend bool operator==(const Army&, const Army&) = default;
};

inline constexpr int32_t Scale = 1000;
inline constexpr int32_t RoundsPerPhase = 3;
inline constexpr int32_t MoraleDivisor = 6;
inline constexpr int32_t CasualtyDivisor = 1;
inline constexpr int32_t CrossingShockPenalty = 2;
inline constexpr int32_t CrossingFirePenalty = 1;

// Table sizes: a table that is too short fails to compile.
inline constexpr int LevelCount = 61;        // Level 0..60
inline constexpr int LevelColumnCount = 8;
inline constexpr int TerrainCount = 5;       // Plains, Forest, Mountain, Desert, Marsh
inline constexpr int TerrainColumnCount = 9;
inline constexpr int DieCount = 16;          // a die reads 0..15 after its modifier
inline constexpr int ColumnCount = 6;        // casualty and morale columns 0..5
inline constexpr int ClassCount = 7;         // unit classes 0..6
inline constexpr int BonusCount = 11;        // religion items and slider positions 0..10
inline constexpr int RawDieCount = 10;       // RandomBelow(10) before the modifier

// The input step of every analysis: the entries of the window, read once per
// click into plain values, turned into the two armies and the battle settings.
// Nothing here touches a control, so all of it runs and is tested without Qt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/types.h"

// One side's choices on the page "Religion and DP settings" that set its
// starting morale: the item index of the religion group (-1 when no item is
// selected) and the positions of the Offensive, Land, Quality and Serfdom sliders.
struct MoraleEntries {
    int Religion = 0;
    int Offensive = 0;
    int Land = 0;
    int Quality = 0;
    int Serfdom = 0;
};

// What the input step reads from the controls, named after them: the texts of
// the edits as they stand, the religion groups and sliders of both sides, and
// the two boxes.
struct BattleSetupEntries {
    std::string MyInf, MyCav, MyArti, MyLevel;
    std::string OppInf, OppCav, OppArt, OppLevel;
    std::string Fortress;
    std::string MyCS, MyCF, OppCS, OppCF;
    std::string Terrain;
    MoraleEntries MyMorale;
    MoraleEntries OppMorale;
    bool CrossWaterBox = false;
    bool iam = true;
};

struct BattleArmies {
    Army Own;
    Army Opponent;
};

// The largest count of men or guns that a record holds: count × Scale must
// stay within 32 bits.
inline constexpr int32_t MaxCount = INT32_MAX / Scale;  // 2,147,483

// The range of a count as a refusal names it: "0..2147483".
std::string CountRange();

// Starting morale: BaseMorale of the level's row plus the five morale bonuses.
// level must lie in 0..60 and the other five in 0..10.
int32_t InitialMorale(int32_t level, int32_t religion, int32_t offensive, int32_t land, int32_t quality,
                      int32_t serfdom);

// Builds both armies and writes AttackerFire, AttackerShock, DefenderFire,
// DefenderShock, AttackerSign, FortressLevel, CrossWater, and TerrainIndex when
// the terrain text names a terrain exactly. A count outside 0..2,147,483, a
// level outside 0..60, or a religion or slider that selects no table entry
// throws Exception naming the field before any setting is written.
BattleArmies BuildBattleSetup(const BattleSetupEntries& entries);

// SeriesLength from the text of the "Cycle Number" edit, unchecked: a length
// of 0 or less makes the series fault.
void SetSeriesLength(std::string_view cycleNumber);

// InfCost, CavCost and ArtCost from the texts of the search page's cost edits.
void SetCostWeights(std::string_view infCost, std::string_view cavCost, std::string_view artCost);

// The entries of the input step with every control at its form value, as the
// window opens without a settings file.
#pragma once

#include "window/analysis/setup.h"

inline BattleSetupEntries FormEntries()
{
    return BattleSetupEntries{
        .MyInf = "10000", .MyCav = "    0", .MyArti = "    0", .MyLevel = "    0",
        .OppInf = "10000", .OppCav = "    0", .OppArt = "    0", .OppLevel = "    0",
        .Fortress = "0",
        .MyCS = "    2", .MyCF = "    2", .OppCS = "    2", .OppCF = "    2",
        .Terrain = "Plains",
        .MyMorale = MoraleEntries{4, 5, 5, 5, 5},  // "Orthodox", sliders at 5
        .OppMorale = MoraleEntries{4, 5, 5, 5, 5},
        .CrossWaterBox = false,
        .iam = true,
    };
}

// The large search: own and opponent 40,000 infantry, 20,000 cavalry and 100
// guns at level 30, the other entries at their form values.
inline BattleSetupEntries LargeSearchEntries()
{
    BattleSetupEntries e = FormEntries();
    e.MyInf = e.OppInf = "40000";
    e.MyCav = e.OppCav = "20000";
    e.MyArti = e.OppArt = "  100";
    e.MyLevel = e.OppLevel = "   30";
    return e;
}

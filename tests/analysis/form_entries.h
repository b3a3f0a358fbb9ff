// The entries of the input step with every control at its form value, as the
// window opens without a settings file.
#pragma once

#include "window/analysis/setup.h"

inline BattleSetupEntries FormEntries()
{
    BattleSetupEntries e;
    e.MyInf = e.OppInf = "10000";
    e.MyCav = e.MyArti = e.MyLevel = e.OppCav = e.OppArt = e.OppLevel = "    0";
    e.MyCS = e.MyCF = e.OppCS = e.OppCF = "    2";
    e.Fortress = "0";
    e.Terrain = "Plains";
    e.MyMorale = e.OppMorale = MoraleEntries{4, 5, 5, 5, 5};  // "Orthodox", sliders at 5
    e.CrossWaterBox = false;
    e.iam = true;
    return e;
}

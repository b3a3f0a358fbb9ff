// The entries of the input step with every control at its form value, as the
// window opens without a settings file.
#pragma once

#include <string>

#include "window/analysis/setup.h"

inline BattleSetupEntries FormEntries()
{
    const std::string men = "10000", zero = "    0", two = "    2";
    BattleSetupEntries e;
    e.MyInf = e.OppInf = men;
    e.MyCav = e.MyArti = e.MyLevel = e.OppCav = e.OppArt = e.OppLevel = zero;
    e.MyCS = e.MyCF = e.OppCS = e.OppCF = two;
    e.Fortress = "0";
    e.Terrain = "Plains";
    e.MyMorale = e.OppMorale = MoraleEntries{4, 5, 5, 5, 5};  // "Orthodox", sliders at 5
    e.CrossWaterBox = false;
    e.iam = true;
    return e;
}

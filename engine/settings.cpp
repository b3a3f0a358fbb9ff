/*
 * Formats log lines through the shared LineBuffer and puts every engine setting, result and the
 * log back to their start values.
 */
#include "engine/settings.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

void AppendLogLine(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // Output longer than 255 characters is cut short and still ends in a terminator, so Append
    // never reads past LineBuffer.
    std::vsnprintf(LineBuffer, sizeof LineBuffer, format, args);
    va_end(args);
    BattleLog.Append(LineBuffer);
}

void ResetEngineState()
{
    AttackerFire = AttackerShock = DefenderFire = DefenderShock = 2;
    FortressLevel = 0;
    TerrainIndex = 0;
    CrossWater = false;
    AttackerSign = 1.0f;
    SeriesLength = 0;
    InfCost = 6;
    CavCost = 18;
    ArtCost = 4000;
    ScoreBaseline = 0.0f;
    CostRate = WinPercent = MyRestPercent = OppRestPercent = 0;
    BattleLog.Replace("");
    std::memset(LineBuffer, 0, sizeof LineBuffer);
}

// Program-wide battle settings, the results of the last series and the log.
// The window writes the settings before each analysis; the engine reads them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Battle settings, at their start values.
inline int32_t AttackerFire = 2;
inline int32_t AttackerShock = 2;
inline int32_t DefenderFire = 2;
inline int32_t DefenderShock = 2;
inline int32_t FortressLevel = 0;   // 0: a field battle
inline int32_t TerrainIndex = 0;    // row of TerrainTable
inline bool CrossWater = false;
inline float AttackerSign = 1.0f;   // +1: the own army attacks; -1: the opponent
inline int32_t SeriesLength = 0;
inline int32_t InfCost = 6;
inline int32_t CavCost = 18;
inline int32_t ArtCost = 4000;
inline float ScoreBaseline = 0.0f;

// Results of the last series, truncated toward zero.
inline int32_t CostRate = 0;
inline int32_t WinPercent = 0;
inline int32_t MyRestPercent = 0;
inline int32_t OppRestPercent = 0;

// The text shown after a battle, a series or a search: lines ending in '\n'.
class BattleLogText {
public:
    void Replace(std::string_view text) { text_.assign(text); }
    void Append(std::string_view text) { text_.append(text); }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

inline BattleLogText BattleLog;

// Log lines that carry numbers are formatted here, then appended to BattleLog.
inline constexpr int LineBufferSize = 256;
inline char LineBuffer[LineBufferSize] = {};

// Formats printf-style into LineBuffer and appends the result to BattleLog.
[[gnu::format(printf, 1, 2)]] void AppendLogLine(const char* format, ...);

// Puts every setting, result, the log and LineBuffer back to its start value.
// Tests only; the program never resets them.
void ResetEngineState();

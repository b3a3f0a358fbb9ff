// The curves of the page "Graphic": one series result against a variable that
// is set or stepped before each of 61 series. The chart itself is the
// window's; this side computes the points and hands them over one by one.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/types.h"
#include "window/analysis/setup.h"

inline constexpr int CurvePointCount = 61;  // points 0..60
inline constexpr int CurveCount = 4;        // line series of the chart

// Position of the chart's series that the next curve fills, 0..3. Advanced by
// the window after a complete curve only; "Clear" leaves it.
inline int32_t CurveIndex = 0;

// Colour of every point of the curve at each position, as the platform stores
// a colour: red in the low byte, then green, then blue. Blue, red, green, black.
inline constexpr uint32_t CurveColors[CurveCount] = {0xFF0000, 0x0000FF, 0x008000, 0x000000};

// Items of the "Graph Variable" group.
enum GraphVariable { MyLevelVariable, BothLevelVariable, InfPlusVariable, CavPlusVariable, ArtPlusVariable };
// Items of the "Graph Function" group.
enum GraphResult { CostRateResult, WinPercentResult, MyRestResult, OppRestResult };

// Refuses a graph group without a selected item: throws Exception naming it.
void CheckGraphItems(int graphVariable, int graphResult);

// Runs the 61 series of a curve with the settings in force, after setting
// ScoreBaseline to 0. Before the series of point i the variable is set (the
// levels to i, with the starting morale of the side's morale entries) or
// stepped once more (1000 men or 10 guns); after it onPoint(i, y) receives the
// chosen result. A series fault propagates after the points before it were
// handed over. A step that would take a count beyond 2,147,483 men or guns
// throws Exception naming the field, also after the points before it.
// The graph items must have passed CheckGraphItems, and the morale entries
// the input step, which refuses entries outside the tables.
void ComputeCurve(Army own, Army opponent, const MoraleEntries& myMorale, const MoraleEntries& oppMorale,
                  int graphVariable, int graphResult, const std::function<void(int point, int32_t y)>& onPoint);

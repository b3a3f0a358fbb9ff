// The pages "Calculate Optimum" and "Graphic" driven through the window: the
// user types into the fields, clicks the buttons, and reads the memo, the
// chart's series and the error box. Every result is compared with the same
// analysis run directly on the engine from the same position of the dice.
#include "tests/window/window_fixture.h"

#include "tests/platform/chart_axes_shown.h"
#include "tests/platform/qt_print.h"

#include "engine/dice.h"
#include "engine/exception.h"
#include "engine/series.h"
#include "engine/settings.h"
#include "window/analysis/curves.h"
#include "window/analysis/search.h"

#include <QChart>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int SearchPage = 2;
constexpr int GraphicPage = 3;

// Starting morale with the religion and sliders at their form values.
int32_t FormMorale(int32_t level) {
    return InitialMorale(level, 4, 5, 5, 5, 5);
}

Army Troops(int32_t inf, int32_t cav, int32_t art, int32_t level) {
    return Army{inf * Scale, cav * Scale, art * Scale, FormMorale(level), level};
}

class OptimumGraphicTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ResetEngineState();
        SeedDice();
        CurveIndex = 0;
    }

    // A fresh window, shown with the given page in front.
    TForm1& OpenAt(int page) {
        TForm1& f = Open();
        f.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
        f.MyArt->setCurrentIndex(page);
        return f;
    }

    // Types text into a field as a user does after selecting all of it.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Empties a masked field: select all, then Delete.
    static void Empty(TMaskEdit* edit) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        EXPECT_EQ(edit->Text(), "     ");
    }

    // Clicks item `index` of a radio group.
    static void Choose(TRadioGroup* group, int index) {
        const QList<QRadioButton*> items = group->findChildren<QRadioButton*>();
        ASSERT_LT(index, items.size());
        ASSERT_EQ(items[index]->text(), group->Items()[index]);
        QTest::mouseClick(items[index], Qt::LeftButton);
        ASSERT_EQ(group->ItemIndex(), index);
    }

    static void Click(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void ExpectFaultBox() {
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].first, ApplicationTitle());
        EXPECT_EQ(boxes_[0].second, "Invalid floating point operation.");
        EXPECT_EQ(ScreenCursor(), crDefault);
        boxes_.clear();
    }
};

// ---- Optimum search -------------------------------------------------------

// The second line of BattleLog after a search: its result line.
std::string ResultLine() {
    const std::string& log = BattleLog.Text();
    EXPECT_EQ(log.rfind("Optimum Army:\n", 0), 0u);
    return log.substr(std::string("Optimum Army:\n").size());
}

// A search from the page: the memo holds "Optimum Army:" and the result line
// with its tab-separated fields, the same line that the search run directly
// on the engine from the same dice gives; the weights typed are the weights
// in force, and the final army's score stays as the baseline that a later
// series subtracts.
TEST_F(OptimumGraphicTest, SearchWritesTwoLinesAndLeavesWeightsAndBaseline) {
    TForm1& f = OpenAt(SearchPage);
    Type(f.CNum, "100");
    Type(f.InfCostE, "7");
    Type(f.CavCostE, "25");
    Type(f.ArtCostE, "300");
    Type(f.MyCav, "3000");
    Type(f.OppLevel, "12");

    const uint64_t dice = Dice.State();
    Click(f.Button4);
    ASSERT_TRUE(boxes_.empty());
    EXPECT_EQ(ScreenCursor(), crDefault);
    const uint64_t diceAfter = Dice.State();
    const float baseline = ScoreBaseline;

    ASSERT_EQ(f.OutputWindow3->LineCount(), 2);
    EXPECT_EQ(f.OutputWindow3->Line(0), "Optimum Army:");
    const QString line = f.OutputWindow3->Line(1);
    const QRegularExpressionMatch m =
        QRegularExpression(R"(^Inf (\d+)\tCav (\d+)\tArt (\d+)\tEffect (-?\d+\.\d\d)$)").match(line);
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    EXPECT_EQ(f.OutputWindow3->Text(), QString::fromStdString(BattleLog.Text()));
    // Trades keep the army's size, a gun counting as 100 men.
    EXPECT_EQ(m.captured(1).toInt() + m.captured(2).toInt() + 100 * m.captured(3).toInt(), 13000);
    char effect[64];
    std::snprintf(effect, sizeof effect, "%3.2f", double(baseline));
    EXPECT_EQ(m.captured(4), effect);

    EXPECT_EQ(InfCost, 7);
    EXPECT_EQ(CavCost, 25);
    EXPECT_EQ(ArtCost, 300);
    EXPECT_EQ(SeriesLength, 100);

    // The same search on the engine, from the same dice and settings.
    const Army own = Troops(10000, 3000, 0, 0);
    const Army opponent = Troops(10000, 0, 0, 12);
    Dice.SetState(dice);
    BeginOptimumLog();
    FindOptimumArmy(own, opponent);
    EXPECT_EQ(ResultLine(), line.toStdString());
    EXPECT_EQ(ScoreBaseline, baseline);
    EXPECT_EQ(Dice.State(), diceAfter);

    // A later series from the page "Calculate Average Result" subtracts the
    // final army's score, which stays in place.
    ASSERT_GE(std::abs(baseline), 1.0f) << "the check below needs a baseline of 1 or more";
    const uint64_t beforeSeries = Dice.State();
    f.MyArt->setCurrentIndex(1);
    Click(f.Button3);
    ASSERT_TRUE(boxes_.empty());
    const int32_t windowCostRate = CostRate;
    Dice.SetState(beforeSeries);
    ScoreBaseline = 0.0f;
    const long double score = BattleSeries(own, opponent, 0);
    EXPECT_EQ(windowCostRate, int32_t(score - static_cast<long double>(baseline)));
}

// A course that goes back and forth for ever between two armies that score the
// same on every series, while the gains of the trades that lose keep changing:
// the search ends after three equal cycles and the memo shows the army of its
// last pass. The alarm ends the test program should the click never return.
TEST_F(OptimumGraphicTest, SearchEndsACourseThatGoesRoundForEver) {
    TForm1& f = OpenAt(SearchPage);
    Type(f.MyInf, "5000");
    Type(f.MyCav, "5000");
    Type(f.MyArti, "10");
    Type(f.MyLevel, "4");
    Type(f.OppInf, "0");
    Type(f.OppCav, "0");
    Type(f.OppArt, "30");
    Type(f.OppLevel, "47");
    Type(f.MyCS, "20");
    Type(f.MyCF, "20");
    Type(f.OppCF, "20");
    Type(f.Terrain->lineEdit(), "Forest");
    Type(f.InfCostE, "12");
    Type(f.CavCostE, "23");
    Type(f.ArtCostE, "28");
    Type(f.CNum, "20");
    f.MyArt->setCurrentIndex(SearchPage);

    alarm(60);
    Click(f.Button4);
    alarm(0);
    ASSERT_TRUE(boxes_.empty());
    EXPECT_EQ(ScreenCursor(), crDefault);
    EXPECT_EQ(f.OutputWindow3->Text(), "Optimum Army:\nInf 2000\tCav 9000\tArt 0\tEffect 75.57");
}

// A fault in the first series of the first pass ends the search: the memo
// keeps what it held, the error box shows the fault, the cursor is back, the
// log holds only its first line and the baseline 0. The weights typed stay in
// force, so that after a search with three zero weights every series faults.
TEST_F(OptimumGraphicTest, FaultInFirstSeriesLeavesTheMemo) {
    struct Case {
        const char* name;
        std::function<void(TForm1&)> enter;
    };
    const std::vector<Case> cases = {
        {"length 0", [](TForm1& f) { Type(f.CNum, "0"); }},
        {"length below 0", [](TForm1& f) { Type(f.CNum, "-5"); }},
        {"three zero weights",
         [](TForm1& f) {
             Empty(f.InfCostE);
             Empty(f.CavCostE);
             Empty(f.ArtCostE);
         }},
        {"no troops", [](TForm1& f) { Empty(f.MyInf); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngineState();
        TForm1& f = OpenAt(SearchPage);
        Type(f.CNum, "100");
        f.OutputWindow3->setFocus();
        QTest::keyClicks(f.OutputWindow3, "typed by the user");
        const QString before = f.OutputWindow3->Text();
        BattleLog.Replace("an earlier log\n");
        c.enter(f);

        f.MyArt->setCurrentIndex(SearchPage);
        Click(f.Button4);
        ExpectFaultBox();
        EXPECT_EQ(f.OutputWindow3->Text(), before);
        EXPECT_EQ(BattleLog.Text(), "Optimum Army:\n");
        EXPECT_EQ(ScoreBaseline, 0.0f);
        const bool zeroWeights = std::string(c.name) == "three zero weights";
        EXPECT_EQ(InfCost, zeroWeights ? 0 : 10);
        EXPECT_EQ(CavCost, zeroWeights ? 0 : 20);
        EXPECT_EQ(ArtCost, zeroWeights ? 0 : 40);

        if (zeroWeights) {
            f.MyArt->setCurrentIndex(1);
            Click(f.Button3);
            ExpectFaultBox();
        }
    }
}

// An entry that the input step refuses still leaves the search's first line in
// the log, since the log is replaced before the entries are read.
TEST_F(OptimumGraphicTest, RefusedEntryAfterTheLogIsReplaced) {
    TForm1& f = OpenAt(SearchPage);
    Type(f.MyLevel, "61");
    BattleLog.Replace("an earlier log\n");
    const QString before = f.OutputWindow3->Text();
    Click(f.Button4);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].second, "Level of your army must be 0..60.");
    EXPECT_EQ(ScreenCursor(), crDefault);
    EXPECT_EQ(BattleLog.Text(), "Optimum Army:\n");
    EXPECT_EQ(f.OutputWindow3->Text(), before);
}

// ---- Curves ---------------------------------------------------------------

std::vector<double> Ys(const TLineSeries& series) {
    std::vector<double> ys;
    for (const ChartPoint& p : series.Points()) ys.push_back(p.Y);
    return ys;
}

// Every point of the series: X its number, an empty label, the colour given.
void ExpectPointsDrawn(const TLineSeries& series, TColor color) {
    const std::vector<ChartPoint>& points = series.Points();
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].X, double(i));
        EXPECT_TRUE(points[i].Label.isEmpty());
        EXPECT_EQ(points[i].Color, color) << "point " << i;
    }
}

// The change of the variable before the series of point i.
using CurveStep = std::function<void(int i, Army& own, Army& opponent)>;

struct DirectCurve {
    std::vector<double> ys;
    bool faulted = false;
};

// A curve run directly on the engine with the settings in force: baseline 0,
// the variable changed before each series, y read from `result`; it stops at
// a series fault.
DirectCurve RunDirect(Army own, Army opponent, const CurveStep& step, const int32_t& result) {
    DirectCurve curve;
    ScoreBaseline = 0.0f;
    try {
        for (int i = 0; i < CurvePointCount; ++i) {
            step(i, own, opponent);
            BattleSeries(own, opponent, 1);
            curve.ys.push_back(double(result));
        }
    } catch (const EInvalidOp&) {
        curve.faulted = true;
    }
    return curve;
}

const CurveStep MyLevelStep = [](int i, Army& own, Army&) {
    own.Level = i;
    own.Morale = FormMorale(i);
};
// The first curve fills position 0 with 61 blue points at X 0..60, the cost
// rate of the own level swept from 0 to 60; the turn passes to position 1.
TEST_F(OptimumGraphicTest, FirstCurveIsBlueAtPositionZero) {
    TForm1& f = OpenAt(GraphicPage);
    f.MyArt->setCurrentIndex(1);
    Type(f.CNum, "100");
    f.MyArt->setCurrentIndex(GraphicPage);
    const uint64_t dice = Dice.State();
    Click(f.BitBtn1);
    ASSERT_TRUE(boxes_.empty());
    EXPECT_EQ(ScreenCursor(), crDefault);

    const TLineSeries& first = SeriesAtPosition(*f.GraphOut, 0);
    EXPECT_EQ(&first, f.LineSeries1);
    ASSERT_EQ(first.Points().size(), 61u);
    ExpectPointsDrawn(first, 0xFF0000);
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(SeriesAtPosition(*f.GraphOut, i).Points().empty());
    }
    EXPECT_EQ(CurveIndex, 1);
    EXPECT_EQ(SeriesLength, 100);

    Dice.SetState(dice);
    const DirectCurve direct = RunDirect(Troops(10000, 0, 0, 0), Troops(10000, 0, 0, 0), MyLevelStep, CostRate);
    EXPECT_EQ(Ys(first), direct.ys);
}

// Five curves leave four: the fifth replaces the first, in blue, and the
// others keep their curves in red, green and black.
TEST_F(OptimumGraphicTest, FiveCurvesLeaveFourAndTheFifthReplacesTheFirst) {
    TForm1& f = OpenAt(GraphicPage);
    Type(f.CNum, "20");
    Choose(f.GraphFunction, 1);
    std::vector<std::vector<double>> drawn;
    for (int k = 0; k < 4; ++k) {
        Click(f.BitBtn1);
        drawn.push_back(Ys(SeriesAtPosition(*f.GraphOut, k)));
    }
    EXPECT_EQ(CurveIndex, 0);

    Choose(f.GraphFunction, 2);
    Choose(f.GraphVar, 2);
    const uint64_t dice = Dice.State();
    Click(f.BitBtn1);
    ASSERT_TRUE(boxes_.empty());
    EXPECT_EQ(CurveIndex, 1);

    const TColor colors[4] = {0xFF0000, 0x0000FF, 0x008000, 0x000000};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const TLineSeries& series = SeriesAtPosition(*f.GraphOut, k);
        ASSERT_EQ(series.Points().size(), 61u);
        ExpectPointsDrawn(series, colors[k]);
        if (k > 0) {
            EXPECT_EQ(Ys(series), drawn[k]);
        }
    }

    Dice.SetState(dice);
    const DirectCurve fifth = RunDirect(Troops(10000, 0, 0, 0), Troops(10000, 0, 0, 0),
                                        [](int, Army& own, Army&) { own.Inf += 1000 * Scale; }, MyRestPercent);
    EXPECT_EQ(Ys(*f.LineSeries1), fifth.ys);
}

// "Clear" after two curves empties all four series and keeps the turn: the
// next curve is green, in position 2.
TEST_F(OptimumGraphicTest, ClearKeepsTheTurn) {
    TForm1& f = OpenAt(GraphicPage);
    Type(f.CNum, "20");
    Click(f.BitBtn1);
    Click(f.BitBtn1);
    ASSERT_EQ(f.Series1->Points().size(), 61u);
    Click(f.Button5);
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(SeriesAtPosition(*f.GraphOut, k).Points().empty()) << k;
    }
    EXPECT_EQ(CurveIndex, 2);

    Click(f.BitBtn1);
    ASSERT_TRUE(boxes_.empty());
    EXPECT_EQ(&SeriesAtPosition(*f.GraphOut, 2), f.Series2);
    ASSERT_EQ(f.Series2->Points().size(), 61u);
    ExpectPointsDrawn(*f.Series2, 0x008000);
    for (int k : {0, 1, 3}) {
        EXPECT_TRUE(SeriesAtPosition(*f.GraphOut, k).Points().empty()) << k;
    }
    EXPECT_EQ(CurveIndex, 3);
}

// The army-size variables step the own army before every point: point 0 has
// one step more than entered, point 60 has 61. The last series' log shows the
// army of point 60.
TEST_F(OptimumGraphicTest, ArmySizeVariablesStepBeforeEveryPoint) {
    struct Case {
        const char* name;
        int variable;
        int function;
        CurveStep step;
        const int32_t* result;
        const char* lastArmy;  // the "Start armies:" line of point 60
    };
    const std::vector<Case> cases = {
        {"Inf 60000 Plus", 2, 1, [](int, Army& own, Army&) { own.Inf += 1000 * Scale; }, &WinPercent,
         " 71000      0   20 " },
        {"Cav 60000 Plus", 3, 3, [](int, Army& own, Army&) { own.Cav += 1000 * Scale; }, &OppRestPercent,
         " 10000  61000   20 "},
        {"Art 600 Plus", 4, 0, [](int, Army& own, Army&) { own.Art += 10 * Scale; }, &CostRate,
         " 10000      0  630 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngineState();
        CurveIndex = 0;
        TForm1& f = OpenAt(GraphicPage);
        Type(f.CNum, "50");
        Type(f.MyArti, "20");
        Type(f.OppCav, "4000");
        f.theyare->SetChecked(true);
        Choose(f.GraphVar, c.variable);
        Choose(f.GraphFunction, c.function);

        const uint64_t dice = Dice.State();
        Click(f.BitBtn1);
        ASSERT_TRUE(boxes_.empty());
        ASSERT_EQ(f.LineSeries1->Points().size(), 61u);
        EXPECT_NE(BattleLog.Text().find(std::string("Start armies:\n") + c.lastArmy), std::string::npos)
            << BattleLog.Text();

        Dice.SetState(dice);
        const DirectCurve direct =
            RunDirect(Troops(10000, 0, 20, 0), Troops(10000, 4000, 0, 0), c.step, *c.result);
        EXPECT_EQ(Ys(*f.LineSeries1), direct.ys);
    }
}

// "My Level" sweeps the own level and keeps the opponent's entered level and
// morale; "Both Level" sweeps both, each side's morale from its own religion
// and sliders. Both disregard the entered own level.
TEST_F(OptimumGraphicTest, MyLevelKeepsTheOpponentBothLevelSweepsIt) {
    TForm1& f = OpenAt(GraphicPage);
    Type(f.CNum, "50");
    Type(f.MyLevel, "45");
    Type(f.OppLevel, "30");
    Choose(f.MyReligion, 0);  // Protestantism
    f.OppOffensive->setFocus();
    for (int k = 0; k < 3; ++k) {
        QTest::keyClick(f.OppOffensive, Qt::Key_Right);
    }
    ASSERT_EQ(f.OppOffensive->Position(), 8);
    Choose(f.GraphFunction, 2);
    auto myMorale = [](int32_t level) { return InitialMorale(level, 0, 5, 5, 5, 5); };
    auto oppMorale = [](int32_t level) { return InitialMorale(level, 4, 8, 5, 5, 5); };
    const Army own{10000 * Scale, 0, 0, myMorale(45), 45};
    const Army opponent{10000 * Scale, 0, 0, oppMorale(30), 30};
    auto setLevel = [](Army& army, int32_t level, int32_t morale) {
        army.Level = level;
        army.Morale = morale;
    };

    uint64_t dice = Dice.State();
    Click(f.BitBtn1);
    Dice.SetState(dice);
    const DirectCurve mine = RunDirect(
        own, opponent, [&](int i, Army& o, Army&) { setLevel(o, i, myMorale(i)); }, MyRestPercent);
    EXPECT_EQ(Ys(*f.LineSeries1), mine.ys);

    Choose(f.GraphVar, 1);
    dice = Dice.State();
    Click(f.BitBtn1);
    ASSERT_TRUE(boxes_.empty());
    Dice.SetState(dice);
    const DirectCurve both = RunDirect(
        own, opponent,
        [&](int i, Army& o, Army& opp) {
            setLevel(opp, i, oppMorale(i));
            setLevel(o, i, myMorale(i));
        },
        MyRestPercent);
    EXPECT_EQ(Ys(*f.Series1), both.ys);
    EXPECT_NE(mine.ys, both.ys);
}

// A cost-rate curve after a search is the series' own score, not shifted by
// the score that the search left, and uses the search page's weights.
TEST_F(OptimumGraphicTest, CostRateCurveAfterSearchIsNotShifted) {
    TForm1& f = OpenAt(SearchPage);
    Type(f.CNum, "100");
    Type(f.InfCostE, "3");
    Click(f.Button4);
    ASSERT_TRUE(boxes_.empty());
    ASSERT_GE(std::abs(ScoreBaseline), 1.0f) << "the check below needs a baseline of 1 or more";

    f.MyArt->setCurrentIndex(GraphicPage);
    const uint64_t dice = Dice.State();
    Click(f.BitBtn1);
    ASSERT_TRUE(boxes_.empty());
    EXPECT_EQ(ScoreBaseline, 0.0f);
    EXPECT_EQ(InfCost, 3);
    EXPECT_EQ(CavCost, 20);
    EXPECT_EQ(ArtCost, 40);

    Dice.SetState(dice);
    const DirectCurve direct = RunDirect(Troops(10000, 0, 0, 0), Troops(10000, 0, 0, 0), MyLevelStep, CostRate);
    EXPECT_EQ(Ys(*f.LineSeries1), direct.ys);
}

// The axes of a chart of the same size that never held anything but these points.
AxesShown ShownOnAFreshChart(const TChart& chart) {
    TChart fresh;
    for (int k = 0; k < ChartSeriesCount(chart); ++k) {
        TLineSeries& series = fresh.AddSeries("", clBlack);
        for (const ChartPoint& p : SeriesAtPosition(const_cast<TChart&>(chart), k).Points())
            AppendSeriesValue(series, p.Y, p.Label, p.Color);
    }
    fresh.resize(chart.size());
    fresh.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    return Shown(fresh);
}

// The axes follow the points shown and nothing else. With the event loop
// running between the clicks, as a user's clicks let it, every curve of 61
// points has its horizontal axis on 0..60, each state of the chart shows the
// axes that a fresh chart shows for the same points, and "Clear" gives back
// the axes of the empty chart at start.
TEST_F(OptimumGraphicTest, AxesFollowOnlyThePointsShown) {
    TForm1& f = OpenAt(GraphicPage);
    Type(f.CNum, "20");
    const AxesShown empty = Shown(*f.GraphOut);
    EXPECT_EQ(empty, ShownOnAFreshChart(*f.GraphOut));
    ExpectTidyLabels(empty.xLabels);
    ExpectTidyLabels(empty.yLabels);

    const QStringList pointNumbers = {"0", "10", "20", "30", "40", "50", "60"};
    auto expectCurvesShown = [&](const char* step) {
        SCOPED_TRACE(step);
        const AxesShown shown = Shown(*f.GraphOut);
        EXPECT_EQ(shown.xMin, 0);
        EXPECT_EQ(shown.xMax, 60);
        EXPECT_EQ(shown.xLabels, pointNumbers);
        ExpectTidyLabels(shown.yLabels);
        EXPECT_EQ(shown, ShownOnAFreshChart(*f.GraphOut));
    };
    const int functions[] = {0, 1, 2, 3, 1};
    for (int function : functions) {
        Choose(f.GraphFunction, function);
        Click(f.BitBtn1);
        QTest::qWait(1);
        expectCurvesShown("after a curve");
    }
    Click(f.Button5);
    QTest::qWait(1);
    EXPECT_EQ(Shown(*f.GraphOut), empty);
    Click(f.BitBtn1);
    QTest::qWait(1);
    expectCurvesShown("after Clear and a curve");
}

// A zoom with the mouse shows labels with just the digits that its tick
// spacing needs; the right button undoes the zoom, back to the automatic scale.
TEST_F(OptimumGraphicTest, ZoomShowsTidyLabelsAndTheRightButtonUndoesIt) {
    TForm1& f = OpenAt(GraphicPage);
    Type(f.CNum, "20");
    Choose(f.GraphFunction, 1);
    Click(f.BitBtn1);
    QTest::qWait(1);
    const AxesShown automatic = Shown(*f.GraphOut);

    QWidget* view = f.GraphOut->viewport();
    const QRectF plot = f.GraphOut->chart()->plotArea();
    for (const QRectF& drag : {QRectF(plot.left() + plot.width() * 0.23, plot.top() + plot.height() * 0.31,
                                      plot.width() * 0.37, plot.height() * 0.29),
                               QRectF(plot.left() + plot.width() * 0.4, plot.top() + plot.height() * 0.45,
                                      plot.width() * 0.11, plot.height() * 0.07)}) {
        QTest::mousePress(view, Qt::LeftButton, {}, drag.topLeft().toPoint());
        QTest::mouseMove(view, drag.center().toPoint());
        QTest::mouseMove(view, drag.bottomRight().toPoint());
        QTest::mouseRelease(view, Qt::LeftButton, {}, drag.bottomRight().toPoint());
        QTest::qWait(1);
        const AxesShown zoomed = Shown(*f.GraphOut);
        EXPECT_GT(zoomed.xMin, automatic.xMin);
        EXPECT_LT(zoomed.xMax, automatic.xMax);
        ExpectTidyLabels(zoomed.xLabels);
        ExpectTidyLabels(zoomed.yLabels);
    }
    QTest::mouseClick(view, Qt::RightButton, {}, plot.center().toPoint());
    QTest::qWait(1);
    EXPECT_EQ(Shown(*f.GraphOut), automatic);
}

// A graph group without a selected item (which only code can bring about) is
// refused before anything changes: the series in turn keeps its curve, and the
// turn, the series length and the dice stay as they were.
TEST_F(OptimumGraphicTest, UnselectedGraphItemIsRefusedBeforeTheSeriesIsCleared) {
    TForm1& f = OpenAt(GraphicPage);
    Type(f.CNum, "20");
    for (int k = 0; k < 4; ++k) Click(f.BitBtn1);
    ASSERT_EQ(CurveIndex, 0);
    const std::vector<double> first = Ys(*f.LineSeries1);
    ASSERT_EQ(first.size(), 61u);
    Type(f.CNum, "30");
    for (auto [group, message] : {std::pair{f.GraphVar, "Graph Variable must be selected."},
                                  std::pair{f.GraphFunction, "Graph Function must be selected."}}) {
        SCOPED_TRACE(message);
        group->SetItemIndex(-1);
        const uint64_t dice = Dice.State();
        Click(f.BitBtn1);
        QTest::qWait(1);
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].second, message);
        boxes_.clear();
        EXPECT_EQ(Ys(*f.LineSeries1), first);
        EXPECT_EQ(CurveIndex, 0);
        EXPECT_EQ(SeriesLength, 20);
        EXPECT_EQ(Dice.State(), dice);
        EXPECT_EQ(ScreenCursor(), crDefault);
        group->SetItemIndex(0);
    }
}

// A series length of 0 empties the series in turn, shows the fault and keeps
// the turn; the next curve fills the same series again.
TEST_F(OptimumGraphicTest, LengthZeroLeavesAnEmptySeriesAndTheTurn) {
    TForm1& f = OpenAt(GraphicPage);
    Type(f.CNum, "10");
    for (int k = 0; k < 4; ++k) Click(f.BitBtn1);
    ASSERT_EQ(CurveIndex, 0);
    ASSERT_EQ(f.LineSeries1->Points().size(), 61u);

    Type(f.CNum, "0");
    Click(f.BitBtn1);
    ExpectFaultBox();
    EXPECT_TRUE(f.LineSeries1->Points().empty());
    for (int k = 1; k < 4; ++k) {
        EXPECT_EQ(SeriesAtPosition(*f.GraphOut, k).Points().size(), 61u) << k;
    }
    EXPECT_EQ(CurveIndex, 0);

    Type(f.CNum, "10");
    Click(f.BitBtn1);
    ASSERT_TRUE(boxes_.empty());
    EXPECT_EQ(f.LineSeries1->Points().size(), 61u);
    EXPECT_EQ(CurveIndex, 1);
}

// A fault midway leaves the points before it. At level 0 nothing fires, and
// from 11,000 cavalry on the own army crushes 10,000 infantry in its first
// shock round without a loss; with only cavalry costing (weights left by a
// search that faulted) nothing that costs is lost from point 10 on.
TEST_F(OptimumGraphicTest, FaultMidwayLeavesThePartialCurve) {
    TForm1& f = OpenAt(SearchPage);
    Type(f.CNum, "50");
    Empty(f.InfCostE);
    Type(f.CavCostE, "1");
    Empty(f.ArtCostE);
    Click(f.Button4);  // no cavalry to lose: the search's first series faults
    ExpectFaultBox();
    ASSERT_EQ(InfCost, 0);
    ASSERT_EQ(CavCost, 1);
    ASSERT_EQ(ArtCost, 0);

    f.MyArt->setCurrentIndex(GraphicPage);
    Empty(f.MyInf);
    Choose(f.GraphVar, 3);
    Choose(f.GraphFunction, 1);
    const uint64_t dice = Dice.State();
    Click(f.BitBtn1);
    ExpectFaultBox();
    EXPECT_EQ(CurveIndex, 0);
    EXPECT_EQ(f.LineSeries1->Points().size(), 10u);
    ExpectPointsDrawn(*f.LineSeries1, 0xFF0000);

    Dice.SetState(dice);
    const DirectCurve direct = RunDirect(Troops(0, 0, 0, 0), Troops(10000, 0, 0, 0),
                                         [](int, Army& own, Army&) { own.Cav += 1000 * Scale; }, WinPercent);
    EXPECT_TRUE(direct.faulted);
    EXPECT_EQ(Ys(*f.LineSeries1), direct.ys);
    EXPECT_EQ(direct.ys.size(), 10u);
}

}  // namespace

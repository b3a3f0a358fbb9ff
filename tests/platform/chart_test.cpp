// The chart: its four operations, and what it draws from the points.
#include "platform/Chart.h"

#include "engine/exception.h"

#include <QChart>
#include <QCoreApplication>
#include <QLegend>
#include <QLineSeries>
#include <QRegularExpression>
#include <QValueAxis>

#include <gtest/gtest.h>

#include "tests/platform/chart_axes_shown.h"
#include "tests/platform/qt_print.h"

#include <utility>
#include <vector>

namespace {

// A colour outside the named constants; the segment test expects it drawn as QColor(64, 0, 64).
constexpr TColor DarkPurple = 4194368;

class ChartTest : public testing::Test {
protected:
    // The four series take positions 0 to 3 in the order added; the chart is sized and shown so
    // that its plot area and axis labels are laid out.
    void SetUp() override {
        chart.AddSeries("Line1", clBlue);
        chart.AddSeries("Line2", clRed);
        chart.AddSeries("Line3", clGreen);
        chart.AddSeries("Line4", DarkPurple);
        chart.resize(600, 400);
        chart.show();
    }

    // The lines that the chart draws, after the repaint it asked for.
    QList<QLineSeries*> Drawn() {
        // The chart redraws from an event, so its QChart holds no series until events are
        // processed.
        QCoreApplication::processEvents();
        QList<QLineSeries*> lines;
        // Any series that is not a QLineSeries appears as a null entry.
        for (QAbstractSeries* s : chart.chart()->series()) lines << qobject_cast<QLineSeries*>(s);
        return lines;
    }

    // The first axis with exactly that alignment, or null when none has it.
    static QValueAxis* Axis(QChart* c, Qt::Alignment where) {
        for (QAbstractAxis* a : c->axes()) {
            if (a->alignment() == where) return qobject_cast<QValueAxis*>(a);
        }
        return nullptr;
    }

    TChart chart;
};

TEST_F(ChartTest, SeriesKeepTheirPositions) {
    EXPECT_EQ(ChartSeriesCount(chart), 4);
    const char* titles[] = {"Line1", "Line2", "Line3", "Line4"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(SeriesAtPosition(chart, i).Title(), titles[i]);
    EXPECT_EQ(SeriesAtPosition(chart, 3).SeriesColor(), DarkPurple);
    EXPECT_THROW(SeriesAtPosition(chart, 4), Exception);
    EXPECT_THROW(SeriesAtPosition(chart, -1), Exception);
}

TEST_F(ChartTest, AppendGivesXTheCountBeforeAndClearStartsAgainAtZero) {
    TLineSeries& series = SeriesAtPosition(chart, 1);
    // The return value is the X given to the point, the number of points the series held before
    // it: 0, 1, 2 here, and 0 again after ClearSeries.
    EXPECT_EQ(AppendSeriesValue(series, 40, "", clRed), 0);
    EXPECT_EQ(AppendSeriesValue(series, -7.5, "a", clBlack), 1);
    EXPECT_EQ(AppendSeriesValue(series, 12, "", clGreen), 2);
    ASSERT_EQ(series.Points().size(), 3u);
    const ChartPoint& p = series.Points()[1];
    EXPECT_EQ(p.X, 1.0);
    EXPECT_EQ(p.Y, -7.5);
    EXPECT_EQ(p.Label, "a");
    EXPECT_EQ(p.Color, clBlack);
    EXPECT_EQ(series.Points()[2].X, 2.0);

    ClearSeries(series);
    EXPECT_TRUE(series.Points().empty());
    EXPECT_EQ(AppendSeriesValue(series, 3, "", clBlue), 0);
    EXPECT_EQ(series.Points()[0].X, 0.0);
    // Only the series cleared changes; position 0 never received points.
    EXPECT_TRUE(SeriesAtPosition(chart, 0).Points().empty());
}

TEST_F(ChartTest, EachSegmentIsDrawnInTheColourOfThePointItEndsAt) {
    TLineSeries& series = SeriesAtPosition(chart, 0);
    const TColor colors[] = {clBlue, clBlue, clBlue, clRed, clRed, DarkPurple};
    for (int i = 0; i < 6; ++i) AppendSeriesValue(series, i * 10, "", colors[i]);
    const QList<QLineSeries*> lines = Drawn();
    // Blue, blue, blue, red, red, dark purple give three runs; each segment takes the colour of
    // its end point, so the colour of point 0 only starts the first run.
    ASSERT_EQ(lines.size(), 3);
    // Points 0..2 in blue; 2..4 (the segments ending at the red points) in red; 4..5 in dark purple.
    EXPECT_EQ(lines[0]->pen().color(), QColor(0, 0, 255));
    // Neighbouring runs share their boundary point, here 2 and 4, so the drawn line has no gap.
    EXPECT_EQ(lines[0]->points(), (QList<QPointF>{{0, 0}, {1, 10}, {2, 20}}));
    EXPECT_EQ(lines[1]->pen().color(), QColor(255, 0, 0));
    EXPECT_EQ(lines[1]->points(), (QList<QPointF>{{2, 20}, {3, 30}, {4, 40}}));
    EXPECT_EQ(lines[2]->pen().color(), QColor(64, 0, 64));
    EXPECT_EQ(lines[2]->points(), (QList<QPointF>{{4, 40}, {5, 50}}));
    for (QLineSeries* line : lines) EXPECT_FALSE(line->pointsVisible());
}

TEST_F(ChartTest, FourCurvesInTheirColoursAndClearEmptiesTheChart) {
    const TColor curveColors[] = {clBlue, clRed, clGreen, clBlack};
    const QColor expected[] = {QColor(0, 0, 255), QColor(255, 0, 0), QColor(0, 128, 0), QColor(0, 0, 0)};
    for (int s = 0; s < 4; ++s) {
        TLineSeries& series = SeriesAtPosition(chart, s);
        ClearSeries(series);
        // The point colour decides, not the series colour: the series added in DarkPurple is drawn
        // black because its points are clBlack, and one colour per series gives one line each.
        for (int i = 0; i <= 60; ++i) AppendSeriesValue(series, s * 100 + i, "", curveColors[s]);
    }
    QList<QLineSeries*> lines = Drawn();
    ASSERT_EQ(lines.size(), 4);
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(lines[s]->pen().color(), expected[s]) << s;
        EXPECT_EQ(lines[s]->count(), 61) << s;
        EXPECT_EQ(lines[s]->at(60), QPointF(60, s * 100 + 60)) << s;
    }
    for (int s = 0; s < ChartSeriesCount(chart); ++s) ClearSeries(SeriesAtPosition(chart, s));
    // Once every series is empty the chart draws no line at all.
    EXPECT_TRUE(Drawn().isEmpty());
}

TEST_F(ChartTest, NothingIsRedrawnUntilTheHandlerReturns) {
    TLineSeries& series = SeriesAtPosition(chart, 2);
    for (int i = 0; i < 5; ++i) AppendSeriesValue(series, i, "", clGreen);
    // Right after the appends nothing is drawn; the single green run appears only after events are
    // processed.
    EXPECT_TRUE(chart.chart()->series().isEmpty());
    EXPECT_EQ(Drawn().size(), 1);
}

TEST_F(ChartTest, BothAxesOnBothSidesScaledToAllPoints) {
    for (int i = 0; i <= 60; ++i) AppendSeriesValue(SeriesAtPosition(chart, 0), 10 + i, "", clBlue);
    // Series 0 spans Y 10 to 70 over X 0 to 60 and series 3 spans Y 95 down to 65 over X 0 to 30,
    // so the axes must cover X 0..60 and Y 10..95.
    for (int i = 0; i <= 30; ++i) AppendSeriesValue(SeriesAtPosition(chart, 3), 95 - i, "", clBlack);
    Drawn();
    QChart* c = chart.chart();
    QValueAxis* bottom = Axis(c, Qt::AlignBottom);
    QValueAxis* top = Axis(c, Qt::AlignTop);
    QValueAxis* left = Axis(c, Qt::AlignLeft);
    QValueAxis* right = Axis(c, Qt::AlignRight);
    ASSERT_TRUE(bottom && top && left && right);
    EXPECT_LE(bottom->min(), 0);
    EXPECT_GE(bottom->max(), 60);
    EXPECT_LT(bottom->max(), 80);
    EXPECT_LE(left->min(), 10);
    EXPECT_GE(left->max(), 95);
    // Each top or right axis mirrors the range of its bottom or left twin, and grid lines are off
    // on the primary axis.
    for (auto [axis, twin] : {std::pair{bottom, top}, std::pair{left, right}}) {
        EXPECT_EQ(twin->min(), axis->min());
        EXPECT_EQ(twin->max(), axis->max());
        EXPECT_FALSE(axis->isGridLineVisible());
        EXPECT_TRUE(twin->isVisible());
    }
    // Zooming moves both sides together.
    c->zoomIn(QRectF(c->plotArea().center(), c->plotArea().bottomRight()));
    EXPECT_GT(bottom->min(), 0);
    EXPECT_EQ(top->min(), bottom->min());
    EXPECT_EQ(right->max(), left->max());
    EXPECT_FALSE(c->legend()->isVisible());
    EXPECT_TRUE(c->title().isEmpty());
}

// The left axis of each range of values, as it is drawn: the automatic range
// widened to the nearest ticks, a label at each of its ends and at every tick
// between, at most six intervals, and no label that reads as a negative zero.
TEST_F(ChartTest, LeftAxisLabelsEveryTickOfTheAutomaticRangeBothEndsIncluded) {
    const struct {
        std::vector<double> values;
        QStringList labels;  // from the bottom
    } cases[] = {
        {{53.12, 53.87}, {"53.0", "53.2", "53.4", "53.6", "53.8", "54.0"}},
        {{99, 100}, {"99.0", "99.2", "99.4", "99.6", "99.8", "100.0"}},
        {{5, 6}, {"5.0", "5.2", "5.4", "5.6", "5.8", "6.0"}},
        {{32, 33}, {"32.0", "32.2", "32.4", "32.6", "32.8", "33.0"}},
        {{110, 111}, {"110.0", "110.2", "110.4", "110.6", "110.8", "111.0"}},
        {{-1, 0}, {"-1.0", "-0.8", "-0.6", "-0.4", "-0.2", "0.0"}},
        {{-0.06, 0.02}, {"-0.06", "-0.04", "-0.02", "0.00", "0.02"}},
        {{1, 13}, {"0", "5", "10", "15"}},
        {{-8, -3}, {"-8", "-7", "-6", "-5", "-4", "-3"}},
        {{42}, {"41.0", "41.5", "42.0", "42.5", "43.0"}},
    };
    // Matches labels such as "-0", "-0." and "-0.00".
    const QRegularExpression negativeZero(QStringLiteral("^-0(\\.0*)?$"));
    TLineSeries& series = SeriesAtPosition(chart, 0);
    for (const auto& c : cases) {
        ClearSeries(series);
        for (double value : c.values) AppendSeriesValue(series, value, "", clBlue);
        const AxesShown shown = Shown(chart);
        SCOPED_TRACE(testing::Message() << shown);
        ASSERT_FALSE(shown.yLabels.isEmpty());
        // The tolerance scales with the span, so narrow and wide ranges are checked alike.
        const double tolerance = 1e-9 * (shown.yMax - shown.yMin);
        EXPECT_NEAR(shown.yLabels.front().toDouble(), shown.yMin, tolerance);
        EXPECT_NEAR(shown.yLabels.back().toDouble(), shown.yMax, tolerance);
        for (const QString& label : shown.yLabels) {
            EXPECT_FALSE(negativeZero.match(label).hasMatch()) << label.toStdString();
        }
        // Six intervals at most means seven labels: {53.12, 53.87} widens to 53.0..54.0 in five
        // steps of 0.2, and the single value 42 becomes 41.0..43.0 in steps of 0.5.
        EXPECT_LE(shown.yLabels.size() - 1, 6);
        ExpectTidyLabels(shown.yLabels);
        EXPECT_EQ(shown.yLabels, c.labels);
    }
}

// A zoom to a range whose top is a multiple of its step labels every multiple
// of the step inside it, the top one included, whatever its bottom.
TEST_F(ChartTest, ZoomLabelsEveryMultipleOfItsStepUpToItsTop) {
    const struct {
        std::vector<double> values;
        double min, max;  // the range that the zoom gives the left axis
        QStringList labels;
    } cases[] = {
        {{53.12, 53.87}, 53.25, 53.8, {"53.3", "53.4", "53.5", "53.6", "53.7", "53.8"}},
        {{-0.9, 0.9}, -0.3, 0.3, {"-0.3", "-0.2", "-0.1", "0.0", "0.1", "0.2", "0.3"}},
        {{99, 100}, 99.35, 99.6, {"99.35", "99.40", "99.45", "99.50", "99.55", "99.60"}},
    };
    TLineSeries& series = SeriesAtPosition(chart, 0);
    for (const auto& c : cases) {
        ClearSeries(series);
        for (double value : c.values) AppendSeriesValue(series, value, "", clBlue);
        // The chart is first drawn with its automatic range, so the range set next replaces one
        // already laid out.
        Shown(chart);
        // With the values 99 and 100, the range 99.35..99.6 gets a step of 0.05 and so two
        // decimals; 53.25..53.8 gets 0.1, and 53.25, no multiple of it, has no label.
        Axis(chart.chart(), Qt::AlignLeft)->setRange(c.min, c.max);
        const AxesShown shown = Shown(chart);
        SCOPED_TRACE(testing::Message() << shown);
        // The zoomed range is kept exactly, not widened to ticks as the automatic one is.
        EXPECT_EQ(shown.yMin, c.min);
        EXPECT_EQ(shown.yMax, c.max);
        EXPECT_EQ(shown.yLabels, c.labels);
    }
}

}  // namespace

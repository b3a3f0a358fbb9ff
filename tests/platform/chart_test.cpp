// The chart: its four operations, and what it draws from the points.
#include "platform/Chart.h"

#include "engine/exception.h"

#include <QChart>
#include <QCoreApplication>
#include <QLegend>
#include <QLineSeries>
#include <QValueAxis>

#include <gtest/gtest.h>

#include "tests/platform/qt_print.h"

#include <utility>

namespace {

constexpr TColor DarkPurple = 4194368;

class ChartTest : public testing::Test {
protected:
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
        QCoreApplication::processEvents();
        QList<QLineSeries*> lines;
        for (QAbstractSeries* s : chart.chart()->series()) lines << qobject_cast<QLineSeries*>(s);
        return lines;
    }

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
    EXPECT_TRUE(SeriesAtPosition(chart, 0).Points().empty());
}

TEST_F(ChartTest, EachSegmentIsDrawnInTheColourOfThePointItEndsAt) {
    TLineSeries& series = SeriesAtPosition(chart, 0);
    const TColor colors[] = {clBlue, clBlue, clBlue, clRed, clRed, DarkPurple};
    for (int i = 0; i < 6; ++i) AppendSeriesValue(series, i * 10, "", colors[i]);
    const QList<QLineSeries*> lines = Drawn();
    ASSERT_EQ(lines.size(), 3);
    // Points 0..2 in blue; 2..4 (the segments ending at the red points) in red; 4..5 in dark purple.
    EXPECT_EQ(lines[0]->pen().color(), QColor(0, 0, 255));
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
    EXPECT_TRUE(Drawn().isEmpty());
}

TEST_F(ChartTest, NothingIsRedrawnUntilTheHandlerReturns) {
    TLineSeries& series = SeriesAtPosition(chart, 2);
    for (int i = 0; i < 5; ++i) AppendSeriesValue(series, i, "", clGreen);
    EXPECT_TRUE(chart.chart()->series().isEmpty());
    EXPECT_EQ(Drawn().size(), 1);
}

TEST_F(ChartTest, BothAxesOnBothSidesScaledToAllPoints) {
    for (int i = 0; i <= 60; ++i) AppendSeriesValue(SeriesAtPosition(chart, 0), 10 + i, "", clBlue);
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

}  // namespace

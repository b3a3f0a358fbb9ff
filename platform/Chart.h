// The chart: line series whose points each carry a colour, the segment that
// ends at a point drawn in that point's colour; no markers, no legend, no
// title; both axes on both sides, scaled to every point shown; mouse zoom.
#pragma once

#include "platform/Controls.h"

#include <QCategoryAxis>
#include <QChartView>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// A colour of the platform: red in the low byte, then green, then blue.
using TColor = uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clBlue = 0xFF0000;

struct ChartPoint {
    double X;
    double Y;
    QString Label;
    TColor Color;
};

class TChart;

class TLineSeries {
public:
    TLineSeries(TChart& chart, QString title, TColor seriesColor);
    const QString& Title() const { return title_; }
    TColor SeriesColor() const { return seriesColor_; }
    const std::vector<ChartPoint>& Points() const { return points_; }

private:
    friend void ClearSeries(TLineSeries& series);
    friend int AppendSeriesValue(TLineSeries& series, double value, const QString& label, TColor color);

    TChart& chart_;
    QString title_;
    TColor seriesColor_;
    std::vector<ChartPoint> points_;
};

class TChart : public WithFocusMark<QChartView> {
    Q_OBJECT

public:
    explicit TChart(QWidget* parent = nullptr);
    ~TChart() override;

    // Adds a series at the end of the series list (the form does this four times).
    TLineSeries& AddSeries(const QString& title, TColor seriesColor);

    // Redraws the series from their points and rescales the axes to all
    // points: the same points always give the same axes.
    void Refresh();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend int ChartSeriesCount(const TChart& chart);
    friend TLineSeries& SeriesAtPosition(TChart& chart, int position);
    friend void ClearSeries(TLineSeries& series);
    friend int AppendSeriesValue(TLineSeries& series, double value, const QString& label, TColor color);

    // Asks for one Refresh when control is back in the message loop, however
    // many points are appended before that.
    void RequestRefresh();

    std::vector<std::unique_ptr<TLineSeries>> series_;
    QCategoryAxis* bottom_;
    QCategoryAxis* left_;
    QCategoryAxis* top_;    // shows the scale of bottom_
    QCategoryAxis* right_;  // shows the scale of left_
    bool refreshPending_ = false;
};

// A platform colour as a Qt colour.
QColor ToQColor(TColor color);

// The four chart operations that the curves use.
int ChartSeriesCount(const TChart& chart);
TLineSeries& SeriesAtPosition(TChart& chart, int position);  // position 0 .. count - 1
void ClearSeries(TLineSeries& series);
// Appends a point with Y = value and X = the number of points held before;
// returns the new point's index.
int AppendSeriesValue(TLineSeries& series, double value, const QString& label, TColor color);

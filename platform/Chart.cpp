#include "platform/Chart.h"

#include "engine/exception.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

QColor ToQColor(TColor color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

namespace {

// The most intervals between ticks that an axis shows.
constexpr int MaxIntervals = 6;

// A tick that lies within this fraction of a step outside the range stands on
// its end: the range's ends and the ticks are computed apart and can differ in
// the last bits.
constexpr double TickTolerance = 1e-6;

// The spacing of the ticks along an axis: 1, 2 or 5 times a power of ten.
struct TickSpacing {
    int mantissa;  // 1, 2 or 5
    int exponent;

    double Step() const {
        return exponent < 0 ? mantissa / std::pow(10.0, -exponent) : mantissa * std::pow(10.0, exponent);
    }
    // The decimals that the multiples of the step need.
    int Decimals() const { return std::max(0, -exponent); }
    // The next larger spacing.
    TickSpacing Coarser() const {
        if (mantissa == 1) return {2, exponent};
        if (mantissa == 2) return {5, exponent};
        return {1, exponent + 1};
    }
};

// The smallest spacing that divides `span` into at most MaxIntervals.
TickSpacing SpacingFor(double span) {
    const double least = span / MaxIntervals;
    if (!(least > 0) || !std::isfinite(least)) return {1, 0};
    TickSpacing spacing{1, static_cast<int>(std::floor(std::log10(least)))};
    while (spacing.Step() < least) spacing = spacing.Coarser();
    return spacing;
}

QCategoryAxis* NewAxis() {
    auto* axis = new QCategoryAxis;
    axis->setGridLineVisible(false);
    axis->setMinorGridLineVisible(false);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    return axis;
}

// Shows min..max on the axis and its twin on the other side of the plot, with
// a tick at every multiple of the spacing within it, the ends included, each
// labelled with the decimals that the spacing needs. Each tick is placed at
// its own value, so none is lost to rounding and no zero reads "-0". The axis
// labels the end of each category, so the first category starts a step below
// the range, where nothing is drawn.
void SetTicks(QCategoryAxis* axis, QCategoryAxis* twin, double min, double max, const TickSpacing& spacing) {
    const double step = spacing.Step();
    const double first = std::ceil(min / step - TickTolerance);
    const double last = std::floor(max / step + TickTolerance);
    for (QCategoryAxis* side : {axis, twin}) {
        side->setRange(min, max);
        for (const QString& label : side->categoriesLabels()) side->remove(label);
        side->setStartValue(min - step);
        for (int i = 0; first + i <= last && i <= MaxIntervals; ++i) {
            const double value = (first + i) * step + 0.0;  // + 0.0 makes a zero of -0 a plain 0
            side->append(QString::number(value, 'f', spacing.Decimals()), std::clamp(value, min, max));
        }
    }
}

// The number of intervals of the range low..high widened to the nearest ticks.
double WidenedIntervals(double low, double high, const TickSpacing& spacing) {
    return std::ceil(high / spacing.Step()) - std::floor(low / spacing.Step());
}

// The automatic scale of an axis that shows the values low..high: widened to
// the nearest ticks outside them, with the smallest spacing that keeps the
// widened range within MaxIntervals. A single value gets a unit of room on each
// side; an axis without values shows 0..1.
void Scale(QCategoryAxis* axis, QCategoryAxis* twin, double low, double high) {
    if (low > high) {
        low = 0;
        high = 1;
    } else if (low == high) {
        low -= 1;
        high += 1;
    }
    TickSpacing spacing = SpacingFor(high - low);
    // Widening can add an interval to those of the span; the next spacing at
    // least doubles the step, which leaves room for it.
    if (WidenedIntervals(low, high, spacing) > MaxIntervals) spacing = spacing.Coarser();
    const double step = spacing.Step();
    SetTicks(axis, twin, std::floor(low / step) * step, std::ceil(high / step) * step, spacing);
}

// A range set on the axis other than by the automatic scale (a zoom) gets the
// ticks that its span needs, on both sides; the automatic scale sets its own
// ticks after its range.
void FollowZoom(QCategoryAxis* axis, QCategoryAxis* twin) {
    QObject::connect(axis, &QValueAxis::rangeChanged, axis,
                     [axis, twin](qreal min, qreal max) { SetTicks(axis, twin, min, max, SpacingFor(max - min)); });
}

}  // namespace

TLineSeries::TLineSeries(TChart& chart, QString title, TColor seriesColor)
    : chart_(chart), title_(std::move(title)), seriesColor_(seriesColor) {}

TChart::TChart(QWidget* parent)
    : WithFocusMark<QChartView>(new QChart, parent),
      bottom_(NewAxis()),
      left_(NewAxis()),
      top_(NewAxis()),
      right_(NewAxis()) {
    QChart* c = chart();
    c->legend()->hide();
    c->addAxis(bottom_, Qt::AlignBottom);
    c->addAxis(left_, Qt::AlignLeft);
    c->addAxis(top_, Qt::AlignTop);
    c->addAxis(right_, Qt::AlignRight);
    FollowZoom(bottom_, top_);
    FollowZoom(left_, right_);
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::RectangleRubberBand);
    Refresh();
}

TChart::~TChart() = default;

TLineSeries& TChart::AddSeries(const QString& title, TColor seriesColor) {
    series_.push_back(std::make_unique<TLineSeries>(*this, title, seriesColor));
    RequestRefresh();
    return *series_.back();
}

void TChart::RequestRefresh() {
    if (refreshPending_) return;
    refreshPending_ = true;
    QMetaObject::invokeMethod(this, [this] { Refresh(); }, Qt::QueuedConnection);
}

// Each run of segments of one colour becomes one Qt line series: the segment
// that ends at a point takes that point's colour.
void TChart::Refresh() {
    refreshPending_ = false;
    QChart* c = chart();
    c->removeAllSeries();

    double minX = std::numeric_limits<double>::infinity();
    double maxX = -minX;
    double minY = minX;
    double maxY = maxX;
    for (const auto& series : series_) {
        const std::vector<ChartPoint>& points = series->Points();
        for (const ChartPoint& p : points) {
            minX = std::min(minX, p.X);
            maxX = std::max(maxX, p.X);
            minY = std::min(minY, p.Y);
            maxY = std::max(maxY, p.Y);
        }
        for (size_t end = 1; end < points.size();) {
            const TColor color = points[end].Color;
            auto* run = new QLineSeries;
            run->append(points[end - 1].X, points[end - 1].Y);
            for (; end < points.size() && points[end].Color == color; ++end) {
                run->append(points[end].X, points[end].Y);
            }
            QPen pen(ToQColor(color));
            pen.setWidth(1);
            run->setPen(pen);
            run->setPointsVisible(false);
            c->addSeries(run);
            run->attachAxis(bottom_);
            run->attachAxis(left_);
            connect(run, &QLineSeries::hovered, this,
                    [this](const QPointF&, bool over) { viewport()->setCursor(over ? Qt::CrossCursor : Qt::ArrowCursor); });
        }
    }
    // The scale depends on the points alone: a zoom is forgotten.
    if (c->isZoomed()) c->zoomReset();
    Scale(bottom_, top_, minX, maxX);
    Scale(left_, right_, minY, maxY);
}

// The right button undoes the zoom: back to the automatic scale.
void TChart::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton) {
        QChartView::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    Refresh();
}

int ChartSeriesCount(const TChart& chart) { return static_cast<int>(chart.series_.size()); }

TLineSeries& SeriesAtPosition(TChart& chart, int position) {
    if (position < 0 || position >= ChartSeriesCount(chart)) {
        throw Exception("List index out of bounds (" + std::to_string(position) + ")");
    }
    return *chart.series_[static_cast<size_t>(position)];
}

void ClearSeries(TLineSeries& series) {
    series.points_.clear();
    series.chart_.RequestRefresh();
}

int AppendSeriesValue(TLineSeries& series, double value, const QString& label, TColor color) {
    const int index = static_cast<int>(series.points_.size());
    series.points_.push_back(ChartPoint{static_cast<double>(index), value, label, color});
    series.chart_.RequestRefresh();
    return index;
}

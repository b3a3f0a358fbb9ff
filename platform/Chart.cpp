#include "platform/Chart.h"

#include "engine/exception.h"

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
constexpr double MaxIntervals = 6;

// The spacing of the ticks along an axis that shows `span`: 1, 2 or 5 times a
// power of ten, the smallest that divides the span into at most MaxIntervals,
// and the decimals that its multiples need.
struct TickSpacing {
    double step;
    int decimals;
};

TickSpacing SpacingFor(double span) {
    if (!(span > 0) || !std::isfinite(span)) return {1, 0};
    int exponent = static_cast<int>(std::floor(std::log10(span / MaxIntervals)));
    double power = std::pow(10.0, exponent);
    double mantissa = 1;
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        mantissa = m;
        if (m * power * MaxIntervals >= span) break;
    }
    if (mantissa == 10) {
        mantissa = 1;
        ++exponent;
        power *= 10;
    }
    return {mantissa * power, std::max(0, -exponent)};
}

// Ticks at every multiple of the spacing within the axis's range, labelled
// with the digits that the spacing needs.
void SetTicks(QValueAxis* axis, const TickSpacing& spacing) {
    axis->setTickAnchor(0);
    axis->setTickInterval(spacing.step);
    axis->setLabelFormat(QStringLiteral("%.") + QString::number(spacing.decimals) + QStringLiteral("f"));
}

QValueAxis* NewAxis() {
    auto* axis = new QValueAxis;
    axis->setGridLineVisible(false);
    axis->setMinorGridLineVisible(false);
    axis->setTickType(QValueAxis::TicksDynamic);
    return axis;
}

// The automatic scale of an axis that shows the values low..high: widened to
// the nearest ticks outside them. A single value gets a unit of room on each
// side; an axis without values shows 0..1.
void Scale(QValueAxis* axis, double low, double high) {
    if (low > high) {
        low = 0;
        high = 1;
    } else if (low == high) {
        low -= 1;
        high += 1;
    }
    const TickSpacing spacing = SpacingFor(high - low);
    SetTicks(axis, spacing);
    axis->setRange(std::floor(low / spacing.step) * spacing.step, std::ceil(high / spacing.step) * spacing.step);
}

// The twin shows the scale of its axis on the other side of the plot.
void ShowOnTwin(const QValueAxis* axis, QValueAxis* twin) {
    twin->setTickAnchor(axis->tickAnchor());
    twin->setTickInterval(axis->tickInterval());
    twin->setLabelFormat(axis->labelFormat());
    twin->setRange(axis->min(), axis->max());
}

// A range set other than by the automatic scale (a zoom) gets the ticks that
// its span needs.
void Mirror(QValueAxis* axis, QValueAxis* twin, const bool& scaling) {
    QObject::connect(axis, &QValueAxis::rangeChanged, twin, [axis, twin, &scaling](qreal min, qreal max) {
        if (!scaling) SetTicks(axis, SpacingFor(max - min));
        ShowOnTwin(axis, twin);
    });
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
    Mirror(bottom_, top_, scaling_);
    Mirror(left_, right_, scaling_);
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
    scaling_ = true;
    Scale(bottom_, minX, maxX);
    Scale(left_, minY, maxY);
    scaling_ = false;
    ShowOnTwin(bottom_, top_);
    ShowOnTwin(left_, right_);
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

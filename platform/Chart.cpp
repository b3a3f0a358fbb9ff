#include "platform/Chart.h"

#include "engine/exception.h"

#include <QChart>
#include <QLineSeries>
#include <QMetaObject>
#include <QPen>

#include <algorithm>
#include <limits>
#include <utility>

QColor ToQColor(TColor color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

namespace {

QValueAxis* NewAxis() {
    auto* axis = new QValueAxis;
    axis->setGridLineVisible(false);
    axis->setMinorGridLineVisible(false);
    // Whole numbers print as such (the point numbers 0..60); a zoomed scale
    // may show fractions.
    axis->setLabelFormat(QStringLiteral("%.10g"));
    return axis;
}

// Sets the axis to [low, high] widened to round numbers; a single value gets
// a unit of room on each side.
void Scale(QValueAxis* axis, double low, double high) {
    if (low == high) {
        low -= 1;
        high += 1;
    }
    axis->setRange(low, high);
    axis->applyNiceNumbers();
}

void Mirror(QValueAxis* from, QValueAxis* to) {
    QObject::connect(from, &QValueAxis::rangeChanged, to, [to](qreal min, qreal max) { to->setRange(min, max); });
    QObject::connect(from, &QValueAxis::tickCountChanged, to, &QValueAxis::setTickCount);
}

}  // namespace

TLineSeries::TLineSeries(TChart& chart, QString title, TColor seriesColor)
    : chart_(chart), title_(std::move(title)), seriesColor_(seriesColor) {}

TChart::TChart(QWidget* parent)
    : QChartView(new QChart, parent), bottom_(NewAxis()), left_(NewAxis()), top_(NewAxis()), right_(NewAxis()) {
    QChart* c = chart();
    c->legend()->hide();
    c->addAxis(bottom_, Qt::AlignBottom);
    c->addAxis(left_, Qt::AlignLeft);
    c->addAxis(top_, Qt::AlignTop);
    c->addAxis(right_, Qt::AlignRight);
    Mirror(bottom_, top_);
    Mirror(left_, right_);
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
    if (minX > maxX) {  // no points at all
        minX = maxX = minY = maxY = 0;
    }
    Scale(bottom_, minX, maxX);
    Scale(left_, minY, maxY);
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

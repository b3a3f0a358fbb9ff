// What a chart really draws along its axes, read from its scene as a user
// reads it, and the checks that the labels of an axis are tidy.
#pragma once

#include "platform/Chart.h"

#include <QChart>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QStringList>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <utility>
#include <vector>

// What the chart shows on its axes: the range of the bottom and the left axis
// and the labels drawn along them, in order from the origin. The top and the
// right axis must show the same labels.
struct AxesShown {
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    QStringList xLabels, yLabels;
    bool operator==(const AxesShown&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const AxesShown& a) {
    return out << "x " << a.xMin << ".." << a.xMax << " [" << a.xLabels.join(' ').toStdString() << "] y " << a.yMin
               << ".." << a.yMax << " [" << a.yLabels.join(' ').toStdString() << "]";
}

inline AxesShown Shown(TChart& chart) {
    // The redraw that the chart asked for, then the layout of the axes that it changed.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QChart* c = chart.chart();
    AxesShown shown;
    for (QAbstractAxis* axis : c->axes()) {
        const auto* v = qobject_cast<QValueAxis*>(axis);
        if (axis->alignment() == Qt::AlignBottom) {
            shown.xMin = v->min();
            shown.xMax = v->max();
        } else if (axis->alignment() == Qt::AlignLeft) {
            shown.yMin = v->min();
            shown.yMax = v->max();
        }
    }
    // The labels, by the side of the plot area that they stand on.
    const QRectF plot = c->plotArea();
    std::vector<std::pair<double, QString>> bottom, top, left, right;
    for (QGraphicsItem* item : c->scene()->items()) {
        const auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (!text || !text->isVisible() || text->toPlainText().isEmpty()) continue;
        const QPointF at = text->sceneBoundingRect().center();
        if (at.y() > plot.bottom()) bottom.emplace_back(at.x(), text->toPlainText());
        else if (at.y() < plot.top()) top.emplace_back(at.x(), text->toPlainText());
        else if (at.x() < plot.left()) left.emplace_back(-at.y(), text->toPlainText());
        else if (at.x() > plot.right()) right.emplace_back(-at.y(), text->toPlainText());
    }
    auto labels = [](std::vector<std::pair<double, QString>> placed) {
        std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        QStringList texts;
        for (const auto& p : placed) texts << p.second;
        return texts;
    };
    shown.xLabels = labels(bottom);
    shown.yLabels = labels(left);
    EXPECT_EQ(labels(top), shown.xLabels);
    EXPECT_EQ(labels(right), shown.yLabels);
    return shown;
}

// The numbers of a list of labels, and how many decimals each carries.
inline std::vector<double> Values(const QStringList& labels) {
    std::vector<double> values;
    for (const QString& label : labels) values.push_back(label.toDouble());
    return values;
}

inline int Decimals(const QString& label) {
    const qsizetype point = label.indexOf(u'.');
    return point < 0 ? 0 : int(label.size() - point - 1);
}

// Labels at equal steps, each with just the decimals that the step needs.
inline void ExpectTidyLabels(const QStringList& labels) {
    ASSERT_GE(labels.size(), 2) << labels.join(' ').toStdString();
    const std::vector<double> values = Values(labels);
    const double step = values[1] - values[0];
    int needed = 0;
    while (std::abs(step * std::pow(10.0, needed) - std::round(step * std::pow(10.0, needed))) > 1e-6) ++needed;
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(Decimals(labels[qsizetype(i)]), needed) << labels.join(' ').toStdString();
        if (i > 0) {
            EXPECT_NEAR(values[i] - values[i - 1], step, 1e-9) << labels.join(' ').toStdString();
        }
    }
}

// Puts `widgets` into `window`, one below the other, and shows the window as
// the active one, so that focus and keys reach them as they reach a user's.
#pragma once

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <initializer_list>

inline bool ShowInColumn(QWidget& window, std::initializer_list<QWidget*> widgets) {
    auto* column = new QVBoxLayout(&window);
    for (QWidget* widget : widgets) column->addWidget(widget);
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

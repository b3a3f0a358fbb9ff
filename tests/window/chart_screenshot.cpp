// Draws four curves on the page "Graphic" of the real window, as a user does
// with the buttons, and saves a picture of the window.
// Usage: chart_screenshot [PNG]   (default chart.png)
// The window runs in a fresh temporary directory, so that no settings file is
// read or written. Exit code 0 when the picture is saved; 1 when a curve
// raised an error or the picture cannot be written.
#include "window/Calc.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    const QString target =
        QFileInfo(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("chart.png")).absoluteFilePath();

    QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path())) {
        std::fprintf(stderr, "no temporary directory\n");
        return 1;
    }
    int errors = 0;
    SetErrorBoxHook([&errors](const QString&, const QString& text) {
        std::fprintf(stderr, "error box: %s\n", text.toLocal8Bit().constData());
        ++errors;
    });

    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }
    form.CNum->SetText(QStringLiteral("1000"));
    form.MyArt->setCurrentIndex(3);

    // Four curves of percentages, one in each series: (function, variable).
    const int curves[4][2] = {{2, 0}, {3, 0}, {1, 1}, {3, 2}};
    for (const auto& curve : curves) {
        form.GraphFunction->SetItemIndex(curve[0]);
        form.GraphVar->SetItemIndex(curve[1]);
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    }
    QTest::qWait(300);  // the chart repaints once control is back in the loop

    if (errors != 0) return 1;
    if (!form.grab().save(target, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", target.toLocal8Bit().constData());
        return 1;
    }
    std::printf("%s\n", target.toLocal8Bit().constData());
    return 0;
}

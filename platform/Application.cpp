#include "platform/Application.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMessageBox>
#include <QPointer>
#include <QProxyStyle>
#include <QThread>
#include <QToolTip>

#include <clocale>
#include <utility>

namespace {

ErrorBoxHook errorBoxHook;
int16_t screenCursor = crDefault;
QPointer<TForm> mainForm;
// True while the application ends without a close request (the desktop
// session ends): windows then close without FormClose.
bool endingWithoutCloseRequest = false;

// Hints show after the pointer has rested on their control for HintPause ms
// and hide after HintHidePause ms.
constexpr int HintPause = 500;
constexpr int HintHidePause = 2500;

class HintStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay) return HintPause;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

// ---- Application object -------------------------------------------------

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The toolkit takes the whole locale from the environment; numbers in
    // printf-formatted text always use a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    setStyle(new HintStyle);
    // The forms' font "MS Sans Serif" is not found on this platform; a sans
    // serif of the same metrics as Arial, with its narrow digits, takes its place.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial")});
}

// The last line of defence; handlers connected to controls' signals are
// caught earlier, by RunEventHandler.
bool TApplication::notify(QObject* receiver, QEvent* event) {
    // A hint is the nearest hint of the control under the pointer or of a
    // control around it.
    if (event->type() == QEvent::ToolTip && receiver->isWidgetType()) {
        for (auto* widget = static_cast<QWidget*>(receiver); widget; widget = widget->parentWidget()) {
            if (!widget->toolTip().isEmpty()) {
                const auto* help = static_cast<QHelpEvent*>(event);
                QToolTip::showText(help->globalPos(), widget->toolTip(), widget, {}, HintHidePause);
                return true;
            }
            if (widget->isWindow()) break;
        }
    }
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ApplicationShowException(e);
        return true;
    }
}

bool TApplication::event(QEvent* event) {
    if (event->type() != QEvent::Quit) return QApplication::event(event);
    endingWithoutCloseRequest = true;
    const bool handled = QApplication::event(event);
    endingWithoutCloseRequest = false;
    return handled;
}

QString TitleFromFileName(const QString& filePath) {
    QString name = QFileInfo(filePath).fileName();
    name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    if (name.size() > 1) name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString ApplicationTitle() { return TitleFromFileName(QCoreApplication::applicationFilePath()); }

void ApplicationInitialize() {}

int ApplicationRun() {
    if (mainForm) mainForm->show();
    return QCoreApplication::exec();
}

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.') return message + u'.';
    return message;
}

void ApplicationShowException(const std::exception& e) {
    const QString caption = ApplicationTitle();
    const QString text = ErrorBoxText(QString::fromUtf8(e.what()));
    if (errorBoxHook) {
        errorBoxHook(caption, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    box.exec();
}

void RunEventHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ApplicationShowException(e);
    }
}

void SetErrorBoxHook(ErrorBoxHook hook) { errorBoxHook = std::move(hook); }

// ---- Screen cursor ------------------------------------------------------

int16_t ScreenCursor() { return screenCursor; }

// At most one override cursor is ever installed: the one of the current id.
void SetScreenCursor(int16_t cursor) {
    if (cursor == screenCursor) return;
    const bool gui = QGuiApplication::instance() != nullptr;
    if (gui && screenCursor != crDefault) QGuiApplication::restoreOverrideCursor();
    screenCursor = cursor;
    if (gui && cursor != crDefault) {
        QGuiApplication::setOverrideCursor(QCursor(cursor == crHourGlass ? Qt::WaitCursor : Qt::ArrowCursor));
    }
}

HourGlassFrame::HourGlassFrame() : kept_(ScreenCursor()) { SetScreenCursor(crHourGlass); }

HourGlassFrame::~HourGlassFrame() { SetScreenCursor(kept_); }

// ---- Form ---------------------------------------------------------------

TForm::TForm(QWidget* parent) : QWidget(parent) {
    if (!mainForm) mainForm = this;
}

void TForm::CloseForm() { close(); }

void TForm::FormClose(TCloseAction&) {}

void TForm::closeEvent(QCloseEvent* event) {
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (endingWithoutCloseRequest || (app != nullptr && app->isSavingSession())) {
        event->accept();
        return;
    }
    TCloseAction action = TCloseAction::Hide;
    try {
        FormClose(action);
    } catch (const std::exception& e) {
        ApplicationShowException(e);
        event->ignore();
        return;
    }
    if (action == TCloseAction::None) {
        event->ignore();
        return;
    }
    if (this == mainForm) {
        event->accept();
        // Ends the message loop once control is back in it.
        if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
        return;
    }
    switch (action) {
    case TCloseAction::Minimize:
        event->ignore();
        showMinimized();
        break;
    case TCloseAction::Free:
        event->accept();
        deleteLater();
        break;
    default:
        event->accept();
        break;
    }
}

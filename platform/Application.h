// The application object, the form base, the screen cursor and the error box.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <new>

#include "engine/exception.h"

// The application object. Its event dispatch catches an Exception that
// escapes any event handler and shows it in the error box; the loop goes on.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

protected:
    bool event(QEvent* event) override;
};

// The title: the program file's name without its folder and without
// everything from its first '.', every letter after the first in lower case.
QString ApplicationTitle();
QString TitleFromFileName(const QString& filePath);  // the same rule for any file

void ApplicationInitialize();  // no initialisation hook is installed: does nothing
int ApplicationRun();          // shows the main window and runs the message loop

// Creates a form and stores it in `reference` before its construction begins,
// so that code run during the construction finds it there; when the
// construction fails, `reference` is reset to empty and the exception goes on.
template <class Form>
void ApplicationCreateForm(Form*& reference) {
    void* storage = ::operator new(sizeof(Form));
    reference = static_cast<Form*>(storage);
    try {
        reference = ::new (storage) Form();
    } catch (...) {
        reference = nullptr;
        ::operator delete(storage);
        throw;
    }
}

// The error box: the message (with "." added when it is not empty and its last
// character's code is greater than that of '.'), the application's title as
// caption, the error icon and one OK button.
void ApplicationShowException(const std::exception& e);
QString ErrorBoxText(const QString& message);

// Runs an event handler as the message dispatch does: an exception that
// escapes it is shown in the error box, and the loop goes on. Qt's widget code
// is built without exception support, so an exception unwinding through it
// skips its clean-up (and leaks); handlers connected to a control's signal
// are therefore run through here, so that nothing unwinds past them.
void RunEventHandler(const std::function<void()>& handler);

// Connects a button's click to a handler of a form, run by RunEventHandler.
template <class Form>
void ConnectClick(QAbstractButton* button, Form* form, void (Form::*handler)()) {
    QObject::connect(button, &QAbstractButton::clicked, form,
                     [form, handler] { RunEventHandler([form, handler] { (form->*handler)(); }); });
}

// Test seam: while a hook is set, the error box is not shown; the hook gets
// its caption and text instead. An empty function shows the box again.
using ErrorBoxHook = std::function<void(const QString& caption, const QString& text)>;
void SetErrorBoxHook(ErrorBoxHook hook);

// The screen cursor, as cursor ids: crDefault 0, crHourGlass -11 (the wait
// cursor). Setting it takes effect at once over all of the program's windows.
inline constexpr int16_t crDefault = 0;
inline constexpr int16_t crHourGlass = -11;
int16_t ScreenCursor();
void SetScreenCursor(int16_t cursor);

// The hourglass frame of an analysis: keeps the screen cursor, shows the
// hourglass, and sets the kept cursor back however the scope ends.
class HourGlassFrame {
public:
    HourGlassFrame();
    ~HourGlassFrame();
    HourGlassFrame(const HourGlassFrame&) = delete;
    HourGlassFrame& operator=(const HourGlassFrame&) = delete;

private:
    int16_t kept_;
};

enum class TCloseAction { None, Hide, Free, Minimize };

// The platform's form; the first one constructed becomes the main window.
// CloseForm is the close request; the close box, Alt+F4 and the system menu
// make the same request. It runs FormClose with the action "hide"; unless an
// Exception escapes FormClose (which the error box then shows, the window
// staying open) the main window closes and the message loop ends. When the
// desktop session ends, the program ends without FormClose.
class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr);
    void CloseForm();

protected:
    virtual void FormClose(TCloseAction& action);
    void closeEvent(QCloseEvent* event) override;
};

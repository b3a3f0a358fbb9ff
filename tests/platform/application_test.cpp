// The application object: error box, exceptions from handlers, the screen
// cursor and the close request of a form.
#include "platform/Application.h"
#include "platform/Controls.h"

#include "engine/exception.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include "tests/platform/qt_print.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Records what the error box would show.
class ErrorBoxes : public testing::Test {
protected:
    // Every error box the application would show is recorded here as its caption and text, in the
    // order shown, so each test reads the boxes from shown.
    void SetUp() override {
        SetErrorBoxHook([this](const QString& caption, const QString& text) { shown.emplace_back(caption, text); });
    }
    // The empty hook is put back after each test, so tests outside this fixture, such as the one
    // that inspects the real message box, reach the box itself.
    void TearDown() override { SetErrorBoxHook({}); }

    std::vector<std::pair<QString, QString>> shown;
};

// The cases follow the last character: "Stop!" ends in '!', which sorts below '.', and stays as it
// is; "a/" ends in '/', just above '.', and gains a full stop, as "12" does with its '2'; the
// empty text has no last character and stays empty.
TEST(ErrorBoxText, AddsAFullStopAfterACharacterAboveIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"Invalid floating point operation", "Invalid floating point operation."},
        {"Floating point division by zero", "Floating point division by zero."},
        {"Done.", "Done."},
        {"Stop!", "Stop!"},  // '!' comes before '.'
        {"a-", "a-"},        // '-' comes just before '.'
        {"a/", "a/."},       // '/' comes just after '.'
        {"12", "12."},
        {"", ""},
    };
    for (auto [message, text] : cases) EXPECT_EQ(ErrorBoxText(message), QString(text)) << message;
}

TEST(Hints, ShowAfterHalfASecondWithTheTextOfTheControlUnderThePointer) {
    // The style's wake-up delay is checked to be 500 ms, but the help event below is sent
    // directly, so the test itself never waits for it.
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);

    TMemo memo;
    memo.setToolTip("The army is shown in the order infantry, a cavalry, artillery, morals");
    memo.resize(200, 100);
    memo.show();
    // The event carries the point in viewport coordinates and mapped to the screen, and goes to
    // the viewport, the widget under the pointer in the scrolling memo.
    QHelpEvent help(QEvent::ToolTip, QPoint(10, 10), memo.viewport()->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(memo.viewport(), &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), memo.toolTip());
    QToolTip::hideText();
}

TEST(ApplicationTitle, FileNameWithoutFolderAndExtensionsInLowerCaseAfterTheFirst) {
    // Only the part after the last slash counts, cut at its first dot: "/a.b/c.d/XyZ" ignores the
    // dots in its folders and gives "Xyz", first letter kept and the rest lowered, while
    // "/opt/.hidden" has its dot first and gives an empty title.
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/VELLMARK.EXE", "Vellmark"},
        {"/opt/qorvat", "qorvat"},
        {"/home/u/My.Program.exe", "My"},
        {"/a.b/c.d/XyZ", "Xyz"},
        {"/opt/.hidden", ""},
        {"/opt/B", "B"},
    };
    for (auto [path, title] : cases) EXPECT_EQ(TitleFromFileName(path), QString(title)) << path;
    EXPECT_EQ(ApplicationTitle(), "platform_tests");
}

TEST_F(ErrorBoxes, ShowExceptionUsesTheTitleAndTheTextRule) {
    ApplicationShowException(EInvalidOp());
    ApplicationShowException(Exception("Text exceeds memo capacity"));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].first, ApplicationTitle());
    EXPECT_EQ(shown[0].second, "Invalid floating point operation.");
    EXPECT_EQ(shown[1].second, "Text exceeds memo capacity.");
}

TEST(ErrorBox, IsAModalBoxWithTheErrorIconAndOneOkButton) {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // A zero-delay timer fires only once the modal box's own event loop runs, so this lambda
    // inspects the box from inside the blocking call and accepts it, which lets
    // ApplicationShowException return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        box->accept();
    });
    ApplicationShowException(EZeroDivide());
    EXPECT_EQ(caption, ApplicationTitle());
    EXPECT_EQ(text, "Floating point division by zero.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, QMessageBox::Ok);
}

// A form with a button whose click handler can fail.
class ClickForm : public TForm {
public:
    ClickForm() {
        auto* column = new QVBoxLayout(this);
        column->addWidget(button);
        column->addWidget(field);
        button->setText("Calculate Average");
        // ConnectClick routes the button's click to ButtonClick, so the mouse clicks and the Space
        // key below both reach the handler.
        ConnectClick(button, this, &ClickForm::ButtonClick);
    }

    void ButtonClick() {
        // Counted before the throw, so clicks tells how often the handler ran even when it failed,
        // while finished counts only the runs that got past the throw.
        ++clicks;
        if (fail) throw EInvalidOp();
        ++finished;
    }

    TButton* button = new TButton;
    TMaskEdit* field = new TMaskEdit;
    int clicks = 0;
    int finished = 0;
    bool fail = true;
};

TEST_F(ErrorBoxes, ExceptionFromAClickHandlerIsShownAndTheWindowGoesOn) {
    ClickForm form;
    form.show();
    QTest::mouseClick(form.button, Qt::LeftButton);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, ApplicationTitle());
    EXPECT_EQ(shown[0].second, "Invalid floating point operation.");
    EXPECT_EQ(form.finished, 0);
    EXPECT_TRUE(form.isVisible());
    // The button is not left pressed after the failed click.
    EXPECT_FALSE(form.button->isDown());

    // The same button and the other controls keep working.
    form.fail = false;
    QTest::mouseClick(form.button, Qt::LeftButton);
    form.button->setFocus();
    QTest::keyClick(form.button, Qt::Key_Space);
    // One failed click, one good click and one Space press make three runs, the last two of which
    // finish, with no new box.
    EXPECT_EQ(form.clicks, 3);
    EXPECT_EQ(form.finished, 2);
    EXPECT_EQ(shown.size(), 1u);
    form.field->setFocus();
    form.field->SetText("");
    QTest::keyClicks(form.field, "42");
    // The field reads back "42" followed by three spaces, not just the typed characters.
    EXPECT_EQ(form.field->Text(), "42   ");
}

// Whatever else escapes an event handler is caught by the message dispatch.
TEST_F(ErrorBoxes, ExceptionEscapingAnEventReachesTheErrorBox) {
    QObject receiver;
    int after = 0;
    // Both calls are queued on the receiver; the first throws and the second only counts, so after
    // being 1 shows the dispatch went on past the exception.
    QMetaObject::invokeMethod(&receiver, [] { throw EZeroDivide(); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(&receiver, [&after] { ++after; }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].second, "Floating point division by zero.");
    EXPECT_EQ(after, 1);
}

// A form that notes, during its construction, whether the reference given to
// ApplicationCreateForm already holds it; it can fail to be built.
class ProbeForm : public TForm {
public:
    // ApplicationCreateForm takes this pointer by reference; the constructor compares it with this
    // to learn whether it was written before the constructor body ran.
    static inline ProbeForm* reference = nullptr;
    static inline bool foundItself = false;
    static inline bool fail = false;
    ProbeForm() {
        foundItself = reference == this;
        // The comparison comes before the throw, so the failing case also records what the
        // reference held during construction.
        if (fail) throw Exception("The form could not be built");
    }
};

TEST(ApplicationCreateForm, StoresTheFormBeforeItsConstructionAndEmptiesItOnFailure) {
    ApplicationCreateForm(ProbeForm::reference);
    ASSERT_NE(ProbeForm::reference, nullptr);
    EXPECT_TRUE(ProbeForm::foundItself);
    delete ProbeForm::reference;

    ProbeForm::reference = nullptr;
    ProbeForm::foundItself = false;
    ProbeForm::fail = true;
    // foundItself still becomes true, so the reference held the form while it was built, and after
    // the throw it is null again, pointing at no failed form.
    EXPECT_THROW(ApplicationCreateForm(ProbeForm::reference), Exception);
    EXPECT_TRUE(ProbeForm::foundItself);
    EXPECT_EQ(ProbeForm::reference, nullptr);
    ProbeForm::fail = false;
}

TEST(ScreenCursor, HourGlassFrameShowsTheWaitCursorAndGivesTheKeptOneBack) {
    ASSERT_EQ(ScreenCursor(), crDefault);
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        HourGlassFrame outer;
        EXPECT_EQ(ScreenCursor(), crHourGlass);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        try {
            // The inner frame ends by stack unwinding and gives back the cursor kept at its start,
            // the outer hourglass, so the override stays in place.
            HourGlassFrame inner;
            throw EInvalidOp();
        } catch (const Exception&) {
        }
        EXPECT_EQ(ScreenCursor(), crHourGlass);
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    // Only the end of the outermost frame brings back the default cursor and removes the override.
    EXPECT_EQ(ScreenCursor(), crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    try {
        HourGlassFrame frame;
        throw EZeroDivide();
    } catch (const Exception&) {
    }
    EXPECT_EQ(ScreenCursor(), crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Setting the same cursor twice installs it once.
    SetScreenCursor(crHourGlass);
    SetScreenCursor(crHourGlass);
    SetScreenCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A form that counts its close events and can fail in them.
class CountingForm : public TForm {
public:
    int closes = 0;
    bool fail = false;

protected:
    // The close request is expected to offer the action Hide; an exception thrown here goes to the
    // error box, not to the caller of CloseForm.
    void FormClose(TCloseAction& action) override {
        ++closes;
        EXPECT_EQ(action, TCloseAction::Hide);
        if (fail) throw Exception("Cannot create file \"qorvat.cfg\"");
    }
};

TEST_F(ErrorBoxes, CloseRequestRunsFormCloseOnceAndAnExceptionKeepsTheWindowOpen) {
    CountingForm form;
    form.show();
    form.fail = true;
    form.CloseForm();
    EXPECT_EQ(form.closes, 1);
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(shown.size(), 1u);
    // The message ends in '"', which sorts below '.', so no full stop is added.
    EXPECT_EQ(shown[0].second, "Cannot create file \"qorvat.cfg\"");  // '"' comes before '.'

    form.fail = false;
    form.CloseForm();
    EXPECT_EQ(form.closes, 2);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ErrorBoxes, CloseBoxMakesTheSameRequest) {
    CountingForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.windowHandle()->close();
    EXPECT_EQ(form.closes, 1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(shown.empty());
}

// A guard against a hanging loop; it is no check of time.
class LoopGuard {
public:
    // A single-shot timer ends the message loop with code 99 after 60 seconds, so a test whose
    // loop never ends fails on its expected 0 instead of hanging.
    LoopGuard() {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        timer_.start(60000);
    }

private:
    QTimer timer_;
};

TEST_F(ErrorBoxes, ClosingTheMainWindowEndsTheMessageLoop) {
    // Declared first, so it is the first form alive and becomes the main window.
    CountingForm main;  // the first form alive: the main window
    CountingForm other;
    LoopGuard guard;
    // The timer fires once ApplicationRun's loop is running; closing other leaves the loop going,
    // and only the close of main ends it with code 0.
    QTimer::singleShot(0, &other, [&] {
        other.CloseForm();  // not the main window: the loop goes on
        main.CloseForm();
    });
    ApplicationInitialize();
    EXPECT_EQ(ApplicationRun(), 0);
    EXPECT_EQ(main.closes, 1);
    EXPECT_EQ(other.closes, 1);
    EXPECT_FALSE(main.isVisible());
}

TEST_F(ErrorBoxes, FailedCloseOfTheMainWindowKeepsTheLoopRunning) {
    CountingForm main;
    main.fail = true;
    LoopGuard guard;
    QTimer::singleShot(0, &main, [&] {
        main.CloseForm();
        EXPECT_TRUE(main.isVisible());
        main.fail = false;
        // The second close is queued rather than made here, so it runs from the loop after the
        // failed one has returned, and this time ends the loop.
        QTimer::singleShot(0, &main, [&] { main.CloseForm(); });
    });
    EXPECT_EQ(ApplicationRun(), 0);
    EXPECT_EQ(main.closes, 2);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(ErrorBoxes, EndOfSessionEndsTheProgramWithoutFormClose) {
    CountingForm main;
    LoopGuard guard;
    // quit ends the loop without any close request, so FormClose is never run.
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    EXPECT_EQ(ApplicationRun(), 0);
    EXPECT_EQ(main.closes, 0);
}

}  // namespace

// The main window: every control at its form value, the exit path, the error
// box, and the settings file read at start and written at close.
#include "tests/window/window_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file of the default lines with some of them replaced (line numbers from 1).
std::string FileWith(std::initializer_list<std::pair<int, std::string>> changes) {
    // Starts from the 27 default lines, so a file built here differs from a default window's
    // output only in the changed lines, and comparing Close() against it checks every other line
    // as well.
    std::vector<std::string> lines = DefaultLines;
    for (const auto& [line, text] : changes) {
        lines.at(static_cast<size_t>(line - 1)) = text;
    }
    // Each line gets CR LF, the break the writer uses, so the result can be compared byte for byte
    // with what Close() reads back.
    return Joined(lines);
}

// One expected fact about one control; a control with several checked properties gets one row for
// each, such as a radio button's text and its Checked state.
struct FormValue {
    QWidget* control;
    const char* name;
    const char* className;
    const char* property;  // null: only the name and class are checked
    // Compared as a QVariant with the property read by name, so the type must match as well, for
    // example a QStringList for Items and an int for ItemIndex.
    QVariant value;
};

TEST_F(WindowTest, EveryControlStartsAtItsFormValueWithoutAFile) {
    TForm1& f = Open();
    // Each row names the member pointer, the object name the control must carry, its meta-object
    // class name and, where given, one property value.
    const FormValue rows[] = {
        {f.MyArt, "MyArt", "TTabbedNotebook", nullptr, {}},
        {f.Your, "Your", "TLabel", "text", QVariant(QString("Your"))},
        {f.Opponent, "Opponent", "TLabel", "text", QVariant(QString("Opponent"))},
        {f.Label1, "Label1", "TLabel", "text", QVariant(QString("Infantry"))},
        {f.MyInf, "MyInf", "TMaskEdit", "Text", QVariant(QString("10000"))},
        {f.OppInf, "OppInf", "TMaskEdit", "Text", QVariant(QString("10000"))},
        {f.Cavalry, "Cavalry", "TLabel", "text", QVariant(QString("Cavalry"))},
        {f.MyCav, "MyCav", "TMaskEdit", "Text", QVariant(QString("    0"))},
        {f.OppCav, "OppCav", "TMaskEdit", "Text", QVariant(QString("    0"))},
        {f.Artilery, "Artilery", "TLabel", "text", QVariant(QString("Artilery"))},
        {f.MyArti, "MyArti", "TMaskEdit", "Text", QVariant(QString("    0"))},
        {f.OppArt, "OppArt", "TMaskEdit", "Text", QVariant(QString("    0"))},
        {f.Label7, "Label7", "TLabel", "text", QVariant(QString("Level"))},
        {f.MyLevel, "MyLevel", "TMaskEdit", "Text", QVariant(QString("    0"))},
        {f.OppLevel, "OppLevel", "TMaskEdit", "Text", QVariant(QString("    0"))},
        {f.Label8, "Label8", "TLabel", "text", QVariant(QString("Commander Shock"))},
        {f.MyCS, "MyCS", "TMaskEdit", "Text", QVariant(QString("    2"))},
        {f.OppCS, "OppCS", "TMaskEdit", "Text", QVariant(QString("    2"))},
        {f.Label9, "Label9", "TLabel", "text", QVariant(QString("Commander Fire"))},
        {f.MyCF, "MyCF", "TMaskEdit", "Text", QVariant(QString("    2"))},
        {f.OppCF, "OppCF", "TMaskEdit", "Text", QVariant(QString("    2"))},
        {f.RadioGroup1, "RadioGroup1", "TRadioGroup", "title", QVariant(QString("Who is Attacker"))},
        {f.iam, "iam", "TRadioButton", "text", QVariant(QString("I am"))},
        {f.iam, "iam", "TRadioButton", "Checked", QVariant(true)},
        {f.theyare, "theyare", "TRadioButton", "text", QVariant(QString("They are"))},
        {f.theyare, "theyare", "TRadioButton", "Checked", QVariant(false)},
        {f.Label5, "Label5", "TLabel", "text", QVariant(QString("We will fight on the"))},
        {f.Terrain, "Terrain", "TComboBox", "Items", QVariant(QStringList{"Plains", "Forest", "Mountain", "Desert", "Marsh"})},
        {f.Terrain, "Terrain", "TComboBox", "Text", QVariant(QString("Plains"))},
        {f.CrossWaterBox, "CrossWaterBox", "TCheckBox", "text", QVariant(QString("Attacker will cross water"))},
        {f.CrossWaterBox, "CrossWaterBox", "TCheckBox", "Checked", QVariant(false)},
        {f.Label22, "Label22", "TLabel", "text", QVariant(QString("Fortress level (if sturm)"))},
        {f.Fortress, "Fortress", "TEdit", "Text", QVariant(QString("0"))},
        {f.Label6, "Label6", "TLabel", "text", QVariant(QString("Battle Result"))},
        {f.OutputWindow, "OutputWindow", "TMemo", nullptr, {}},
        {f.Button1, "Button1", "TButton", "text", QVariant(QString("Start the battle"))},
        {f.Label2, "Label2", "TLabel", "text", QVariant(QString("Cycle Number"))},
        {f.CNum, "CNum", "TEdit", "Text", QVariant(QString("100000"))},
        {f.Button3, "Button3", "TButton", "text", QVariant(QString("Calculate Average"))},
        {f.OutputWindow2, "OutputWindow2", "TMemo", nullptr, {}},
        {f.Label11, "Label11", "TLabel", "text", QVariant(QString("Cost"))},
        {f.Label3, "Label3", "TLabel", "text", QVariant(QString("Infantry"))},
        {f.InfCostE, "InfCostE", "TMaskEdit", "Text", QVariant(QString("   10"))},
        {f.Label4, "Label4", "TLabel", "text", QVariant(QString("Cavalry"))},
        {f.CavCostE, "CavCostE", "TMaskEdit", "Text", QVariant(QString("   20"))},
        {f.Label10, "Label10", "TLabel", "text", QVariant(QString("Artilery"))},
        {f.ArtCostE, "ArtCostE", "TMaskEdit", "Text", QVariant(QString("   40"))},
        {f.Button4, "Button4", "TButton", "text", QVariant(QString("Calculate Optimum"))},
        {f.OutputWindow3, "OutputWindow3", "TMemo", nullptr, {}},
        {f.Function, "Function", "TRadioGroup", "title", QVariant(QString("Function"))},
        {f.Function, "Function", "TRadioGroup", "Items", QVariant(QStringList{"Rate of costs of losses"})},
        {f.Function, "Function", "TRadioGroup", "ItemIndex", QVariant(0)},
        {f.Constant, "Constant", "TRadioGroup", "title", QVariant(QString("Constant"))},
        {f.Constant, "Constant", "TRadioGroup", "Items", QVariant(QStringList{"Army Size"})},
        {f.Constant, "Constant", "TRadioGroup", "ItemIndex", QVariant(0)},
        {f.GraphFunction, "GraphFunction", "TRadioGroup", "title", QVariant(QString("Graph Function"))},
        {f.GraphFunction, "GraphFunction", "TRadioGroup", "Items", QVariant(QStringList{"Rate of cost of losses", "Winning percentage", "My rests %", "Opponent rests %"})},
        {f.GraphFunction, "GraphFunction", "TRadioGroup", "ItemIndex", QVariant(0)},
        {f.GraphVar, "GraphVar", "TRadioGroup", "title", QVariant(QString("Graph Variable"))},
        {f.GraphVar, "GraphVar", "TRadioGroup", "Items", QVariant(QStringList{"My Level", "Both Level", "Inf 60000 Plus", "Cav 60000 Plus", "Art 600 Plus"})},
        {f.GraphVar, "GraphVar", "TRadioGroup", "ItemIndex", QVariant(0)},
        {f.BitBtn1, "BitBtn1", "TBitBtn", "text", QVariant(QString("Show Graphic"))},
        {f.Button5, "Button5", "TButton", "text", QVariant(QString("Clear"))},
        {f.GraphOut, "GraphOut", "TChart", nullptr, {}},
        {f.MyReligion, "MyReligion", "TRadioGroup", "title", QVariant(QString("My Religion"))},
        {f.MyReligion, "MyReligion", "TRadioGroup", "Items", QVariant(QStringList{"Protestantism", "Reformed", "Counterreformed", "Catholicism", "Orthodox", "Sunni islam", "Shiite islam", "Paganism", "Confucianism", "Buddhism", "Hinduism"})},
        {f.MyReligion, "MyReligion", "TRadioGroup", "ItemIndex", QVariant(4)},
        {f.OppReligion, "OppReligion", "TRadioGroup", "title", QVariant(QString("Opponent Religion"))},
        {f.OppReligion, "OppReligion", "TRadioGroup", "Items", QVariant(QStringList{"Protestantism", "Reformed", "Counterreformed", "Catholicism", "Orthodox", "Sunni islam", "Shiite islam", "Paganism", "Confucianism", "Buddhism", "Hinduism"})},
        {f.OppReligion, "OppReligion", "TRadioGroup", "ItemIndex", QVariant(4)},
        {f.Label19, "Label19", "TLabel", "text", QVariant(QString("My"))},
        {f.Label20, "Label20", "TLabel", "text", QVariant(QString("Opponent"))},
        {f.MyAristoctacy, "MyAristoctacy", "TTrackBar", "Position", QVariant(5)},
        {f.Label12, "Label12", "TLabel", "text", QVariant(QString("Aristocracy"))},
        {f.OppAristocracy, "OppAristocracy", "TTrackBar", "Position", QVariant(5)},
        {f.MyCentralization, "MyCentralization", "TTrackBar", "Position", QVariant(5)},
        {f.Label13, "Label13", "TLabel", "text", QVariant(QString("Centralization"))},
        {f.OppCentralization, "OppCentralization", "TTrackBar", "Position", QVariant(5)},
        {f.MyInventiveness, "MyInventiveness", "TTrackBar", "Position", QVariant(5)},
        {f.Label14, "Label14", "TLabel", "text", QVariant(QString("Inventiveness "))},
        {f.OppInventiveness, "OppInventiveness", "TTrackBar", "Position", QVariant(5)},
        {f.MyMercantilism, "MyMercantilism", "TTrackBar", "Position", QVariant(5)},
        {f.Label15, "Label15", "TLabel", "text", QVariant(QString("Mercantilism "))},
        {f.OppMercantilism, "OppMercantilism", "TTrackBar", "Position", QVariant(5)},
        {f.MyOffensive, "MyOffensive", "TTrackBar", "Position", QVariant(5)},
        {f.Label16, "Label16", "TLabel", "text", QVariant(QString("Offensive "))},
        {f.OppOffensive, "OppOffensive", "TTrackBar", "Position", QVariant(5)},
        {f.MyLand, "MyLand", "TTrackBar", "Position", QVariant(5)},
        {f.Label17, "Label17", "TLabel", "text", QVariant(QString("Land "))},
        {f.OppLand, "OppLand", "TTrackBar", "Position", QVariant(5)},
        {f.MyQuality, "MyQuality", "TTrackBar", "Position", QVariant(5)},
        {f.Label18, "Label18", "TLabel", "text", QVariant(QString("Quality"))},
        {f.OppQuality, "OppQuality", "TTrackBar", "Position", QVariant(5)},
        {f.MySerfdom, "MySerfdom", "TTrackBar", "Position", QVariant(5)},
        {f.Label21, "Label21", "TLabel", "text", QVariant(QString("Serfdom"))},
        {f.OppSerfdom, "OppSerfdom", "TTrackBar", "Position", QVariant(5)},
        {f.Button2, "Button2", "TButton", "text", QVariant(QString("Exit Emulator"))},
    };
    for (const FormValue& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.control, nullptr);
        // findChild by name must return this very member pointer, so a second child with the same
        // object name found first, or a member that is not a child of the window, fails here.
        EXPECT_EQ(f.findChild<QWidget*>(row.name), row.control);
        // className() gives the most derived class that has its own meta-object, so the control
        // must be of a class registered under exactly this name.
        EXPECT_STREQ(row.control->metaObject()->className(), row.className);
        if (row.property) {
            // property() gives an invalid QVariant for an unknown name, which equals none of the
            // expected values, so a misspelt property fails instead of passing.
            EXPECT_EQ(row.control->property(row.property), row.value) << row.property;
        }
    }
    EXPECT_EQ(f.iam->Checked(), true);
    // The memo rows above check only name and class; the first memo must also start with no text.
    EXPECT_EQ(f.OutputWindow->Text(), "");

    // Tab captions in page order; index 0 is the page the window opens on.
    const char* const pages[] = {"Simulate Battle", "Calculate Average Result", "Calculate Optimum", "Graphic",
                                 "Religion and DP settings"};
    ASSERT_EQ(f.MyArt->count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(f.MyArt->tabText(i), pages[i]);
    }
    EXPECT_EQ(f.MyArt->currentIndex(), 0);
    // boxes_ is filled by the error-box hook the fixture sets, so an empty list means opening the
    // window raised no error.
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(WindowTest, WindowCaptionSizeFontsAndMemos) {
    TForm1& f = Open();
    EXPECT_EQ(f.windowTitle(), "Vellmark Battle System Emulator");
    f.show();
    // Window geometry is only final once the window system has exposed the window; checked
    // earlier, frameGeometry could still be the unframed or unset size.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // frameGeometry includes the window manager's frame, so 793 x 452 is the outer size, title bar
    // and borders included.
    EXPECT_EQ(f.frameGeometry().size(), QSize(793, 452));
    EXPECT_EQ(f.MyArt->currentIndex(), 0);

    // Every control keeps its place and size when the window is resized.
    const QRect exitButton = f.Button2->geometry();
    const QRect notebook = f.MyArt->geometry();
    // Both geometries captured before the resize must stay, so the test fails if anything moves or
    // stretches a control when the window grows.
    f.resize(1200, 900);
    EXPECT_EQ(f.Button2->geometry(), exitButton);
    EXPECT_EQ(f.MyArt->geometry(), notebook);

    // Captions, buttons and headings are expected at 19 pixels and field and list text at 11;
    // pixelSize() is -1 for a font set in points, so a point-sized font fails these checks.
    for (QWidget* large : std::initializer_list<QWidget*>{f.Your, f.Opponent, f.Label6, f.Label11, f.Label19, f.Label20,
                                                          f.Button1, f.Button2, f.Button3, f.Button4, f.BitBtn1, f.Button5}) {
        SCOPED_TRACE(large->objectName().toStdString());
        EXPECT_EQ(large->font().family(), "MS Sans Serif");
        EXPECT_EQ(large->font().pixelSize(), 19);
    }
    for (QWidget* small : std::initializer_list<QWidget*>{f.MyInf, f.Label1, f.Terrain, f.OutputWindow, f.MyReligion}) {
        SCOPED_TRACE(small->objectName().toStdString());
        EXPECT_EQ(small->font().family(), "MS Sans Serif");
        EXPECT_EQ(small->font().pixelSize(), 11);
    }
    EXPECT_EQ(f.Your->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(f.Button1->palette().color(QPalette::ButtonText), QColor(Qt::black));

    // The hint is the tooltip of the two memos that show armies; the third memo has none.
    const QString hint = "The army is shown in the order infantry, a cavalry, artillery, morals";
    struct MemoForm {
        TMemo* memo;
        bool readOnly;
        Qt::ScrollBarPolicy vertical;
        QString hint;
    } memos[] = {{f.OutputWindow, true, Qt::ScrollBarAlwaysOn, hint},
                 {f.OutputWindow2, true, Qt::ScrollBarAlwaysOff, hint},
                 {f.OutputWindow3, false, Qt::ScrollBarAlwaysOff, ""}};
    for (const MemoForm& m : memos) {
        SCOPED_TRACE(m.memo->objectName().toStdString());
        EXPECT_EQ(m.memo->isReadOnly(), m.readOnly);
        EXPECT_EQ(m.memo->verticalScrollBarPolicy(), m.vertical);
        EXPECT_EQ(m.memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(m.memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        EXPECT_EQ(m.memo->toolTip(), m.hint);
    }
}

TEST_F(WindowTest, ChartHoldsFourSeriesInOrder) {
    TForm1& f = Open();
    // Series are checked by position below, so the order in which they stand in the chart matters
    // as well as which four they are.
    ASSERT_EQ(ChartSeriesCount(*f.GraphOut), 4);
    const struct {
        TLineSeries* series;
        const char* title;
        TColor color;
    } series[] = {{f.LineSeries1, "Line1", clBlue},
                  {f.Series1, "Line2", clRed},
                  {f.Series2, "Line3", clGreen},
                  {f.Series3, "Line4", 0x400040}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(&SeriesAtPosition(*f.GraphOut, i), series[i].series);
        EXPECT_EQ(series[i].series->Title(), series[i].title);
        EXPECT_EQ(series[i].series->SeriesColor(), series[i].color);
        // Every series starts without points: nothing is plotted until a graph is asked for.
        EXPECT_TRUE(series[i].series->Points().empty());
    }
}

// The Tab key walks through the page in front in its tab order, then to the
// Exit button and the notebook's tabs. Labels, frames, unchecked radio buttons
// and the unselected items of a radio group take no focus.
TEST_F(WindowTest, TabOrder) {
    TForm1& f = Open();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const QStringList pages[] = {
        {"MyInf", "MyCav", "MyArti", "OppArt", "OppCav", "OppInf", "iam", "Terrain", "CrossWaterBox", "Button1",
         "MyLevel", "MyCS", "MyCF", "OppCF", "OppCS", "OppLevel", "OutputWindow", "Fortress"},
        {"CNum", "Button3", "OutputWindow2"},
        {"InfCostE", "CavCostE", "ArtCostE", "Button4", "Function", "Constant", "OutputWindow3"},
        {"BitBtn1", "GraphVar", "GraphFunction", "Button5", "GraphOut"},
        {"MyReligion", "OppReligion", "MyQuality", "MyLand", "MyAristoctacy", "MyCentralization", "MyInventiveness",
         "MyMercantilism", "MyOffensive", "OppAristocracy", "OppCentralization", "OppInventiveness",
         "OppMercantilism", "OppOffensive", "OppLand", "OppQuality", "MySerfdom", "OppSerfdom"},
    };
    for (int page = 0; page < 5; ++page) {
        SCOPED_TRACE(page);
        f.MyArt->setCurrentIndex(page);
        // From the Exit button, the first Tab moves to the notebook's tab bar, so every expected
        // list begins with MyArt and ends with Button2 again.
        f.Button2->setFocus(Qt::TabFocusReason);
        const QStringList expected = QStringList{"MyArt"} + pages[page] + QStringList{"Button2"};
        QStringList visited;
        // Exactly as many presses as expected names, so a chain that visits more controls shows up
        // as a wrong name at the place where it differs.
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* w = QApplication::focusWidget();
            // Focus can land on an inner widget with no name or a Qt-internal "qt_" name, such as
            // the combo box's line edit; walking up to the nearest named ancestor reports the
            // control the user sees.
            while (w && (w->objectName().isEmpty() || w->objectName().startsWith("qt_"))) {
                w = w->parentWidget();
            }
            // "(none)" marks focus that left the window or sits under no named ancestor.
            visited.append(w ? w->objectName() : "(none)");
        }
        // Joined into one string each, so a failure prints the whole visited order beside the
        // expected one.
        EXPECT_EQ(visited.join(' ').toStdString(), expected.join(' ').toStdString());
    }
}

// The pixels of a control's outer band, where a focus mark stands, as the
// screen shows them.
std::vector<QRgb> Edge(QWidget* control) {
    // The control's offset inside its top-level window, since grabWindow takes coordinates
    // relative to the window it grabs.
    const QPoint at = control->mapTo(control->window(), QPoint(0, 0));
    // Grabbing from the screen, not rendering the widget, captures what the window system shows at
    // that moment, frame and focus painting included.
    const QImage image = control->screen()
                             ->grabWindow(control->window()->winId(), at.x(), at.y(), control->width(),
                                          control->height())
                             .toImage();
    // Three pixels on each side: for a 100 x 20 control the band holds 6 rows of 100 plus 14 rows
    // of 6 pixels, 684 pixels in all.
    constexpr int band = 3;
    std::vector<QRgb> edge;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // A pixel counts when it lies within the band of any edge; the interior, where text
            // and caret change, is left out, so only the control's rim is compared.
            if (x < band || y < band || x >= image.width() - band || y >= image.height() - band) {
                edge.push_back(image.pixel(x, y));
            }
        }
    }
    return edge;
}

// Tabbing into a memo or the chart shows a focus mark, as on an edit: the
// control's edge looks different while it has the keyboard focus.
TEST_F(WindowTest, TabbingIntoMemosAndTheChartShowsAFocusMark) {
    TForm1& f = Open();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    struct Case {
        int page;
        QWidget* before;  // the control before it in the tab order
        QWidget* control;
    };
    const Case cases[] = {
        {0, f.MyInf, f.MyCav},  // an edit, which shows the mark already
        {0, f.OppLevel, f.OutputWindow},
        {1, f.Button3, f.OutputWindow2},
        {2, f.Constant, f.OutputWindow3},
        {3, f.Button5, f.GraphOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        f.MyArt->setCurrentIndex(c.page);
        // The Constant group itself is no tab stop, so focus starts on its radio button, the
        // control Tab leaves for OutputWindow3.
        QWidget* before = c.before == f.Constant ? f.Constant->findChild<QRadioButton*>() : c.before;
        before->setFocus(Qt::TabFocusReason);
        // A short wait lets the event loop repaint before the screen is grabbed; without it the
        // grab can show the state before the focus change.
        QTest::qWait(1);
        const std::vector<QRgb> unfocused = Edge(c.control);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::qWait(1);
        // The message names the widget that got the focus instead, to show where the tab order
        // went.
        ASSERT_TRUE(c.control->hasFocus()) << QApplication::focusWidget()->objectName().toStdString();
        EXPECT_TRUE(Edge(c.control) != unfocused);
        // Leaving it takes the mark away.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::qWait(1);
        // Equal to the grab from before focus: the mark is gone and nothing else in the band
        // changed.
        EXPECT_TRUE(Edge(c.control) == unfocused);
    }
}

TEST_F(WindowTest, WithoutAFileClosingWritesTheDefaultsByteForByte) {
    // No settings file exists yet; closing must create one holding exactly the default lines with
    // CR LF breaks.
    Open();
    EXPECT_EQ(Close(), Joined(DefaultLines));
    // Entries lists hidden files too, so a temporary file left beside the settings file fails
    // this.
    EXPECT_EQ(Entries(), QStringList{SettingsFile});
}

// Changes every saved control, closes and opens again: the same state comes
// back, for each combination of the two flags.
TEST_F(WindowTest, ChangedStateComesBackAfterTheNextStart) {
    const QString longTerrain(78, QChar('t'));
    // Bit 0 of flags sets the water box and bit 1 makes the opponent attack, so the four rounds
    // cover every pair; flags also picks the terrain, CNum, religion and slider values below.
    for (int flags = 0; flags < 4; ++flags) {
        SCOPED_TRACE(flags);
        const bool water = flags & 1;
        const bool theyAttack = flags & 2;
        TForm1& f = Open();
        TMaskEdit* const fields[] = {f.MyInf, f.MyCav, f.MyArti, f.OppInf, f.OppCav, f.OppArt, f.OppLevel, f.MyCS, f.MyCF, f.OppCS, f.OppCF};
        // Each text comes back padded on the left to five characters: "  -3" returns as "   -3",
        // while "1 2  " and the five blanks already have five and return unchanged.
        const QString texts[] = {"99999", "1 2  ", "     ", "  -3", "12345", "    7", "00001", "   60", "    5", "    9", "   10"};
        for (size_t i = 0; i < std::size(fields); ++i) {
            fields[i]->SetText(texts[i]);
        }
        f.MyLevel->SetText("   42");
        // Round 1 gives the 78-character text, round 2 a text with a non-ASCII letter, rounds 0
        // and 3 an empty one, so long, UTF-8 and empty terrain lines all make the round trip.
        const QString terrain = flags == 1 ? longTerrain : flags == 2 ? QString("S\u00fcmpfe") : QString("");
        f.Terrain->SetText(terrain);
        f.CNum->SetText(flags == 3 ? "" : "250");
        f.CrossWaterBox->SetChecked(water);
        f.theyare->SetChecked(theyAttack);
        // An item index of -1, no religion selected, must survive the round trip as well as the
        // last index, 10.
        f.MyReligion->SetItemIndex(flags == 0 ? -1 : 10);
        f.OppReligion->SetItemIndex(0);
        TTrackBar* const sliders[] = {f.MyOffensive, f.MyLand, f.MyQuality, f.MySerfdom, f.OppOffensive, f.OppLand, f.OppQuality, f.OppSerfdom};
        for (size_t i = 0; i < std::size(sliders); ++i) {
            // Slider i gets i + flags, so in round 3 the positions run from 3 to 10, each slider
            // distinct and the last at the top of the range.
            sliders[i]->SetPosition(static_cast<int>(i) + flags);
        }
        const std::string written = Close();
        const std::string line15 = water ? "\r\ntrue\r\n" : "\r\nfalse\r\n";
        EXPECT_NE(written.find(line15 + (theyAttack ? "true\r\n" : "false\r\n")), std::string::npos);

        TForm1& g = Open();
        TMaskEdit* const again[] = {g.MyInf, g.MyCav, g.MyArti, g.OppInf, g.OppCav, g.OppArt, g.OppLevel, g.MyCS, g.MyCF, g.OppCS, g.OppCF};
        for (size_t i = 0; i < std::size(again); ++i) {
            EXPECT_EQ(again[i]->Text(), texts[i].rightJustified(5)) << again[i]->objectName().toStdString();
        }
        EXPECT_EQ(g.MyLevel->Text(), "   42");
        EXPECT_EQ(g.Terrain->Text(), terrain);
        EXPECT_EQ(g.CNum->Text(), flags == 3 ? "" : "250");
        EXPECT_EQ(g.CrossWaterBox->Checked(), water);
        EXPECT_EQ(g.theyare->Checked(), theyAttack);
        // The two radio buttons exclude each other, so restoring theyare alone must set iam to the
        // opposite.
        EXPECT_EQ(g.iam->Checked(), !theyAttack);
        EXPECT_EQ(g.MyReligion->ItemIndex(), flags == 0 ? -1 : 10);
        EXPECT_EQ(g.OppReligion->ItemIndex(), 0);
        TTrackBar* const slidersAgain[] = {g.MyOffensive, g.MyLand, g.MyQuality, g.MySerfdom, g.OppOffensive, g.OppLand, g.OppQuality, g.OppSerfdom};
        for (size_t i = 0; i < std::size(slidersAgain); ++i) {
            EXPECT_EQ(slidersAgain[i]->Position(), static_cast<int>(i) + flags);
        }
        // Written again unchanged.
        EXPECT_EQ(Close(), written);
    }
}

TEST_F(WindowTest, UnsavedControlsStartFromTheirFormValues) {
    // None of these controls is among the saved lines, so after the restart each shows its form
    // value again despite the changes made here.
    TForm1& f = Open();
    f.Fortress->SetText("3");
    f.InfCostE->SetText("    1");
    f.GraphVar->SetItemIndex(2);
    f.MyAristoctacy->SetPosition(9);
    // The page in front is not saved either: the next window opens on page 0.
    f.MyArt->setCurrentIndex(3);
    Close();
    TForm1& g = Open();
    EXPECT_EQ(g.Fortress->Text(), "0");
    EXPECT_EQ(g.InfCostE->Text(), "   10");
    EXPECT_EQ(g.GraphVar->ItemIndex(), 0);
    EXPECT_EQ(g.MyAristoctacy->Position(), 5);
    EXPECT_EQ(g.MyArt->currentIndex(), 0);
}

TEST_F(WindowTest, LineEightGivesMyLevel) {
    TForm1& f = OpenWith(FileWith({{4, "7"}, {8, "12"}}));
    EXPECT_EQ(f.MyLevel->Text(), "   12");
    EXPECT_EQ(Close(), FileWith({{4, "   12"}, {8, "   12"}}));
}

TEST_F(WindowTest, OnlyTrueExactlyChecksAFlag) {
    // Only the exact lowercase text "true" checks a flag; other case, surrounding spaces, "1" and
    // an empty line all leave the box unchecked and iam selected.
    const struct {
        std::string text;
        bool checked;
    } cases[] = {{"true", true}, {"True", false}, {"TRUE", false}, {"true ", false}, {" true", false}, {"1", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TForm1& f = OpenWith(FileWith({{15, c.text}, {16, c.text}}));
        EXPECT_EQ(f.CrossWaterBox->Checked(), c.checked);
        EXPECT_EQ(f.theyare->Checked(), c.checked);
        EXPECT_EQ(f.iam->Checked(), !c.checked);
    }
}

TEST_F(WindowTest, NumbersFollowTheAtolRuleAndAreClamped) {
    // Text is read as atol reads it, leading blanks and a sign, then digits up to the first other
    // character, 0 with no digits, and clamped: a religion index to -1..10, a slider to 0..10;
    // "-7" gives -1, "42" gives 10.
    const struct {
        int line;
        std::string text;
        int value;
    } cases[] = {
        {18, "-1", -1}, {18, "-7", -1}, {18, "11", 10}, {18, "abc", 0}, {18, "", 0}, {18, "3", 3}, {18, "+2", 2},
        {18, "4294967297", 1},  // 32 bits, no overflow check
        {19, "-3", 0},  {19, "42", 10}, {19, " 7", 7},  {19, "7x", 7},  {19, "\t7", 7}, {19, "x7", 0},
        {23, "9", 9},   {27, "10", 10}, {27, "-0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TForm1& f = OpenWith(FileWith({{c.line, c.text}}));
        const QObject* const control = c.line == 18 ? static_cast<QObject*>(f.MyReligion)
                                     : c.line == 19 ? static_cast<QObject*>(f.MyOffensive)
                                     : c.line == 23 ? static_cast<QObject*>(f.OppReligion)
                                                    : static_cast<QObject*>(f.OppSerfdom);
        // Religion groups are checked by ItemIndex, sliders by Position.
        EXPECT_EQ(control->property(c.line == 18 || c.line == 23 ? "ItemIndex" : "Position").toInt(), c.value);
    }
    // A religion below the first is written back as -1.
    OpenWith(FileWith({{18, "-7"}}));
    // "-7" is clamped to -1 when read, and -1 is what closing writes, not the text of the file.
    EXPECT_EQ(Close(), FileWith({{18, "-1"}}));
}

TEST_F(WindowTest, MaskedFieldTextFromTheFile) {
    // The field shows five characters: a shorter text is padded on the left, a longer one keeps
    // its last five, so "1234567" shows "34567"; letters and signs are kept as given.
    const struct {
        std::string text;
        QString shown;
    } cases[] = {{"123", "  123"}, {"1234567", "34567"}, {"abc", "  abc"}, {"", "     "}, {"-5", "   -5"}, {"1 2", "  1 2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TForm1& f = OpenWith(FileWith({{1, c.text}}));
        EXPECT_EQ(f.MyInf->Text(), c.shown);
    }

    // The last five characters, also outside the basic plane, and written back whole.
    TForm1& g = OpenWith(FileWith({{2, "9\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"}, {3, "\U0001F600"}}));
    EXPECT_EQ(g.MyCav->Text(), "\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600");
    EXPECT_EQ(g.MyArti->Text(), "    \U0001F600");
    // Written back as shown, cut and padded, not as the file held it.
    EXPECT_EQ(Close(), FileWith({{2, "\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"}, {3, "    \U0001F600"}}));
}

TEST_F(WindowTest, TextsComeBackUnchanged) {
    // Lowercase "forest", outside the terrain list, and an empty cycle number are kept and written
    // back as read.
    TForm1& f = OpenWith(FileWith({{14, "forest"}, {17, ""}}));
    EXPECT_EQ(f.Terrain->Text(), "forest");
    EXPECT_EQ(f.CNum->Text(), "");
    EXPECT_EQ(Close(), FileWith({{14, "forest"}, {17, ""}}));
}

// Pasted line breaks, end marks and zero bytes never reach the file: a one-line
// edit keeps a pasted text up to its first line break, and the writer keeps
// every value on its own line whatever a control holds.
TEST_F(WindowTest, PastedLinesKeepEveryLineInPlace) {
    TForm1& f = Open();
    f.show();
    // Shown and exposed, so that focus and the Ctrl+V key click reach a visible line edit.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const struct {
        QLineEdit* line;
        QString pasted;
        QString kept;
    } pastes[] = {
        {f.CNum, "12\n34", "12"},
        {f.Terrain->lineEdit(), "Desert\r\nMarsh", "Desert"},
        {f.Fortress, QString("3\x1A") + QChar(0) + "4", "34"},
    };
    for (const auto& p : pastes) {
        QApplication::clipboard()->setText(p.pasted);
        p.line->setFocus();
        // Selecting everything first makes the paste replace the whole text instead of inserting
        // into it.
        p.line->selectAll();
        QTest::keyClick(p.line, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(p.line->text(), p.kept);
    }
    const std::string file = FileWith({{14, "Desert"}, {17, "12"}});
    EXPECT_EQ(Close(), file);
    TForm1& g = Open();
    EXPECT_EQ(g.CNum->Text(), "12");
    EXPECT_EQ(g.Terrain->Text(), "Desert");
    EXPECT_EQ(Close(), file);

    // Texts that the program put into the controls.
    TForm1& h = Open();
    // Set by the program, these texts skip the paste handling; the written lines still end at the
    // first line break and lose the end mark, so "7\r\n8" writes "7" and "Ma\x1Arsh\nX" writes
    // "Marsh".
    h.CNum->SetText("7\r\n8");
    h.Terrain->SetText("Ma\x1Arsh\nX");
    h.MyInf->SetText("1\n2");
    EXPECT_EQ(Close(), FileWith({{1, "  1"}, {14, "Marsh"}, {17, "7"}}));
}

TEST_F(WindowTest, ShortEmptyAndLongFiles) {
    // Ten lines set the controls of lines 1 to 10; the rest keep their form values.
    std::vector<std::string> ten = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    TForm1& f = OpenWith(Joined(ten));
    EXPECT_EQ(f.MyInf->Text(), "    1");
    EXPECT_EQ(f.OppArt->Text(), "    7");
    EXPECT_EQ(f.MyLevel->Text(), "    8");
    EXPECT_EQ(f.OppLevel->Text(), "    9");
    EXPECT_EQ(f.MyCS->Text(), "   10");
    EXPECT_EQ(f.MyCF->Text(), "    2");
    EXPECT_EQ(f.Terrain->Text(), "Plains");
    EXPECT_EQ(f.MyReligion->ItemIndex(), 4);
    EXPECT_EQ(f.OppSerfdom->Position(), 5);

    // An empty file changes nothing.
    OpenWith("");
    // An empty file reads as no lines, so closing writes the defaults.
    EXPECT_EQ(Close(), Joined(DefaultLines));

    // Lines after the 27th are ignored; the next close writes 27 lines.
    std::vector<std::string> thirty = DefaultLines;
    thirty[26] = "3";
    thirty.insert(thirty.end(), {"9", "9", "9"});
    TForm1& g = OpenWith(Joined(thirty));
    EXPECT_EQ(g.OppSerfdom->Position(), 3);
    EXPECT_EQ(Close(), FileWith({{27, "3"}}));
}

TEST_F(WindowTest, LineBreaksCarriageReturnsAndEndOfData) {
    // The reference file with CR LF breaks; the version with every CR erased must read the same
    // and be written back with CR LF.
    const std::string crlf = FileWith({{1, "  500"}, {14, "Desert"}, {15, "true"}, {27, "1"}});
    std::string lfOnly = crlf;
    std::erase(lfOnly, '\r');
    OpenWith(lfOnly);
    EXPECT_EQ(Close(), crlf);

    // A last line without a line break is read like any other.
    OpenWith(crlf.substr(0, crlf.size() - 2));
    EXPECT_EQ(Close(), crlf);

    // A carriage return inside a line is dropped.
    TForm1& f = OpenWith(FileWith({{14, "For\rest"}, {15, "tr\rue"}}));
    EXPECT_EQ(f.Terrain->Text(), "Forest");
    EXPECT_TRUE(f.CrossWaterBox->Checked());

    // A byte 0x1A ends the data: line 5 keeps what stands before it.
    std::string ended = FileWith({{5, "12\x1A" "34"}, {6, "77"}, {27, "1"}});
    TForm1& g = OpenWith(ended);
    EXPECT_EQ(g.OppInf->Text(), "   12");
    EXPECT_EQ(g.OppCav->Text(), "    0");
    EXPECT_EQ(g.OppSerfdom->Position(), 5);

    // A zero byte ends that item's text; the next line is still the next item.
    TForm1& h = OpenWith(FileWith({{14, std::string("Mar\0sh", 6)}, {15, "true"}}));
    EXPECT_EQ(h.Terrain->Text(), "Mar");
    EXPECT_TRUE(h.CrossWaterBox->Checked());
}

// A long line is read whole: the later lines stay on their controls.
TEST_F(WindowTest, LongTerrainNoLongerShiftsLaterLines) {
    for (const int length : {79, 85, 1000}) {
        SCOPED_TRACE(length);
        const std::string terrain(static_cast<size_t>(length), 'M');
        const std::string file = FileWith({{14, terrain}, {15, "true"}, {16, "true"}, {17, "555"}, {18, "2"}, {27, "0"}});
        TForm1& f = OpenWith(file);
        EXPECT_EQ(f.Terrain->Text(), QString::fromStdString(terrain));
        EXPECT_TRUE(f.CrossWaterBox->Checked());
        EXPECT_TRUE(f.theyare->Checked());
        EXPECT_EQ(f.CNum->Text(), "555");
        EXPECT_EQ(f.MyReligion->ItemIndex(), 2);
        EXPECT_EQ(f.OppSerfdom->Position(), 0);
        // Written back byte for byte, the long line included.
        EXPECT_EQ(Close(), file);
    }
}

TEST_F(WindowTest, ReadOnlyFileKeepsItsContent) {
    const std::string old = FileWith({{1, "1"}});
    TForm1& f = OpenWith(old);
    // Made read-only after the window read it, so only the write at close meets the permission.
    ASSERT_EQ(chmod(SettingsFile, 0444), 0);
    f.MyInf->SetText("22222");
    // Closing leaves a read-only file with its old content and shows no error box for it.
    EXPECT_EQ(Close(), old);
    EXPECT_EQ(Entries(), QStringList{SettingsFile});
    EXPECT_TRUE(boxes_.empty());
}

// No temporary file can be made in a directory that the user may not write
// to: the file, which the user may write, is written in place. The window is
// closed as "nobody" when the tests run as root, to whom no directory is
// read-only.
TEST_F(WindowTest, ReadOnlyDirectoryWritesTheFileInPlace) {
    TForm1& f = OpenWith(FileWith({{1, "1"}}));
    ASSERT_EQ(chmod(SettingsFile, 0666), 0);
    // With the directory at 0555 no new entry can be made there, so no temporary file is possible.
    ASSERT_EQ(chmod(".", 0555), 0);
    f.MyInf->SetText("22222");
    // After the fork the child works on its own copy of the window, so the parent's form_ is
    // untouched and only the file shows the result.
    const int code = RunUnprivileged([this] {
        form_->CloseForm();
        // Exit code 0 only when FormClose ran exactly once in the child.
        return form_->closes == 1;
    });
    // Write permission comes back before the checks, so the fixture's temporary directory can
    // delete its entries afterwards.
    ASSERT_EQ(chmod(".", 0755), 0);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadFile(), FileWith({{1, "22222"}}));
    EXPECT_EQ(Entries(), QStringList{SettingsFile});
}

// A write that fails halfway (here the file size limit stands in for a full
// disk) leaves the old file whole and no temporary file behind, and the
// program ends as usual: the limit's signal does not end it first.
TEST_F(WindowTest, FailedWriteKeepsTheOldFile) {
    const std::string old = FileWith({{1, "1"}, {14, "Forest"}});
    TForm1& f = OpenWith(old);
    f.MyInf->SetText("22222");
    // Not unprivileged: the 20-byte limit, far below the 27 lines, alone makes the write fail; the
    // child returns true only if FormClose ran once and no error box was recorded.
    const int code = RunInChild([this] {
        FileSizeLimit limit(20);
        form_->CloseForm();
        return form_->closes == 1 && boxes_.empty();
    });
    // Code 0 also shows the child exited normally: had SIGXFSZ ended it, RunInChild would give -1.
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadFile(), old);
    EXPECT_EQ(Entries(), QStringList{SettingsFile});
}

TEST_F(WindowTest, ExitButtonAndCloseBoxEachRunFormCloseOnce) {
    for (const bool exitButton : {true, false}) {
        SCOPED_TRACE(exitButton);
        TForm1& f = Open();
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        f.MyCS->SetText("    4");
        if (exitButton) {
            // The Exit button path; the other round closes the window as the close box does.
            QTest::mouseClick(f.Button2, Qt::LeftButton);
        } else {
            f.close();
        }
        // FormClose must run exactly once on either path, not a second time through the close
        // event.
        EXPECT_EQ(form_->closes, 1);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(ReadFile(), FileWith({{10, "    4"}}));
        // Removed so the second window reads no file and starts at its defaults.
        std::remove(SettingsFile);
    }
}

// An Exception that escapes a click handler is shown in the error box; the
// window stays open and goes on working.
TEST_F(WindowTest, ExceptionInAHandlerShowsTheErrorBox) {
    TForm1& f = Open();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // RunEventHandler catches the Exception, so the click returns and the message reaches the
    // error-box hook instead of ending the program.
    QObject::connect(f.Button1, &QAbstractButton::clicked, &f,
                     [] { RunEventHandler([] { throw Exception("Something went wrong"); }); });
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].first, ApplicationTitle());
    // The caption is the application title, and the message gets a full stop added.
    EXPECT_EQ(boxes_[0].second, "Something went wrong.");
    EXPECT_TRUE(f.isVisible());

    // The close request fails in FormClose: the window stays open, nothing is written.
    form_->failClose = true;
    QTest::mouseClick(f.Button2, Qt::LeftButton);
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[1].second, "The settings could not be saved.");
    EXPECT_TRUE(f.isVisible());
    // Entries lists files only: empty means neither a settings file nor a temporary file was made.
    EXPECT_TRUE(Entries().isEmpty());

    // Still usable: typing reaches a field, and the Exit button closes it.
    form_->failClose = false;
    // Reset so the final check counts only the close below.
    form_->closes = 0;
    f.MyInf->setFocus();
    f.MyInf->selectAll();
    QTest::keyClicks(f.MyInf, "7");
    // A typed "7" over the selection leaves the mask's spaces after it, "7    ", unlike the file
    // values, which are padded on the left.
    EXPECT_EQ(f.MyInf->Text(), "7    ");
    QTest::mouseClick(f.Button2, Qt::LeftButton);
    EXPECT_EQ(form_->closes, 1);
    EXPECT_FALSE(f.isVisible());
    // Written as shown, trailing spaces included.
    EXPECT_EQ(ReadFile(), FileWith({{1, "7    "}}));
}

}  // namespace

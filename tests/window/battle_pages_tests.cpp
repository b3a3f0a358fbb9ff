// The pages "Simulate Battle" and "Calculate Average Result" driven as a user
// drives them: typing into the fields, clicking the buttons, and reading what
// the user reads (the memos, the error box, the cursor).
#include "tests/window/window_fixture.h"

#include "tests/platform/qt_print.h"

#include "engine/battle.h"
#include "engine/dice.h"
#include "engine/series.h"
#include "engine/settings.h"
#include "platform/Application.h"

#include <QLineEdit>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// A status line of the log: the attacker's four numbers, then the defender's.
std::string Status(long a1, long a2, long a3, long a4, long d1, long d2, long d3, long d4) {
    char line[LineBufferSize];
    std::snprintf(line, sizeof line, "%6li %6li %4li %3li %6li %6li %4li %3li\n", a1, a2, a3, a4, d1, d2, d3, d4);
    return line;
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

QString Decoded(const std::string& text) {
    return QString::fromStdString(text);
}

// The worked battle: both armies at the form values, the first dice of a run.
const std::string WorkedBattle = "Battle begin\n"
                                 "Day 1 Fire phase\n" +
                                 Repeat(Status(10000, 0, 0, 150, 10000, 0, 0, 150), 3) +
                                 "Day 1 Shock phase\n" +
                                 Status(9925, 0, 0, 134, 9875, 0, 0, 117) +
                                 Status(9851, 0, 0, 118, 9751, 0, 0, 84) +
                                 Status(9778, 0, 0, 102, 9628, 0, 0, 51) +
                                 "Day 2 Fire phase\n" +
                                 Repeat(Status(9778, 0, 0, 102, 9628, 0, 0, 51), 3) +
                                 "Day 2 Shock phase\n" +
                                 Status(9706, 0, 0, 86, 9506, 0, 0, 18) +
                                 "Defender retreats\n" +
                                 Status(9634, 0, 0, 70, 9385, 0, 0, -15);

// Everything that an analysis may change outside the window: the battle
// settings, the results of the last series, the log and the dice.
struct EngineState {
    int32_t attackerFire = AttackerFire, attackerShock = AttackerShock;
    int32_t defenderFire = DefenderFire, defenderShock = DefenderShock;
    int32_t fortress = FortressLevel, terrain = TerrainIndex;
    bool crossWater = CrossWater;
    float sign = AttackerSign;
    int32_t length = SeriesLength;
    int32_t costRate = CostRate, winPercent = WinPercent, myRest = MyRestPercent, oppRest = OppRestPercent;
    std::string log = BattleLog.Text();
    uint64_t dice = Dice.State();
    friend bool operator==(const EngineState&, const EngineState&) = default;
};

// The commander values as the engine holds them after a click.
struct Commanders {
    int32_t attackerFire, attackerShock, defenderFire, defenderShock;
    float sign;
    friend bool operator==(const Commanders&, const Commanders&) = default;
};

Commanders EngineCommanders() {
    return {AttackerFire, AttackerShock, DefenderFire, DefenderShock, AttackerSign};
}

void PutCommanders(const Commanders& c) {
    AttackerFire = c.attackerFire;
    AttackerShock = c.attackerShock;
    DefenderFire = c.defenderFire;
    DefenderShock = c.defenderShock;
    AttackerSign = c.sign;
}

// The win count of a series log's last line, "Attacker has won %8li from %8li".
long WinsOf(const QString& log) {
    const QStringList lines = log.split('\n', Qt::SkipEmptyParts);
    long wins = -1;
    long from = -1;
    if (!lines.isEmpty()) {
        std::sscanf(lines.back().toLatin1().constData(), "Attacker has won %li from %li", &wins, &from);
    }
    return wins;
}

class BattlePages : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The program seeds the dice once; earlier tests of this program have drawn some.
        ResetEngineState();
        SeedDice();
        ASSERT_EQ(ScreenCursor(), crDefault);
        // The error box, with the cursor in use when it comes up.
        SetErrorBoxHook([this](const QString& caption, const QString& text) {
            boxes_.push_back({caption, text});
            cursorAtBox_.push_back(ScreenCursor());
        });
    }

    TForm1& Shown() {
        TForm1& f = Open();
        f.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
        return f;
    }

    // Brings the page that holds the control to the front by clicking its tab.
    void ShowPageOf(QWidget* control) {
        TTabbedNotebook* notebook = form_->MyArt;
        for (int i = 0; i < notebook->count(); ++i) {
            if (notebook->widget(i)->isAncestorOf(control)) {
                if (notebook->currentIndex() != i) {
                    QTest::mouseClick(notebook->tabBar(), Qt::LeftButton, {}, notebook->tabBar()->tabRect(i).center());
                }
                ASSERT_EQ(notebook->currentIndex(), i);
                return;
            }
        }
        FAIL() << "no page holds " << control->objectName().toStdString();
    }

    // Clicks a button; a radio button or a check box on its indicator and
    // caption, the part that takes a click.
    void Click(QAbstractButton* button) {
        ShowPageOf(button);
        QPoint at = button->rect().center();
        const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
        if (radio || qobject_cast<QCheckBox*>(button) != nullptr) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            at = button->style()
                     ->subElementRect(radio ? QStyle::SE_RadioButtonClickRect : QStyle::SE_CheckBoxClickRect, &option,
                                      button)
                     .center();
        }
        QTest::mouseClick(button, Qt::LeftButton, {}, at);
    }

    // Empties a masked field, moves the caret one position right for every
    // leading blank of the text, and types the digits that follow.
    void Type(TMaskEdit* field, const QString& text) {
        ShowPageOf(field);
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClick(field, Qt::Key_Home);
        qsizetype blanks = 0;
        while (blanks < text.size() && text[blanks] == u' ') {
            QTest::keyClick(field, Qt::Key_Right);
            ++blanks;
        }
        QTest::keyClicks(field, text.mid(blanks));
        ASSERT_EQ(field->Text(), (text + "     ").left(TMaskEdit::Positions));
    }

    // Replaces the whole text of a free edit (or a combo box's edit) by typing.
    void Type(QLineEdit* edit, const QString& text) {
        ShowPageOf(edit);
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Delete);
        } else {
            QTest::keyClicks(edit, text);
        }
        ASSERT_EQ(edit->text(), text);
    }

    // Own army twice the opponent's size, each side with commander values of
    // its own, so that the attacker choice shows in every number.
    void EnterUnequalArmies(TForm1& f) {
        Type(f.MyInf, "20000");
        Type(f.MyCS, "5");
        Type(f.MyCF, "3");
        Type(f.OppCS, "1");
        Type(f.OppCF, "4");
    }

    void ClickItem(TRadioGroup* group, const QString& item) {
        for (QRadioButton* button : group->findChildren<QRadioButton*>()) {
            if (button->text() == item) {
                Click(button);
                ASSERT_TRUE(button->isChecked());
                return;
            }
        }
        FAIL() << "no item " << item.toStdString();
    }

    // Moves a slider to its end (End) or its start (Home) with the keyboard.
    void Slide(TTrackBar* slider, Qt::Key key) {
        ShowPageOf(slider);
        slider->setFocus();
        QTest::keyClick(slider, key);
        ASSERT_EQ(slider->Position(), key == Qt::Key_End ? 10 : 0);
    }

    std::vector<int16_t> cursorAtBox_;
};

// The records of the form values, and the own army of 20,000 men at level 0.
const Army FormArmy{10000 * Scale, 0, 0, 150, 0};
const Army DoubleArmy{20000 * Scale, 0, 0, 150, 0};

TEST_F(BattlePages, FormValuesFightTheWorkedBattleAndEachClickShowsOnlyItsOwnLog) {
    TForm1& f = Shown();
    Click(f.Button1);
    EXPECT_EQ(f.OutputWindow->Text(), Decoded(WorkedBattle));
    EXPECT_EQ(f.OutputWindow->Line(16), "  9634      0    0  70   9385      0    0 -15");
    EXPECT_EQ(ScreenCursor(), crDefault);
    EXPECT_TRUE(boxes_.empty());

    // The next click fights with the next dice and shows that battle's log alone.
    Click(f.Button1);
    const QString second = f.OutputWindow->Text();
    EXPECT_NE(second, Decoded(WorkedBattle));
    EXPECT_EQ(second, Decoded(BattleLog.Text()));
    EXPECT_EQ(second.count("Battle begin"), 1);
    EXPECT_TRUE(second.startsWith("Battle begin\nDay 1 Fire phase\n"));
    EXPECT_EQ(ScreenCursor(), crDefault);
}

// "They are" makes the opponent attack with its own commander values: the
// status lines give its four numbers first, and the battle is the one the
// engine fights with those values and the opponent's record first.
TEST_F(BattlePages, AttackerChoicePlacesTheCommanderValuesAndTheStatusLineOrder) {
    TForm1& f = Shown();
    EnterUnequalArmies(f);

    struct Case {
        TRadioButton* choice;
        Commanders expected;
        const Army* attacker;
        const Army* defender;
    };
    const Case cases[] = {
        {f.theyare, {4, 1, 3, 5, -1.0f}, &FormArmy, &DoubleArmy},
        {f.iam, {3, 5, 4, 1, 1.0f}, &DoubleArmy, &FormArmy},
    };
    const uint64_t dice = Dice.State();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice->objectName().toStdString());
        Dice.SetState(dice);
        Click(c.choice);
        ASSERT_TRUE(c.choice->Checked());
        Click(f.Button1);
        EXPECT_EQ(EngineCommanders(), c.expected);
        // Level 0 fires in a column that takes nothing: the first status
        // lines are the starting armies, the attacker's first.
        const Army& a = *c.attacker;
        const Army& d = *c.defender;
        const std::string start = Status(a.Inf / Scale, a.Cav / Scale, a.Art / Scale, a.Morale, d.Inf / Scale,
                                         d.Cav / Scale, d.Art / Scale, d.Morale);
        EXPECT_EQ(f.OutputWindow->Line(2).toStdString() + "\n", start);
        const QString shown = f.OutputWindow->Text();
        const uint64_t after = Dice.State();

        // The same battle on the engine, with the values put in by hand.
        Dice.SetState(dice);
        PutCommanders(c.expected);
        Army attacker = a;
        Army defender = d;
        FightBattle(attacker, defender, 1);
        EXPECT_EQ(shown, Decoded(BattleLog.Text()));
        EXPECT_EQ(Dice.State(), after);
    }
}

// The terrain changes only on an exact match; any other text keeps the last one.
TEST_F(BattlePages, OnlyAnExactTerrainNameChangesTheTerrain) {
    TForm1& f = Shown();
    Type(f.CNum, "200");
    struct Case {
        const char* text;
        int32_t terrain;
    };
    const Case cases[] = {
        {"forest", 0},  // nothing matched yet: Plains
        {"Desert", 3},   {"desert", 3}, {"Forest ", 3}, {" Forest", 3}, {"FOREST", 3},
        {"Marsh", 4},    {"", 4},       {"Forest", 1},  {"Plains", 0},
    };
    bool series = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Type(f.Terrain->lineEdit(), c.text);
        // Both pages read the terrain alike; take them in turn.
        Click(series ? f.Button3 : f.Button1);
        series = !series;
        EXPECT_EQ(TerrainIndex, c.terrain);
    }
    EXPECT_TRUE(boxes_.empty());
}

// The highest and the lowest starting morale, set through the level fields,
// the religion groups and the sliders.
TEST_F(BattlePages, MoraleExtremesReachTheLogs) {
    TForm1& f = Shown();
    Type(f.MyLevel, "60");
    ClickItem(f.MyReligion, "Shiite islam");
    Slide(f.MyOffensive, Qt::Key_End);
    Slide(f.MyLand, Qt::Key_End);
    Slide(f.MyQuality, Qt::Key_End);
    Slide(f.MySerfdom, Qt::Key_Home);
    ClickItem(f.OppReligion, "Catholicism");
    Slide(f.OppOffensive, Qt::Key_Home);
    Slide(f.OppQuality, Qt::Key_Home);
    Slide(f.OppSerfdom, Qt::Key_End);
    Type(f.CNum, "200");

    Click(f.Button3);
    EXPECT_EQ(f.OutputWindow2->Line(1), "Start armies:");
    EXPECT_EQ(f.OutputWindow2->Line(2).toStdString() + "\n", Status(10000, 0, 0, 785, 10000, 0, 0, 90));

    // The battle: the same one as on the engine with those records.
    const uint64_t dice = Dice.State();
    Click(f.Button1);
    const QString shown = f.OutputWindow->Text();
    Dice.SetState(dice);
    Army own{10000 * Scale, 0, 0, 785, 60};
    Army opponent{10000 * Scale, 0, 0, 90, 0};
    FightBattle(own, opponent, 1);
    EXPECT_EQ(shown, Decoded(BattleLog.Text()));

    // With "They are" the own army defends and its four numbers end the
    // status lines; level 0 fires in a column that takes nothing.
    Click(f.theyare);
    Click(f.Button1);
    EXPECT_TRUE(f.OutputWindow->Line(2).endsWith("  10000      0    0 785")) << f.OutputWindow->Line(2).toStdString();
    EXPECT_TRUE(boxes_.empty());
}

// The length of a series is the number at the start of "Cycle Number".
TEST_F(BattlePages, CycleNumberTextGivesTheSeriesLength) {
    TForm1& f = Shown();
    struct Case {
        const char* text;
        int32_t length;
    };
    for (const Case& c : {Case{"1e5", 1}, Case{"10 000", 10}, Case{"42x", 42}}) {
        SCOPED_TRACE(c.text);
        Type(f.CNum, c.text);
        const uint64_t dice = Dice.State();
        Click(f.Button3);
        const QString shown = f.OutputWindow2->Text();
        const uint64_t after = Dice.State();
        EXPECT_EQ(SeriesLength, c.length);
        char from[32];
        std::snprintf(from, sizeof from, " from %8li", long{c.length});
        EXPECT_TRUE(f.OutputWindow2->Line(5).startsWith("Attacker has won "));
        EXPECT_TRUE(f.OutputWindow2->Line(5).endsWith(from)) << f.OutputWindow2->Line(5).toStdString();

        // The same series on the engine.
        Dice.SetState(dice);
        SeriesLength = c.length;
        BattleSeries(FormArmy, FormArmy, 1);
        EXPECT_EQ(shown, Decoded(BattleLog.Text()));
        EXPECT_EQ(Dice.State(), after);
    }
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(ScreenCursor(), crDefault);
}

// A length of 0 or less faults: the memo keeps its text, the cursor is back
// before the error box comes up, and the next series works.
TEST_F(BattlePages, FaultingSeriesKeepsTheMemoAndTheWindowGoesOn) {
    TForm1& f = Shown();
    Type(f.CNum, "200");
    Click(f.Button3);
    const QString kept = f.OutputWindow2->Text();
    ASSERT_TRUE(kept.startsWith("A series of battles\n"));

    struct Case {
        const char* text;
        int32_t length;
    };
    for (const Case& c : {Case{"", 0}, Case{"3000000000", -1294967296}, Case{"x", 0}, Case{"-3", -3}}) {
        SCOPED_TRACE(c.text);
        boxes_.clear();
        cursorAtBox_.clear();
        Type(f.CNum, c.text);
        Click(f.Button3);
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].first, ApplicationTitle());
        EXPECT_EQ(boxes_[0].second, "Invalid floating point operation.");
        EXPECT_EQ(cursorAtBox_[0], crDefault);
        EXPECT_EQ(ScreenCursor(), crDefault);
        EXPECT_EQ(f.OutputWindow2->Text(), kept);
        EXPECT_EQ(SeriesLength, c.length);
        EXPECT_TRUE(f.isVisible());
    }

    // The cursor set back is the one in use before the click, whatever it was.
    constexpr int16_t crArrow = -2;
    SetScreenCursor(crArrow);
    boxes_.clear();
    cursorAtBox_.clear();
    Type(f.CNum, "0");
    Click(f.Button3);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(cursorAtBox_[0], crArrow);
    EXPECT_EQ(ScreenCursor(), crArrow);
    SetScreenCursor(crDefault);

    boxes_.clear();
    Type(f.CNum, "200");
    Click(f.Button3);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_NE(f.OutputWindow2->Text(), kept);
    EXPECT_TRUE(f.OutputWindow2->Text().startsWith("A series of battles\n"));
    EXPECT_TRUE(f.OutputWindow2->Line(5).endsWith(" from      200"));
    EXPECT_EQ(ScreenCursor(), crDefault);
}

// Values that no table can take stop either analysis before anything
// happens: the error box names the field, and nothing changes.
TEST_F(BattlePages, EntriesOutsideTheTablesAreRefusedAndChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(TForm1&)> enter;
        const char* message;
    };
    const Case cases[] = {
        {"MyLevel 61", [this](TForm1& f) { Type(f.MyLevel, "   61"); },
         "Level of your army must be 0..60."},
        {"MyLevel 99999", [this](TForm1& f) { Type(f.MyLevel, "99999"); },
         "Level of your army must be 0..60."},
        {"OppLevel 61", [this](TForm1& f) { Type(f.OppLevel, "61"); },
         "Level of the opponent must be 0..60."},
        {"MyReligion none", [](TForm1& f) { f.MyReligion->SetItemIndex(-1); },
         "Religion of your army must be selected."},
        {"OppReligion none", [](TForm1& f) { f.OppReligion->SetItemIndex(-1); },
         "Religion of the opponent must be selected."},
        {"MyInf -5", [](TForm1& f) { f.MyInf->SetText("-5"); },
         "Infantry of your army must be 0..2147483."},
        {"MyArti -5", [](TForm1& f) { f.MyArti->SetText("-5"); },
         "Artillery of your army must be 0..2147483."},
        {"OppCav -5", [](TForm1& f) { f.OppCav->SetText("-5"); },
         "Cavalry of the opponent must be 0..2147483."},
    };
    for (const Case& c : cases) {
        for (const bool series : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (series ? ", series" : ", battle"));
            boxes_.clear();
            cursorAtBox_.clear();
            TForm1& f = Shown();
            // Entries that would change every setting, were they taken.
            Type(f.MyCS, "7");
            Type(f.OppCF, "9");
            Type(f.Fortress, "3");
            Type(f.Terrain->lineEdit(), "Marsh");
            Click(f.CrossWaterBox);
            Click(f.theyare);
            ASSERT_TRUE(f.CrossWaterBox->Checked());
            ASSERT_TRUE(f.theyare->Checked());
            Type(f.CNum, "200");
            c.enter(f);
            if (HasFatalFailure()) return;

            const EngineState before;
            const QString battleShown = f.OutputWindow->Text();
            const QString seriesShown = f.OutputWindow2->Text();
            Click(series ? f.Button3 : f.Button1);

            ASSERT_EQ(boxes_.size(), 1u);
            EXPECT_EQ(boxes_[0].first, ApplicationTitle());
            EXPECT_EQ(boxes_[0].second, c.message);
            EXPECT_EQ(cursorAtBox_[0], crDefault);
            EXPECT_EQ(ScreenCursor(), crDefault);
            EXPECT_TRUE(EngineState() == before);
            EXPECT_EQ(Dice.State(), before.dice);
            EXPECT_EQ(f.OutputWindow->Text(), battleShown);
            EXPECT_EQ(f.OutputWindow2->Text(), seriesShown);
        }
    }
}

// A series with "They are": the own army still comes first in the log, the
// opponent attacks with its commander values, and the win line counts its wins.
TEST_F(BattlePages, SeriesWithTheOpponentAttackingListsTheOwnArmyFirst) {
    TForm1& f = Shown();
    EnterUnequalArmies(f);
    Type(f.CNum, "200");
    Click(f.theyare);

    const uint64_t dice = Dice.State();
    Click(f.Button3);
    const QString shown = f.OutputWindow2->Text();
    const uint64_t after = Dice.State();
    const Commanders opponentAttacks{4, 1, 3, 5, -1.0f};
    EXPECT_EQ(EngineCommanders(), opponentAttacks);
    EXPECT_EQ(f.OutputWindow2->Line(0), "A series of battles");
    EXPECT_EQ(f.OutputWindow2->Line(1), "Start armies:");
    EXPECT_EQ(f.OutputWindow2->Line(2).toStdString() + "\n", Status(20000, 0, 0, 150, 10000, 0, 0, 150));

    // The same series on the engine: the opponent attacks.
    Dice.SetState(dice);
    PutCommanders(opponentAttacks);
    SeriesLength = 200;
    BattleSeries(DoubleArmy, FormArmy, 1);
    EXPECT_EQ(shown, Decoded(BattleLog.Text()));
    EXPECT_EQ(Dice.State(), after);

    // With "I am" and the same dice the own army attacks: a different count,
    // the attacking side being another army.
    Dice.SetState(dice);
    Click(f.iam);
    Click(f.Button3);
    EXPECT_EQ(f.OutputWindow2->Line(2), shown.split('\n')[2]);
    EXPECT_GT(WinsOf(f.OutputWindow2->Text()), WinsOf(shown));
    EXPECT_TRUE(boxes_.empty());
}

// The log reaches the memos decoded as UTF-8, as every other text does.
TEST(DecodedLog, IsTheLogDecodedAsUtf8) {
    BattleLog.Replace("S\xc3\xbcmpfe \xe2\x80\x94 1.5\n");
    EXPECT_EQ(DecodedLog(), QStringLiteral(u"S\u00fcmpfe \u2014 1.5\n"));
    BattleLog.Replace("");
}

// Page 1's memo, in its font of 11 pixels, shows each status line of armies
// with five-digit counts of men and guns up to the hundreds on one line of its
// text area: the battle of 12,345 infantry, 500 cavalry and 20 guns against
// 23,456 infantry and 1,000 cavalry, and the widest such line.
TEST_F(BattlePages, StatusLinesOfFiveDigitArmiesFitOneLineOfTheMemo) {
    TForm1& f = Shown();
    Type(f.MyInf, "12345");
    Type(f.MyCav, "500");
    Type(f.MyArti, "20");
    Type(f.OppInf, "23456");
    Type(f.OppCav, "1000");
    Click(f.Button1);
    ASSERT_TRUE(boxes_.empty());
    EXPECT_EQ(f.OutputWindow->Line(2).toStdString() + "\n", Status(12345, 500, 20, 150, 23456, 1000, 0, 150));

    TMemo* memo = f.OutputWindow;
    EXPECT_EQ(QFontInfo(memo->font()).pixelSize(), 11);
    const QFontMetrics metrics(memo->font());
    const int textWidth = memo->viewport()->width() - 2 * static_cast<int>(memo->document()->documentMargin());
    const QString widest = Decoded(Status(99999, 99999, 999, 785, 99999, 99999, 999, 785)).chopped(1);
    EXPECT_LE(metrics.horizontalAdvance(widest), textWidth) << widest.toStdString();

    // The memo lays out the lines it shows: each status line among them on one line.
    int laidOut = 0;
    for (int i = 0; i < memo->LineCount(); ++i) {
        const QString line = memo->Line(i);
        if (line.isEmpty() || !line.back().isDigit()) continue;
        EXPECT_LE(metrics.horizontalAdvance(line), textWidth) << line.toStdString();
        const QTextLayout* layout = memo->document()->findBlockByNumber(i).layout();
        if (layout->lineCount() > 0) {
            ++laidOut;
            EXPECT_EQ(layout->lineCount(), 1) << line.toStdString();
        }
    }
    EXPECT_GT(laidOut, 3);
}

}  // namespace

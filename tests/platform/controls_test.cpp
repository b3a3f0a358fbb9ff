// The other controls: what the window's code relies on when it reads and sets them.
#include "platform/Controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTextDocument>
#include <QWidget>

#include <gtest/gtest.h>

#include "tests/platform/qt_print.h"
#include "tests/platform/shown_window.h"

#include <limits>
#include <utility>

namespace {

// Eleven items, so the valid indexes run from 0 to 10.
const QStringList Religions = {"Protestantism", "Reformed",     "Counterreformed", "Catholicism",
                               "Orthodox",      "Sunni islam",  "Shiite islam",    "Paganism",
                               "Confucianism",  "Buddhism",     "Hinduism"};

// The items of a radio group are found as its child buttons.
QList<QAbstractButton*> ItemsOf(const TRadioGroup& group) { return group.findChildren<QAbstractButton*>(); }

TEST(RadioButton, ButtonsOfOneParentExcludeEachOther) {
    QWidget page;
    auto* iam = new TRadioButton(&page);
    auto* theyare = new TRadioButton(&page);
    iam->setText("I am");
    theyare->setText("They are");
    page.show();
    // Checking one of two buttons with the same parent unchecks the other, with no group object
    // between them.
    iam->SetChecked(true);
    theyare->SetChecked(false);
    EXPECT_TRUE(iam->Checked());
    theyare->SetChecked(true);
    EXPECT_FALSE(iam->Checked());
    EXPECT_TRUE(theyare->Checked());
    // Only the checked one takes Tab focus.
    EXPECT_FALSE(iam->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(theyare->focusPolicy() & Qt::TabFocus);
    QTest::mouseClick(iam, Qt::LeftButton);
    EXPECT_TRUE(iam->Checked());
    EXPECT_FALSE(theyare->Checked());
    // Setting a checked button unchecked is obeyed.
    iam->setProperty("Checked", false);
    EXPECT_FALSE(iam->Checked());
    EXPECT_FALSE(theyare->Checked());
}

TEST(RadioGroup, ItemIndexIsClampedAndMinusOneSelectsNothing) {
    TRadioGroup group;
    group.SetItems(Religions);
    EXPECT_EQ(group.Items(), Religions);
    EXPECT_EQ(group.ItemIndex(), -1);
    // Indexes above 10 read back as 10 and any below -1 as -1, the int extremes included; every
    // value at or above 0 leaves exactly one button checked.
    const std::pair<int, int> cases[] = {{4, 4}, {0, 0}, {10, 10}, {11, 10}, {42, 10}, {3, 3}, {-1, -1},
                                         {7, 7}, {-5, -1}, {2, 2}, {std::numeric_limits<int>::min(), -1},
                                         {std::numeric_limits<int>::max(), 10}};
    for (auto [set, read] : cases) {
        group.setProperty("ItemIndex", set);
        EXPECT_EQ(group.ItemIndex(), read) << set;
        int checked = 0;
        for (QAbstractButton* b : ItemsOf(group)) checked += b->isChecked() ? 1 : 0;
        EXPECT_EQ(checked, read < 0 ? 0 : 1) << set;
    }
}

TEST(RadioGroup, ClickingAnItemSelectsItAndOnlyTheSelectedTakesTabFocus) {
    TRadioGroup group;
    group.SetItems({"My Level", "Both Level", "Inf 60000 Plus"});
    group.SetItemIndex(0);
    group.show();
    const QList<QAbstractButton*> items = ItemsOf(group);
    ASSERT_EQ(items.size(), 3);
    QTest::mouseClick(items[2], Qt::LeftButton);
    // Clicking the third item selects index 2, and Tab focus moves with it.
    EXPECT_EQ(group.ItemIndex(), 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bool(items[i]->focusPolicy() & Qt::TabFocus), i == 2) << i;
    }
    // New items: none selected.
    group.SetItems({"Rate of costs of losses"});
    EXPECT_EQ(group.ItemIndex(), -1);
    // The old buttons are gone: one button remains for the one new item.
    EXPECT_EQ(ItemsOf(group).size(), 1);
}

TEST(RadioGroup, WithoutItemsItIsOnlyAFrame) {
    TRadioGroup group;
    group.setTitle("Who is Attacker");
    // With no items an index write has nothing to select and reads back -1; the frame itself takes
    // no focus.
    group.SetItemIndex(3);
    EXPECT_EQ(group.ItemIndex(), -1);
    EXPECT_EQ(group.focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(ItemsOf(group).isEmpty());
}

TEST(TrackBar, PositionIsClampedAndKeysStepByOneAndTwo) {
    TTrackBar bar;
    EXPECT_EQ(bar.orientation(), Qt::Horizontal);
    EXPECT_EQ(bar.tickPosition(), QSlider::TicksBelow);
    // The cases clamp to 0..10: -3 reads 0 and 42 reads 10.
    const std::pair<int, int> cases[] = {{5, 5}, {-3, 0}, {42, 10}, {10, 10}, {0, 0}, {7, 7}};
    for (auto [set, read] : cases) {
        bar.setProperty("Position", set);
        EXPECT_EQ(bar.Position(), read) << set;
    }
    bar.SetPosition(5);
    // Arrow keys move by one and PageUp and PageDown by two: 5, 6, 4, 6, 2, and from 9 PageUp
    // stops at the maximum 10.
    QTest::keyClick(&bar, Qt::Key_Right);
    EXPECT_EQ(bar.Position(), 6);
    QTest::keyClick(&bar, Qt::Key_Left);
    QTest::keyClick(&bar, Qt::Key_Left);
    EXPECT_EQ(bar.Position(), 4);
    QTest::keyClick(&bar, Qt::Key_PageUp);
    EXPECT_EQ(bar.Position(), 6);
    QTest::keyClick(&bar, Qt::Key_PageDown);
    QTest::keyClick(&bar, Qt::Key_PageDown);
    EXPECT_EQ(bar.Position(), 2);
    bar.SetPosition(9);
    QTest::keyClick(&bar, Qt::Key_PageUp);
    EXPECT_EQ(bar.Position(), 10);
}

TEST(Memo, StartsWithOneEmptyLineAndReplacesTheWholeText) {
    TMemo memo;
    // An empty memo has one empty line, not zero lines.
    EXPECT_EQ(memo.LineCount(), 1);
    EXPECT_EQ(memo.Line(0), "");
    memo.ReplaceMemoText("Battle begin\nDay 1\n");
    // A text ending in a line break has an empty last line, so two lines of text give LineCount 3,
    // and Text returns the text exactly as set.
    EXPECT_EQ(memo.LineCount(), 3);
    EXPECT_EQ(memo.Line(0), "Battle begin");
    EXPECT_EQ(memo.Line(1), "Day 1");
    EXPECT_EQ(memo.Line(2), "");
    EXPECT_EQ(memo.Text(), "Battle begin\nDay 1\n");
    memo.ReplaceMemoText("Optimum Army:\nInf 1");
    EXPECT_EQ(memo.LineCount(), 2);
    EXPECT_EQ(memo.Line(1), "Inf 1");
    EXPECT_EQ(memo.Line(5), "");  // beyond the last line: nothing
}

TEST(Memo, EqualTextLeavesTheBoxUntouched) {
    TMemo memo;
    memo.ReplaceMemoText("a\nb");
    memo.moveCursor(QTextCursor::Start);
    // The revision, the change signal and the caret together show whether the document was
    // touched.
    const int revision = memo.document()->revision();
    int changes = 0;
    QObject::connect(&memo, &QPlainTextEdit::textChanged, [&changes] { ++changes; });
    memo.ReplaceMemoText("a\nb");
    // An equal text leaves the document, its revision and the caret at the start untouched; a
    // different one gives exactly one textChanged.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(memo.document()->revision(), revision);
    EXPECT_EQ(memo.textCursor().position(), 0);
    memo.ReplaceMemoText("a\nc");
    EXPECT_EQ(changes, 1);
}

// A shown window with a combo box above an edit.
class ComboAndEdit : public testing::Test {
protected:
    void SetUp() override {
        // ShowInColumn places the two controls in the window and reports whether it was shown; the
        // fixture stops if not.
        ASSERT_TRUE(ShowInColumn(window, {combo, edit}));
    }

    QWidget window;
    TComboBox* combo = new TComboBox;
    TEdit* edit = new TEdit;
};

TEST_F(ComboAndEdit, ComboBoxTakesAnyTypedTextAndPickingAnItemSetsIt) {
    TComboBox* terrain = combo;
    TEdit* other = edit;
    terrain->setProperty("Text", "Plains");
    terrain->setProperty("Items", QStringList{"Plains", "Forest", "Mountain", "Desert", "Marsh"});
    EXPECT_EQ(terrain->Text(), "Plains");  // the items keep the text
    EXPECT_EQ(terrain->Items(), (QStringList{"Plains", "Forest", "Mountain", "Desert", "Marsh"}));

    // Typed text stays as typed: no completion, no case folding, no new item.
    terrain->setFocus();
    terrain->lineEdit()->selectAll();
    QTest::keyClicks(terrain, "mountain");
    // Return neither completes "mountain" to the item "Mountain" nor adds it to the list; the
    // count stays 5 even after "Mar", a prefix of "Marsh".
    QTest::keyClick(terrain, Qt::Key_Return);
    other->setFocus();
    EXPECT_EQ(terrain->Text(), "mountain");
    terrain->setFocus();
    terrain->lineEdit()->selectAll();
    QTest::keyClicks(terrain, "Mar");
    QTest::keyClick(terrain, Qt::Key_Return);
    other->setFocus();
    EXPECT_EQ(terrain->Text(), "Mar");
    EXPECT_EQ(terrain->count(), 5);

    terrain->setCurrentIndex(1);
    EXPECT_EQ(terrain->Text(), "Forest");
    terrain->setFocus();
    // With Forest at index 1 current, the Down key steps to the next item, Mountain.
    QTest::keyClick(terrain, Qt::Key_Down);
    EXPECT_EQ(terrain->Text(), "Mountain");

    // A text that is not among the items is kept as well.
    terrain->SetText("Swamp");
    EXPECT_EQ(terrain->Text(), "Swamp");
}

TEST(Edit, TextHasNoLengthLimit) {
    // 40000 characters is more than the 32767 a QLineEdit allows by default, so this text shows
    // that limit is lifted.
    const QString longText(40000, u'7');
    TEdit edit;
    edit.setProperty("Text", longText);
    EXPECT_EQ(edit.Text(), longText);
    TComboBox combo;
    combo.SetText(longText);
    EXPECT_EQ(combo.Text(), longText);
    // Leading and trailing spaces are kept too.
    edit.SetText("  0 ");
    EXPECT_EQ(edit.Text(), "  0 ");
}

// Whatever the user puts into a one-line edit (pasted, dropped or committed by
// an input method) is kept up to its first line break, without any other
// control character; the text around it stays. A text set by the program is
// taken as it is.
TEST_F(ComboAndEdit, OneLineEditsTakeOneLineOfWhatIsPutIn) {
    struct Case {
        QString start;
        int selStart;  // the caret when selLength is 0
        int selLength;
        QString inserted;
        QString result;
        // The expected cursor position after the insertion, counted in UTF-16 units.
        int caret;
    };
    // Into "100000" with the caret at 1, "5\r\n6" keeps "5", giving "1500000" with the caret at 2;
    // "\n34" over a full selection keeps nothing and still removes the selection; the fourth case
    // drops its control characters, tab, NUL and DEL among them; the emoji case ends at caret 2
    // because that character takes two UTF-16 units.
    const Case cases[] = {
        {"100000", 0, 6, "12\n34", "12", 2},
        {"100000", 1, 0, "5\r\n6", "1500000", 2},
        {"100000", 0, 6, "\n34", "", 0},
        {"Plains", 6, 0, QString("1\x1A" "2\t3") + QChar(0) + "4\x7F" "5\u0085" "6", "Plains123456", 12},
        {"a\tb", 3, 0, "c\rd", "a\tbc", 4},
        {"", 0, 0, "\U0001F600\n", "\U0001F600", 2},
        // What is put in begins with the text that follows it, or with the
        // text it replaces: the old text stays whole all the same.
        {"2000", 1, 0, "05\n", "205000", 3},
        {"abcdef", 0, 0, "abX\nY", "abXabcdef", 3},
        {"12", 0, 2, "5\n12", "5", 1},
        {"100", 0, 0, "10\r\n", "10100", 2},
        {"a\tb", 0, 3, "a\tc", "ac", 2},
    };
    // The combo box is checked through its line edit, where the typing and the input method go.
    const std::pair<QWidget*, QLineEdit*> controls[] = {{edit, edit}, {combo, combo->lineEdit()}};
    for (const auto& [control, line] : controls) {
        // Each case runs once as a Ctrl+V paste from the clipboard and once as a text committed by
        // an input method event.
        for (const bool paste : {true, false}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << control->metaObject()->className() << (paste ? " paste " : " input method ")
                                                << c.inserted.toStdString());
                // A start text such as "a\tb" keeps its tab because the program sets it; only what
                // is put in afterwards is filtered.
                control->setProperty("Text", c.start);  // the program's text stays as set
                ASSERT_EQ(line->text(), c.start);
                line->setFocus();
                line->setSelection(c.selStart, c.selLength);
                // With nothing selected, the caret is placed at selStart explicitly.
                if (c.selLength == 0) line->setCursorPosition(c.selStart);
                if (paste) {
                    QApplication::clipboard()->setText(c.inserted);
                    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
                } else {
                    QInputMethodEvent commit;
                    commit.setCommitString(c.inserted);
                    QApplication::sendEvent(line, &commit);
                }
                EXPECT_EQ(line->text(), c.result);
                EXPECT_EQ(line->cursorPosition(), c.caret);
            }
        }
    }
}

// Ctrl+Z after a paste that was cut at its line break takes back the paste,
// and then what the user typed before it; Ctrl+Y brings back no more than
// the line that was kept.
TEST_F(ComboAndEdit, UndoTakesBackACutPasteAndTheTypingBeforeIt) {
    const std::pair<QWidget*, QLineEdit*> controls[] = {{edit, edit}, {combo, combo->lineEdit()}};
    for (const auto& [control, line] : controls) {
        SCOPED_TRACE(control->metaObject()->className());
        control->setProperty("Text", "");
        control->setFocus();
        QTest::keyClicks(control, "ab");
        QApplication::clipboard()->setText("12\n34");
        QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier);
        // "12\n34" pasted after the typed "ab" keeps only "12".
        ASSERT_EQ(line->text(), "ab12");
        QTest::keyClick(control, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(line->text(), "ab");
        QTest::keyClick(control, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(line->text(), "");
        QTest::keyClick(control, Qt::Key_Y, Qt::ControlModifier);
        QTest::keyClick(control, Qt::Key_Y, Qt::ControlModifier);
        // Two Ctrl+Y bring back "ab" and then "ab12"; the "34" cut from the paste never returns.
        EXPECT_EQ(line->text(), "ab12");
    }
}

TEST(CheckBox, CheckedReadsAndSets) {
    TCheckBox box;
    box.show();
    EXPECT_FALSE(box.Checked());
    box.setProperty("Checked", true);
    EXPECT_TRUE(box.isChecked());
    // A click toggles the box back to unchecked after the property write set it.
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_FALSE(box.Checked());
}

}  // namespace

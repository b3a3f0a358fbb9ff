// The masked number field: its text model, driven by real key events.
#include "platform/Controls.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "tests/platform/qt_print.h"
#include "tests/platform/shown_window.h"

namespace {

// One row of the set-text table: the string given to SetText, what Text() must read back (blanks
// for empty positions) and what the widget's own text() must show (underscores for empty
// positions).
struct SetCase {
    const char* set;
    const char* read;
    const char* shown;
};

// The field keeps five positions: a shorter text is padded with blanks on the left, and a longer
// one keeps only its last five characters. For example, "1234567" drops "12" and reads "34567",
// and "123" reads "  123" but shows "__123".
TEST(MaskEditText, SetTextFitsFivePositions) {
    const SetCase cases[] = {
        {"10000", "10000", "10000"},
        {"123", "  123", "__123"},
        {"123456", "23456", "23456"},
        {"1234567", "34567", "34567"},
        {"-5", "   -5", "___-5"},
        {"", "     ", "_____"},
        {"    0", "    0", "____0"},
        {"  123", "  123", "__123"},  // leading blanks are positions, not stripped
        {"12   ", "12   ", "12___"},
        {"1 2", "  1 2", "__1_2"},
        {"ab+", "  ab+", "__ab+"},
        // Characters, not UTF-16 units: one outside the basic plane is one position.
        {"1\U0001F600" "2345", "\U0001F600" "2345", "\U0001F600" "2345"},
        {"\U0001F600\U0001F601", "   \U0001F600\U0001F601", "___\U0001F600\U0001F601"},
        {"x\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600", "\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600",
         "\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"},
    };
    // One field serves every row, so each row also checks that SetText replaces the whole earlier
    // text rather than merging with it.
    TMaskEdit field;
    for (const SetCase& c : cases) {
        field.SetText(c.set);
        EXPECT_EQ(field.Text(), QString(c.read)) << c.set;
        EXPECT_EQ(field.text(), QString(c.shown)) << c.set;
        // The "Text" property must read the same as Text(), so code that reads the field through
        // Qt's property system sees the blank-padded form.
        EXPECT_EQ(field.property("Text").toString(), QString(c.read)) << c.set;
    }
}

// A new field reads as five blanks, not as an empty string.
TEST(MaskEditText, StartsEmpty) {
    TMaskEdit field;
    EXPECT_EQ(field.Text(), "     ");
    EXPECT_EQ(field.text(), "_____");
}

// A window holding an edit before the field, so that Tab enters the field.
class MaskEditKeys : public testing::Test {
protected:
    void SetUp() override {
        // ShowInColumn shows and activates the window, and without an active window focus and key
        // events would not reach the widgets, so the fixture stops here if activation fails. The
        // layout makes window the parent of before and field, so they are deleted with it.
        ASSERT_TRUE(ShowInColumn(window, {before, field}));
    }

    // Focus goes to the edit above and Tab is pressed, so the field gets focus the way a user
    // gives it; the later tests rely on this for select-all on entry and for the text that Esc
    // gives back.
    void TabIntoField() {
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(field->hasFocus());
    }

    QWidget window;
    TEdit* before = new TEdit;
    TMaskEdit* field = new TMaskEdit;
};

// One keystroke row: the starting text, either a caret or a selection, then a typed character or a
// key, and the text and caret expected afterwards.
struct KeyCase {
    const char* start;
    int caret;
    int selStart;  // -1: no selection
    int selLength;
    Qt::Key key;
    char typed;  // 0: press key instead
    const char* read;
    int caretAfter;
};

// Backspace and Delete blank a position in place rather than shifting the rest left. For example,
// "12345" with positions 1..3 selected and '9' typed becomes "1   5", the 9 lands in position 1
// and the caret moves to 2, giving "19  5".
TEST_F(MaskEditKeys, TypingAndErasingFollowTheMask) {
    const KeyCase cases[] = {
        // A digit overwrites the position at the caret and moves on.
        {"10000", 0, -1, 0, Qt::Key_unknown, '5', "50000", 1},
        {"    0", 2, -1, 0, Qt::Key_unknown, '7', "  7 0", 3},
        // No position after the caret: refused.
        {"12345", 5, -1, 0, Qt::Key_unknown, '6', "12345", 5},
        // A selection is emptied, the digit goes into its first position.
        {"12345", 0, 1, 3, Qt::Key_unknown, '9', "19  5", 2},
        // Letters, signs and blanks are refused.
        {"12345", 1, -1, 0, Qt::Key_unknown, 'a', "12345", 1},
        {"12345", 1, -1, 0, Qt::Key_unknown, '-', "12345", 1},
        {"12345", 1, -1, 0, Qt::Key_unknown, '+', "12345", 1},
        {"12345", 1, -1, 0, Qt::Key_unknown, ' ', "12345", 1},
        {"12345", 1, 0, 5, Qt::Key_unknown, 'x', "12345", 5},
        // Backspace empties the position before the caret in place.
        {"12345", 3, -1, 0, Qt::Key_Backspace, 0, "12 45", 2},
        {"12345", 0, -1, 0, Qt::Key_Backspace, 0, "12345", 0},
        {"12345", 0, 3, 2, Qt::Key_Backspace, 0, "123  ", 3},
        // Delete empties the position at the caret in place.
        {"12345", 1, -1, 0, Qt::Key_Delete, 0, "1 345", 1},
        {"12345", 5, -1, 0, Qt::Key_Delete, 0, "12345", 5},
        {"12345", 0, 0, 2, Qt::Key_Delete, 0, "  345", 0},
        // Enter changes nothing.
        {"1 3 5", 2, -1, 0, Qt::Key_Return, 0, "1 3 5", 2},
        {"1 3 5", 2, -1, 0, Qt::Key_Enter, 0, "1 3 5", 2},
    };
    // Focus is set once before the loop; each row resets the text and the caret or selection, so
    // no row depends on the one before.
    field->setFocus();
    for (const KeyCase& c : cases) {
        field->SetText(c.start);
        // setSelection leaves the caret at the selection's end, so caret is not used for selection
        // rows; the refused 'x' over {0,5} therefore leaves the caret at 5.
        if (c.selStart >= 0) {
            field->setSelection(c.selStart, c.selLength);
        } else {
            field->setCursorPosition(c.caret);
        }
        if (c.typed != 0) {
            // keyClicks sends the character as a key event with text, so the field's own key
            // handling, not SetText, decides whether it goes in.
            QTest::keyClicks(field, QString(QChar(c.typed)));
        } else {
            QTest::keyClick(field, c.key);
        }
        // The label names the starting text and the character, or "key" for key rows, so that a
        // failing row can be found.
        const std::string what = std::string(c.start) + " / " + (c.typed ? std::string(1, c.typed) : "key");
        EXPECT_EQ(field->Text(), QString(c.read)) << what;
        EXPECT_EQ(field->cursorPosition(), c.caretAfter) << what;
    }
}

// Deleting a full selection must leave the same state as a new field: five blanks read, five
// underscores shown.
TEST_F(MaskEditKeys, EmptiedFieldReadsAsBlanks) {
    field->SetText("  120");
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(field->Text(), "     ");
    EXPECT_EQ(field->text(), "_____");
}

// Entering by Tab selects everything, so "2" first empties all positions and goes into position 0,
// then "5" goes into position 1: "25   ".
TEST_F(MaskEditKeys, TabSelectsAllSoTheFirstDigitEmptiesTheField) {
    field->SetText("10000");
    TabIntoField();
    EXPECT_EQ(field->selectedText(), "10000");
    QTest::keyClicks(field, "25");
    EXPECT_EQ(field->Text(), "25   ");
}

// Esc must give back the text held when focus arrived, even after several edits in between, not
// just undo the last key.
TEST_F(MaskEditKeys, EscGivesBackTheTextHeldAtFocus) {
    field->SetText("   10");
    TabIntoField();
    QTest::keyClicks(field, "4");
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, "77");
    ASSERT_EQ(field->Text(), "77   ");
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(field->Text(), "   10");
}

// Shift+Left from caret 4 selects only "4", and typing "0" replaces that one position while the
// others stay in place.
TEST_F(MaskEditKeys, CaretKeysMoveAndSelect) {
    field->SetText("12345");
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    EXPECT_EQ(field->cursorPosition(), 5);
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(field->selectedText(), "4");
    QTest::keyClicks(field, "0");
    EXPECT_EQ(field->Text(), "12305");
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_Right);
    QTest::keyClicks(field, "9");
    EXPECT_EQ(field->Text(), "19305");
}

// The keys work on positions, also where a position holds a character outside
// the basic plane (two UTF-16 units).
TEST_F(MaskEditKeys, KeysMoveOverWholeCharacters) {
    // Each of these characters is two UTF-16 units, so caret positions count units: after "1",
    // Right and "2" the caret is at 4, that is 1 + 2 + 1.
    const QString wide = "\U0001F600";
    field->SetText(wide.repeated(5));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClicks(field, "1");
    EXPECT_EQ(field->Text(), "1" + wide.repeated(4));
    QTest::keyClick(field, Qt::Key_Right);
    QTest::keyClicks(field, "2");
    EXPECT_EQ(field->Text(), "1" + wide + "2" + wide + wide);
    EXPECT_EQ(field->cursorPosition(), 4);
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(field->Text(), "1" + wide + "2 " + wide);
    // End then Backspace blanks the last position, a wide character, in one step.
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->Text(), "1" + wide + "2  ");
    EXPECT_EQ(field->text(), "1" + wide + "2__");
    field->SetText(wide.repeated(5));
    QTest::keyClick(field, Qt::Key_End);
    // Two Shift+Left from the end select the last two wide characters (four units). "7" fills the
    // first of them and the second becomes a blank, leaving the caret after the 7 at 3 × 2 + 1 =
    // 7.
    QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClicks(field, "7");
    EXPECT_EQ(field->Text(), wide.repeated(3) + "7 ");
    EXPECT_EQ(field->cursorPosition(), 7);
}

// Edits of the line edit's own (public insert, undo, word deletion) cannot
// change the model; paste types only the digits.
TEST_F(MaskEditKeys, OwnEditingOfTheLineEditCannotBypassTheModel) {
    field->SetText("12345");
    field->setFocus();
    field->setCursorPosition(0);
    // insert is QLineEdit's public method; it must leave both the model and the shown text
    // unchanged.
    field->insert("ab");
    EXPECT_EQ(field->Text(), "12345");
    EXPECT_EQ(field->text(), "12345");
    // Ctrl+Backspace, Ctrl+K and Ctrl+Z are the line edit's word deletion, delete to end and undo;
    // none of them may change the five positions.
    QTest::keyClick(field, Qt::Key_Backspace, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->Text(), "12345");
    EXPECT_EQ(field->text(), "12345");

    // The clipboard text "9-8 x7" pastes as the digits 9, 8 and 7 typed at caret 1. They overwrite
    // "234" and leave the caret at 4, giving "19875".
    QApplication::clipboard()->setText("9-8 x7");
    field->setCursorPosition(1);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->Text(), "19875");
    EXPECT_EQ(field->cursorPosition(), 4);
}

}  // namespace

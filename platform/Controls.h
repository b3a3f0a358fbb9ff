// The controls of the window, each a small class over the Qt widget that fits,
// giving exactly the behaviour the window's code relies on. Properties named
// with a capital (Text, ItemIndex, Items, Position, Checked) are the contract
// that the window's code, the settings file and the form description use; the
// form description sets them with stdset="0".
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStringList>
#include <QTabWidget>

#include <array>

class QButtonGroup;

// A masked number field, edit mask "!99999;1;_": five optional digit positions.
// The text model is ours; the line edit only shows it ('_' for an empty
// position) and carries the caret and the selection.
class TMaskEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)

public:
    static constexpr int Positions = 5;

    explicit TMaskEdit(QWidget* parent = nullptr);

    // All five positions, a blank for each empty one.
    QString Text() const;
    // Not tested against the mask: a shorter text is padded at the front, of a
    // longer one the last five characters stay; a blank empties its position.
    // Characters are counted as such: one outside the basic plane (two UTF-16
    // units) takes one position.
    void SetText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    static constexpr char32_t Empty = 0;  // marks an empty position

    static void AppendCharacter(QString& text, char32_t c);
    // The line edit counts UTF-16 units; a position may take two of them.
    int UnitOf(int cell) const;  // where position `cell` starts in the line edit
    int CellAt(int unit) const;  // the position that starts at or after `unit`
    void Show(int caret);        // puts the model into the line edit, caret before position `caret`
    void TypeDigit(QChar digit);
    void EmptySelection();  // empties the selected positions, caret at the first
    void Paste();

    std::array<char32_t, Positions> cells_{};  // one character each, or Empty
    QString textAtFocus_;                   // what Esc gives back
};

// A one-line edit: any text, no mask, no length limit. Of what the user puts
// in (typed, pasted, dropped) it keeps the text up to the first line break and
// no other control character; a text set by the program stays as it is.
class TEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)

public:
    explicit TEdit(QWidget* parent = nullptr);
    QString Text() const;
    void SetText(const QString& text);
};

// An editable combo box: any text can be typed; picking an item sets the text.
// Its text is one line, as TEdit's.
class TComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)

public:
    explicit TComboBox(QWidget* parent = nullptr);
    QString Text() const;
    void SetText(const QString& text);
    QStringList Items() const;
    void SetItems(const QStringList& items);  // keeps the text
};

class TCheckBox : public QCheckBox {
    Q_OBJECT
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)

public:
    explicit TCheckBox(QWidget* parent = nullptr);
    bool Checked() const;
    void SetChecked(bool checked);
};

// Radio buttons with the same parent exclude each other: checking one
// unchecks the others.
class TRadioButton : public QRadioButton {
    Q_OBJECT
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)

public:
    explicit TRadioButton(QWidget* parent = nullptr);
    bool Checked() const;
    void SetChecked(bool checked);
};

// A framed group of radio items in one column; ItemIndex -1 when none is
// selected. Without items it is only a frame and takes no focus.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)

public:
    explicit TRadioGroup(QWidget* parent = nullptr);
    QStringList Items() const;
    void SetItems(const QStringList& items);  // no item selected afterwards
    int ItemIndex() const;
    // Clamped to -1 .. items - 1; -1 selects nothing.
    void SetItemIndex(int index);

private:
    void FixFocus();  // only the selected item (the first when none is) takes Tab focus

    QButtonGroup* buttons_;
};

// A horizontal slider from 0 to 10 with a tick at every position below the bar;
// the arrow keys move it by 1, Page Up and Page Down by 2.
class TTrackBar : public QSlider {
    Q_OBJECT
    Q_PROPERTY(int Position READ Position WRITE SetPosition)

public:
    explicit TTrackBar(QWidget* parent = nullptr);
    int Position() const;
    void SetPosition(int position);  // a value outside 0..10 becomes the nearer end
};

// Draws the style's focus mark along the edge of a scroll area's viewport
// while the area has the focus (the style shows it when the keyboard gave it).
void PaintFocusMark(QAbstractScrollArea* area);

// A scroll area (a memo, the chart) that shows the focus mark, as the other
// controls show theirs.
template <class Area>
class WithFocusMark : public Area {
public:
    using Area::Area;

protected:
    void paintEvent(QPaintEvent* event) override {
        Area::paintEvent(event);
        PaintFocusMark(this);
    }
    // The mark comes and goes with the focus.
    void focusInEvent(QFocusEvent* event) override {
        Area::focusInEvent(event);
        this->viewport()->update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        Area::focusOutEvent(event);
        this->viewport()->update();
    }
};

// A multi-line text box (read-only or not, scroll bars, word wrap and hint set
// by the form description). One empty line at start.
class TMemo : public WithFocusMark<QPlainTextEdit> {
    Q_OBJECT

public:
    explicit TMemo(QWidget* parent = nullptr);
    // Replaces the whole text at once; each line feed starts a new line. A text
    // equal to the current content leaves the box untouched.
    void ReplaceMemoText(const QString& text);
    QString Text() const;  // lines joined by '\n'
    int LineCount() const;
    QString Line(int index) const;
};

class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent = nullptr);
};

// A button able to carry a picture (here without one).
class TBitBtn : public QPushButton {
    Q_OBJECT

public:
    explicit TBitBtn(QWidget* parent = nullptr);
};

class TLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent = nullptr);
};

// The tabbed notebook; its pages are plain widgets.
class TTabbedNotebook : public QTabWidget {
    Q_OBJECT

public:
    explicit TTabbedNotebook(QWidget* parent = nullptr);
};

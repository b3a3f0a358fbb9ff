#include "platform/Controls.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCompleter>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QLineEdit>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr QChar EmptyShown = u'_';

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Of a set of radio buttons only the checked one (the first when none is)
// takes Tab focus.
template <typename Button>
void LetOneTakeFocus(const QList<Button*>& buttons) {
    Button* focusable = buttons.isEmpty() ? nullptr : buttons.front();
    for (Button* b : buttons) {
        if (b->isChecked()) focusable = b;
    }
    for (Button* b : buttons) b->setFocusPolicy(b == focusable ? Qt::StrongFocus : Qt::ClickFocus);
}

// What a one-line edit takes of the text put into it: the text up to its
// first line break, without any other control character.
QString OneLine(QStringView inserted) {
    QString kept;
    for (const QChar c : inserted) {
        if (c == u'\n' || c == u'\r') break;
        if (c.category() != QChar::Other_Control) kept += c;
    }
    return kept;
}

// How many characters `a` and `b` share at their start, and then at their end.
std::pair<qsizetype, qsizetype> CommonEnds(QStringView a, QStringView b) {
    qsizetype front = 0;
    while (front < a.size() && front < b.size() && a[front] == b[front]) ++front;
    qsizetype back = 0;
    while (back < a.size() - front && back < b.size() - front && a[a.size() - 1 - back] == b[b.size() - 1 - back]) {
        ++back;
    }
    return {front, back};
}

// Makes `edit` hold one line of whatever the user puts into it, by typing,
// pasting, dropping or an input method: each edit replaces the selection (or
// inserts at the caret), and of what it puts there only OneLine stays. A text
// set by the program is taken as it is.
void KeepOneLine(QLineEdit* edit) {
    struct State {
        QString text;          // the text before the edit
        qsizetype start = 0;   // where the selection, or the caret, stood before the edit
        bool cutting = false;  // the edit below is ours
    };
    auto state = std::make_shared<State>();
    state->text = edit->text();
    const auto noteStart = [edit, state] {
        state->start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    };
    QObject::connect(edit, &QLineEdit::selectionChanged, edit, noteStart);
    QObject::connect(edit, &QLineEdit::cursorPositionChanged, edit, noteStart);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, state](const QString& now) {
        if (state->cutting) return;
        const QString& before = state->text;
        // What the edit put in is now[front, size - back). It begins where the
        // selection or the caret stood, and what follows the caret afterwards
        // is the old text that followed the selection. Only where that does
        // not hold (an input method that moves the caret) do the common ends
        // of the two texts tell.
        const auto [same, sameBack] = CommonEnds(before, now);
        qsizetype back = now.size() - edit->cursorPosition();
        if (back > before.size() || QStringView(now).last(back) != QStringView(before).last(back)) back = sameBack;
        const qsizetype front = std::min({same, state->start, before.size() - back, now.size() - back});
        const QString kept = OneLine(QStringView(now).sliced(front, now.size() - front - back));
        if (front + kept.size() + back == now.size()) return;

        // The edit is taken back and the kept text put in its place as one
        // edit of its own: Ctrl+Z then takes back what the user put in, and
        // goes on through the edits before it.
        const QString wanted = now.first(front) + kept + now.last(back);
        state->cutting = true;
        edit->undo();
        const QString undone = edit->text();
        const auto [keep, keepBack] = CommonEnds(undone, wanted);
        edit->setSelection(static_cast<int>(keep), static_cast<int>(undone.size() - keep - keepBack));
        edit->insert(wanted.sliced(keep, wanted.size() - keep - keepBack));
        edit->setCursorPosition(static_cast<int>(front + kept.size()));
        state->cutting = false;
    });
    // The text itself, not the signal's copy: a change made inside textEdited
    // is announced before the change that caused it.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, state] { state->text = edit->text(); });
}

}  // namespace

// ---- TMaskEdit ----------------------------------------------------------

TMaskEdit::TMaskEdit(QWidget* parent) : QLineEdit(parent) {
    // Five positions, each of which may show a character of two UTF-16 units.
    setMaxLength(2 * Positions);
    // Every change of the text goes through the model: no context menu, no
    // dragging text in or out, and anything else that edits the line edit
    // itself is undone at once.
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
    connect(this, &QLineEdit::textEdited, this, [this] { Show(CellAt(cursorPosition())); });
    Show(0);
}

QString TMaskEdit::Text() const {
    QString text;
    for (const char32_t c : cells_) {
        AppendCharacter(text, c == Empty ? U' ' : c);
    }
    return text;
}

void TMaskEdit::SetText(const QString& text) {
    // The characters of the text; a lone surrogate counts as one.
    std::vector<char32_t> characters;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            characters.push_back(QChar::surrogateToUcs4(text[i], text[i + 1]));
            ++i;
        } else {
            characters.push_back(text[i].unicode());
        }
    }
    // Of a longer text the last five stay; a shorter one is padded at the front.
    const size_t kept = std::min(characters.size(), size_t{Positions});
    cells_.fill(Empty);
    for (size_t i = 0; i < kept; ++i) {
        const char32_t c = characters[characters.size() - kept + i];
        cells_[Positions - kept + i] = c == U' ' ? Empty : c;
    }
    Show(0);
}

void TMaskEdit::AppendCharacter(QString& text, char32_t c) {
    if (QChar::requiresSurrogates(c)) {
        text += QChar(QChar::highSurrogate(c));
        text += QChar(QChar::lowSurrogate(c));
    } else {
        text += QChar(static_cast<char16_t>(c));
    }
}

int TMaskEdit::UnitOf(int cell) const {
    int unit = 0;
    for (int i = 0; i < cell; ++i) unit += QChar::requiresSurrogates(cells_[i]) ? 2 : 1;
    return unit;
}

int TMaskEdit::CellAt(int unit) const {
    int cell = 0;
    while (cell < Positions && UnitOf(cell) < unit) ++cell;
    return cell;
}

void TMaskEdit::Show(int caret) {
    QString shown;
    for (const char32_t c : cells_) {
        AppendCharacter(shown, c == Empty ? EmptyShown.unicode() : c);
    }
    setText(shown);
    setCursorPosition(UnitOf(caret));
}

void TMaskEdit::EmptySelection() {
    const int start = CellAt(selectionStart());
    const int end = CellAt(selectionStart() + selectionLength());
    for (int i = start; i < end; ++i) cells_[i] = Empty;
    Show(start);
}

void TMaskEdit::TypeDigit(QChar digit) {
    if (hasSelectedText()) EmptySelection();
    const int pos = CellAt(cursorPosition());
    if (pos >= Positions) {
        QApplication::beep();  // no position left after the caret
        return;
    }
    cells_[pos] = digit.unicode();
    Show(pos + 1);
}

void TMaskEdit::Paste() {
    const QString text = QApplication::clipboard()->text();
    for (QChar c : text) {
        if (IsDigit(c)) TypeDigit(c);
    }
}

void TMaskEdit::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Paste) {
        Paste();
    } else if (event == QKeySequence::Cut) {
        if (hasSelectedText()) {
            copy();
            EmptySelection();
        }
    } else if (event == QKeySequence::Undo || event == QKeySequence::Redo) {
        // The model keeps no history.
    } else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))) {
        if (hasSelectedText()) {
            EmptySelection();
        } else if (const int pos = CellAt(cursorPosition()); pos > 0) {
            cells_[pos - 1] = Empty;
            Show(pos - 1);
        }
    } else if (event->key() == Qt::Key_Delete && !(event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))) {
        if (hasSelectedText()) {
            EmptySelection();
        } else if (const int pos = CellAt(cursorPosition()); pos < Positions) {
            cells_[pos] = Empty;
            Show(pos);
        }
    } else if (event->key() == Qt::Key_Escape) {
        SetText(textAtFocus_);
    } else if (const QString typed = event->text(); typed.size() == 1 && typed[0].isPrint()) {
        if (IsDigit(typed[0])) {
            TypeDigit(typed[0]);
        } else {
            QApplication::beep();
        }
    } else {
        // Caret movement, selection, copy, Enter: the line edit's own handling.
        // An edit it would make on its own is undone by the textEdited guard.
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TMaskEdit::inputMethodEvent(QInputMethodEvent* event) {
    for (QChar c : event->commitString()) {
        if (IsDigit(c)) {
            TypeDigit(c);
        } else {
            QApplication::beep();
        }
    }
    event->accept();
}

void TMaskEdit::focusInEvent(QFocusEvent* event) {
    textAtFocus_ = Text();
    QLineEdit::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        selectAll();
    }
}

// ---- TEdit --------------------------------------------------------------

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(std::numeric_limits<int>::max());
    KeepOneLine(this);
}

QString TEdit::Text() const { return text(); }

void TEdit::SetText(const QString& text) { setText(text); }

// ---- TComboBox ----------------------------------------------------------

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Without a completer typed text is never completed or replaced, and an
    // item is matched only in the same letters and case.
    setCompleter(nullptr);
    lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    KeepOneLine(lineEdit());
}

QString TComboBox::Text() const { return lineEdit()->text(); }

void TComboBox::SetText(const QString& text) { lineEdit()->setText(text); }

QStringList TComboBox::Items() const {
    QStringList items;
    for (int i = 0; i < count(); ++i) items << itemText(i);
    return items;
}

void TComboBox::SetItems(const QStringList& items) {
    const QString kept = Text();
    clear();
    addItems(items);
    SetText(kept);
}

// ---- TCheckBox ----------------------------------------------------------

TCheckBox::TCheckBox(QWidget* parent) : QCheckBox(parent) {}

bool TCheckBox::Checked() const { return isChecked(); }

void TCheckBox::SetChecked(bool checked) { setChecked(checked); }

// ---- TRadioButton -------------------------------------------------------

namespace {

// The radio buttons of one parent exclude each other.
void FixRadioFocus(QWidget* parent) {
    if (parent == nullptr) return;
    LetOneTakeFocus(parent->findChildren<TRadioButton*>(Qt::FindDirectChildrenOnly));
}

}  // namespace

TRadioButton::TRadioButton(QWidget* parent) : QRadioButton(parent) {
    FixRadioFocus(parent);
    connect(this, &QAbstractButton::toggled, this, [this] { FixRadioFocus(parentWidget()); });
}

bool TRadioButton::Checked() const { return isChecked(); }

void TRadioButton::SetChecked(bool checked) {
    if (checked || !isChecked()) {
        setChecked(checked);
        return;
    }
    // An exclusive radio button refuses to be unchecked directly.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
}

// ---- TRadioGroup --------------------------------------------------------

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent), buttons_(new QButtonGroup(this)) {
    buttons_->setExclusive(true);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    setFocusPolicy(Qt::NoFocus);
    connect(buttons_, &QButtonGroup::idToggled, this, [this] { FixFocus(); });
}

QStringList TRadioGroup::Items() const {
    QStringList items;
    for (QAbstractButton* b : buttons_->buttons()) items << b->text();
    return items;
}

void TRadioGroup::SetItems(const QStringList& items) {
    for (QAbstractButton* b : buttons_->buttons()) {
        buttons_->removeButton(b);
        delete b;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QRadioButton(items[i], this);
        buttons_->addButton(item, i);
        layout()->addWidget(item);
    }
    FixFocus();
}

int TRadioGroup::ItemIndex() const { return buttons_->checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
    const int last = static_cast<int>(buttons_->buttons().size()) - 1;
    index = std::clamp(index, -1, std::max(last, -1));
    if (index >= 0) {
        buttons_->button(index)->setChecked(true);
    } else if (QAbstractButton* checked = buttons_->checkedButton()) {
        // An exclusive group refuses to uncheck its last checked button.
        buttons_->setExclusive(false);
        checked->setChecked(false);
        buttons_->setExclusive(true);
    }
    FixFocus();
}

void TRadioGroup::FixFocus() { LetOneTakeFocus(buttons_->buttons()); }

// ---- TTrackBar ----------------------------------------------------------

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setRange(0, 10);
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    setSingleStep(1);
    setPageStep(2);
}

int TTrackBar::Position() const { return value(); }

void TTrackBar::SetPosition(int position) { setValue(std::clamp(position, minimum(), maximum())); }

// ---- TMemo --------------------------------------------------------------

TMemo::TMemo(QWidget* parent) : WithFocusMark<QPlainTextEdit>(parent) {}

void PaintFocusMark(QAbstractScrollArea* area) {
    if (!area->hasFocus()) return;
    QWidget* view = area->viewport();
    QStyleOptionFocusRect option;
    option.initFrom(area);
    option.rect = view->rect();
    option.backgroundColor = view->palette().color(view->backgroundRole());
    // The mark along the edge only, never over the content.
    constexpr int band = 3;
    QPainter painter(view);
    painter.setClipRegion(QRegion(option.rect) - QRegion(option.rect.adjusted(band, band, -band, -band)));
    area->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, area);
}

void TMemo::ReplaceMemoText(const QString& text) {
    if (text == Text()) return;
    setPlainText(text);
}

QString TMemo::Text() const { return toPlainText(); }

int TMemo::LineCount() const { return document()->blockCount(); }

QString TMemo::Line(int index) const { return document()->findBlockByNumber(index).text(); }

// ---- Plain controls -----------------------------------------------------

TButton::TButton(QWidget* parent) : QPushButton(parent) {}

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {}

TLabel::TLabel(QWidget* parent) : QLabel(parent) {}

TTabbedNotebook::TTabbedNotebook(QWidget* parent) : QTabWidget(parent) {}

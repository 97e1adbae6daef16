/*
 * Draws and edits a table of texts in a scrolling area whose heading rows and columns stay in
 * place. At most one editor is open, laid over the cell that was current when it opened, and
 * EndEdit is where its text is stored or dropped. Moving the current cell, changing the row or
 * column count and dragging a scroll bar end the edit first. Text composed with an input method
 * while the grid has the focus is forwarded to the editor, with composing_ marking that state and
 * staleCommit_ a late copy still to be dropped.
 */
#include "platform/stringgrid.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <algorithm>
#include <functional>

#include "platform/guard.h"
#include "platform/keys.h"

namespace platform {
namespace {

constexpr int kLine = 1;  // grid line width

// Blanks in front of a money text or a number: drawn right-aligned.
bool IsPaddedNumber(const QString& text) {
  if (!text.startsWith(QLatin1Char(' '))) return false;
  // "  ¥-1,200" and " 35" match; "35" lacks the blank, and " -¥35" has its sign before the yen
  // mark. A backslash counts as a yen mark.
  static const QRegularExpression number(QStringLiteral("^ +[¥\\\\]?-?[0-9][0-9,]*$"));
  return number.match(text).hasMatch();
}

// The cell editor: Enter ends the edit and moves down, Escape drops it; the
// grid decides, so the key reaches no default button.  It knows the
// composition it shows, so that the grid can end it in this cell.
class CellEditor : public QLineEdit {
 public:
  // key_ answers true when the grid has dealt with the key; other keys edit the text.
  CellEditor(QWidget* parent, std::function<bool(QKeyEvent*)> key) : QLineEdit(parent), key_(std::move(key)) {}
  const QString& Preedit() const { return preedit_; }
  // A key the grid passes on: handled here, never sent back up to the grid.
  void TakeKey(QKeyEvent* event) {
    // Calls the base class directly, so the key does not go through key_ again. QLineEdit ignores
    // keys it has no use for, and accepting the event keeps those from travelling on to the parent
    // widgets.
    QLineEdit::keyPressEvent(event);
    event->accept();
  }

 protected:
  bool event(QEvent* event) override {
    // Escape drops the edit before it can press the window's cancel button.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      // An accepted ShortcutOverride makes Qt deliver the key as an ordinary press, which then
      // reaches key_ and ends the edit.
      event->accept();
      return true;
    }
    return QLineEdit::event(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (key_(event)) {
      event->accept();
      return;
    }
    QLineEdit::keyPressEvent(event);
  }
  void inputMethodEvent(QInputMethodEvent* event) override {
    // An event without preedit text clears the record, which tells EndComposition that nothing is
    // open.
    preedit_ = event->preeditString();
    QLineEdit::inputMethodEvent(event);
  }

 private:
  std::function<bool(QKeyEvent*)> key_;
  QString preedit_;
};

// Keys that move the current cell (or end the edit) rather than edit text.
bool MovesTheCurrentCell(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return true;
    default: return false;
  }
}

// The first character of a typed text, whole even outside the basic plane.
char32_t FirstCharacter(const QString& text) {
  // U+20BB7, for example, takes two UTF-16 units, and the first alone would not count as
  // printable. The text must not be empty; keyPressEvent tests that before calling.
  if (text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate())
    return QChar::surrogateToUcs4(text.at(0), text.at(1));
  return text.at(0).unicode();
}

}  // namespace

StringGrid::StringGrid(QWidget* parent) : Control<QAbstractScrollArea>(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, true);
  fixedColor_ = ToQColor(clBtnFace);
  QPalette p = viewport()->palette();
  p.setColor(QPalette::Base, ToQColor(clWindow));
  viewport()->setPalette(p);
  viewport()->setAutoFillBackground(true);
  Resize();
}

void StringGrid::Resize() {
  // Only new entries get the default size, so widths and heights set earlier stay. Texts of
  // removed cells are lost: shrinking and growing again gives empty cells.
  colWidths_.resize(static_cast<std::size_t>(colCount_), defaultColWidth_);
  rowHeights_.resize(static_cast<std::size_t>(rowCount_), defaultRowHeight_);
  cells_.resize(static_cast<std::size_t>(rowCount_));
  for (auto& row : cells_) row.resize(static_cast<std::size_t>(colCount_));
  // The heading counts are settled first because they are the lower bounds of the positions below.
  // At least one row and column stays outside the headings: with 3 rows, a request for 5 heading
  // rows becomes 2 and the current row is 2.
  fixedRows_ = std::clamp(fixedRows_, 0, std::max(0, rowCount_ - 1));
  fixedCols_ = std::clamp(fixedCols_, 0, std::max(0, colCount_ - 1));
  col_ = std::clamp(col_, fixedCols_, std::max(fixedCols_, colCount_ - 1));
  row_ = std::clamp(row_, fixedRows_, std::max(fixedRows_, rowCount_ - 1));
  topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, rowCount_ - 1));
  leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, colCount_ - 1));
  UpdateScrollBars();
  viewport()->update();
}

void StringGrid::SetColCount(int count) {
  // Stores the edit while its row and column still exist; after shrinking, they could point
  // outside cells_.
  EndEdit(true);
  colCount_ = std::max(1, count);
  Resize();
}

void StringGrid::SetRowCount(int count) {
  EndEdit(true);
  rowCount_ = std::max(1, count);
  Resize();
}

void StringGrid::SetFixedRows(int count) {
  fixedRows_ = count;
  // Changing the heading rows also sends the current cell and the scroll position back to the
  // first row below them.
  row_ = topRow_ = std::max(0, count);
  Resize();
}

void StringGrid::SetFixedCols(int count) {
  fixedCols_ = count;
  col_ = leftCol_ = std::max(0, count);
  Resize();
}

QString StringGrid::Cells(int col, int row) const {
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return {};
  // The stored text is out of date while its cell is being edited, so the editor's is returned.
  if (editor_ && col == editCol_ && row == editRow_) return editor_->text();
  return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void StringGrid::SetCells(int col, int row, const QString& text) {
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return;
  cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = text;
  // Without this the editor would put its older text back when the edit is stored.
  if (editor_ && col == editCol_ && row == editRow_) editor_->setText(text);
  viewport()->update();
}

int StringGrid::ColWidths(int col) const {
  return col >= 0 && col < colCount_ ? colWidths_[static_cast<std::size_t>(col)] : 0;
}
void StringGrid::SetColWidths(int col, int width) {
  if (col < 0 || col >= colCount_) return;
  colWidths_[static_cast<std::size_t>(col)] = std::max(0, width);
  UpdateScrollBars();
  viewport()->update();
}
int StringGrid::RowHeights(int row) const {
  return row >= 0 && row < rowCount_ ? rowHeights_[static_cast<std::size_t>(row)] : 0;
}
void StringGrid::SetRowHeights(int row, int height) {
  if (row < 0 || row >= rowCount_) return;
  rowHeights_[static_cast<std::size_t>(row)] = std::max(0, height);
  UpdateScrollBars();
  viewport()->update();
}
void StringGrid::SetDefaultColWidth(int width) {
  defaultColWidth_ = width;
  // Overwrites widths set for single columns, so SetColWidths has to come after this call.
  std::fill(colWidths_.begin(), colWidths_.end(), width);
  Resize();
}
void StringGrid::SetDefaultRowHeight(int height) {
  defaultRowHeight_ = height;
  std::fill(rowHeights_.begin(), rowHeights_.end(), height);
  Resize();
}

void StringGrid::SetCol(int col) {
  // A heading or a column outside the grid is ignored. A move made by code neither scrolls nor
  // runs OnClick.
  if (col < fixedCols_ || col >= colCount_) return;
  MoveCurrent(col, row_, false);
}
void StringGrid::SetRow(int row) {
  if (row < fixedRows_ || row >= rowCount_) return;
  MoveCurrent(col_, row, false);
}

// The last row and column stay in view: a grid never scrolls past them.
void StringGrid::SetTopRow(int row) {
  // MaxTopRow is at least fixedRows_, which keeps the bounds of the clamp in order.
  topRow_ = std::clamp(row, fixedRows_, MaxTopRow());
  UpdateScrollBars();
  viewport()->update();
}
void StringGrid::SetLeftCol(int col) {
  leftCol_ = std::clamp(col, fixedCols_, MaxLeftCol());
  UpdateScrollBars();
  viewport()->update();
}

int StringGrid::VisibleRowCount() const {
  int h = viewport()->height();
  for (int r = 0; r < fixedRows_; ++r) h -= RowHeights(r) + kLine;
  int n = 0;
  // Counts only rows that fit whole with their line. In a height of 100 with one heading row and
  // rows of 24, 75 pixels remain and 3 rows of 25 fit; at a height of 99 only 2 do.
  for (int r = topRow_; r < rowCount_ && h >= RowHeights(r) + kLine; ++r, ++n) h -= RowHeights(r) + kLine;
  return n;
}

int StringGrid::VisibleColCount() const {
  int w = viewport()->width();
  for (int c = 0; c < fixedCols_; ++c) w -= ColWidths(c) + kLine;
  int n = 0;
  for (int c = leftCol_; c < colCount_ && w >= ColWidths(c) + kLine; ++c, ++n) w -= ColWidths(c) + kLine;
  return n;
}

// The largest top row that still fills the visible area.
int StringGrid::MaxTopRow() const {
  int h = viewport()->height();
  for (int r = 0; r < fixedRows_; ++r) h -= RowHeights(r) + kLine;
  // Walks up from the end while rows still fit. With 10 rows, one of them a heading, and room for
  // 3, top goes from 10 to 7, so rows 7 to 9 fill the area.
  int top = rowCount_;
  while (top > fixedRows_ && h >= RowHeights(top - 1) + kLine) h -= RowHeights(--top) + kLine;
  // When not even the last row fits, top is still rowCount_ and is brought back to the last row.
  return std::max(fixedRows_, std::min(top, rowCount_ - 1));
}

int StringGrid::MaxLeftCol() const {
  int w = viewport()->width();
  for (int c = 0; c < fixedCols_; ++c) w -= ColWidths(c) + kLine;
  int left = colCount_;
  while (left > fixedCols_ && w >= ColWidths(left - 1) + kLine) w -= ColWidths(--left) + kLine;
  return std::max(fixedCols_, std::min(left, colCount_ - 1));
}

void StringGrid::UpdateScrollBars() {
  // Setting a bar calls scrollContentsBy. Unmarked, the vertical bar's change would end the edit
  // and overwrite leftCol_ with the horizontal bar's old position.
  syncing_ = true;
  // Bar positions count from the first row below the headings. The range reaches topRow_ even when
  // that lies beyond MaxTopRow, since the bar would otherwise cut the value and disagree with the
  // grid.
  verticalScrollBar()->setRange(0, std::max(MaxTopRow(), topRow_) - fixedRows_);
  verticalScrollBar()->setPageStep(std::max(1, VisibleRowCount()));
  verticalScrollBar()->setValue(topRow_ - fixedRows_);
  horizontalScrollBar()->setRange(0, std::max(MaxLeftCol(), leftCol_) - fixedCols_);
  horizontalScrollBar()->setPageStep(std::max(1, VisibleColCount()));
  horizontalScrollBar()->setValue(leftCol_ - fixedCols_);
  syncing_ = false;
}

void StringGrid::scrollContentsBy(int, int) {
  if (syncing_) return;
  // The editor keeps the place it was given when opened, so after scrolling it would lie over
  // another cell.
  EndEdit(true);
  topRow_ = fixedRows_ + verticalScrollBar()->value();
  leftCol_ = fixedCols_ + horizontalScrollBar()->value();
  viewport()->update();
}

void StringGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A grid sized or shown after scrolling keeps its last row and column in view.
  topRow_ = std::min(topRow_, MaxTopRow());
  leftCol_ = std::min(leftCol_, MaxLeftCol());
  UpdateScrollBars();
}

void StringGrid::SetScrollBars(ScrollStyle style) {
  const bool h = style == ScrollStyle::Horizontal || style == ScrollStyle::Both;
  const bool v = style == ScrollStyle::Vertical || style == ScrollStyle::Both;
  setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void StringGrid::SetColor(TColor colour) {
  QPalette p = viewport()->palette();
  p.setColor(QPalette::Base, ToQColor(colour));
  viewport()->setPalette(p);
  viewport()->update();
}

void StringGrid::SetFontColor(TColor colour) {
  QPalette p = viewport()->palette();
  p.setColor(QPalette::Text, ToQColor(colour));
  viewport()->setPalette(p);
  viewport()->update();
}

void StringGrid::SetFixedColor(TColor colour) {
  fixedColor_ = ToQColor(colour);
  viewport()->update();
}

QRect StringGrid::CellRect(int col, int row) const {
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return {};
  // Cells scrolled away behind the headings have no rectangle.
  if ((col >= fixedCols_ && col < leftCol_) || (row >= fixedRows_ && row < topRow_)) return {};
  int x = 0;
  for (int c = 0; c < fixedCols_ && c < col; ++c) x += ColWidths(c) + kLine;
  // Scrolled cells start right after the headings: with one heading column of width 20 and
  // leftCol_ at 3, column 3 begins at x = 21.
  if (col >= fixedCols_)
    for (int c = leftCol_; c < col; ++c) x += ColWidths(c) + kLine;
  int y = 0;
  for (int r = 0; r < fixedRows_ && r < row; ++r) y += RowHeights(r) + kLine;
  if (row >= fixedRows_)
    for (int r = topRow_; r < row; ++r) y += RowHeights(r) + kLine;
  const QRect rect(x, y, ColWidths(col), RowHeights(row));
  // A cell that shows only in part keeps its full rectangle; one wholly outside the view gives an
  // empty one, which callers take as not visible.
  return rect.intersects(viewport()->rect()) ? rect : QRect();
}

bool StringGrid::HitTest(const QPoint& pos, int& col, int& row) const {
  col = row = -1;
  int x = 0;
  for (int c = 0; c < colCount_ && col < 0; ++c) {
    if (c >= fixedCols_ && c < leftCol_) continue;
    // The grid line counts as part of the cell before it: with columns of width 20, x from 0 to 20
    // is column 0 and 21 starts column 1.
    if (pos.x() >= x && pos.x() < x + ColWidths(c) + kLine) col = c;
    x += ColWidths(c) + kLine;
  }
  int y = 0;
  for (int r = 0; r < rowCount_ && row < 0; ++r) {
    if (r >= fixedRows_ && r < topRow_) continue;
    if (pos.y() >= y && pos.y() < y + RowHeights(r) + kLine) row = r;
    y += RowHeights(r) + kLine;
  }
  return col >= 0 && row >= 0;
}

void StringGrid::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const QPalette& pal = viewport()->palette();
  const QColor line = pal.color(QPalette::Mid);
  auto drawCell = [&](int c, int r, const QRect& rect) {
    const bool fixed = c < fixedCols_ || r < fixedRows_;
    GridDrawState state{fixed, !fixed && c == col_ && r == row_, false};
    state.focused = state.selected && hasFocus();
    painter.fillRect(rect, fixed ? fixedColor_ : pal.color(QPalette::Base));
    if (state.selected) {
      QColor h = pal.color(QPalette::Highlight);
      h.setAlpha(hasFocus() ? 90 : 45);
      painter.fillRect(rect, h);
    }
    // Takes the stored text even during an edit, as the editor lies over that cell.
    const QString& text = cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    painter.setPen(pal.color(QPalette::Text));
    const QRect textRect = TextRect(rect);
    if (IsPaddedNumber(text)) {
      // The font may be a shrunken one, which must not carry over to the cells drawn next.
      painter.save();
      painter.setFont(TextFont(c, r));
      painter.drawText(textRect, Qt::AlignRight | Qt::AlignVCenter, text.trimmed());
      painter.restore();
    } else {
      painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    if (fixed) {
      painter.setPen(pal.color(QPalette::Light));
      painter.drawLine(rect.topLeft(), rect.topRight());
      painter.drawLine(rect.topLeft(), rect.bottomLeft());
    }
    if (OnDrawCell) {
      // A handler may change the pen, font or clipping; restoring them keeps its changes to this
      // cell.
      painter.save();
      Guard([&] { OnDrawCell(c, r, rect, state, painter); });
      painter.restore();
    }
    painter.setPen(line);
    // QRect::right() is the last pixel inside the cell, so the line falls on the one pixel kept
    // between cells.
    painter.drawLine(rect.right() + 1, rect.top(), rect.right() + 1, rect.bottom() + 1);
    painter.drawLine(rect.left(), rect.bottom() + 1, rect.right() + 1, rect.bottom() + 1);
  };
  for (int r = 0; r < rowCount_; ++r) {
    if (r >= fixedRows_ && r < topRow_) continue;
    for (int c = 0; c < colCount_; ++c) {
      if (c >= fixedCols_ && c < leftCol_) continue;
      const QRect rect = CellRect(c, r);
      if (!rect.isEmpty()) drawCell(c, r, rect);
    }
  }
}

// Drawing and TextFont both take the text's room from here, so a number is measured against the
// space it is drawn in: a cell 64 wide leaves 59.
QRect StringGrid::TextRect(const QRect& cell) { return cell.adjusted(2, 0, -3, 0); }

QFont StringGrid::TextFont(int col, int row) const {
  QFont font = viewport()->font();
  const QString text = Cells(col, row);
  if (!IsPaddedNumber(text)) return font;
  // A number too wide for its cell is drawn in smaller points until it
  // fits: cut off, a ten-digit amount would lose its yen sign and digits.
  const QString shown = text.trimmed();
  const int room = TextRect(QRect(0, 0, ColWidths(col), RowHeights(row))).width();
  // A font set in pixels reports a point size of -1, so it is measured and shrunk in pixels
  // instead.
  const bool inPixels = font.pointSizeF() <= 0;
  qreal size = inPixels ? font.pixelSize() : font.pointSizeF();
  // The lower limit ends the loop for a column too narrow for any size, such as one of width 0.
  while (size > 1 && QFontMetrics(font).horizontalAdvance(shown) > room) {
    size -= inPixels ? 1 : 0.5;
    if (inPixels)
      font.setPixelSize(static_cast<int>(size));
    else
      font.setPointSizeF(size);
  }
  return font;
}

void StringGrid::MoveCurrent(int col, int row, bool user) {
  // The edit ends before anything scrolls under the editor. The new position is not checked here,
  // so callers pass a cell outside the headings, and OnClick runs last to find the grid already
  // moved.
  EndEdit(true);
  col_ = col;
  row_ = row;
  if (user) ScrollIntoView(col, row);
  viewport()->update();
  if (user) Guard(OnClick);
}

void StringGrid::ScrollIntoView(int col, int row) {
  if (!isVisible()) return;  // no visible area to scroll to yet
  if (row >= fixedRows_ && row < topRow_) topRow_ = row;
  while (row >= fixedRows_ && row > topRow_ && CellRect(col_, row).isEmpty() && topRow_ < row) ++topRow_;
  if (col >= fixedCols_ && col < leftCol_) leftCol_ = col;
  while (col >= fixedCols_ && col > leftCol_ && CellRect(col, row_).isEmpty() && leftCol_ < col) ++leftCol_;
  UpdateScrollBars();
}

void StringGrid::ClickCell(int col, int row) {
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return;
  // A heading cell moves the current cell along its line only.
  headingClicked_ = col < fixedCols_ || row < fixedRows_;
  // With one heading row and column and the current cell at column 2, row 5, a click on the
  // heading of column 3 goes to column 3, row 5. A click on the corner moves nothing but still
  // runs OnClick, during which headingClicked_ is set.
  MoveCurrent(col >= fixedCols_ ? col : col_, row >= fixedRows_ ? row : row_, true);
  headingClicked_ = false;
}

void StringGrid::mousePressEvent(QMouseEvent* event) {
  // An editor that loses the focus emits editingFinished, so its text is stored before the click
  // is handled.
  setFocus(Qt::MouseFocusReason);
  int col, row;
  if (event->button() == Qt::LeftButton && HitTest(event->position().toPoint(), col, row))
    ClickCell(col, row);
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  int col, row;
  if (!HitTest(event->position().toPoint(), col, row)) return;
  // StartEdit works on the current cell, which the first left press has already moved here. A
  // double click on a heading opens no editor but still runs OnDblClick.
  if (editing_ && col >= fixedCols_ && row >= fixedRows_) StartEdit(nullptr);
  Guard(OnDblClick);
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
  // Text committed after a new key belongs to new typing, so the wait for a late copy ends here.
  staleCommit_ = false;
  if (editor_ && composing_) {
    if (!MovesTheCurrentCell(*event)) {
      static_cast<CellEditor*>(editor_.data())->TakeKey(event);
      return;
    }
    // Return, Enter and Escape as in the editor; a move keeps the
    // composition in the cell where it was begun.
    if (EditorKey(event)) return;
    // The key then goes on below and makes its move with the edit already closed.
    EndEdit(true);
  }
  // Both calls can take the key before the grid gives it a meaning, so a handler can replace the
  // moves and the start of an edit.
  if (PreviewKey(this, event)) return;
  if (RunKeyHandler(OnKeyDown, event)) return;
  int col = col_, row = row_;
  switch (event->key()) {
    case Qt::Key_Up: row = std::max(fixedRows_, row - 1); break;
    case Qt::Key_Down: row = std::min(rowCount_ - 1, row + 1); break;
    case Qt::Key_Left: col = std::max(fixedCols_, col - 1); break;
    case Qt::Key_Right: col = std::min(colCount_ - 1, col + 1); break;
    // Moves by the rows that fit whole, but by at least one, so the key still works in a very low
    // grid. With 5 such rows, Page Up from row 8 goes to row 3.
    case Qt::Key_PageUp: row = std::max(fixedRows_, row - std::max(1, VisibleRowCount())); break;
    case Qt::Key_PageDown: row = std::min(rowCount_ - 1, row + std::max(1, VisibleRowCount())); break;
    case Qt::Key_F2:
      if (editing_) StartEdit(nullptr);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The window's default button comes first; Enter opens the editor only when none was
      // pressed.
      if (PressDefaultButton(this)) return;
      if (editing_) StartEdit(nullptr);
      return;
    default:
      // Typing replaces the cell's text, whereas F2 and Enter open the editor on the existing one.
      // Keys such as Backspace carry a control character, which is not printable and goes to the
      // base class.
      if (editing_ && !event->text().isEmpty() && QChar::isPrint(FirstCharacter(event->text()))) {
        const QString typed = event->text();
        StartEdit(&typed);
        return;
      }
      QAbstractScrollArea::keyPressEvent(event);
      event->accept();  // keys stay with the focused control
      return;
  }
  // At the edge of the grid the position stays the same, and OnClick does not run.
  if (col != col_ || row != row_) MoveCurrent(col, row, true);
}

void StringGrid::StartEdit(const QString* typed, bool focus) {
  if (editor_) return;
  const QRect rect = CellRect(col_, row_);
  // A cell out of view gets no editor, so a caller that needs one has to look at editor_
  // afterwards.
  if (rect.isEmpty()) return;
  editCol_ = col_;
  editRow_ = row_;
  auto* editor = new CellEditor(viewport(), [this](QKeyEvent* event) { return EditorKey(event); });
  editor->setFrame(false);
  editor->setGeometry(rect);
  // Must run before editor_ is set: Cells would otherwise ask the new, still empty editor for the
  // cell's text.
  editor->setText(typed ? *typed : Cells(col_, row_));
  editor_ = editor;
  // Also emitted when the focus goes elsewhere, so leaving the editor stores its text.
  connect(editor, &QLineEdit::editingFinished, this, [this] { EndEdit(true); });
  editor->show();
  if (focus) editor->setFocus();
}

bool StringGrid::EditorKey(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      EndEdit(true);
      // On the last row the edit ends and the current cell stays.
      if (row_ + 1 < rowCount_) MoveCurrent(col_, row_ + 1, true);
      return true;
    case Qt::Key_Escape:
      EndEdit(false);
      return true;
    default: return false;
  }
}

// A composition begun in the grid opens the editor with it and stays with
// the grid until it is committed: moving the focus would end it half-typed.
// Meanwhile the grid passes the composition and the input method's
// questions on to the editor.
void StringGrid::inputMethodEvent(QInputMethodEvent* event) {
  const bool commit = !event->commitString().isEmpty();
  const bool preediting = !event->preeditString().isEmpty();
  // Only the first event that carries text can be the late copy; it clears the mark, so later
  // input passes normally.
  if (staleCommit_ && (commit || preediting)) {
    staleCommit_ = false;
    // The input method's copy of a composition the grid already ended in
    // its own cell: it must not land in the current one.
    if (commit && !composing_) {
      if (!preediting) return;
      // One event can commit the old text and begin a new composition. The commit is left out and
      // the rest handled as a fresh event, which does not come back here because the mark is
      // cleared.
      QInputMethodEvent rest(event->preeditString(), event->attributes());
      inputMethodEvent(&rest);
      return;
    }
  }
  if (editor_ && composing_) {
    QCoreApplication::sendEvent(editor_, event);
    if (commit || !preediting) {
      // Cleared before the focus moves, since focusOutEvent would otherwise try to end a
      // composition the grid no longer holds.
      composing_ = false;
      // Empty preedit text without a commit means the user gave up, so the cell keeps its stored
      // text. After a commit the editor can take the focus, as nothing is left half-typed.
      if (!commit) {
        EndEdit(false);  // the composition was cancelled
      } else if (hasFocus()) {
        editor_->setFocus();
      }
    }
    return;
  }
  if (editing_ && !editor_ && (preediting || commit)) {
    // Starts from an empty text, so a composition replaces the cell's content just as a typed
    // character does.
    const QString empty;
    StartEdit(&empty, false);
    if (editor_) {
      QCoreApplication::sendEvent(editor_, event);
      // Text committed at once leaves no composition to protect, so the editor takes the focus
      // directly.
      if (commit && !preediting) {
        editor_->setFocus();
      } else {
        composing_ = true;
      }
      return;
    }
  }
  QAbstractScrollArea::inputMethodEvent(event);
}

QVariant StringGrid::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (editor_ && composing_) {
    QVariant value = editor_->inputMethodQuery(query);
    // The editor answers in its own coordinates, while the input method asked the grid. With the
    // editor at x = 42, a cursor at 5 is reported at 47.
    const QPoint offset = editor_->mapTo(this, QPoint(0, 0));
    if (value.typeId() == QMetaType::QRect) return value.toRect().translated(offset);
    if (value.typeId() == QMetaType::QRectF) return value.toRectF().translated(offset);
    return value;
  }
  switch (query) {
    case Qt::ImEnabled: return editing_;
    // CellRect counts from the viewport, so its position is added to get the grid's coordinates.
    case Qt::ImCursorRectangle: return QRect(CellRect(col_, row_).bottomLeft(), QSize(1, 1)).translated(viewport()->pos());
    default: return QAbstractScrollArea::inputMethodQuery(query);
  }
}

// A composition still open when the edit ends goes into the cell where it
// was begun (or is dropped with the edit), and the input method is told to
// forget it; whatever it still commits of it is dropped.
void StringGrid::EndComposition(bool keep) {
  // Cleared first because inputMethodEvent drops a late commit only while no composition is held.
  composing_ = false;
  auto* editor = static_cast<CellEditor*>(editor_.data());
  if (!editor || editor->Preedit().isEmpty()) return;
  // An event without preedit text removes the composition shown in the editor; the commit string,
  // when kept, puts it there as ordinary text.
  QInputMethodEvent end;
  if (keep) end.setCommitString(editor->Preedit());
  QCoreApplication::sendEvent(editor, &end);
  // Set before the reset, so that a commit sent during that call is already recognised as a copy.
  staleCommit_ = true;
  QGuiApplication::inputMethod()->reset();
}

void StringGrid::EndEdit(bool commit) {
  if (!editor_) return;
  // Needs editor_ still set, since EndComposition reaches the editor through it.
  EndComposition(commit);
  QPointer<QLineEdit> editor = editor_;
  // From here a nested EndEdit returns at once, and the disconnect keeps the focus change below
  // from calling it through editingFinished.
  editor_ = nullptr;
  composing_ = false;
  editor->disconnect(this);
  // Back to the grid first: that commits a composition still open in the editor.
  if (editor->hasFocus()) setFocus(Qt::OtherFocusReason);
  if (commit) cells_[static_cast<std::size_t>(editRow_)][static_cast<std::size_t>(editCol_)] = editor->text();
  editor->hide();
  // This can run inside the editor's own key event or signal, so the editor is deleted only after
  // control is back in the event loop.
  editor->deleteLater();
  editCol_ = editRow_ = -1;
  viewport()->update();
}

void StringGrid::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

bool StringGrid::event(QEvent* event) {
  // Escape while the grid holds a composition drops it, before it can
  // press the window's cancel button.
  if (event->type() == QEvent::ShortcutOverride && composing_ &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // The key then arrives as an ordinary press in keyPressEvent, where EditorKey ends the edit
    // without storing it.
    event->accept();
    return true;
  }
  return Control<QAbstractScrollArea>::event(event);
}

void StringGrid::focusOutEvent(QFocusEvent* event) {
  // A composition the grid holds stays in its cell when the focus leaves:
  // in the editor itself when that takes the focus, else with the edit ended.
  if (composing_) {
    if (editor_ && QApplication::focusWidget() == editor_) {
      EndComposition(true);
    } else {
      EndEdit(true);
    }
  }
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

}  // namespace platform

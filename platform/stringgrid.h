// A grid of text cells with fixed (heading) rows and columns that do not
// scroll, a current cell, and owner drawing.
//
// The current cell (Col, Row) starts at the first non-fixed cell: (0, 1) with
// one fixed row and no fixed column.  TopRow and LeftCol are the first
// visible scrolling row and column.  Money texts (blanks in front of "¥…"
// or of a number) are drawn right-aligned in their cell, so columns line up
// whatever the font.
#pragma once

#include <QAbstractScrollArea>
#include <QPointer>
#include <vector>

#include "platform/controls.h"

class QLineEdit;
class QPainter;

namespace platform {

struct GridDrawState {
  bool fixed = false;
  bool selected = false;  // the current cell
  bool focused = false;   // the current cell of a focused grid
};
using DrawCellEvent =
    std::function<void(int col, int row, const QRect& rect, GridDrawState state, QPainter& canvas)>;

enum class ScrollStyle { None, Horizontal, Vertical, Both };

class StringGrid : public Control<QAbstractScrollArea> {
 public:
  explicit StringGrid(QWidget* parent = nullptr);

  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }
  void SetColCount(int count);
  void SetRowCount(int count);
  int FixedRows() const { return fixedRows_; }
  int FixedCols() const { return fixedCols_; }
  void SetFixedRows(int count);
  void SetFixedCols(int count);

  // Empty outside the grid.
  QString Cells(int col, int row) const;
  // Ignored outside the grid.
  void SetCells(int col, int row, const QString& text);

  int ColWidths(int col) const;
  void SetColWidths(int col, int width);
  int RowHeights(int row) const;
  void SetRowHeights(int row, int height);
  void SetDefaultColWidth(int width);
  void SetDefaultRowHeight(int height);
  int DefaultRowHeight() const { return defaultRowHeight_; }

  // The current cell; setting it fires nothing.
  int Col() const { return col_; }
  int Row() const { return row_; }
  void SetCol(int col);
  void SetRow(int row);
  // First visible scrolling row / column (FixedRows .. RowCount - 1).
  int TopRow() const { return topRow_; }
  int LeftCol() const { return leftCol_; }
  void SetTopRow(int row);
  void SetLeftCol(int col);
  // Scrolling rows / columns that fit the visible area.
  int VisibleRowCount() const;
  int VisibleColCount() const;

  void SetScrollBars(ScrollStyle style);
  // Cells can be typed into (F2, a double click, typing or the input method
  // starts editing; Enter in the editor ends it and moves down).
  void SetEditing(bool on) { editing_ = on; }
  void SetColor(TColor colour);
  void SetFontColor(TColor colour);
  void SetFixedColor(TColor colour);

  // As a user's click on cell (col, row): moves the current cell, runs OnClick.
  void ClickCell(int col, int row);
  // In OnClick: whether the click hit a heading (fixed) cell rather than a
  // cell of the list (false for moves with the keys).
  bool HeadingClicked() const { return headingClicked_; }
  // The rectangle of a visible cell in viewport coordinates (empty if hidden).
  QRect CellRect(int col, int row) const;
  // The font a cell's text is drawn in: the grid's, or smaller for a
  // number that would not fit its cell otherwise.
  QFont TextFont(int col, int row) const;
  // Where a cell's text goes inside its rectangle.
  static QRect TextRect(const QRect& cell);

  NotifyEvent OnClick;      // the user clicked a cell or moved with the keys
  NotifyEvent OnDblClick;
  KeyEvent OnKeyDown;
  DrawCellEvent OnDrawCell;  // after the grid drew the cell itself

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 private:
  bool EditorKey(QKeyEvent* event);
  bool HitTest(const QPoint& pos, int& col, int& row) const;
  void MoveCurrent(int col, int row, bool user);
  void ScrollIntoView(int col, int row);
  void UpdateScrollBars();
  void Resize();
  void StartEdit(const QString* typed, bool focus = true);
  void EndEdit(bool commit);
  void EndComposition(bool keep);
  int MaxTopRow() const;
  int MaxLeftCol() const;

  int colCount_ = 5, rowCount_ = 5, fixedRows_ = 1, fixedCols_ = 1;
  int defaultColWidth_ = 64, defaultRowHeight_ = 24;
  std::vector<int> colWidths_, rowHeights_;
  std::vector<std::vector<QString>> cells_;  // [row][col]
  int col_ = 1, row_ = 1, topRow_ = 1, leftCol_ = 1;
  bool editing_ = false;
  bool syncing_ = false;
  QColor fixedColor_;
  QPointer<QLineEdit> editor_;
  int editCol_ = -1, editRow_ = -1;
  bool composing_ = false;  // the grid passes a composition on to the editor
  bool staleCommit_ = false;  // the grid ended a composition the input method may still commit
  bool headingClicked_ = false;
};

}  // namespace platform

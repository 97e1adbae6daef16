// The expense breakdown: how the month's budget is divided among the 16
// expense major categories beside how the spending of the accounting month
// of the calendar date is divided among them, as two bars of 400 pixels cut
// into coloured segments, joined by red lines, with a legend of the names.
// Created for one modal showing by the savings status window; the bars are
// drawn once by a one-shot timer 300 ms after the window is created.
#pragma once

#include <array>
#include <cstdint>

#include "ledger/records.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/form.h"

namespace hbmain {

// Segment colour and legend font colour of category k (index k - 1).
struct BreakdownColours {
  platform::TColor segment;
  platform::TColor font;
};
extern const std::array<BreakdownColours, ledger::kMaxCategories> BreakdownPalette;

// A bar on the window's client area.
struct BarGeometry {
  int left, top, height, width;
};
inline constexpr BarGeometry BudgetBar{48, 72, 30, 400};
inline constexpr BarGeometry SpendingBar{48, 132, 30, 400};

using CategoryValues = std::array<std::int64_t, ledger::kMaxCategories>;
// Widths of the 16 segments of a bar of `width` pixels: each of the first 15
// its share, rounded to the nearest pixel (ties to even), and the 16th what
// the first 15 leave (possibly negative).  All 0 but the 16th when the total
// is 0.
CategoryValues SegmentWidths(const CategoryValues& values, int width = 400);

class ExpenseBreakdownWindow : public platform::Form {
 public:
  explicit ExpenseBreakdownWindow(QWidget* owner = nullptr);

  platform::Canvas* Canvas;  // the client area the bars are drawn on
  platform::Panel* Panel2;   // title "支出内訳表示"
  platform::Button* Button1;  // "閉じる"
  platform::Label* Label1;    // "予算"
  platform::Label* Label2;    // "支出"
  platform::Panel* Panel1;    // legend frame
  std::array<platform::Panel*, ledger::kMaxCategories> Legend;  // Panel3 .. Panel18
  platform::Timer* Timer1;    // draws the bars once

  // What the drawing computed (64-bit: no sum can overflow).
  std::int64_t BudgetTotal = 0;
  CategoryValues CategorySpending{};
  std::int64_t SpendingTotal = 0;
  CategoryValues BudgetWidth{}, SpendingWidth{};

  void Button1Click();
  void Timer1Timer();

 protected:
  void FormCreate() override;

 private:
  void DrawSegments(const BarGeometry& bar, const CategoryValues& widths);
};

using TForm12 = ExpenseBreakdownWindow;

}  // namespace hbmain

/*
 * Draws the budget and the spending of an accounting month as two bars split by category, with
 * lines joining the matching boundaries. The constructor builds the controls, FormCreate fills the
 * legend and starts the timer, and its first tick reads the records and draws everything once.
 * SegmentWidths turns amounts into pixel widths, and Boundaries turns those into positions for
 * both the segments and the joining lines. One category index links the palette, the legend, the
 * amounts and the widths.
 */
#include "reports/expense_breakdown_window.h"

#include <algorithm>
#include <cmath>

#include "ledger/accounting.h"
#include "ledger/data_files.h"
#include "ledger/month_files.h"
#include "ledger/text.h"
#include "platform/text.h"
#include "reports/report_common.h"

namespace hbmain {

using platform::TColor;

// Entry k colours both the bar segment and the legend panel of category k, so reordering the
// entries recolours both together. The second value is the legend's font colour. The bytes run
// blue, green, red: 0x00FF0000 is blue and 0x000000FF is red.
const std::array<BreakdownColours, ledger::kMaxCategories> BreakdownPalette = {{
    {0x00FFFF00, 0x00000000},  // aqua
    {0x0000FFFF, 0x00000000},  // yellow
    {0x00FF0000, 0x00FFFFFF},  // blue
    {0x00BBFFFF, 0x00000000},  // pale yellow
    {0x00FF00FF, 0x00000000},  // fuchsia
    {0x00808080, 0x00FFFFFF},  // grey
    {0x00008000, 0x00FFFFFF},  // green
    {0x0000FF00, 0x00000000},  // lime
    {0x00FFFFAE, 0x00000000},  // pale aqua
    {0x00000080, 0x00FFFFFF},  // maroon
    {0x00800000, 0x00FFFFFF},  // navy
    {0x00008080, 0x00FFFFFF},  // olive
    {0x00800080, 0x00FFFFFF},  // purple
    {0x000000FF, 0x00FFFFFF},  // red
    {0x00C0C0C0, 0x00000000},  // silver
    {0x00808000, 0x00FFFFFF},  // teal
}};

namespace {

constexpr int kClientWidth = 466;
constexpr int kClientHeight = 309;
constexpr TColor kWindowColour = 0x00BBFFFF;
constexpr TColor kLegendColour = 0x00C4C4FF;
constexpr TColor kFrameColour = 0x00808080;
constexpr TColor kLineColour = 0x000000FF;

// Shares of huge or opposite-signed values can be far outside any window;
// positions are kept within this, so nothing overflows on the way to pixels.
constexpr std::int64_t kPositionLimit = 1 << 20;
int Position(std::int64_t v) { return static_cast<int>(std::clamp(v, -kPositionLimit, kPositionLimit)); }

// Right boundary of each segment.
CategoryValues Boundaries(const BarGeometry& bar, const CategoryValues& widths) {
  // A running sum, not clamped here: from left edge 60, widths 100 and 50 give boundaries 160 and
  // 210. Clamping inside the sum would shift all later boundaries after one oversized share;
  // callers apply Position only when they draw.
  CategoryValues right{};
  std::int64_t x = bar.left;
  for (int k = 0; k < ledger::kMaxCategories; ++k) {
    x += widths[k];
    right[k] = x;
  }
  return right;
}

}  // namespace

// Shares out width in proportion to the values, and the last category takes whatever is left, so
// the widths always add up to exactly width. Three leading values of 1 and otherwise zeros at
// width 100 give 33, 33 and 33, and the last segment gets the remaining 1. With a total of zero
// the last segment gets the full width.
CategoryValues SegmentWidths(const CategoryValues& values, int width) {
  std::int64_t total = 0;
  for (std::int64_t v : values) total += v;
  CategoryValues widths{};
  std::int64_t used = 0;
  for (int k = 0; k < ledger::kMaxCategories - 1; ++k) {
    if (total != 0) {
      const double share = static_cast<double>(values[k]) * width / static_cast<double>(total);
      // Values of opposite sign can leave a tiny total and so a huge share: 1,000,000 and -999,999
      // add up to 1, which at width 300 makes the first share 300,000,000. The clamp keeps the
      // conversion to a 64-bit integer defined and leaves room for adding up the widths.
      widths[k] = static_cast<std::int64_t>(std::nearbyint(std::clamp(share, -1e15, 1e15)));
    }
    used += widths[k];
  }
  widths[ledger::kMaxCategories - 1] = width - used;
  return widths;
}

ExpenseBreakdownWindow::ExpenseBreakdownWindow(QWidget* owner) : platform::Form(owner) {
  SetCaption(QStringLiteral("支出内訳表示"));
  SetBorderStyle(platform::BorderStyle::Single);
  SetPosition(platform::FormPosition::ScreenCenter);
  SetClientSize(kClientWidth, kClientHeight);
  SetColor(kWindowColour);

  Canvas = new platform::Canvas(this);

  Panel2 = new platform::Panel(this);
  Panel2->SetCaption(QStringLiteral("支出内訳表示"));
  Panel2->SetBounds(4, 4, kClientWidth - 8, 36);
  Panel2->SetBold(true);
  Panel2->SetFontSize(12);

  Label1 = new platform::Label(this);
  Label1->SetCaption(QStringLiteral("予算"));
  Label1->SetBold(true);
  Label1->move(10, BudgetBar.top + 7);
  Label2 = new platform::Label(this);
  Label2->SetCaption(QStringLiteral("支出"));
  Label2->SetBold(true);
  Label2->move(10, SpendingBar.top + 7);

  Panel1 = new platform::Panel(this);
  Panel1->SetColor(kLegendColour);
  Panel1->SetBounds(8, 176, kClientWidth - 16, 88);
  constexpr int kLegendWidth = 108, kLegendHeight = 18;
  for (int k = 0; k < ledger::kMaxCategories; ++k) {
    auto* panel = new platform::Panel(Panel1);
    // The legend fills column by column, four panels to each: k = 5 lands in column 1, row 1, at x
    // = 6 + 112 = 118 and y = 4 + 20 = 24 inside Panel1.
    const int col = k / 4, row = k % 4;
    panel->SetBounds(6 + col * (kLegendWidth + 4), 4 + row * (kLegendHeight + 2), kLegendWidth, kLegendHeight);
    panel->SetBold(true);
    panel->SetColor(BreakdownPalette[k].segment);
    Legend[k] = panel;
  }

  Button1 = new platform::Button(this);
  Button1->SetCaption(QStringLiteral("閉じる"));
  Button1->SetBounds(kClientWidth - 104, kClientHeight - 38, 96, 30);
  Button1->SetCancel(true);
  Button1->OnClick = [this] { Button1Click(); };

  Timer1 = new platform::Timer(this);
  Timer1->SetInterval(300);
  Timer1->OnTimer = [this] { Timer1Timer(); };
}

void ExpenseBreakdownWindow::FormCreate() {
  const ColourScheme& scheme = Scheme();
  PaintTitle(*Panel2, scheme);
  for (platform::Label* label : {Label1, Label2}) label->SetFontColor(scheme.FixFClr);

  const auto names = ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::ExpenseMajors);
  for (int k = 0; k < ledger::kMaxCategories; ++k) {
    Legend[k]->SetCaption(platform::FromCp932(names.Name[k].View()));
    Legend[k]->SetColor(BreakdownPalette[k].segment);
    Legend[k]->SetFontColor(BreakdownPalette[k].font);
  }
  // The bars are drawn by the first tick, about 300 ms from here, and not during creation; until
  // then only the controls show.
  Timer1->SetEnabled(true);
}

void ExpenseBreakdownWindow::Button1Click() { Close(); }

void ExpenseBreakdownWindow::DrawSegments(const BarGeometry& bar, const CategoryValues& widths) {
  const CategoryValues right = Boundaries(bar, widths);
  std::int64_t left = bar.left;
  for (int k = 0; k < ledger::kMaxCategories; ++k) {
    Canvas->SetBrushColor(BreakdownPalette[k].segment);
    Canvas->SetPenColor(platform::clBlack);
    Canvas->SetPenStyle(platform::PenStyle::Solid);
    Canvas->SetPenWidth(1);
    // Position limits just the coordinates handed to the canvas; left goes on from the exact
    // boundary, so neighbouring segments share an edge.
    Canvas->Rectangle(Position(left), bar.top, Position(right[k]), bar.top + bar.height);
    left = right[k];
  }
}

void ExpenseBreakdownWindow::Timer1Timer() {
  // One picture: a failure on the way leaves what was drawn, and the timer
  // does not fire again.
  Timer1->SetEnabled(false);
  auto frame = [this](const BarGeometry& bar) {
    Canvas->SetBrushColor(kFrameColour);
    Canvas->SetPenColor(platform::clBlack);
    Canvas->SetPenStyle(platform::PenStyle::Solid);
    Canvas->SetPenWidth(1);
    Canvas->Rectangle(bar.left, bar.top, bar.left + bar.width, bar.top + bar.height);
  };
  // The grey bar is drawn before any record is read, so a budget text that is no number leaves it
  // standing without segments.
  frame(BudgetBar);

  const auto names = ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::ExpenseMajors);
  const auto budgets = ledger::ReadDataRecord<ledger::BudgetTable>(ledger::files::Budgets);
  CategoryValues budget{};
  BudgetTotal = 0;
  for (int k = 0; k < ledger::kMaxCategories; ++k) {
    // Every entry is converted and counted, named or not, unlike in the budget status window,
    // which skips categories without a name.
    budget[k] = ledger::StrToInt(budgets.Budget[k].View());
    BudgetTotal += budget[k];
  }
  BudgetWidth = SegmentWidths(budget, BudgetBar.width);
  DrawSegments(BudgetBar, BudgetWidth);

  const int c = ledger::ReadClosingDay();
  // The month is found from the calendar date, while the budget status window starts from the
  // working date, so the two windows can show different months.
  const ledger::YearMonth first = ledger::FindAccountingMonth(CalendarDateOfMain(), c);
  // Both files of a split month are opened, and made when missing, before
  // either is read.
  auto open = [](ledger::YearMonth ym) {
    return ledger::OpenOrCreateMonthFile(ym.year, ym.month, ledger::MonthKind::Expense, ledger::OpenMode::ReadOnly);
  };
  ledger::RecordFile files[2];
  files[0] = open(first);
  // A closing day of 31 means the period is one calendar month and files[1] stays unopened; the
  // days listed below must then all refer to file 0. For other closing days d.file selects the
  // first or the following month.
  if (c != 31) files[1] = open(ledger::NextMonth(first));
  ledger::CategoryTotals spending{};
  for (const AccountingDay& d : AccountingDays(first, c))
    ledger::SumByCategory(ledger::ReadDay(files[d.file], d.day), names, spending);
  files[0].Close();
  files[1].Close();
  SpendingTotal = 0;
  for (int k = 0; k < ledger::kMaxCategories; ++k) {
    CategorySpending[k] = spending[k];
    SpendingTotal += spending[k];
  }
  SpendingWidth = SegmentWidths(CategorySpending, SpendingBar.width);

  frame(SpendingBar);
  DrawSegments(SpendingBar, SpendingWidth);

  Canvas->SetPenColor(kLineColour);
  Canvas->SetPenStyle(platform::PenStyle::Solid);
  Canvas->SetPenWidth(1);
  const int budgetBottom = BudgetBar.top + BudgetBar.height;
  // This line joins the left ends of the bars; the loop below adds one for each right boundary.
  // Since the widths of a bar add up to its full width, the last one joins the right ends.
  Canvas->Line(BudgetBar.left, budgetBottom, SpendingBar.left, SpendingBar.top);
  // Computed again from the stored widths, so the lines meet the segments exactly where
  // DrawSegments put their edges.
  const CategoryValues budgetRight = Boundaries(BudgetBar, BudgetWidth);
  const CategoryValues spendingRight = Boundaries(SpendingBar, SpendingWidth);
  for (int k = 0; k < ledger::kMaxCategories; ++k)
    Canvas->Line(Position(budgetRight[k]), budgetBottom, Position(spendingRight[k]), SpendingBar.top);
}

}  // namespace hbmain

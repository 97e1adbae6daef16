// The printed monthly report of the monthly detail window: detail pages of
// 26 entries of one accounting month, then a summary page with the totals
// per major category and the month's savings result.  Everything is placed
// in millimetres from the top-left of the printable area and laid out for
// B5 paper (chosen in the printer set-up).  It reads the data and month
// files afresh, not the window's grid.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "ledger/accounting.h"
#include "ledger/records.h"

namespace platform {
class Printer;
}

namespace hbmain {

inline constexpr int MaxReportRows = 900;
inline constexpr int ReportRowsPerPage = 26;

struct ReportRow {
  QString month, day;  // "%2d"
  QString major, middle, minor;
  QString amount;  // right-aligned money text
};

struct MonthlyReport {
  std::int32_t year = 0, month = 0;
  std::vector<ReportRow> rows;  // at most MaxReportRows
  ledger::CategoryNameList expenseNames, incomeNames;
  // Every entry counts, also those after the last listed row.
  ledger::CategoryTotals expenseTotals{}, incomeTotals{};
  std::int64_t expenseTotal = 0, incomeTotal = 0;

  // Pages of rows, at least one.
  int DetailPageCount() const;
  std::int64_t SavingsResult() const { return incomeTotal - expenseTotal; }
};

// Reads the report of the accounting month that begins in (year, month).
// Month files that are missing are made by the creators of their kind, as
// the main window makes them.
MonthlyReport CollectMonthlyReport(std::int32_t year, std::int32_t month);

// "トータル3ページです。（Ｂ５）　印刷してよろしいですか？"
QString PrintConfirmationText(int totalPages);

// Lays the report out on a printer in millimetres.
class MonthlyReportLayout {
 public:
  // Takes the printer's pixels per millimetre.
  explicit MonthlyReportLayout(platform::Printer& printer);

  float Kx() const { return kx_; }
  float Ky() const { return ky_; }

  // Text with its top-left corner at (x, y) mm, in the printer's font.
  void PrintTextMm(const QString& text, float x, float y);
  // A line from (x1, y1) to (x2, y2) mm with the printer's pen.
  void PrintLineMm(float x1, float y1, float x2, float y2);
  // Text without its padding blanks, ending at right mm with its top at
  // y mm; a text wider than the room from left to right mm is printed in
  // smaller points until it fits.  Blanks and digits differ in width in a
  // proportional face, so padded texts would not line up.
  void PrintRightAlignedMm(const QString& text, float left, float right, float y);

  void PrintDetailPage(const MonthlyReport& report, int page);
  void PrintSummaryPage(const MonthlyReport& report);
  // The whole job: the detail pages, each followed by a page break, then the
  // summary page.  A failure aborts the job.
  void Print(const MonthlyReport& report);

 private:
  void PrintPeriod(const MonthlyReport& report);
  platform::Printer& printer_;
  float kx_, ky_;
};

// The print button: reads the report, asks for confirmation with OK and
// Cancel and prints it on the current printer.  False when cancelled.
bool PrintMonthlyReport(std::int32_t year, std::int32_t month);

}  // namespace hbmain

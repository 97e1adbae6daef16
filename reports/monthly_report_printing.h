// The printed monthly report of the monthly detail window: detail pages of
// 26 entries of one accounting month, then a summary page with the totals
// per major category and the month's savings result.  Everything is placed
// in millimetres from the top-left of the printable area and laid out for
// B5 paper (chosen in the printer set-up).  It reads the data and month
// files afresh, not the window's grid.  On another paper or turned
// sideways the B5 layout is scaled whole onto the printable area.
#pragma once

#include <QPageLayout>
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

// The area the report is laid out in: JIS B5 portrait 5 mm inside the
// paper's edges, and a little wider, for the page number at 170 mm.
inline constexpr float ReportWidthMm = 175, ReportHeightMm = 247;

// How the report's area goes onto the printable area of a page: scaled to
// fit it whole, proportions kept, centred across; never enlarged on B5.
// Offsets in millimetres.
struct ReportFit {
  double scale = 1, dxMm = 0, dyMm = 0;
};
ReportFit FitReport(const QPageLayout& page);
// The paper as the confirmation names it: "Ｂ５", "Ａ４・横".
QString PaperName(const QPageLayout& page);

// "トータル3ページです。（Ｂ５）　印刷してよろしいですか？" on portrait B5; on
// another paper it names that paper and says how the report is fitted, and
// whether the printer has no B5.
QString PrintConfirmationText(int totalPages, const QPageLayout& page, bool printerHasJisB5 = true);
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
  // The whole job, fitted to the printer's paper: the detail pages, each
  // followed by a page break, then the summary page.  A failure aborts the
  // job.
  void Print(const MonthlyReport& report);

 private:
  void PrintPeriod(const MonthlyReport& report);
  platform::Printer& printer_;
  float kx_, ky_;
};

// The print button: reads the report, checks that the current printer can
// take a job, asks for confirmation with OK and Cancel naming the paper,
// and prints it there.  False when cancelled.
bool PrintMonthlyReport(std::int32_t year, std::int32_t month);

}  // namespace hbmain

/*
 * Gathers one accounting month from the data and month files into a MonthlyReport and draws it on
 * the printer as pages of rows and a summary. PrintMonthlyReport drives the job: it collects,
 * prepares the printer, asks the user, settles the output file and hands the report to a
 * MonthlyReportLayout. The layout works in millimetres of one fixed design and turns them into
 * device pixels at the last moment. FitReport supplies the scale and offset that place this design
 * on the actual paper, and the confirmation text uses the same scale, so the question and the
 * printout agree.
 */
#include "reports/monthly_report_printing.h"

#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "ledger/data_files.h"
#include "ledger/month_files.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/text.h"
#include "reports/report_common.h"

namespace hbmain {

namespace {

using platform::PenStyle;
using platform::PrintFont;

QString Name(const ledger::String12& name) { return platform::FromCp932(name.View()); }

// Money texts keep this far from the rules of their cell.
constexpr float kInset = 1;
// The amount column of the detail pages, between its rule and the frame.
constexpr float kAmountLeft = 128 + kInset, kAmountRight = 158 - kInset;
// The vertical rules of the summary grids: cell col (1 .. 4) lies between
// kCellRules[col - 1] and kCellRules[col].
constexpr float kCellRules[] = {28, 59, 89, 119, 152};
// Room for a total under its heading: a 10-digit amount with its sign.
constexpr float kTotalWidth = 38;

// Device pixel of a millimetre position: nearest, ties to even.
int ToDevice(float mm, float perMm) {
  // Each position is rounded from its own distance to the origin, so rounding errors do not add up
  // across a page. At 300 dots per inch perMm is about 11.81, and 28 mm becomes 330.7, so pixel
  // 331.
  const float v = mm * perMm;
  return static_cast<int>(std::nearbyint(v));
}

PrintFont Font(int points, bool bold, bool italic, bool underline) {
  PrintFont f;
  f.points = points;
  f.bold = bold;
  f.italic = italic;
  f.underline = underline;
  return f;
}

// A frame of horizontal rules across x0..x1 at ys, and vertical rules
// from y0 to y1 at xs.
void Box(MonthlyReportLayout& layout, float x0, float x1, float y0, float y1, std::initializer_list<float> ys,
         std::initializer_list<float> xs) {
  layout.PrintLineMm(x0, y0, x1, y0);
  layout.PrintLineMm(x0, y0, x0, y1);
  layout.PrintLineMm(x1, y0, x1, y1);
  layout.PrintLineMm(x0, y1, x1, y1);
  for (float y : ys) layout.PrintLineMm(x0, y, x1, y);
  for (float x : xs) layout.PrintLineMm(x, y0, x, y1);
}

}  // namespace

int MonthlyReport::DetailPageCount() const {
  const int n = static_cast<int>(rows.size());
  // Division rounded up: 26 rows give 51 / 26 = 1 page, 27 give 52 / 26 = 2. No rows give 0,
  // raised to 1 below so that an empty month still prints its empty table.
  const int pages = (n + ReportRowsPerPage - 1) / ReportRowsPerPage;
  return pages < 1 ? 1 : pages;
}

MonthlyReport CollectMonthlyReport(std::int32_t year, std::int32_t month) {
  MonthlyReport report;
  report.year = year;
  report.month = month;
  const int c = ledger::ReadClosingDay();
  report.expenseNames = ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::ExpenseMajors);
  report.incomeNames = ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::IncomeMajors);

  // All four files are opened (and made by their creators when missing) in
  // this order, whatever the closing day.
  const ledger::YearMonth first{year, month};
  struct MonthFiles {
    ledger::RecordFile expense, income;
  };
  auto open = [](ledger::YearMonth ym) {
    auto make = [&](ledger::MonthKind kind) { return ledger::OpenOrCreateMonthFile(ym.year, ym.month, kind, ledger::OpenMode::ReadOnly); };
    MonthFiles f;
    f.expense = make(ledger::MonthKind::Expense);
    f.income = make(ledger::MonthKind::Income);
    return f;
  };
  // d.file indexes this array: 0 is the first month, 1 the next.
  const MonthFiles files[2] = {open(first), open(ledger::NextMonth(first))};

  auto take = [&](const AccountingDay& d, const ledger::DayRecord& record, const ledger::CategoryNameList& names,
                  ledger::CategoryTotals& totals, std::int64_t& total) {
    for (int i = 0; i < record.UsedCount(); ++i) {
      for (int k = 0; k < ledger::kMaxCategories; ++k) {
        // Totals go by name: an amount is added only where the entry's major name equals one in
        // the category list of its kind. The row below is added whether or not a name matched.
        if (names.Name[k] == record.MajorName[i]) {
          totals[k] += record.Amount[i];
          total += record.Amount[i];
        }
      }
      // Only the listing is limited, which is why this test stands after the sums. With 900 rows
      // of 26 a page, the detail part ends at 35 pages at most.
      if (static_cast<int>(report.rows.size()) < MaxReportRows)
        report.rows.push_back({PaddedNumber(d.month, 2), PaddedNumber(d.day, 2), Name(record.MajorName[i]),
                               Name(record.MiddleName[i]), Name(record.MinorName[i]),
                               MoneyCellText(record.Amount[i])});
    }
  };
  for (const AccountingDay& d : AccountingDays(first, c)) {
    const ledger::DayRecord spent = ledger::ReadDay(files[d.file].expense, d.day);
    const ledger::DayRecord earned = ledger::ReadDay(files[d.file].income, d.day);
    take(d, spent, report.expenseNames, report.expenseTotals, report.expenseTotal);
    take(d, earned, report.incomeNames, report.incomeTotals, report.incomeTotal);
  }
  return report;
}

namespace {

// Tolerance in millimetres, for paper sizes that come back slightly rounded. ISO B5, 176 by 250,
// is 6 and 7 mm away from JIS B5 and stays distinct.
bool Near(double a, double b) { return std::abs(a - b) < 1; }

bool IsJisB5(const QPageSize& size) {
  const QSizeF mm = size.size(QPageSize::Millimeter);
  return size.id() == QPageSize::JisB5 || (Near(mm.width(), 182) && Near(mm.height(), 257));
}

bool IsPortraitJisB5(const QPageLayout& page) {
  return IsJisB5(page.pageSize()) && page.orientation() == QPageLayout::Portrait;
}

}  // namespace

ReportFit FitReport(const QPageLayout& page) {
  const QRectF area = page.paintRect(QPageLayout::Millimeter);
  // A page without printable area would give a zero or negative scale; the default fit, scale 1
  // and no offset, is returned instead.
  if (area.width() <= 0 || area.height() <= 0) return {};
  // The smaller ratio wins, so both directions fit. A4 upright with 5 mm margins has 200 by 287
  // mm: 200 / 175 = 1.143 and 287 / 247 = 1.162 give 1.143. Turned sideways, 200 / 247 = 0.81
  // decides.
  double scale = std::min(area.width() / ReportWidthMm, area.height() / ReportHeightMm);
  // On its own paper the report keeps its millimetres where they fit.
  if (IsPortraitJisB5(page)) scale = std::min(scale, 1.0);
  // Half of the width left over goes to the left side; the top stays at 0, so spare height remains
  // at the foot. A4 sideways uses 141.7 of 287 mm, giving an offset of about 72.7.
  return {scale, (area.width() - ReportWidthMm * scale) / 2, 0};
}

QString PaperName(const QPageLayout& page) {
  const QPageSize& size = page.pageSize();
  // B5 is decided by the test FitReport uses, so name and scaling agree. Other papers are looked
  // up by their dimensions, so a custom size that matches a standard paper gets that paper's name.
  const QPageSize::PageSizeId id =
      IsJisB5(size) ? QPageSize::JisB5 : QPageSize::id(size.size(QPageSize::Millimeter), QPageSize::Millimeter);
  QString name;
  switch (id) {
    case QPageSize::JisB5: name = QStringLiteral("Ｂ５"); break;
    case QPageSize::JisB4: name = QStringLiteral("Ｂ４"); break;
    case QPageSize::JisB6: name = QStringLiteral("Ｂ６"); break;
    case QPageSize::A3: name = QStringLiteral("Ａ３"); break;
    case QPageSize::A4: name = QStringLiteral("Ａ４"); break;
    case QPageSize::A5: name = QStringLiteral("Ａ５"); break;
    case QPageSize::A6: name = QStringLiteral("Ａ６"); break;
    case QPageSize::B5: name = QStringLiteral("ＩＳＯ　Ｂ５"); break;
    case QPageSize::Letter: name = QStringLiteral("レター"); break;
    case QPageSize::Legal: name = QStringLiteral("リーガル"); break;
    default: {
      const QSizeF mm = size.size(QPageSize::Millimeter);
      // A size without a name here is given in whole millimetres, width first.
      name = QStringLiteral("%1×%2mm").arg(std::lround(mm.width())).arg(std::lround(mm.height()));
      break;
    }
  }
  if (page.orientation() == QPageLayout::Landscape) name += QStringLiteral("・横");
  return name;
}

QString PrintConfirmationText(int totalPages, const QPageLayout& page, bool printerHasJisB5) {
  QString text = QStringLiteral("トータル") + QString::number(totalPages) + QStringLiteral("ページです。（") +
                 PaperName(page) + QStringLiteral("）　");
  if (!IsPortraitJisB5(page)) {
    if (!printerHasJisB5) text += QStringLiteral("このプリンタにはＢ５の用紙がありません。");
    const double scale = FitReport(page).scale;
    // Changes of up to half a percent are not mentioned. Continuing the A4 example, 1.143
    // announces an enlargement and 0.81 a reduction. Portrait B5 skips this block and gets neither
    // remark.
    if (scale < 0.995)
      text += QStringLiteral("用紙に合わせて縮小します。");
    else if (scale > 1.005)
      text += QStringLiteral("用紙に合わせて拡大します。");
  }
  return text + QStringLiteral("印刷してよろしいですか？");
}

QString PrintConfirmationText(int totalPages) { return PrintConfirmationText(totalPages, platform::JisB5Layout()); }

// An inch has 25.4 mm. The two directions are kept apart because a device may resolve them
// differently. The factors are read once, so the printer's resolution must be settled before the
// layout is made.
MonthlyReportLayout::MonthlyReportLayout(platform::Printer& printer)
    : printer_(printer),
      kx_(static_cast<float>(printer.PixelsPerInchX()) / 25.4f),
      ky_(static_cast<float>(printer.PixelsPerInchY()) / 25.4f) {}

void MonthlyReportLayout::PrintTextMm(const QString& text, float x, float y) {
  printer_.TextOut(ToDevice(x, kx_), ToDevice(y, ky_), text);
}

void MonthlyReportLayout::PrintLineMm(float x1, float y1, float x2, float y2) {
  printer_.MoveTo(ToDevice(x1, kx_), ToDevice(y1, ky_));
  printer_.LineTo(ToDevice(x2, kx_), ToDevice(y2, ky_));
}

void MonthlyReportLayout::PrintRightAlignedMm(const QString& text, float left, float right, float y) {
  const QString shown = text.trimmed();
  // Font and ascent are taken before any shrinking: the font is put back at the end, and the
  // ascent fixes the baseline.
  const PrintFont kept = printer_.Font();
  const double ascent = printer_.TextAscent();
  PrintFont font = kept;
  const double room = static_cast<double>(right - left) * kx_;
  // The new font must be set before the next measurement, as TextWidth measures in the printer's
  // current font. At 1 point the loop gives up, and a text still too wide then runs out past left.
  while (font.points > 1 && printer_.TextWidth(shown) > room) {
    --font.points;
    printer_.SetFont(font);
  }
  // A smaller text keeps the baseline of the row.
  const double x = static_cast<double>(right) * kx_ - printer_.TextWidth(shown);
  // Moves the top down by the ascent lost: if shrinking takes it from 30 to 24 pixels, the text
  // starts 6 pixels lower and stands on the same line as its neighbours.
  const double top = static_cast<double>(ToDevice(y, ky_)) + ascent - printer_.TextAscent();
  printer_.TextOut(static_cast<int>(std::nearbyint(x)), static_cast<int>(std::nearbyint(top)), shown);
  printer_.SetFont(kept);
}

// Sets no font, so the caller's is used; both kinds of page call it with their 11 point heading
// font.
void MonthlyReportLayout::PrintPeriod(const MonthlyReport& report) {
  PrintTextMm(QString::number(report.year), 15, 10);
  PrintTextMm(QStringLiteral("年"), 25, 10);
  PrintTextMm(QString::number(report.month), 35, 10);
  PrintTextMm(QStringLiteral("月度"), 40, 10);
}

// Pages count from 1. The frame and all rules are drawn even when the rows end early, so a last
// page that is partly filled looks like the others.
void MonthlyReportLayout::PrintDetailPage(const MonthlyReport& report, int page) {
  printer_.SetFont(Font(14, true, false, true));
  PrintTextMm(QStringLiteral("★家計簿　月次詳細★"), 10, 0);
  printer_.SetFont(Font(11, true, true, false));
  PrintTextMm(QStringLiteral("ページＮｏ："), 150, 10);
  PrintTextMm(QString::number(page), 170, 10);
  PrintPeriod(report);

  printer_.SetFont(Font(11, true, false, false));
  const char* const headings[] = {"月", "日", "大項目", "中項目", "小項目", "金　額"};
  const float headingX[] = {21, 31, 47, 77, 107, 139};
  for (int i = 0; i < 6; ++i) PrintTextMm(QString::fromUtf8(headings[i]), headingX[i], 17);

  printer_.SetFont(Font(9, true, false, false));
  for (int j = 1; j <= ReportRowsPerPage; ++j) {
    // Page 2 starts at index 26. With 60 rows, page 3 prints 52 to 59 and stops at j = 9, index
    // 60. A page below 1 would make the difference negative and wrap it to a huge index; the page
    // test beside the bound stops it as well.
    const std::size_t index = static_cast<std::size_t>((page - 1) * ReportRowsPerPage + j - 1);
    if (page < 1 || index >= report.rows.size()) break;
    const ReportRow& row = report.rows[index];
    // Rows are 8 mm apart, from 25 mm for the first to 225 mm for row 26, inside the frame that
    // ends at 231.
    const auto y = static_cast<float>(8 * j + 17);
    PrintTextMm(row.month, 22, y);
    PrintTextMm(row.day, 32, y);
    PrintTextMm(row.major, 40, y);
    PrintTextMm(row.middle, 70, y);
    PrintTextMm(row.minor, 100, y);
    PrintRightAlignedMm(row.amount, kAmountLeft, kAmountRight, y);
  }

  printer_.SetPenStyle(PenStyle::Solid);
  printer_.SetPenWidth(3);
  Box(*this, 18, 158, 15, 231, {}, {});
  PrintLineMm(18, 22, 158, 22);
  PrintLineMm(18, 22.5f, 158, 22.5f);

  printer_.SetPenStyle(PenStyle::Dot);
  printer_.SetPenWidth(2);
  // One rule fewer than rows: they run from 31 to 223 mm, and a 26th would fall on the frame's
  // lower edge at 231.
  for (int j = 1; j <= ReportRowsPerPage - 1; ++j) {
    const auto y = static_cast<float>(8 * j + 23);
    PrintLineMm(18, y, 158, y);
  }

  // The pen is still dotted from the row rules, so it is set back before the column rules. The one
  // at 128 mm bounds the amount column and belongs with kAmountLeft.
  printer_.SetPenStyle(PenStyle::Solid);
  printer_.SetPenWidth(2);
  for (float x : {28.0f, 38.0f, 68.0f, 98.0f, 128.0f}) PrintLineMm(x, 15, x, 231);
}

void MonthlyReportLayout::PrintSummaryPage(const MonthlyReport& report) {
  printer_.SetFont(Font(14, false, false, true));
  PrintTextMm(QStringLiteral("家計簿　月次総括"), 10, 0);
  printer_.SetFont(Font(11, true, true, false));
  PrintPeriod(report);

  auto grid = [&](const ledger::CategoryNameList& names, const ledger::CategoryTotals& totals, float nameTop,
                  float totalTop) {
    for (int row = 1; row <= 4; ++row) {
      for (int col = 1; col <= 4; ++col) {
        // Numbers the cells from 1, row by row: row 2, column 3 is 7, stored at index 6. The 16
        // cells have to match the size of the category list.
        const int k = 4 * (row - 1) + col;
        const auto x = static_cast<float>(30 * col);
        // Names start 1 or 2 mm right of their cell's rule: 30, 60, 90 and 120 against 28, 59, 89
        // and 119. A category takes 20 mm of height, its name above its total.
        PrintTextMm(Name(names.Name[k - 1]), x, nameTop + static_cast<float>(20 * (row - 1)));
        PrintRightAlignedMm(MoneyCellText(totals[k - 1]), kCellRules[col - 1] + kInset, kCellRules[col] - kInset,
                            totalTop + static_cast<float>(20 * (row - 1)));
      }
    }
  };
  PrintTextMm(QStringLiteral("支出大項目別トータル"), 20, 17);
  grid(report.expenseNames, report.expenseTotals, 32, 42);
  PrintTextMm(QStringLiteral("収入大項目別トータル"), 20, 120);
  grid(report.incomeNames, report.incomeTotals, 136, 147);

  // Each total ends under the end of its heading.
  const std::pair<QString, std::int64_t> totals[] = {{QStringLiteral("支出トータル"), report.expenseTotal},
                                                     {QStringLiteral("収入トータル"), report.incomeTotal},
                                                     {QStringLiteral("当月節約結果"), report.SavingsResult()}};
  for (int i = 0; i < 3; ++i) {
    const float x = static_cast<float>(40 * i + 47);
    PrintTextMm(totals[i].first, x, 225);
    // The width is measured in pixels and divided by kx_ to get back to millimetres. The headings
    // start 40 mm apart, so with equally wide headings the 38 mm rooms of two neighbouring totals
    // leave 2 mm between them.
    const auto end = static_cast<float>(static_cast<double>(x) + printer_.TextWidth(totals[i].first) / kx_);
    PrintRightAlignedMm(MoneyCellText(totals[i].second), end - kTotalWidth, end, 235);
  }

  printer_.SetPenStyle(PenStyle::Solid);
  printer_.SetPenWidth(3);
  // The inner rules separate name and total lines in turn: names at 32, 52, 72 and 92 mm, totals
  // 10 mm below each. The positions go with the tops passed to grid and must move together with
  // them; the same holds for the lower box.
  Box(*this, kCellRules[0], kCellRules[4], 28, 109, {39, 49, 59, 69, 79, 89, 99},
      {kCellRules[1], kCellRules[2], kCellRules[3]});
  Box(*this, kCellRules[0], kCellRules[4], 133, 214, {144, 154, 164, 174, 184, 194, 204},
      {kCellRules[1], kCellRules[2], kCellRules[3]});
}

void MonthlyReportLayout::Print(const MonthlyReport& report) {
  const ReportFit fit = FitReport(printer_.PageLayout());
  // The offsets are millimetres on the paper, so they are converted with the plain factors and not
  // scaled.
  printer_.SetPlacement({fit.scale, fit.dxMm * static_cast<double>(kx_), fit.dyMm * static_cast<double>(ky_)});
  printer_.BeginDoc();
  try {
    for (int p = 1; p <= report.DetailPageCount(); ++p) {
      PrintDetailPage(report, p);
      // The break after every detail page gives the summary its own sheet. That makes
      // DetailPageCount() + 1 pages, the number named in the confirmation.
      printer_.NewPage();
    }
    PrintSummaryPage(report);
    printer_.EndDoc();
  } catch (...) {
    // Ends the unfinished job before the error travels on to the caller.
    printer_.Abort();
    throw;
  }
}

bool PrintMonthlyReport(std::int32_t year, std::int32_t month) {
  // Collected before the question because that names the page count. Month files that were missing
  // are therefore made even if the user then cancels.
  const MonthlyReport report = CollectMonthlyReport(year, month);
  platform::Printer& printer = platform::CurrentPrinter();
  // A queue that cannot take the job is said before anything is asked.
  printer.Prepare();
  const QString question =
      PrintConfirmationText(report.DetailPageCount() + 1, printer.PageLayout(), printer.HasJisB5());
  if (platform::MessageDlg(platform::DialogKind::Confirmation, question, platform::DialogButtons::OkCancel) !=
      platform::ModalResult::Ok)
    return false;
  // Without a printer (or with PDF chosen in the set-up) the report goes to
  // a PDF file the user names now; the next job asks again.
  const bool toFile = printer.NeedsOutputFile();
  if (toFile) {
    const std::optional<QString> file = platform::SaveFileName(
        QStringLiteral("PDFファイルに保存"),
        QStringLiteral("家計簿%1年%2月度.pdf").arg(year).arg(month, 2, 10, QLatin1Char('0')),
        QStringLiteral("PDF (*.pdf)"));
    // Leaving the file dialog without a name cancels the print; nothing has been set on the
    // printer by then.
    if (!file || file->isEmpty()) return false;
    printer.SetOutputFile(*file);
  }
  // The name the spooler lists the job by.
  printer.Device().setDocName(QStringLiteral("家計簿　月次詳細　%1年%2月度").arg(year).arg(month));
  try {
    // Made only after the output file is set, since the constructor reads the resolution.
    MonthlyReportLayout layout(printer);
    layout.Print(report);
  } catch (...) {
    // The name is cleared on failure as on success; otherwise it would stay on the shared printer
    // for the next job.
    if (toFile) printer.SetOutputFile(QString());
    throw;
  }
  if (toFile) printer.SetOutputFile(QString());
  return true;
}

}  // namespace hbmain

/*
 * Gives the report windows their dates, colours, day lists and cell texts. The functions that read
 * main window state ask Main() afresh on every call and fall back to today's date or a default
 * scheme when it returns null, so they also work before that window exists. The others work from
 * their arguments alone.
 */
#include "reports/report_common.h"

#include "main/app_windows.h"
#include "main/main_window.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/stringgrid.h"
#include "platform/text.h"

namespace hbmain {

MainWindow* Main() { return Windows().Main(); }

const ColourScheme& Scheme() {
  // Static because the function returns a reference, which must outlive the call.
  static const ColourScheme defaults;
  if (const MainWindow* main = Main()) return main->Colours();
  return defaults;
}

namespace {

ledger::Date TodayDate() {
  const QDate today = platform::Today();
  return {today.year(), today.month(), today.day()};
}

}  // namespace

ledger::Date WorkingDateOfMain() {
  if (const MainWindow* main = Main()) return main->WorkingDate();
  return TodayDate();
}

ledger::Date CalendarDateOfMain() {
  if (const MainWindow* main = Main()) return main->CalendarDate();
  return TodayDate();
}

// The result has 31 entries, short calendar months included, because it lists record slots and not
// real dates. With month 3 and closing day 25 it holds {0, 3, 26} to {0, 3, 31}, then {1, 4, 1} to
// {1, 4, 25}: 6 + 25 = 31.
std::vector<AccountingDay> AccountingDays(ledger::YearMonth accountingMonth, int closingDay) {
  const int c = closingDay >= 1 && closingDay <= 31 ? closingDay : 31;
  const ledger::YearMonth next = ledger::NextMonth(accountingMonth);
  std::vector<AccountingDay> days;
  days.reserve(ledger::kDaysPerMonthFile);
  if (c == 31) {
    for (int d = 1; d <= ledger::kDaysPerMonthFile; ++d) days.push_back({0, accountingMonth.month, d});
  } else {
    for (int d = c + 1; d <= ledger::kDaysPerMonthFile; ++d) days.push_back({0, accountingMonth.month, d});
    for (int d = 1; d <= c; ++d) days.push_back({1, next.month, d});
  }
  return days;
}

QString PaddedNumber(std::int64_t value, int width) {
  return QStringLiteral("%1").arg(value, width, 10, QLatin1Char(' '));
}

QString YenText(std::int64_t amount) { return platform::FromCp932(ledger::FormatYen(amount)); }
QString MoneyCellText(std::int64_t amount) { return platform::FromCp932(ledger::MoneyCell(amount)); }

void PaintGrid(platform::StringGrid& grid, const ColourScheme& scheme) {
  grid.SetColor(scheme.GrdBClr);
  grid.SetFontColor(scheme.GrdFClr);
  grid.SetFixedColor(scheme.FGrBClr);
}

void PaintTitle(platform::Panel& panel, const ColourScheme& scheme) {
  panel.SetColor(scheme.TopBClr);
  panel.SetFontColor(scheme.TopFClr);
}

}  // namespace hbmain

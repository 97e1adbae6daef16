// What the analysis windows share: the main window's state they read, the
// days of an accounting month with the calendar month each belongs to, and
// the texts of grid cells.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "ledger/accounting.h"
#include "ledger/text.h"
#include "main/colour_scheme.h"

namespace platform {
class Panel;
class StringGrid;
}  // namespace platform

namespace hbmain {

class MainWindow;

// The main window, or nullptr before it exists.
MainWindow* Main();
// The colours every window paints from: the main window's scheme, or the
// defaults while there is no main window.
const ColourScheme& Scheme();
// The main window's WorkingDate and CalendarDate (today while there is no
// main window).
ledger::Date WorkingDateOfMain();
ledger::Date CalendarDateOfMain();

// One day record of an accounting month: file 0 is the first month's,
// file 1 the next month's.
struct AccountingDay {
  int file = 0;
  std::int32_t month = 0;  // calendar month of the day's file
  std::int32_t day = 0;    // 1 .. 31
};
// The day records of the accounting month (y, m) in order: days 1 .. 31 of
// (y, m) when c is 31, else days c + 1 .. 31 of (y, m) and days 1 .. c of
// the next month.  A closing day outside 1 .. 31 counts as 31.
std::vector<AccountingDay> AccountingDays(ledger::YearMonth accountingMonth, int closingDay);

// A number right-aligned with blanks to width characters ("%6d").
QString PaddedNumber(std::int64_t value, int width);
// The money text of an amount, and the same filled to 18 characters.
QString YenText(std::int64_t amount);
QString MoneyCellText(std::int64_t amount);

// Colour, font and fixed-cell colour of a grid from the scheme.
void PaintGrid(platform::StringGrid& grid, const ColourScheme& scheme);
// A title panel: TopBClr, TopFClr.
void PaintTitle(platform::Panel& panel, const ColourScheme& scheme);

}  // namespace hbmain

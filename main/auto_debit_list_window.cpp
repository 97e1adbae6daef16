/*
 * Fills a grid with one month's debits from three tables, in order of day, and shows their sum
 * below it. FormCreate does all of this in one pass: it reads the tables, makes the grid large
 * enough for every stored row, lists the matching ones and then trims the grid to what was used.
 * Colours come from the main window when there is one, otherwise from a default scheme.
 */
#include "main/auto_debit_list_window.h"

#include <algorithm>
#include <cstdint>

#include "ledger/data_files.h"
#include "ledger/text.h"
#include "main/app_windows.h"
#include "main/main_window.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace hbmain {

namespace {

constexpr platform::TColor kTotalColour = 0x00AEFFAE;  // pale green
constexpr int kColumns = 6;
const char* const kHeadings[kColumns] = {" 日", "   大項目名称", "   中項目名称", "   小項目名称", "     引落金額",
                                         "  備　　　　考"};
constexpr int kColWidths[kColumns] = {23, 95, 102, 99, 96, 96};
constexpr int kMinDataRows = 6;

// Returns a reference, so the fallback is static and outlives the call. It serves when no main
// window exists.
const ColourScheme& Scheme() {
  static const ColourScheme defaults;
  const MainWindow* main = Windows().Main();
  return main ? main->Colours() : defaults;
}

// The tables hold code page 932 bytes, which must be converted before the grid can show them.
QString Name(const ledger::String12& name) { return platform::FromCp932(name.View()); }

}  // namespace

AutoDebitConfirmWindow::AutoDebitConfirmWindow(QWidget* owner) : platform::Form(owner) {
  SetCaption(QStringLiteral("自動引落確認"));
  SetBorderStyle(platform::BorderStyle::Single);
  SetPosition(platform::FormPosition::ScreenCenter);
  SetClientSize(548, 400);

  Panel1 = new platform::Panel(this);
  Panel1->SetBounds(0, 0, 548, 400);
  Panel2 = new platform::Panel(Panel1);
  Panel2->SetCaption(QStringLiteral("自動引落確認"));
  Panel2->SetBounds(8, 8, 532, 32);
  Panel2->SetBold(true);
  Panel2->SetFontSize(12);

  StringGrid1 = new platform::StringGrid(Panel1);
  StringGrid1->SetColCount(kColumns);
  StringGrid1->SetRowCount(kMinDataRows + 1);
  StringGrid1->SetFixedRows(1);
  StringGrid1->SetFixedCols(0);
  StringGrid1->SetDefaultRowHeight(20);
  for (int c = 0; c < kColumns; ++c) StringGrid1->SetColWidths(c, kColWidths[c]);
  StringGrid1->SetBounds(8, 48, 532, 290);

  Panel3 = new platform::Panel(Panel1);
  Panel3->SetCaption(QStringLiteral("今月の自動引落額"));
  Panel3->SetColor(kTotalColour);
  Panel3->SetBounds(8, 348, 150, 40);
  Panel4 = new platform::Panel(Panel1);
  Panel4->SetColor(kTotalColour);
  Panel4->SetAlignment(platform::Alignment::Right);
  Panel4->SetBounds(160, 348, 180, 40);

  Button1 = new platform::Button(Panel1);
  Button1->SetCaption(QStringLiteral("閉じる"));
  Button1->SetBounds(440, 352, 100, 32);
  Button1->SetCancel(true);
  Button1->OnClick = [this] { Button1Click(); };
}

// Panel3 and Panel4 are left out on purpose of the total: they keep kTotalColour under any scheme.
void AutoDebitConfirmWindow::TakeSchemeColours() {
  const ColourScheme& s = Scheme();
  Panel1->SetColor(s.BaseClr);
  Panel2->SetColor(s.TopBClr);
  Panel2->SetFontColor(s.TopFClr);
  StringGrid1->SetColor(s.GrdBClr);
  StringGrid1->SetFontColor(s.GrdFClr);
  StringGrid1->SetFixedColor(s.FGrBClr);
}

void AutoDebitConfirmWindow::FormCreate() {
  using namespace ledger;
  TakeSchemeColours();
  // Stays blank unless the total at the end is above zero.
  Panel4->SetCaption(QString());
  const auto monthly = ReadDataRecord<MonthlyDebitTable>(files::MonthlyDebits);
  const auto yearly = ReadDataRecord<YearlyDebitTable>(files::YearlyDebits);
  const auto card = ReadDataRecord<CardDebitTable>(files::CardDebits);

  // Room for every debit of the three tables before anything is listed.
  const int debits = monthly.UsedCount() + yearly.UsedCount() + card.UsedCount();
  // An upper limit, since yearly debits of other months are counted too. With 8 stored debits this
  // gives max(6, 9) + 1 = 10 rows: the heading, 8 debits and one empty row. With 2 it gives 7.
  StringGrid1->SetRowCount(std::max(kMinDataRows, debits + 1) + 1);
  for (int c = 0; c < kColumns; ++c) StringGrid1->SetCells(c, 0, QString::fromUtf8(kHeadings[c]));
  for (int r = 1; r < StringGrid1->RowCount(); ++r)
    for (int c = 0; c < kColumns; ++c) StringGrid1->SetCells(c, r, QString());

  // The month shown in the main window's calendar decides which yearly debits are listed; today's
  // month stands in when there is no main window.
  int month = 0;
  if (const MainWindow* main = Windows().Main()) {
    month = main->CalendarDate().month;
  } else {
    month = platform::Today().month();
  }
  int row = 1;
  // 64 bits wide, because the sum of several 32-bit amounts may not fit in 32 bits.
  std::int64_t total = 0;
  // Writes one debit at `row`, adds it to the total and moves on, so the total covers exactly the
  // rows listed.
  auto list = [&](std::int32_t day, const String12& major, const String12& middle, const String12& minor,
                  std::int32_t amount, const QString& note) {
    StringGrid1->SetCells(0, row, QString::asprintf("%3d", day));
    StringGrid1->SetCells(1, row, Name(major));
    StringGrid1->SetCells(2, row, Name(middle));
    StringGrid1->SetCells(3, row, Name(minor));
    StringGrid1->SetCells(4, row, platform::FromCp932(MoneyCell(amount)));
    StringGrid1->SetCells(5, row, note);
    total += amount;
    ++row;
  };
  // Within a day the order is monthly, yearly, card, each in table order. The walk goes to 31
  // whatever the month's length, so a debit for day 31 is listed in a 30-day month too. A row
  // whose day lies outside 1 to 31 is neither listed nor added.
  for (int d = 1; d <= 31; ++d) {
    for (int k = 0; k < monthly.UsedCount(); ++k)
      if (monthly.Day[k] == d)
        list(d, monthly.MajorName[k], monthly.MiddleName[k], monthly.MinorName[k], monthly.Amount[k], QString());
    for (int k = 0; k < yearly.UsedCount(); ++k)
      if (yearly.Day[k] == d && yearly.Month[k] == month)
        list(d, yearly.MajorName[k], yearly.MiddleName[k], yearly.MinorName[k], yearly.Amount[k], QString());
    // Card debits are the ones with a note: the name of their card.
    for (int k = 0; k < card.UsedCount(); ++k)
      if (card.Day[k] == d)
        list(d, card.MajorName[k], card.MiddleName[k], card.MinorName[k], card.Amount[k], Name(card.CardName[k]));
  }
  if (total > 0) Panel4->SetCaption(platform::FromCp932(MoneyCell(total)));
  // Six data rows at least, else one empty row below the last debit.
  StringGrid1->SetRowCount(row > kMinDataRows ? row + 1 : kMinDataRows + 1);
}

void AutoDebitConfirmWindow::Button1Click() { Close(); }

}  // namespace hbmain

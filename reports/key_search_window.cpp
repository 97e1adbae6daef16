/*
 * Searches the expense entries of one accounting month for a category name and lists the matches
 * with their total. FormCreate sets the month and fills the three name lists, which then depend on
 * each other: choosing a major name stores SearchMajorIndex and reloads the middle names, and
 * choosing a middle name uses that index to reload the minor names. RunKeySearch takes its key
 * from the texts in the boxes, not from these indexes. It collects the matches first and rewrites
 * the grid only after the reading has succeeded.
 */
#include "reports/key_search_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ledger/accounting.h"
#include "ledger/data_files.h"
#include "ledger/month_files.h"
#include "main/choices.h"
#include "platform/make_controls.h"
#include "platform/text.h"
#include "reports/report_common.h"

namespace hbmain {

namespace {

constexpr int kColumns = 7;
constexpr int kRowHeight = 22;
// In the order of kHeadings and of the cells RunKeySearch writes; the three must be changed
// together.
constexpr int kColumnWidths[kColumns] = {56, 48, 48, 124, 124, 124, 150};
// The columns add up to 674, and 7 + 2 + 20 more make 703. The window is 16 wider, 719, which
// leaves a margin of 8 on both sides.
constexpr int ListWidth() {
  int width = kColumns + 2 + 20;  // grid lines, frame, vertical scroll bar
  for (int w : kColumnWidths) width += w;
  return width;
}
constexpr int kClientWidth = ListWidth() + 16;
constexpr int kClientHeight = 560;

const char* const kHeadings[kColumns] = {"件数", "  月", "  日", "  大項目名称", "  中項目名称", "  小項目名称",
                                         "    金　額"};

// The key search's lists get the position of their last name as drop-down
// count, 1 when every name is empty.
void FillSearchChoices(platform::ComboBox& list, const Names& names) {
  FillChoices(list, names, false);
  // The count goes by position, not by number of names: with names at positions 1, 2 and 5 it is
  // 5.
  list.SetDropDownCount(std::max(1, LastNamedPosition(names)));
}

// One found entry with its texts already converted, so the grid can be filled after all reading is
// done.
struct Match {
  std::int32_t month = 0, day = 0;
  QString major, middle, minor;
  std::int32_t amount = 0;
};

}  // namespace

// Places the controls and connects the handlers; colours, month, lists and headings are left to
// FormCreate.
KeySearchWindow::KeySearchWindow(QWidget* owner) : platform::Form(owner) {
  SetCaption(QStringLiteral("キー検索"));
  SetBorderStyle(platform::BorderStyle::Single);
  SetPosition(platform::FormPosition::ScreenCenter);
  SetClientSize(kClientWidth, kClientHeight);

  Panel2 = new platform::Panel(this);
  Panel2->SetBounds(0, 0, kClientWidth, kClientHeight);
  Panel3 = new platform::Panel(Panel2);
  Panel3->SetCaption(QStringLiteral("家計簿 指定キー検索"));
  Panel3->SetBounds(8, 8, kClientWidth - 16, 32);
  Panel3->SetBold(true);
  Panel3->SetFontSize(12);

  SpinEdit1 = new platform::SpinEdit(Panel2);
  platform::MakeYearBox(*SpinEdit1);
  SpinEdit1->SetBounds(8, 50, 80, 28);
  Label2 = platform::MakeLabel(Panel2, QStringLiteral("年"), 92, 56);
  SpinEdit2 = new platform::SpinEdit(Panel2);
  platform::MakeMonthBox(*SpinEdit2);
  SpinEdit2->SetBounds(116, 50, 56, 28);
  Label3 = platform::MakeLabel(Panel2, QStringLiteral("月度"), 176, 56);
  Button2 = new platform::Button(Panel2);
  Button2->SetCaption(QStringLiteral("検　索"));
  Button2->SetBounds(kClientWidth - 216, 50, 100, 30);
  Button1 = new platform::Button(Panel2);
  Button1->SetCaption(QStringLiteral("閉じる"));
  Button1->SetBounds(kClientWidth - 108, 50, 100, 30);
  Button1->SetCancel(true);

  Label4 = platform::MakeLabel(Panel2, QStringLiteral("［検索キー設定］"), 8, 94);
  ComboBox1 = new platform::ComboBox(Panel2);
  ComboBox1->SetBounds(136, 88, 132, 28);
  ComboBox2 = new platform::ComboBox(Panel2);
  ComboBox2->SetBounds(276, 88, 132, 28);
  ComboBox3 = new platform::ComboBox(Panel2);
  ComboBox3->SetBounds(416, 88, 132, 28);

  StringGrid1 = new platform::StringGrid(Panel2);
  StringGrid1->SetColCount(kColumns);
  // One heading row plus the largest possible result. The row count stays fixed, so a shorter
  // result leaves blank rows instead of shrinking the grid.
  StringGrid1->SetRowCount(MaxKeySearchRows + 1);
  StringGrid1->SetFixedRows(1);
  StringGrid1->SetFixedCols(0);
  StringGrid1->SetDefaultRowHeight(kRowHeight);
  for (int c = 0; c < kColumns; ++c) StringGrid1->SetColWidths(c, kColumnWidths[c]);
  StringGrid1->SetScrollBars(platform::ScrollStyle::Vertical);
  StringGrid1->SetBounds(8, 126, kClientWidth - 16, kClientHeight - 126 - 48);

  Label1 = platform::MakeLabel(Panel2, QStringLiteral("合計："), kClientWidth - 240, kClientHeight - 34);
  Panel4 = new platform::Panel(Panel2);
  Panel4->SetAlignment(platform::Alignment::Right);
  Panel4->SetBevelOuter(platform::Bevel::Lowered);
  Panel4->SetBounds(kClientWidth - 190, kClientHeight - 40, 182, 30);

  Button1->OnClick = [this] { Button1Click(); };
  Button2->OnClick = [this] { Button2Click(); };
  ComboBox1->OnClick = [this] { ComboBox1Click(); };
  ComboBox2->OnClick = [this] { ComboBox2Click(); };
}

// Sets colours only and reads no file, so month, keys and results stay as they are when it runs.
void KeySearchWindow::TakeSchemeColours() {
  const ColourScheme& scheme = Scheme();
  Panel2->SetColor(scheme.BaseClr);
  PaintTitle(*Panel3, scheme);
  PaintGrid(*StringGrid1, scheme);
  for (platform::Label* label : {Label1, Label2, Label3, Label4}) label->SetFontColor(scheme.FixFClr);
}

void KeySearchWindow::FormCreate() {
  TakeSchemeColours();
  // The working date's month before any file is read: a creation that
  // fails on a damaged file leaves no junk year for the searches after it.
  const ledger::Date working = WorkingDateOfMain();
  SpinEdit1->SetValue(working.year);
  SpinEdit2->SetValue(working.month);

  const auto majors = ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::ExpenseMajors);
  // Record 0 belongs to the first major category, so the middle and minor lists start out with its
  // names.
  const auto middles = ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::ExpenseMiddles, 0);
  const auto minors = ledger::ReadDataRecord<ledger::MinorCategoryBlock>(ledger::files::ExpenseMinors, 0);
  const int c = ledger::ReadClosingDay();

  // The accounting month of the working date at start-up; later loads of
  // the main window do not move it.
  const ledger::YearMonth period = ledger::FindAccountingMonth(working, c);
  // Replaces the provisional working month with the accounting month, which can differ from it
  // depending on the closing day.
  SpinEdit1->SetValue(period.year);
  SpinEdit2->SetValue(period.month);

  // Texts and items are emptied before the lists are filled.
  for (platform::ComboBox* box : {ComboBox1, ComboBox2, ComboBox3}) {
    box->Items().Clear();
    box->SetText(QString());
  }
  FillSearchChoices(*ComboBox1, majors.Name);
  LoadMiddleChoices(*ComboBox2, middles, false);
  LoadMinorChoices(*ComboBox3, minors, 1, false);
  ComboBox2->SetDropDownCount(ledger::kMaxCategories);
  ComboBox3->SetDropDownCount(ledger::kMaxCategories);

  for (int col = 0; col < kColumns; ++col) StringGrid1->SetCells(col, 0, QString::fromUtf8(kHeadings[col]));
  EmptyResultRows();
  Panel4->SetCaption(QString());
}

// Row 0 is left alone because it holds the headings.
void KeySearchWindow::EmptyResultRows() {
  for (int row = 1; row <= MaxKeySearchRows; ++row)
    for (int col = 0; col < kColumns; ++col) StringGrid1->SetCells(col, row, QString());
}

void KeySearchWindow::Button1Click() { SetModalResult(platform::ModalResult::Cancel); }

void KeySearchWindow::ComboBox1Click() {
  // The category files were made at start-up; one removed since is an error.
  const auto majors = ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::ExpenseMajors, 0, false);
  // The index counts from 1 while the records count from 0, hence the - 1 when the middle names
  // are read below. It is kept in a member because ComboBox2Click needs it too.
  SearchMajorIndex = CascadeIndex(ComboBox1->Text(), majors.Name);
  const auto middles = ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::ExpenseMiddles,
                                                                        SearchMajorIndex - 1, false);
  // Only the middle list is renewed here; the minor list follows when a middle name is chosen.
  FillSearchChoices(*ComboBox2, middles.Name);
}

// Relies on SearchMajorIndex as ComboBox1Click left it: it selects the record for both the middle
// and the minor names.
void KeySearchWindow::ComboBox2Click() {
  const auto middles = ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::ExpenseMiddles,
                                                                        SearchMajorIndex - 1, false);
  SearchMiddleIndex = CascadeIndex(ComboBox2->Text(), middles.Name);
  const auto minors = ledger::ReadDataRecord<ledger::MinorCategoryBlock>(ledger::files::ExpenseMinors,
                                                                         SearchMajorIndex - 1, false);
  // The block read covers all middle categories of one major category, so the names of the chosen
  // one are picked out of it.
  FillSearchChoices(*ComboBox3, MinorNamesOf(minors, SearchMiddleIndex));
}

// Runs in three stages: open the files and settle the key, collect the matches, then show them. An
// exception in the first two leaves the former list and total on the screen.
void KeySearchWindow::RunKeySearch() {
  // A typo searches nothing and makes no month file.
  if (!SpinEdit1->Accepted() || !SpinEdit2->Accepted()) return;
  const int c = ledger::ReadClosingDay();
  const ledger::YearMonth first{SpinEdit1->Value(), SpinEdit2->Value()};
  // An accounting month can reach into the following calendar month, so its file may be needed as
  // well.
  const ledger::YearMonth next = ledger::NextMonth(first);
  // Both month files are opened (and made when missing) whatever c is.
  const ledger::RecordFile files[2] = {
      ledger::OpenOrCreateMonthFile(first.year, first.month, ledger::MonthKind::Expense, ledger::OpenMode::ReadOnly),
      ledger::OpenOrCreateMonthFile(next.year, next.month, ledger::MonthKind::Expense, ledger::OpenMode::ReadOnly)};

  // The last box with a text decides, whatever the boxes before it hold.
  int level = 0;
  QString keyText;
  // Later boxes overwrite earlier ones. With a text in the first and the third box, level is 3 and
  // the major name is ignored, so minor names are matched under every major category.
  for (int l = 1; l <= 3; ++l) {
    const QString text = (l == 1 ? ComboBox1 : l == 2 ? ComboBox2 : ComboBox3)->Text();
    if (!text.isEmpty()) {
      level = l;
      keyText = text;
    }
  }
  KeyLevel = level;
  // A key code page 932 cannot hold could match no stored name: refused.
  const std::string key = level != 0 ? platform::ToCp932OrThrow(keyText) : std::string();

  // The result replaces the shown one only once the whole month was read.
  std::vector<Match> matches;
  // 64-bit, because it adds up many 32-bit amounts.
  std::int64_t total = 0;
  // With all boxes empty nothing is read from the files; the list is emptied and the total shown
  // is that of 0.
  if (level != 0) {
    for (const AccountingDay& d : AccountingDays(first, c)) {
      // Each accounting day says which of the two files holds it, 0 for the first month and 1 for
      // the next.
      const ledger::DayRecord record = ledger::ReadDay(files[d.file], d.day);
      for (int i = 0; i < record.UsedCount(); ++i) {
        // The level picks the one name field that is compared; the other two are only shown.
        const ledger::String12& name =
            level == 1 ? record.MajorName[i] : level == 2 ? record.MiddleName[i] : record.MinorName[i];
        if (!name.Equals(key)) continue;
        matches.push_back({d.month, d.day, platform::FromCp932(record.MajorName[i].View()),
                           platform::FromCp932(record.MiddleName[i].View()),
                           platform::FromCp932(record.MinorName[i].View()), record.Amount[i]});
        total += record.Amount[i];
        // Further matches are neither listed nor counted.
        if (matches.size() == MaxKeySearchRows) break;
      }
      // The break above leaves only the entries of one day; this one ends the walk over the days.
      // The total therefore covers exactly the rows listed.
      if (matches.size() == MaxKeySearchRows) break;
    }
  }

  // All rows are blanked first, since a shorter result would otherwise leave rows of the former
  // one below it.
  EmptyResultRows();
  int row = 0;
  for (const Match& m : matches) {
    // Raised before use: the first match goes to row 1 under the headings, and the same number is
    // shown as its count.
    ++row;
    StringGrid1->SetCells(0, row, PaddedNumber(row, 6));
    StringGrid1->SetCells(1, row, PaddedNumber(m.month, 5));
    StringGrid1->SetCells(2, row, PaddedNumber(m.day, 5));
    StringGrid1->SetCells(3, row, m.major);
    StringGrid1->SetCells(4, row, m.middle);
    StringGrid1->SetCells(5, row, m.minor);
    StringGrid1->SetCells(6, row, MoneyCellText(m.amount));
  }
  // Written for an empty result too, so the total on the screen matches the list above it.
  Panel4->SetCaption(YenText(total));
}

}  // namespace hbmain

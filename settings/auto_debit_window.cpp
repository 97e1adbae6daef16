/*
 * Lets the user view, add and delete the monthly and yearly automatic debits. Each half has a
 * grid, input fields and a cascade in which the major choice fills the middle list and the middle
 * choice fills the minor list. A press of an add or delete button hands the request to the ledger
 * functions, then reads the table back from its file, shows it and reports the result. ShowMonthly
 * and ShowYearly also keep a copy of the table they display, and the next deletion passes that
 * copy along with the selected row.
 */
#include "settings/auto_debit_window.h"

#include <string>
#include <vector>

#include "ledger/data_files.h"
#include "ledger/setup_tables.h"
#include "platform/dialogs.h"
#include "platform/make_controls.h"
#include "platform/text.h"
#include "settings/choices.h"

namespace hbsetup {
namespace {

using ledger::CategoryNameList;
using ledger::MinorCategoryBlock;

// Padded numbers are right-aligned to three characters, so 5 becomes two blanks and the digit. The
// window pads when it opens and shows plain numbers after an addition or deletion.
QString Padded(int value, bool padded) {
  return padded ? QStringLiteral("%1").arg(value, 3) : QString::number(value);
}

QString Money(std::int64_t amount) { return platform::FromCp932(MoneyCellText(amount)); }

QString Text(const ledger::String12& s) { return platform::FromCp932(s.View()); }

// The number of widths sets the number of columns, so the headings and the cells written later
// must match it. The extra row is row 0 with the headings; grid row i therefore shows table entry
// i - 1.
void SetUpGrid(platform::StringGrid& grid, const std::vector<int>& widths) {
  grid.SetColCount(static_cast<int>(widths.size()));
  grid.SetRowCount(ledger::kMaxDebits + 1);
  grid.SetFixedCols(0);
  grid.SetFixedRows(1);
  grid.SetDefaultRowHeight(20);
  for (std::size_t c = 0; c < widths.size(); ++c) grid.SetColWidths(static_cast<int>(c), widths[c]);
  grid.SetScrollBars(platform::ScrollStyle::Vertical);
}

void SetHeadings(platform::StringGrid& grid, const QStringList& headings) {
  for (int c = 0; c < headings.size(); ++c) grid.SetCells(c, 0, headings[c]);
}

// Starts at row 1 so that the headings in row 0 stay.
void EmptyRows(platform::StringGrid& grid) {
  for (int row = 1; row < grid.RowCount(); ++row)
    for (int c = 0; c < grid.ColCount(); ++c) grid.SetCells(c, row, {});
}

const QStringList kMonthlyHeadings{QStringLiteral("Ｎｏ"),          QStringLiteral("日"),
                                   QStringLiteral("   大項目名称"), QStringLiteral("   中項目名称"),
                                   QStringLiteral("   小項目名称"), QStringLiteral("     引落金額")};
const QStringList kYearlyHeadings{QStringLiteral("月"),           QStringLiteral("日"),
                                  QStringLiteral("   大項目名称"), QStringLiteral("   中項目名称"),
                                  QStringLiteral("   小項目名称"), QStringLiteral("     引落金額"),
                                  QStringLiteral("月平均引落金額")};

}  // namespace

ledger::ReflectAnswer AskReflection(const std::string& question) {
  switch (platform::MessageDlg(platform::DialogKind::Confirmation, QString::fromStdString(question),
                               platform::DialogButtons::YesNoCancelAll)) {
    case platform::ModalResult::Yes: return ledger::ReflectAnswer::Yes;
    case platform::ModalResult::No: return ledger::ReflectAnswer::No;
    case platform::ModalResult::All: return ledger::ReflectAnswer::All;
    // Any other way of ending the dialog counts as Cancel, so a question left unanswered is not
    // taken as a Yes.
    default: return ledger::ReflectAnswer::Cancel;
  }
}

// Returns a function and asks nothing itself. The questions appear when the ledger calls it with
// the month files on offer, in the middle of an addition.
ledger::ChooseFiles DialogChooseFiles() {
  return [](const std::vector<ledger::MonthFileId>& offered) { return ledger::ChooseMonthFiles(offered, AskReflection); };
}

// Finds the position of the typed or picked name and loads the middle names that belong to it.
// Positions count from 1 and file records from 0: the third major category sets ChosenMajor to 3
// and reads record 2. The names are read from the files each time, so the cascade holds no copy
// that could grow stale.
void DebitCascade::MajorChanged() {
  const auto majors = ledger::ReadDataRecord<CategoryNameList>(ledger::files::ExpenseMajors, 0, false);
  ChosenMajor = CascadeIndex(major->Text(), majors.Name);
  const auto middles =
      ledger::ReadDataRecord<CategoryNameList>(ledger::files::ExpenseMiddles, ChosenMajor - 1, false);
  FillChoices(*middle, middles.Name, true);
}

// Relies on ChosenMajor, so MajorChanged must have run for the major name now in the box. Before
// the first change ChosenMajor is 1, which agrees with the middle list FormCreate fills from
// record 0.
void DebitCascade::MiddleChanged() {
  const auto middles =
      ledger::ReadDataRecord<CategoryNameList>(ledger::files::ExpenseMiddles, ChosenMajor - 1, false);
  ChosenMiddle = CascadeIndex(middle->Text(), middles.Name);
  // One block holds the minor names for all middle categories of a major one; ChosenMiddle picks
  // the group within it.
  const auto block = ledger::ReadDataRecord<MinorCategoryBlock>(ledger::files::ExpenseMinors, ChosenMajor - 1, false);
  FillChoices(*minor, MinorNamesOf(block, ChosenMiddle), true);
}

AutoDebitWindow::AutoDebitWindow(QWidget* owner) : platform::Form(owner) {
  SetCaption(QStringLiteral("自動引落"));
  SetPosition(platform::FormPosition::ScreenCenter);
  SetBorderStyle(platform::BorderStyle::Single);
  SetClientSize(640, 690);

  Panel1 = new platform::Panel(this);
  Panel1->SetBounds(8, 8, 624, 34);
  Panel1->SetCaption(QStringLiteral("自  動  引  落  設  定"));
  Panel1->SetFontSize(12);
  Panel1->SetBold(true);
  Panel1->SetBevelInner(platform::Bevel::Lowered);

  // monthly half
  Panel2 = platform::MakePanel(this, QStringLiteral("毎 月 自 動 引 落"), 8, 50, 624, 26, true);
  StringGrid1 = new platform::StringGrid(this);
  // Nine rows of 20 pixels and 6 to spare make 186; further rows are reached with the vertical
  // scroll bar.
  StringGrid1->SetBounds(8, 80, 624, 9 * 20 + 6);
  // The widths add up to 600, which leaves 24 of the grid's 624 pixels for the frame and the
  // scroll bar.
  SetUpGrid(*StringGrid1, {34, 34, 120, 120, 120, 172});
  SpinEdit1 = new platform::SpinEdit(this);
  SpinEdit1->SetBounds(8, 272, 52, 28);
  SpinEdit1->SetRange(1, 31);
  SpinEdit1->SetValue(1);
  Label1 = platform::MakeLabel(this, QStringLiteral("日"), 64, 278);
  ComboBox1 = platform::MakeCombo(this, 84, 272, 130, 28);
  ComboBox2 = platform::MakeCombo(this, 218, 272, 130, 28);
  ComboBox3 = platform::MakeCombo(this, 352, 272, 130, 28);
  Label2 = platform::MakeLabel(this, QStringLiteral("¥"), 490, 278);
  Edit1 = new platform::Edit(this);
  Edit1->SetBounds(506, 272, 126, 28);
  Edit1->SetNumberField(true);
  Button1 = platform::MakeButton(this, QStringLiteral("追　加"), 424, 306, 100, 30);
  Button2 = platform::MakeButton(this, QStringLiteral("削　除"), 532, 306, 100, 30);

  // yearly half
  Panel3 = platform::MakePanel(this, QStringLiteral("毎 年 自 動 引 落"), 8, 346, 624, 26, true);
  StringGrid2 = new platform::StringGrid(this);
  StringGrid2->SetBounds(8, 376, 624, 9 * 20 + 6);
  // These seven widths add up to 596 of the 624 pixels.
  SetUpGrid(*StringGrid2, {28, 28, 96, 96, 96, 126, 126});
  SpinEdit2 = new platform::SpinEdit(this);
  SpinEdit2->SetBounds(8, 568, 48, 28);
  SpinEdit2->SetRange(1, 12);
  SpinEdit2->SetValue(1);
  Label4 = platform::MakeLabel(this, QStringLiteral("月"), 60, 574);
  SpinEdit3 = new platform::SpinEdit(this);
  SpinEdit3->SetBounds(80, 568, 48, 28);
  SpinEdit3->SetRange(1, 31);
  SpinEdit3->SetValue(1);
  Label5 = platform::MakeLabel(this, QStringLiteral("日"), 132, 574);
  ComboBox4 = platform::MakeCombo(this, 152, 568, 118, 28);
  ComboBox5 = platform::MakeCombo(this, 274, 568, 118, 28);
  ComboBox6 = platform::MakeCombo(this, 396, 568, 118, 28);
  Label3 = platform::MakeLabel(this, QStringLiteral("¥"), 520, 574);
  Edit2 = new platform::Edit(this);
  Edit2->SetBounds(536, 568, 96, 28);
  Edit2->SetNumberField(true);
  Label6 = platform::MakeLabel(this, QStringLiteral("特別支出積立月額："), 8, 612);
  Panel4 = new platform::Panel(this);
  Panel4->SetBounds(150, 604, 168, 28);
  Panel4->SetAlignment(platform::Alignment::Right);
  Panel4->SetBevelOuter(platform::Bevel::Lowered);
  Button5 = platform::MakeButton(this, QStringLiteral("追  加"), 424, 602, 100, 30);
  Button4 = platform::MakeButton(this, QStringLiteral("削   除"), 532, 602, 100, 30);

  Button3 = platform::MakeButton(this, QStringLiteral("閉じる"), 532, 650, 100, 30);
  Button3->SetCancel(true);

  // The cascades borrow the boxes, which belong to the window. They are set before the handlers
  // are attached because every cascade handler goes through these pointers.
  Monthly = {ComboBox1, ComboBox2, ComboBox3};
  Yearly = {ComboBox4, ComboBox5, ComboBox6};
  // Click and change lead to the same refill, so the lower list follows whichever of the two
  // events reports the new text. The minor boxes need no handler, as no list depends on them.
  ComboBox1->OnClick = [this] { ComboBox1Click(); };
  ComboBox1->OnChange = [this] { ComboBox1Change(); };
  ComboBox2->OnClick = [this] { ComboBox2Click(); };
  ComboBox2->OnChange = [this] { ComboBox2Change(); };
  ComboBox4->OnClick = [this] { ComboBox4Click(); };
  ComboBox4->OnChange = [this] { ComboBox4Change(); };
  ComboBox5->OnClick = [this] { ComboBox5Click(); };
  ComboBox5->OnChange = [this] { ComboBox5Change(); };
  Button1->OnClick = [this] { Button1Click(); };
  Button5->OnClick = [this] { Button5Click(); };
  Button2->OnClick = [this] { Button2Click(); };
  Button4->OnClick = [this] { Button4Click(); };
  Button3->OnClick = [this] { Button3Click(); };
}

// Brings both halves to their opening state from the data files. The middle lists get record 0,
// the names under the first major category, while the minor lists stay empty until a middle name
// is chosen.
void AutoDebitWindow::FormCreate() {
  const auto majors = ledger::ReadDataRecord<CategoryNameList>(ledger::files::ExpenseMajors, 0, false);
  const auto middles = ledger::ReadDataRecord<CategoryNameList>(ledger::files::ExpenseMiddles, 0, false);
  ledger::ReadDataRecord<MinorCategoryBlock>(ledger::files::ExpenseMinors, 0, false);
  const auto monthly = ledger::ReadDataRecord<ledger::MonthlyDebitTable>(ledger::files::MonthlyDebits);
  const auto yearly = ledger::ReadDataRecord<ledger::YearlyDebitTable>(ledger::files::YearlyDebits);

  SetHeadings(*StringGrid1, kMonthlyHeadings);
  EmptyRows(*StringGrid1);
  Edit1->SetText({});
  for (platform::ComboBox* box : {ComboBox1, ComboBox2, ComboBox3}) {
    box->Items().Clear();
    box->SetText({});
  }
  FillChoices(*ComboBox1, majors.Name, true);
  FillChoices(*ComboBox2, middles.Name, false);

  SetHeadings(*StringGrid2, kYearlyHeadings);
  EmptyRows(*StringGrid2);
  Edit2->SetText({});
  for (platform::ComboBox* box : {ComboBox4, ComboBox5, ComboBox6}) {
    box->Items().Clear();
    box->SetText({});
  }
  FillChoices(*ComboBox4, majors.Name, true);
  FillChoices(*ComboBox5, middles.Name, false);

  ShowMonthly(monthly, true);
  ShowYearly(yearly, true);
}

// Replaces the grid's content and the remembered table together, so that a row number taken from
// the grid always refers to ShownMonthly.
void AutoDebitWindow::ShowMonthly(const ledger::MonthlyDebitTable& table, bool padded) {
  ShownMonthly = table;
  // Clearing first removes the last row's old text when the new table is shorter, as after a
  // deletion.
  EmptyRows(*StringGrid1);
  for (int i = 1; i <= table.UsedCount(); ++i) {
    // The first column is the running number of the entry and is not stored in the table.
    StringGrid1->SetCells(0, i, Padded(i, padded));
    StringGrid1->SetCells(1, i, Padded(table.Day[i - 1], padded));
    StringGrid1->SetCells(2, i, Text(table.MajorName[i - 1]));
    StringGrid1->SetCells(3, i, Text(table.MiddleName[i - 1]));
    StringGrid1->SetCells(4, i, Text(table.MinorName[i - 1]));
    StringGrid1->SetCells(5, i, Money(table.Amount[i - 1]));
  }
}

// Works like ShowMonthly and also derives the monthly share of each debit and of all of them
// together.
void AutoDebitWindow::ShowYearly(const ledger::YearlyDebitTable& table, bool padded) {
  ShownYearly = table;
  EmptyRows(*StringGrid2);
  std::vector<std::int32_t> amounts;
  for (int i = 1; i <= table.UsedCount(); ++i) {
    StringGrid2->SetCells(0, i, Padded(table.Month[i - 1], padded));
    StringGrid2->SetCells(1, i, Padded(table.Day[i - 1], padded));
    StringGrid2->SetCells(2, i, Text(table.MajorName[i - 1]));
    StringGrid2->SetCells(3, i, Text(table.MiddleName[i - 1]));
    StringGrid2->SetCells(4, i, Text(table.MinorName[i - 1]));
    StringGrid2->SetCells(5, i, Money(table.Amount[i - 1]));
    // The average is computed for display; the table holds the full yearly amount.
    StringGrid2->SetCells(6, i, Money(MonthlyAverage(table.Amount[i - 1])));
    amounts.push_back(table.Amount[i - 1]);
  }
  // The total is computed from the full amounts, not from the averages shown in the last column.
  // With no debits the panel is blank instead of showing a zero.
  Panel4->SetCaption(amounts.empty() ? QString() : Money(MonthlyAverageTotal(amounts)));
}

// A result can carry both kinds of message, and the refusal comes first. When nothing was refused
// and no file was left out, nothing appears.
void ShowSetupResult(const ledger::SetupResult& result) {
  if (result.Refused()) platform::ShowMessage(QString::fromStdString(result.message));
  for (const ledger::LeftFile& left : result.left) platform::ShowMessage(QString::fromStdString(left.message));
}

void AutoDebitWindow::Button1Click() {
  // Asked first, so that a full table is reported before the input is converted or any question
  // about month files appears.
  if (ledger::MonthlyDebitsFull()) {
    platform::ShowMessage(kDebitsFullText);
    return;
  }
  // Everything typed is converted before anything is asked or written.
  DebitEntry entry;
  entry.Day = SpinEdit1->Value();
  // Text that has no CP932 form ends the press here by an exception, with the table unwritten and
  // the input still in its fields.
  entry.MajorName = platform::ToCp932OrThrow(ComboBox1->Text());
  entry.MiddleName = platform::ToCp932OrThrow(ComboBox2->Text());
  entry.MinorName = platform::ToCp932OrThrow(ComboBox3->Text());
  entry.Amount = platform::StrToInt(Edit1->Text());
  const ledger::SetupResult result = ledger::AddMonthlyDebit(entry, DialogChooseFiles());
  // Reads the file again whatever the result was, so the grid shows what is really stored and the
  // next deletion starts from a current copy.
  ShowMonthly(ledger::ReadDataRecord<ledger::MonthlyDebitTable>(ledger::files::MonthlyDebits), false);
  // The input is emptied after a successful write; after a refusal it stays for another try. The
  // day is kept in both cases.
  if (result.Written()) {
    Edit1->SetText({});
    for (platform::ComboBox* box : {ComboBox1, ComboBox2, ComboBox3}) box->SetText({});
  }
  // Comes after the grid is refreshed, so the user sees the stored table behind the messages.
  ShowSetupResult(result);
}

// Follows the same order as the monthly addition: full check, conversion, writing, fresh display,
// messages.
void AutoDebitWindow::Button5Click() {
  if (ledger::YearlyDebitsFull()) {
    platform::ShowMessage(kDebitsFullText);
    return;
  }
  DebitEntry entry;
  // The month travels beside the entry, because DebitEntry is filled the same way for both kinds
  // of debit and the monthly kind has no month.
  const int month = SpinEdit2->Value();
  entry.Day = SpinEdit3->Value();
  entry.MajorName = platform::ToCp932OrThrow(ComboBox4->Text());
  entry.MiddleName = platform::ToCp932OrThrow(ComboBox5->Text());
  entry.MinorName = platform::ToCp932OrThrow(ComboBox6->Text());
  entry.Amount = platform::StrToInt(Edit2->Text());
  const ledger::SetupResult result = ledger::AddYearlyDebit(month, entry, DialogChooseFiles());
  ShowYearly(ledger::ReadDataRecord<ledger::YearlyDebitTable>(ledger::files::YearlyDebits), false);
  if (result.Written()) {
    Edit2->SetText({});
    for (platform::ComboBox* box : {ComboBox4, ComboBox5, ComboBox6}) box->SetText({});
  }
  ShowSetupResult(result);
}

void AutoDebitWindow::Button2Click() {
  // The heading is row 0, so the selected grid row is also the 1-based number of the debit: row 3
  // means entry index 2. The remembered table goes along to tell the ledger which entry the user
  // saw in that row.
  const ledger::SetupResult result = ledger::DeleteMonthlyDebit(StringGrid1->Row(), ShownMonthly);
  ShowMonthly(ledger::ReadDataRecord<ledger::MonthlyDebitTable>(ledger::files::MonthlyDebits), false);
  ShowSetupResult(result);
}

void AutoDebitWindow::Button4Click() {
  // The row and the table must come from the same half; here both belong to the yearly grid.
  const ledger::SetupResult result = ledger::DeleteYearlyDebit(StringGrid2->Row(), ShownYearly);
  // Showing the table again also updates the monthly total in Panel4.
  ShowYearly(ledger::ReadDataRecord<ledger::YearlyDebitTable>(ledger::files::YearlyDebits), false);
  ShowSetupResult(result);
}

void AutoDebitWindow::Button3Click() { Close(); }

}  // namespace hbsetup

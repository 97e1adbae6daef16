/*
 * Runs two windows: one registers, changes and deletes credit cards, the other keeps the monthly
 * charges paid by card. Each holds a copy of the table its grid shows and passes it along with the
 * selected row when deleting, so that the ledger can compare it with the file. After a change the
 * grid is filled again from the file instead of being patched. In the debit window, choosing a
 * card remembers its slot and shows its debit day, and the add button then gathers this with the
 * amount and the names.
 */
#include "settings/card_windows.h"

#include <string>

#include "ledger/data_files.h"
#include "ledger/setup_tables.h"
#include "ledger/table_rows.h"
#include "platform/dialogs.h"
#include "platform/make_controls.h"
#include "platform/text.h"
#include "settings/choices.h"

namespace hbsetup {
namespace {

// Pads the day on the left to seven characters, so 25 becomes five spaces and "25". Day 0 gives an
// empty cell.
QString DayText(std::int32_t day) { return day == 0 ? QString() : QStringLiteral("%1").arg(day, 7); }

// The first slot 1..5 holding exactly this name; 0 for none (an empty name
// never chooses a slot).
int FindCard(const ledger::CardTable& cards, const QString& text) {
  if (text.isEmpty()) return 0;
  // Names are compared in code page 932, the encoding they are stored in. Text that cannot be
  // encoded therefore matches no card.
  const auto bytes = platform::ToCp932(text);
  if (!bytes) return 0;
  for (int k = 1; k <= ledger::kMaxCards; ++k)
    if (!cards.CardName[k - 1].Empty() && cards.CardName[k - 1].Equals(*bytes)) return k;
  return 0;
}

// The order matters to RadioGroup1Click: items 0 to 7 are copied into the name box, while item 8,
// "その他", empties it for free typing. Adding a brand means changing the 8 there as well.
const QStringList kBrands{QStringLiteral("Million Card"), QStringLiteral("Master Card"),
                          QStringLiteral("VISA Card"),    QStringLiteral("JCB Card"),
                          QStringLiteral("UC Card"),      QStringLiteral("Nicos Card"),
                          QStringLiteral("American Exp."), QStringLiteral("Orico Card"),
                          QStringLiteral("その他")};

}  // namespace

// ---- credit cards ----

CardSetupWindow::CardSetupWindow(QWidget* owner) : platform::Form(owner) {
  SetCaption(QStringLiteral("ｸﾚｼﾞｯﾄｶｰﾄﾞの設定"));
  SetPosition(platform::FormPosition::ScreenCenter);
  SetBorderStyle(platform::BorderStyle::Single);
  SetClientSize(470, 470);
  Panel1 = platform::MakeTitlePanel(this, QStringLiteral("クレジットカードの設定"), 8, 8, 454, 34);

  RadioGroup1 = new platform::RadioGroup(this);
  RadioGroup1->SetBounds(8, 50, 180, 270);
  RadioGroup1->SetCaption(QStringLiteral("カード選択"));
  for (const QString& brand : kBrands) RadioGroup1->Items().Add(brand);
  // Starts with no brand chosen, since -1 is no item.
  RadioGroup1->SetItemIndex(-1);

  Label1 = platform::MakeLabel(this, QStringLiteral("カード名称"), 204, 58);
  Edit1 = new platform::Edit(this);
  Edit1->SetBounds(204, 80, 258, 28);
  Label2 = platform::MakeLabel(this, QStringLiteral("毎月の締日"), 204, 124);
  SpinEdit1 = new platform::SpinEdit(this);
  SpinEdit1->SetBounds(320, 118, 60, 28);
  SpinEdit1->SetRange(1, 31);
  SpinEdit1->SetValue(1);
  SpinEdit1->SetMaxLength(2);
  Label3 = platform::MakeLabel(this, QStringLiteral("翌月の引落日"), 204, 162);
  SpinEdit2 = new platform::SpinEdit(this);
  SpinEdit2->SetBounds(320, 156, 60, 28);
  SpinEdit2->SetRange(1, 31);
  SpinEdit2->SetValue(1);
  SpinEdit2->SetMaxLength(2);
  Button1 = platform::MakeButton(this, QStringLiteral("登　録／修　正"), 204, 204, 150, 30);
  Button3 = platform::MakeButton(this, QStringLiteral("削       除"), 204, 244, 150, 30);
  Button3->SetHint(QStringLiteral("削除したい箇所をクリックしてから行ってください"));
  Button2 = platform::MakeButton(this, QStringLiteral("閉じる"), 204, 284, 150, 30);
  Button2->SetCancel(true);

  StringGrid1 = new platform::StringGrid(this);
  // The height fits the heading and five cards exactly: 6 * 22 + 6 = 138. The scroll bars are off,
  // so a larger kMaxCards would need a taller grid here.
  StringGrid1->SetBounds(8, 330, 300, 6 * 22 + 6);
  StringGrid1->SetColCount(3);
  StringGrid1->SetRowCount(ledger::kMaxCards + 1);
  StringGrid1->SetFixedCols(0);
  StringGrid1->SetFixedRows(1);
  StringGrid1->SetDefaultRowHeight(22);
  StringGrid1->SetColWidths(0, 170);
  StringGrid1->SetColWidths(1, 60);
  StringGrid1->SetColWidths(2, 60);
  StringGrid1->SetScrollBars(platform::ScrollStyle::None);

  RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
  Button1->OnClick = [this] { Button1Click(); };
  Button3->OnClick = [this] { Button3Click(); };
  Button2->OnClick = [this] { Button2Click(); };
}

void CardSetupWindow::ShowCards(const ledger::CardTable& cards) {
  // Kept together with the cells below, because Button3Click passes this copy to DeleteCard as the
  // table the user was looking at.
  ShownCards = cards;
  for (int k = 1; k <= ledger::kMaxCards; ++k) {
    // Grid row k is slot k, since row 0 is the heading. Empty slots are written too, which wipes
    // the text of a card that has just been deleted.
    StringGrid1->SetCells(0, k, platform::FromCp932(cards.CardName[k - 1].View()));
    StringGrid1->SetCells(1, k, DayText(cards.CardClosingDay[k - 1]));
    StringGrid1->SetCells(2, k, DayText(cards.CardDebitDay[k - 1]));
  }
}

void CardSetupWindow::FormCreate() {
  Edit1->SetText({});
  RadioGroup1->SetItemIndex(-1);
  StringGrid1->SetCells(0, 0, QStringLiteral("カードの種類"));
  StringGrid1->SetCells(1, 0, QStringLiteral("締め日"));
  StringGrid1->SetCells(2, 0, QStringLiteral("引落日"));
  ShowCards(ledger::ReadDataRecord<ledger::CardTable>(ledger::files::Cards));
}

void CardSetupWindow::RadioGroup1Click() {
  const int index = RadioGroup1->ItemIndex();
  // An index of -1, with nothing chosen, meets neither condition and leaves the name box alone.
  if (index >= 0 && index < 8) Edit1->SetText(RadioGroup1->Items()[index]);
  else if (index == 8) Edit1->SetText({});
}

void CardSetupWindow::Button1Click() {
  // Converted before anything is written; an empty name is refused below.
  const std::string name = platform::ToCp932OrThrow(Edit1->Text());
  // One button serves for adding and changing. RegisterCard gets just the name and the two days,
  // no slot, so it has to find the slot by itself.
  const ledger::SetupResult result = ledger::RegisterCard(name, SpinEdit1->Value(), SpinEdit2->Value());
  if (result.Refused()) {
    platform::ShowMessage(QString::fromStdString(result.message));
    return;
  }
  // Only an accepted card leads here; after a refusal the grid and the input stay untouched.
  ShowCards(ledger::ReadDataRecord<ledger::CardTable>(ledger::files::Cards));
}

void CardSetupWindow::Button3Click() {
  // The selected grid row doubles as the slot number.
  const ledger::SetupResult result = ledger::DeleteCard(StringGrid1->Row(), ShownCards);
  // Refreshed before the message appears, and after a refusal too, so the user reads the message
  // beside the table as it now stands.
  ShowCards(ledger::ReadDataRecord<ledger::CardTable>(ledger::files::Cards));
  ShowSetupResult(result);
}

void CardSetupWindow::Button2Click() { Hide(); }

// ---- card debits ----

CardDebitWindow::CardDebitWindow(QWidget* owner) : platform::Form(owner) {
  SetCaption(QStringLiteral("カード自動引落設定"));
  SetPosition(platform::FormPosition::ScreenCenter);
  SetBorderStyle(platform::BorderStyle::Single);
  SetClientSize(660, 470);
  Panel2 = platform::MakeTitlePanel(this, QStringLiteral("カード自動引落の設定"), 8, 8, 644, 34);

  StringGrid1 = new platform::StringGrid(this);
  // Shows the heading and ten entries at a time, 11 * 20 + 6 = 226 pixels high; further rows are
  // reached with the vertical scroll bar.
  StringGrid1->SetBounds(8, 50, 644, 11 * 20 + 6);
  StringGrid1->SetColCount(7);
  StringGrid1->SetRowCount(ledger::kMaxDebits + 1);
  StringGrid1->SetFixedCols(0);
  StringGrid1->SetFixedRows(1);
  StringGrid1->SetDefaultRowHeight(20);
  // The widths add up to 36 + 36 + 5 * 110 = 622, which leaves 22 of the 644 pixels for the scroll
  // bar and the frame.
  const int widths[7] = {36, 36, 110, 110, 110, 110, 110};
  for (int c = 0; c < 7; ++c) StringGrid1->SetColWidths(c, widths[c]);
  StringGrid1->SetScrollBars(platform::ScrollStyle::Vertical);

  Label7 = platform::MakeLabel(this, QStringLiteral("合計金額："), 380, 288);
  Edit3 = new platform::Edit(this);
  Edit3->SetBounds(470, 282, 182, 28);
  // Only RefreshCardDebitView fills this box, with the sum of the entries.
  Edit3->setReadOnly(true);
  Edit3->setAlignment(Qt::AlignRight);

  Label2 = platform::MakeLabel(this, QStringLiteral("大項目"), 8, 322);
  Label3 = platform::MakeLabel(this, QStringLiteral("中項目"), 142, 322);
  Label4 = platform::MakeLabel(this, QStringLiteral("小項目"), 276, 322);
  Label5 = platform::MakeLabel(this, QStringLiteral("カード種類"), 410, 322);
  ComboBox1 = new platform::ComboBox(this);
  ComboBox1->SetBounds(8, 342, 128, 28);
  ComboBox2 = new platform::ComboBox(this);
  ComboBox2->SetBounds(142, 342, 128, 28);
  ComboBox3 = new platform::ComboBox(this);
  ComboBox3->SetBounds(276, 342, 128, 28);
  ComboBox4 = new platform::ComboBox(this);
  ComboBox4->SetBounds(410, 342, 242, 28);

  Label1 = platform::MakeLabel(this, QStringLiteral("支払日"), 8, 388);
  Edit2 = new platform::Edit(this);
  Edit2->SetBounds(64, 382, 50, 28);
  Edit2->setReadOnly(true);
  Label6 = platform::MakeLabel(this, QStringLiteral("￥"), 132, 388);
  Edit1 = new platform::Edit(this);
  Edit1->SetBounds(152, 382, 140, 28);
  Edit1->SetNumberField(true);

  Button2 = platform::MakeButton(this, QStringLiteral("追　加"), 324, 430, 100, 30);
  Button3 = platform::MakeButton(this, QStringLiteral("削　除"), 438, 430, 100, 30);
  Button1 = platform::MakeButton(this, QStringLiteral("閉じる"), 552, 430, 100, 30);
  Button1->SetCancel(true);

  // Has to follow the creation of the three boxes, as it copies their pointers. The click handlers
  // of ComboBox1 and ComboBox2 work through it.
  Cascade = {ComboBox1, ComboBox2, ComboBox3};
  ComboBox1->OnClick = [this] { ComboBox1Click(); };
  ComboBox2->OnClick = [this] { ComboBox2Click(); };
  ComboBox4->OnClick = [this] { ComboBox4Click(); };
  Button2->OnClick = [this] { Button2Click(); };
  Button3->OnClick = [this] { Button3Click(); };
  Button1->OnClick = [this] { Button1Click(); };
}

void CardDebitWindow::SetHeadings() {
  static const QStringList headings{QStringLiteral("Ｎｏ"),          QStringLiteral(" 日"),
                                    QStringLiteral("   大項目名称"), QStringLiteral("   中項目名称"),
                                    QStringLiteral("   小項目名称"), QStringLiteral("   引落金額"),
                                    QStringLiteral(" ｸﾚｼﾞｯﾄｶｰﾄﾞ種類")};
  for (int c = 0; c < 7; ++c) StringGrid1->SetCells(c, 0, headings[c]);
}

// Serves as a reset as well: RefreshCardDebitView calls it before filling the window. It blanks
// the rows up to kMaxDebits, so a table that has become shorter leaves no old entries at the
// bottom.
void CardDebitWindow::FormCreate() {
  SetHeadings();
  for (int row = 1; row <= ledger::kMaxDebits; ++row)
    for (int c = 0; c < 7; ++c) StringGrid1->SetCells(c, row, {});
  Edit1->SetText({});
  Edit2->SetText({});
  for (platform::ComboBox* box : {ComboBox1, ComboBox2, ComboBox3, ComboBox4}) {
    box->Items().Clear();
    box->SetText({});
  }
}

// Reloads at each showing, so cards or categories changed meanwhile in other windows appear here.
void CardDebitWindow::FormShow() { RefreshCardDebitView(); }

void CardDebitWindow::RefreshCardDebitView() {
  // The last argument, false, keeps a missing category file from being created just because this
  // window looks at it.
  const auto majors = ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::ExpenseMajors, 0, false);
  // Record 0 holds the middle names of major 1, so the second box starts out with that list.
  const auto middles = ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::ExpenseMiddles, 0, false);
  ledger::ReadDataRecord<ledger::MinorCategoryBlock>(ledger::files::ExpenseMinors, 0, false);
  const auto debits = ledger::ReadDataRecord<ledger::CardDebitTable>(ledger::files::CardDebits);
  const auto cards = ledger::ReadDataRecord<ledger::CardTable>(ledger::files::Cards);

  // The files are read before this reset. If a read throws, the old rows and the old copy in Shown
  // remain and still agree with each other.
  FormCreate();
  // Must change together with the grid, because Button3Click checks the selected row against it
  // and hands it to DeleteCardDebit.
  Shown = debits;
  FillChoices(*ComboBox1, majors.Name, true);
  FillChoices(*ComboBox2, middles.Name, false);
  std::int64_t total = 0;
  // The used entries are contiguous from the start of the table: entry i goes to grid row i and
  // lies at index i - 1.
  for (int i = 1; i <= debits.UsedCount(); ++i) {
    const std::int32_t amount = debits.Amount[i - 1];
    StringGrid1->SetCells(0, i, QStringLiteral("%1").arg(i, 3));
    StringGrid1->SetCells(1, i, QStringLiteral("%1").arg(debits.Day[i - 1], 3));
    StringGrid1->SetCells(2, i, platform::FromCp932(debits.MajorName[i - 1].View()));
    StringGrid1->SetCells(3, i, platform::FromCp932(debits.MiddleName[i - 1].View()));
    StringGrid1->SetCells(4, i, platform::FromCp932(debits.MinorName[i - 1].View()));
    // An amount of zero or less is shown as an empty cell, while the total takes the raw value in
    // any case.
    StringGrid1->SetCells(5, i, amount > 0 ? platform::FromCp932(MoneyCellText(amount)) : QString());
    StringGrid1->SetCells(6, i, platform::FromCp932(debits.CardName[i - 1].View()));
    total += amount;
  }
  FillChoices(*ComboBox4, cards.CardName, true);
  // With no entries the total box is left empty instead of showing a zero.
  Edit3->SetText(debits.UsedCount() > 0 ? platform::FromCp932(MoneyCellText(total)) : QString());
}

void CardDebitWindow::ComboBox4Click() {
  const auto cards = ledger::ReadDataRecord<ledger::CardTable>(ledger::files::Cards);
  // The slot is found by the name, not by the position in the box, so the list need not follow the
  // slot order. A card in slot 3 gives ChosenCard = 3 and takes its debit day from index 2.
  ChosenCard = FindCard(cards, ComboBox4->Text());
  if (ChosenCard != 0) Edit2->SetText(platform::IntToStr(cards.CardDebitDay[ChosenCard - 1]));
}

// An amount that is no number stays in the struct as an empty value instead of raising an
// exception, so CardDebitRefusal can judge it and supply the message.
ledger::CardDebitInput CardDebitWindow::Input() const {
  ledger::CardDebitInput input;
  input.chosenCard = ChosenCard;
  input.cardText = platform::ToCp932(ComboBox4->Text());
  input.amount = platform::TryStrToInt(Edit1->Text());
  return input;
}

void CardDebitWindow::Button2Click() {
  ledger::CardDebitInput input = Input();
  // Checked before the category names are filled in, so this refusal can concern only the card and
  // the amount.
  if (const auto refusal = ledger::CardDebitRefusal(input)) {
    platform::ShowMessage(QString::fromStdString(*refusal));
    return;
  }
  // These conversions throw on text that cannot be encoded, and they all run before AddCardDebit,
  // so such a name leaves the table unchanged.
  input.majorName = platform::ToCp932OrThrow(ComboBox1->Text());
  input.middleName = platform::ToCp932OrThrow(ComboBox2->Text());
  input.minorName = platform::ToCp932OrThrow(ComboBox3->Text());
  const ledger::SetupResult result = ledger::AddCardDebit(input, DialogChooseFiles());
  // Runs whether the entry was added or refused. As it goes through FormCreate, it also empties
  // the amount and the choice boxes.
  RefreshCardDebitView();
  ShowSetupResult(result);
}

void CardDebitWindow::Button3Click() {
  // Asks the file and not the shown copy, since the entries may have gone since the grid was
  // filled. In that case the grid is brought up to date before the message.
  if (ledger::ReadDataRecord<ledger::CardDebitTable>(ledger::files::CardDebits).UsedCount() == 0) {
    RefreshCardDebitView();
    platform::ShowMessage(kNoCardDebitText);
    return;
  }
  const int r = StringGrid1->Row();
  // Stops on a row without an entry in the shown table, before a question is put together from
  // blank cells.
  if (!ledger::RowAt(Shown, r)) {
    platform::ShowMessage(kClickEntryText);
    return;
  }
  // Names the entry by its day and card, columns 1 and 6. Day 10 on "VISA Card" starts the
  // question with " 10：VISA Card".
  const QString question =
      StringGrid1->Cells(1, r) + QStringLiteral("：") + StringGrid1->Cells(6, r) +
      QStringLiteral("を削除します。よろしいですか？");
  // Any answer other than OK leaves without touching the table or the grid.
  if (platform::MessageDlg(platform::DialogKind::Warning, question, platform::DialogButtons::OkCancel) !=
      platform::ModalResult::Ok)
    return;
  // The entry goes only while the table still holds, in that row, what was asked about.
  const ledger::SetupResult result = ledger::DeleteCardDebit(r, Shown);
  RefreshCardDebitView();
  ShowSetupResult(result);
}

void CardDebitWindow::Button1Click() { Close(); }

}  // namespace hbsetup

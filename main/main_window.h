// The account book's main window: calendar, category inputs and entry
// buttons, the loaded day's list, the totals of the current and the previous
// accounting month, the memo lamps and the command row.  What a press writes
// is decided in ledger/entries.h; the window reads its controls, asks its
// questions, calls it and shows the result.  Other windows reach it only
// through its public members (Windows().Main()).
#pragma once

#include <QString>
#include <cstdint>

#include "ledger/accounting.h"
#include "ledger/data_files.h"
#include "ledger/entries.h"
#include "ledger/records.h"
#include "ledger/text.h"
#include "main/colour_scheme.h"
#include "platform/calendar.h"
#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/spinedit.h"
#include "platform/stringgrid.h"

namespace hbmain {

// Messages of the entry handlers.
inline const QString kMajorMissingText = QString::fromUtf8(ledger::RefusalText(ledger::Refusal::MajorMissing));
inline const QString kBadAmountText = QString::fromUtf8(ledger::RefusalText(ledger::Refusal::BadAmount));
inline const QString kDayFullText = QString::fromUtf8(ledger::RefusalText(ledger::Refusal::DayFull));
inline const QString kOverspendText = QString::fromUtf8(ledger::kOverspendMessage);
inline const QString kSetupStartFailedText =
    QStringLiteral("設定プログラム（Hbsetup）を起動できませんでした。");
// Messages of deleting and correcting an entry of the day list.
inline const QString kClickEntryText = QString::fromUtf8(ledger::RefusalText(ledger::Refusal::NoEntryClicked));
inline const QString kDeleteCaption = QStringLiteral("警告");
inline const QString kCorrectCaption = QStringLiteral("金額の修正");
inline const QString kCannotCorrectText = QString::fromUtf8(ledger::RefusalText(ledger::Refusal::CannotCorrect));
inline const QString kDigitsOnlyText = QStringLiteral("数字のみ入力してください。");
inline const QString kListRefreshedText =
    QStringLiteral("一覧を選択中の日付に更新しました。もう一度項目をクリックしてください。");
inline const QString kEntryChangedText = QString::fromUtf8(ledger::RefusalText(ledger::Refusal::EntryChanged));

// The amount column of the day list for entry i (1-based) of a record: the
// card name of a card purchase marker (expense side only), else the money text.
QString DayListAmountCell(const ledger::DayRecord& record, int i, bool expenseSide);

// The controls of the main window, in the order it shows them.
struct MainWindowControls {
  platform::Panel* Panel21;  // title bar
  platform::BitBtn *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn7, *BitBtn9, *BitBtn6, *BitBtn14, *BitBtn15,
      *BitBtn16, *BitBtn17, *BitBtn18;  // command row, left to right
  platform::Panel* Panel4;   // "入　　力　　欄"
  platform::Panel* Panel17;  // input area
  platform::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8;
  platform::ComboBox *ComboBox1, *ComboBox2, *ComboBox3;  // expense major, middle, minor
  platform::ComboBox *ComboBox4, *ComboBox5, *ComboBox6;  // income major, middle, minor
  platform::Edit* Edit1;  // expense amount
  platform::Edit* Edit2;  // income amount
  platform::Button* Button1;   // "現金支出"
  platform::BitBtn* BitBtn5;   // "ｸﾚｼﾞｯﾄ"
  platform::BitBtn* BitBtn8;   // "電卓"
  platform::Button* Button2;   // "収　入"
  platform::Panel* Panel5;     // "本 日 入 出 費 詳 細"
  platform::StringGrid* StringGrid2;  // the day list
  platform::Button* Button3;   // "該当項目削除"
  platform::Button* Button5;   // "金額修正"
  platform::Panel* Panel2;     // "対　象　月　日"
  platform::Calendar* Calendar1;
  platform::SpinEdit* SpinEdit2;  // year
  platform::Panel* Panel6;        // "年"
  platform::SpinEdit* SpinEdit1;  // month
  platform::Panel* Panel3;        // "月"
  platform::Button* Button6;      // "自動引落確認"
  platform::Panel* Panel19;       // "今日の予定"
  platform::SpeedButton* SpeedButton1;
  platform::Panel* Panel20;       // "明日の予定"
  platform::SpeedButton* SpeedButton2;
  platform::Panel* Panel1;        // totals heading
  platform::Panel* Panel7;        // "支出"
  platform::StringGrid* StringGrid1;  // expense totals
  platform::Panel* Panel8;        // "収入"
  platform::StringGrid* StringGrid3;  // income totals
  platform::Panel *Panel15, *Panel16;  // today's expenses
  platform::Panel *Panel9, *Panel10;   // period expense
  platform::Panel *Panel11, *Panel12;  // period income
  platform::Panel *Panel13, *Panel14;  // balance
  platform::Timer* Timer1;  // Sunday reminder, 2000 ms
  platform::Timer* Timer2;  // today's lamp, 1000 ms
  platform::Timer* Timer3;  // tomorrow's lamp, 1000 ms
};

// What the main window keeps between its handlers (the colours are its
// ColourScheme).
struct MainWindowState {
  std::int32_t ExpenseMajorIndex = 1;
  std::int32_t ExpenseMiddleIndex = 1;
  std::int32_t IncomeMajorIndex = 1;
  std::int32_t IncomeMiddleIndex = 1;
  std::int32_t WorkYear = 0, WorkMonth = 0, WorkDay = 0;  // the date last loaded
  std::int32_t MemoDisplayMode = 1;  // 1 today's memo, 2 tomorrow's
  std::int32_t Toppnt = kDefaultTop;
  std::int32_t Lftpnt = kDefaultLeft;
  std::int32_t FirstShow = 1;

  // The listed day's records (those ShowDayList shows; after an entry, the
  // CalendarDate's records just read and written).
  ledger::DayRecord ExpenseDay;
  ledger::DayRecord IncomeDay;
  // The day ExpenseDay and IncomeDay belong to, which the day list shows.
  ledger::Date ListedDate;
  // The category names the totals headings show and the totals were
  // computed from, and those the choice lists were filled from (the lists
  // also follow the files when the window is activated).
  ledger::CategoryFiles Categories;
  ledger::CategoryFiles ChoiceNames;
  int ClosingDay = 31;
  std::int64_t TodayExpenseTotal = 0;
  ledger::PeriodTotals Totals;  // CurrentExpenseTotals .. PeriodIncome
  int TodayLampLit = 0;
  int TomorrowLampLit = 0;
};

class MainWindowTestAccess;

class MainWindow : public platform::Form,
                   private MainWindowControls,
                   private MainWindowState,
                   private ColourScheme {
 public:
  explicit MainWindow(QWidget* owner = nullptr);

  // ---- what the other windows read and ask for ----
  // The date last loaded; until a load has succeeded, the calendar's date.
  ledger::Date WorkingDate() const {
    return WorkYear != 0 ? ledger::Date{WorkYear, WorkMonth, WorkDay} : CalendarDate();
  }
  // The day selected on the calendar.
  ledger::Date CalendarDate() const;
  // The colours every window paints from.
  const ColourScheme& Colours() const { return *this; }
  // Takes a new scheme (the colour scheme window stores it).
  void SetColours(const ColourScheme& scheme) { static_cast<ColourScheme&>(*this) = scheme; }
  // Paints the window from its colours.
  void TakeSchemeColours();
  // Whether the memo display is to show tomorrow's memo (else today's).
  bool ShowsTomorrowsMemo() const { return MemoDisplayMode == 2; }
  // The calculator's result as the expense amount, and the focus on "現金支出".
  void PutExpenseAmount(const QString& text);
  void FocusCashExpense();
  // The budget consumption window, once shown, stops the Sunday reminder.
  void StopSundayReminder();
  // Sets both lamps from the memo file and the CalendarDate.
  void UpdateMemoLamps();

  // ---- handlers ----
  void Calendar1DblClick();
  void ComboBox1Click();
  void ComboBox2Click();
  void ComboBox4Click();
  void ComboBox5Click();
  void Timer1Timer();
  void Timer2Timer();
  void Timer3Timer();
  void Button1Click();  // cash expense
  void Edit1KeyDown(int& key, platform::ShiftState shift);
  void Button1KeyDown(int& key, platform::ShiftState shift);
  void Button2Click();  // income
  void BitBtn5Click();  // card purchase
  void Button3Click();  // delete the clicked entry
  void Button5Click();  // correct the clicked entry's amount
  void Edit2KeyDown(int& key, platform::ShiftState shift);
  void StringGrid1Click();  // budget of a category
  void BitBtn1Click();      // start the settings program
  void BitBtn2Click();      // monthly detail
  void BitBtn3Click();      // key search
  void BitBtn4Click();      // budget consumption status
  void BitBtn7Click();      // history chart
  void BitBtn9Click();      // savings status
  void BitBtn6Click();      // card usage chart
  void BitBtn14Click();     // yearly trend
  void BitBtn17Click();     // version box
  void BitBtn18Click();     // close
  void SpeedButton1Click();
  void SpeedButton2Click();
  void BitBtn15Click();  // memo set-up
  void BitBtn16Click();  // colour scheme
  void BitBtn8Click();   // calculator
  void Button6Click();   // automatic-debit list

 protected:
  void FormCreate() override;
  void FormShow() override;
  bool FormCloseQuery() override;
  void changeEvent(QEvent* event) override;

 private:
  friend class MainWindowTestAccess;

  void BuildControls();
  // Loads the calendar's date: files, lists, day list, totals, lamps.
  // creating: the creation variant (spin edits from the calendar, card month
  // file, ComboBox1's drop-down count).
  void LoadDate(bool creating);
  // Fills the day list from ExpenseDay and IncomeDay; sums today's expenses.
  void ShowDayList();
  // Shows Totals: rows 1 (and 2 when withPrevious) of both totals grids and
  // the period panels (Panel16 only when withTodayPanel).
  void ShowTotals(bool withPrevious, bool withTodayPanel);
  // Writes the totals headings from Categories.
  void ShowHeadings();
  // Refills the six choice lists from ChoiceNames, keeping their texts.
  void ReloadChoices(bool creating);
  // Refills them when the category files hold other names than they show.
  void FollowCategoryFiles();
  // Takes what a written press read and computed: the names (headings and
  // choice lists rewritten when they changed), the closing day and the
  // totals, and shows the totals.
  void TakePress(const ledger::EntryResult& result, bool withTodayPanel);
  // Scrolls the day list so that an entry side's last entry shows with the
  // four before it (firstCol 0: expenses, 4: incomes).
  void ScrollDayListTo(int firstCol, int count);
  // Writes Toppnt and Lftpnt from the window's position.
  void SavePosition();
  // The cascade of one tree: a picked major lists its middles, a picked
  // middle its minors (the drop-down count is set only for the expense tree).
  void CascadeMajor(ledger::Tree tree, const platform::ComboBox& major, platform::ComboBox& middles,
                    int& majorIndex);
  void CascadeMiddle(ledger::Tree tree, const platform::ComboBox& middle, platform::ComboBox& minors,
                     int majorIndex, int& middleIndex);
  // A cash expense (Expense) or an income (Income) from that side's inputs.
  void AddEntry(ledger::Side side);
  // The overspending warning of a written expense or purchase, or the error
  // of a budget that stood in its way.
  void ShowPaceResult(const ledger::EntryResult& result);
  // The context of a press: the calendar's day, the working date, the names shown.
  ledger::PressContext Context() const;
  // The clicked row of the day list as the model compares it.
  ledger::ShownRow ClickedRow(int c, int r) const;
  // Delete and correct act only on the day the list shows: when the
  // CalendarDate is another day, the list is redrawn for it and false returned.
  bool ListShowsCalendarDate();
  // Takes a day's records as the listed day and shows them.
  void ShowListedDay(ledger::Date date, const ledger::DayRecord& expenseDay, const ledger::DayRecord& incomeDay);
  void LoadPositionAndColours();
  void SetLampGlyph(platform::SpeedButton& button, bool lit);
};

using TForm1 = MainWindow;

}  // namespace hbmain

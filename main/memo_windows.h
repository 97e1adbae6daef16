// Dated three-line memos in "HbSch.Dat": the set-up window that lists, sets
// and deletes them, and the display of the selected day's or the next day's
// memo.  Both are created once at start-up and kept.
#pragma once

#include <QString>

#include "ledger/records.h"
#include "ledger/text.h"
#include "platform/calendar.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/spinedit.h"
#include "platform/stringgrid.h"

namespace hbmain {

inline const QString kMemoLinesMissingText = QStringLiteral("メモ１，２，３が記入されていません");
inline const QString kMemoSelectRowText = QStringLiteral("削除したい欄をクリックしてから行ってください。");
inline const QString kMemoNothingToDeleteText = QStringLiteral("削除すべき項目がありません");
inline const QString kMemoDeleteQuestionTail = QStringLiteral("のメモを削除します。よろしいですか。");
inline const QString kNoMemosText = QStringLiteral("メモが設定されていません");
inline const QString kTodayMemoHeading = QStringLiteral("今日の予定");
inline const QString kTomorrowMemoHeading = QStringLiteral("明日の予定");

class MemoSetupWindow : public platform::Form {
 public:
  explicit MemoSetupWindow(QWidget* owner = nullptr);

  platform::Panel* Panel1;  // title
  platform::Calendar* Calendar1;
  platform::SpinEdit* SpinEdit1;  // year
  platform::Label* Label1;        // "年"
  platform::SpinEdit* SpinEdit2;  // month
  platform::Label* Label2;        // "月"
  platform::Label* Label3;        // "メモ入力欄"
  platform::Edit *Edit1, *Edit2, *Edit3;
  platform::StringGrid* StringGrid1;
  platform::Button* Button1;  // "メモ設定"
  platform::Button* Button3;  // "変更"
  platform::Button* Button4;  // "メモ削除"
  platform::Button* Button2;  // "閉じる"

  // Lists the memos and takes the main window's selected date.
  void RefreshMemoSetup();
  // Window, title, grid and labels from the scheme (what the live
  // re-colouring reaches; the calendar follows at the next showing).
  void TakeSchemeColours();

  void Button1Click();  // set the memo of the calendar date
  void Button2Click();  // close
  void Button3Click();  // move the calendar
  void Button4Click();  // delete the selected row's memo

 protected:
  void FormCreate() override;
  void FormShow() override;

 private:
  ledger::Date CalendarDate() const;
  // Empties rows 1..30 and lists memos 1..Count.
  void FillGrid(const ledger::MemoTable& memos);
  // The lines of the memo dated as the calendar into the edits; false when
  // there is none.
  bool ShowLinesOfCalendarDate(const ledger::MemoTable& memos);
  void ClearEdits();

  int listedCount_ = 0;  // memos the grid lists
};

using TForm13 = MemoSetupWindow;

class MemoDisplayWindow : public platform::Form {
 public:
  explicit MemoDisplayWindow(QWidget* owner = nullptr);

  platform::Panel* Panel1;  // back panel
  platform::Panel* Panel2;  // heading
  platform::Panel *Panel3, *Panel4, *Panel5;  // the three lines
  platform::Button* Button1;  // "Ｏ　Ｋ"

  void TakeSchemeColours();
  void Button1Click();
  // Fills the heading and lines for the main window's MemoDisplayMode (as
  // each showing does; a lamp pressed while the window is open also does).
  void ShowMemo();

 protected:
  void FormCreate() override;
  void FormShow() override;
};

using TForm14 = MemoDisplayWindow;

}  // namespace hbmain

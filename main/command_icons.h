// Icons of the main window's command row: the desktop's icon theme where it
// has one for the command, else our own, drawn here.
#pragma once

#include <QIcon>
#include <QString>

namespace hbmain {

enum class CommandIcon {
  Settings,      // 設定
  Details,       // 詳細
  Search,        // 検索
  Budget,        // 予算
  History,       // 履歴
  Savings,       // 節約
  Card,          // ｶｰﾄﾞ
  YearlyTrend,   // 年間
  Memo,          // メモ
  Colours,       // 色替
  Help,          // ﾍﾙﾌﾟ
  Close,         // 閉じる
};

// The theme's name for the command, empty when themes have none.
QString ThemeIconName(CommandIcon icon);
// Our own drawing of the command, at the usual button sizes.
QIcon DrawnCommandIcon(CommandIcon icon);
// The theme's icon, or the drawn one.
QIcon MakeCommandIcon(CommandIcon icon);

}  // namespace hbmain

// The yearly trend: one calendar year's expenses month by month, one series
// per chosen expense major category (or one per named category for
// "全大項目").  The year list offers every year that has an expense month
// file in the data folder.  Created for one modal showing by the main
// window's "年間" button; calendar months, the closing day plays no part.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "ledger/records.h"
#include "platform/chart_control.h"
#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/spinedit.h"

namespace hbmain {

// The years a year list offers and a typed year may name.
inline constexpr std::int32_t kFirstDataYear = platform::kFirstYear;
inline constexpr std::int32_t kLastDataYear = platform::kLastYear;

// The years of the expense month files among the file names, in the order
// met.  Only names that are exactly an expense month file name of a year in
// kFirstDataYear .. kLastDataYear count; any other name ("backup.HbP") is
// passed over.  More than maxYears different years: nullopt.
std::optional<std::vector<std::int32_t>> CollectDataYears(const QStringList& fileNames, std::size_t maxYears);

class YearlyTrendWindow : public platform::Form {
 public:
  static constexpr std::size_t kMaxYears = 100;
  static constexpr int kMonths = 12;

  explicit YearlyTrendWindow(QWidget* owner = nullptr);

  platform::Panel* Panel1;  // back panel
  platform::Panel* Panel2;  // title "年間の推移"
  platform::Label* Label1;  // "表示年 ："
  platform::ComboBox* ComboBox1;  // the year
  platform::Label* Label2;        // "大項目の選択 ："
  platform::ComboBox* ComboBox2;  // the category
  platform::Button* Button1;      // "閉じる"
  platform::ChartControl* ChartFX1;

  // The years listed, ascending.
  std::vector<std::int32_t> Years;
  // YearMonthTotals[k - 1][m - 1]; 64-bit sums of 32-bit amounts.
  std::array<std::array<std::int64_t, kMonths>, ledger::kMaxCategories> YearMonthTotals{};

  void ComboBox1Click() { ComputeYearlyTrend(); }
  void ComboBox2Click() { ComputeYearlyTrend(); }
  void Button1Click() { Close(); }
  void ComputeYearlyTrend();

 protected:
  void FormCreate() override;

 private:
  bool ScanDataYears();
  void ReadYear(std::int32_t year);
  void DrawChart(int first, int last);
  ledger::CategoryNameList names_;
  int namedCount_ = 0;  // names 1 .. n are non-empty, name n + 1 empty
};

using TForm19 = YearlyTrendWindow;

}  // namespace hbmain

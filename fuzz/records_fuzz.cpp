// Every record decodes from any bytes and encodes back to exactly the same
// bytes; the accessors that windows use stay inside the record.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "ledger/accounting.h"
#include "ledger/records.h"

namespace {

using namespace ledger;

void Require(bool ok) {
  // A trap, unlike assert, still stops the run when NDEBUG is defined.
  if (!ok) __builtin_trap();
}

template <std::size_t N, std::size_t M>
void Touch(const std::array<String<N>, M>& texts) {
  // The stored length comes straight from the input and may exceed N: with N = 20, a length of 200
  // must give a view of 20.
  for (const auto& t : texts) Require(t.View().size() <= N && t.View().size() == std::min<std::size_t>(t.length, N));
}

// Reads from the input's first byte on each call, so all record types overlay the same bytes;
// input past kSize is ignored.
template <class R>
R Lossless(const std::uint8_t* data, std::size_t size) {
  std::array<std::uint8_t, R::kSize> in{};  // what the input lacks is 0
  std::memcpy(in.data(), data, std::min(size, R::kSize));
  const R record = DecodeRecord<R>(in);
  // Compares the whole record, so bytes that no accessor shows, such as those past a string's
  // length, must survive too.
  Require(EncodeRecord(record) == in);
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto names = Lossless<CategoryNameList>(data, size);
  Touch(names.Name);
  const auto minors = Lossless<MinorCategoryBlock>(data, size);
  for (const auto& row : minors.Name) Touch(row);
  Require(Lossless<SettingsRecord>(data, size).EffectiveClosingDay() >= 1);
  Touch(Lossless<BudgetTable>(data, size).Budget);
  Lossless<GuidanceFlags>(data, size);
  Touch(Lossless<CardTable>(data, size).CardName);
  const auto monthly = Lossless<MonthlyDebitTable>(data, size);
  // The count is raw input, perhaps negative or huge; UsedCount must bring it into range before it
  // can bound a loop.
  Require(monthly.UsedCount() >= 0 && monthly.UsedCount() <= kMaxDebits);
  const auto yearly = Lossless<YearlyDebitTable>(data, size);
  Require(yearly.UsedCount() >= 0 && yearly.UsedCount() <= kMaxDebits);
  const auto cards = Lossless<CardDebitTable>(data, size);
  Require(cards.UsedCount() >= 0 && cards.UsedCount() <= kMaxDebits);
  Touch(cards.CardName);
  const auto memos = Lossless<MemoTable>(data, size);
  Require(memos.UsedCount() >= 0 && memos.UsedCount() <= kMaxMemos);
  Touch(memos.Memo3);
  Lossless<PasswordRecord>(data, size);

  DayRecord day = Lossless<DayRecord>(data, size);
  Touch(day.MajorName);
  // Rows are 1-based. The result is dropped: the call is made only so that a sanitizer can catch a
  // stray read.
  for (int i = 1; i <= day.UsedCount(); ++i) day.IsCardPurchaseMarker(i);
  CategoryTotals totals{};
  SumByCategory(day, names, totals);
  // The raw Count, not UsedCount: the checks below depend on the value as stored.
  const std::int32_t before = day.Count;
  const bool added = AppendDayEntry(day, names.Name[0].View(), names.Name[1].View(), "", names.Name[2].View(), 1);
  // A negative Count must still accept the entry; one at or above kMaxDayEntries must refuse it.
  Require(added == (before < kMaxDayEntries));
  // A Count already over the limit may remain only if left unchanged.
  Require(day.Count <= kMaxDayEntries || day.Count == before);
  return 0;
}

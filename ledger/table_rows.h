// Rows of the tables kept as parallel columns (the debit tables, the card
// table, a day's entries): one row's fields together, and the one way a row
// is removed.  A removal first compares the stored row with the row the
// window shows, every field, and removes nothing when another window has
// changed it meanwhile.
#pragma once

#include <optional>
#include <tuple>

#include "ledger/records.h"

namespace ledger {

// The columns of each table, in record order, and how many rows are in use.
template <class Table>
struct TableColumns;

template <>
struct TableColumns<MonthlyDebitTable> {
  using T = MonthlyDebitTable;
  static constexpr int kMaxRows = kMaxDebits;
  static constexpr auto kColumns = std::make_tuple(&T::Day, &T::MajorName, &T::MiddleName, &T::MinorName, &T::Amount);
  static int Used(const T& t) { return t.UsedCount(); }
  static void SetUsed(T& t, int n) { t.Count = n; }
};

template <>
struct TableColumns<YearlyDebitTable> {
  using T = YearlyDebitTable;
  static constexpr int kMaxRows = kMaxDebits;
  static constexpr auto kColumns =
      std::make_tuple(&T::Month, &T::Day, &T::MajorName, &T::MiddleName, &T::MinorName, &T::Amount);
  static int Used(const T& t) { return t.UsedCount(); }
  static void SetUsed(T& t, int n) { t.Count = n; }
};

template <>
struct TableColumns<CardDebitTable> {
  using T = CardDebitTable;
  static constexpr int kMaxRows = kMaxDebits;
  static constexpr auto kColumns = std::make_tuple(&T::Day, &T::MajorName, &T::MiddleName, &T::MinorName,
                                                   &T::CardName, &T::SpareText, &T::Amount);
  static int Used(const T& t) { return t.UsedCount(); }
  static void SetUsed(T& t, int n) { t.Count = n; }
};

// Five slots and no count: every slot is a row, an empty one included.
template <>
struct TableColumns<CardTable> {
  using T = CardTable;
  static constexpr int kMaxRows = kMaxCards;
  static constexpr auto kColumns = std::make_tuple(&T::CardName, &T::CardClosingDay, &T::CardDebitDay);
  static int Used(const T&) { return kMaxCards; }
  static void SetUsed(T&, int) {}
};

template <>
struct TableColumns<DayRecord> {
  using T = DayRecord;
  static constexpr int kMaxRows = kMaxDayEntries;
  static constexpr auto kColumns = std::make_tuple(&T::MajorName, &T::MiddleName, &T::MinorName, &T::CardName,
                                                   &T::SpareText, &T::Amount);
  static int Used(const T& t) { return t.UsedCount(); }
  static void SetUsed(T& t, int n) { t.Count = n; }
};

namespace table_rows_detail {
template <class Member>
struct ElementOf;
template <class T, class A>
struct ElementOf<A T::*> {
  using type = typename A::value_type;
};
// An emptied slot: a text keeps its bytes behind a zero length, as every
// writer of these files leaves it.
template <std::size_t N>
void Empty(String<N>& text) {
  text.Set({});
}
inline void Empty(std::int32_t& value) { value = 0; }
template <class Tuple>
struct RowOfColumns;
template <class... Members>
struct RowOfColumns<std::tuple<Members...>> {
  using type = std::tuple<typename ElementOf<Members>::type...>;
};
}  // namespace table_rows_detail

// Every field of one row: for a DayRecord the DayEntry (names, card, spare
// text, amount).  Texts compare as counted texts.
template <class Table>
using TableRow =
    typename table_rows_detail::RowOfColumns<std::remove_const_t<decltype(TableColumns<Table>::kColumns)>>::type;

// Row r (1-based) of the table, or nothing when r is not a row in use.
template <class Table>
std::optional<TableRow<Table>> RowAt(const Table& table, int r) {
  using C = TableColumns<Table>;
  if (r < 1 || r > C::Used(table)) return std::nullopt;
  return std::apply([&](auto... column) { return TableRow<Table>{(table.*column)[r - 1]...}; }, C::kColumns);
}

enum class RowRemoval {
  Removed,    // the row was the one shown and is gone; the rows after it moved up
  Changed,    // the stored row differs from the one shown (or is gone): nothing removed
  NotShown,   // no row was shown there: nothing removed
};

// Removes row r of `stored` when it is, field for field, the row `shown`
// (what the window shows in that place).  The rows after it move up one
// place with all their fields, the last row is emptied (texts empty,
// numbers 0) and the count goes down by one (the card table has none).
template <class Table>
RowRemoval RemoveShownRow(Table& stored, int r, const std::optional<TableRow<Table>>& shown) {
  using C = TableColumns<Table>;
  if (!shown || r < 1 || r > C::kMaxRows) return RowRemoval::NotShown;
  const auto current = RowAt(stored, r);
  if (!current || *current != *shown) return RowRemoval::Changed;
  const int used = C::Used(stored);
  std::apply(
      [&](auto... column) {
        (
            [&](auto member) {
              auto& values = stored.*member;
              for (int i = r; i < C::kMaxRows; ++i) values[i - 1] = values[i];
              table_rows_detail::Empty(values[C::kMaxRows - 1]);
            }(column),
            ...);
      },
      C::kColumns);
  C::SetUsed(stored, used - 1);
  return RowRemoval::Removed;
}

// The same, with the table the window shows: its row r is the row shown.
template <class Table>
RowRemoval RemoveShownRow(Table& stored, int r, const Table& shown) {
  return RemoveShownRow(stored, r, RowAt(shown, r));
}

}  // namespace ledger

// The fixed-size records of the data files and month files, byte for byte as
// they lie in every existing data folder.  Integers are little-endian 32-bit; a
// String<N> is a length byte and N bytes of code page 932 text.  Every record
// decodes from and encodes to exactly its size, keeping pad and reserved bytes
// as read, so a writer never changes bytes it does not own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ledger/cp932.h"

namespace ledger {

inline constexpr int kMaxCategories = 16;
inline constexpr int kMaxDebits = 20;
inline constexpr int kMaxCards = 5;
inline constexpr int kMaxDayEntries = 30;
inline constexpr int kMaxMemos = 30;
inline constexpr int kDaysPerMonthFile = 31;

// Counted text field: a length byte (0..N) then N bytes.  The bytes after the
// length carry no meaning but are kept as read, so a rewritten
// record stays byte-identical where it did not change.
template <std::size_t N>
struct String {
  static constexpr std::size_t kCapacity = N;
  static constexpr std::size_t kSize = N + 1;

  std::uint8_t length = 0;
  std::array<char, N> bytes{};

  // The text, its length clamped to the capacity.
  std::string_view View() const { return {bytes.data(), length > N ? N : length}; }
  std::string Text() const { return std::string(View()); }
  bool Empty() const { return View().empty(); }
  // Stores the text cut to N bytes at its last whole character (never
  // halving a double-byte one); bytes after the new length are left as
  // they were.
  void Set(std::string_view text) {
    const std::string_view kept = cp932::CutToCapacity(text, N);
    const std::size_t n = kept.size();
    for (std::size_t i = 0; i < n; ++i) bytes[i] = kept[i];
    length = static_cast<std::uint8_t>(n);
  }
  // Whole counted texts compare: equal length and bytes.
  friend bool operator==(const String& a, const String& b) { return a.View() == b.View(); }
  bool Equals(std::string_view text) const { return View() == text; }
};

using String5 = String<5>;
using String12 = String<12>;
using String30 = String<30>;

// Clamps a count read from a file to 0..max.
constexpr int ClampCount(std::int32_t count, int max) {
  return count < 0 ? 0 : (count > max ? max : static_cast<int>(count));
}

// "BITMP.Dat", "BITMM.Dat" (1 record), "MITMP.Dat", "MITMM.Dat" (16 records).
struct CategoryNameList {
  static constexpr std::size_t kSize = 208;
  std::array<String12, kMaxCategories> Name{};  // Name[k - 1] is position k

  void Decode(std::span<const std::uint8_t, kSize> in);
  void Encode(std::span<std::uint8_t, kSize> out) const;
};

// "SITMP.Dat", "SITMM.Dat": 16 records, one per major category.  Minor n of
// middle m lies at (n - 1) * 208 + (m - 1) * 13.
struct MinorCategoryBlock {
  static constexpr std::size_t kSize = 3328;
  std::array<std::array<String12, kMaxCategories>, kMaxCategories> Name{};  // [minor - 1][middle - 1]

  String12& Minor(int middle, int minor) { return Name[minor - 1][middle - 1]; }
  const String12& Minor(int middle, int minor) const { return Name[minor - 1][middle - 1]; }
  void Decode(std::span<const std::uint8_t, kSize> in);
  void Encode(std::span<std::uint8_t, kSize> out) const;
};

// "Kconst.Dat".
struct SettingsRecord {
  static constexpr std::size_t kSize = 8;
  std::int32_t ClosingDay = 31;
  std::uint8_t Reserved = 0;
  std::uint8_t PasswordSet = 0;
  std::array<std::uint8_t, 2> Pad{};

  // The closing day as the accounting-month rule uses it: outside 1..31 reads as 31.
  int EffectiveClosingDay() const { return ClosingDay >= 1 && ClosingDay <= 31 ? ClosingDay : 31; }
  void Decode(std::span<const std::uint8_t, kSize> in);
  void Encode(std::span<std::uint8_t, kSize> out) const;
};

// "YosanP.Dat": the monthly budget of each expense major position, as text.
struct BudgetTable {
  static constexpr std::size_t kSize = 208;
  std::array<String12, kMaxCategories> Budget{};

  void Decode(std::span<const std::uint8_t, kSize> in);
  void Encode(std::span<std::uint8_t, kSize> out) const;
};

// "KGuide.Dat".
struct GuidanceFlags {
  static constexpr std::size_t kSize = 24;
  std::array<std::uint8_t, kMaxCategories> OverspendWarning{};
  std::uint8_t SundayBudgetStatus = 0;
  std::array<std::uint8_t, 7> Reserved{};

  void Decode(std::span<const std::uint8_t, kSize> in);
  void Encode(std::span<std::uint8_t, kSize> out) const;
};

// "CrCard.Dat".
struct CardTable {
  static constexpr std::size_t kSize = 196;
  std::array<String30, kMaxCards> CardName{};
  std::uint8_t Pad = 0;
  std::array<std::int32_t, kMaxCards> CardClosingDay{};
  std::array<std::int32_t, kMaxCards> CardDebitDay{};

  void Decode(std::span<const std::uint8_t, kSize> in);
  void Encode(std::span<std::uint8_t, kSize> out) const;
};

// "AutoM.Dat": bank debits of every month.
struct MonthlyDebitTable {
  static constexpr std::size_t kSize = 944;
  std::int32_t Count = 0;
  std::array<std::int32_t, kMaxDebits> Day{};
  std::array<String12, kMaxDebits> MajorName{}, MiddleName{}, MinorName{};
  std::array<std::int32_t, kMaxDebits> Amount{};

  int UsedCount() const { return ClampCount(Count, kMaxDebits); }
  void Decode(std::span<const std::uint8_t, kSize> in);
  void Encode(std::span<std::uint8_t, kSize> out) const;
};

// "AutoY.Dat": debits of one month of every year.
struct YearlyDebitTable {
  static constexpr std::size_t kSize = 1024;
  std::int32_t Count = 0;
  std::array<std::int32_t, kMaxDebits> Month{};
  std::array<std::int32_t, kMaxDebits> Day{};
  std::array<String12, kMaxDebits> MajorName{}, MiddleName{}, MinorName{};
  std::array<std::int32_t, kMaxDebits> Amount{};

  int UsedCount() const { return ClampCount(Count, kMaxDebits); }
  void Decode(std::span<const std::uint8_t, kSize> in);
  void Encode(std::span<std::uint8_t, kSize> out) const;
};

// "CardM.Dat": fixed monthly charges paid by card.
struct CardDebitTable {
  static constexpr std::size_t kSize = 1464;
  std::int32_t Count = 0;
  std::array<std::int32_t, kMaxDebits> Day{};
  std::array<String12, kMaxDebits> MajorName{}, MiddleName{}, MinorName{}, CardName{}, SpareText{};
  std::array<std::int32_t, kMaxDebits> Amount{};

  int UsedCount() const { return ClampCount(Count, kMaxDebits); }
  void Decode(std::span<const std::uint8_t, kSize> in);
  void Encode(std::span<std::uint8_t, kSize> out) const;
};

// "HbSch.Dat": dated three-line memos.
struct MemoTable {
  static constexpr std::size_t kSize = 3156;
  std::int32_t Count = 0;
  std::array<std::int32_t, kMaxMemos> Year{}, Month{}, Day{};
  std::array<String30, kMaxMemos> Memo1{}, Memo2{}, Memo3{};
  std::array<std::uint8_t, 2> Pad{};

  int UsedCount() const { return ClampCount(Count, kMaxMemos); }
  void Decode(std::span<const std::uint8_t, kSize> in);
  void Encode(std::span<std::uint8_t, kSize> out) const;
};

// Record 0 of "MyHbId.Dat".
struct PasswordRecord {
  static constexpr std::size_t kSize = 44;
  String5 Password{};
  String12 ReservedText1{}, ReservedText2{};
  std::array<std::int32_t, 3> ReservedValue{};

  void Decode(std::span<const std::uint8_t, kSize> in);
  void Encode(std::span<std::uint8_t, kSize> out) const;
};

// One day of a month file.
struct DayRecord {
  static constexpr std::size_t kSize = 2076;
  std::int32_t Count = 0;
  std::array<String12, kMaxDayEntries> MajorName{}, MiddleName{}, MinorName{}, CardName{}, SpareText{};
  std::array<std::uint8_t, 2> Pad{};
  std::array<std::int32_t, kMaxDayEntries> Amount{};

  int UsedCount() const { return ClampCount(Count, kMaxDayEntries); }
  bool Full() const { return Count >= kMaxDayEntries; }
  // Entry i (1-based) is a card purchase marker: card name and amount 0.
  bool IsCardPurchaseMarker(int i) const { return Amount[i - 1] == 0 && !CardName[i - 1].Empty(); }
  void Decode(std::span<const std::uint8_t, kSize> in);
  void Encode(std::span<std::uint8_t, kSize> out) const;
};

// Adds one entry after the Count entries, names cut to 12 bytes, spare text
// empty.  False (and nothing added) when the day already holds 30 entries.
bool AppendDayEntry(DayRecord& record, std::string_view majorName, std::string_view middleName,
                    std::string_view minorName, std::string_view cardName, std::int32_t amount);

// Encodes a record into a fresh byte array / decodes one from bytes.
template <class R>
std::array<std::uint8_t, R::kSize> EncodeRecord(const R& record) {
  std::array<std::uint8_t, R::kSize> out{};
  record.Encode(out);
  return out;
}
template <class R>
R DecodeRecord(std::span<const std::uint8_t, R::kSize> in) {
  R record;
  record.Decode(in);
  return record;
}

}  // namespace ledger

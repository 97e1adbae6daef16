/*
 * Converts each fixed-size record between its C++ fields and its file bytes. A Decode or Encode
 * puts a Reader or Writer at the start of the buffer and passes it the fields one after another,
 * so the order of the calls alone decides each field's offset. Both halves of a pair must
 * therefore name the same fields in the same order. AppendDayEntry works on a decoded day only;
 * the caller has to encode the record afterwards.
 */
#include "ledger/records.h"

#include <cstring>

namespace ledger {
namespace {

// Sequential little-endian reader/writer over one record.  The layout of
// every record is the order of its fields; the checks below pin the offsets.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}
  std::size_t Offset() const { return pos_; }

  // The bytes are widened to unsigned before shifting, so a high bit in the fourth byte never
  // shifts into a sign bit. 78 56 34 12 reads as 0x12345678, FF FF FF FF as -1. Four bytes must
  // remain at the cursor.
  void Int(std::int32_t& v) {
    const std::uint32_t u = static_cast<std::uint32_t>(in_[pos_]) | static_cast<std::uint32_t>(in_[pos_ + 1]) << 8 |
                            static_cast<std::uint32_t>(in_[pos_ + 2]) << 16 |
                            static_cast<std::uint32_t>(in_[pos_ + 3]) << 24;
    v = static_cast<std::int32_t>(u);
    pos_ += 4;
  }
  void Byte(std::uint8_t& v) { v = in_[pos_++]; }
  template <std::size_t N>
  void Str(String<N>& s) {
    // The length is kept raw even when it exceeds N; View clamps it on use, and encoding writes
    // the same byte back.
    s.length = in_[pos_];
    // All N bytes are copied, whatever the length says, so leftovers behind the text survive a
    // rewrite.
    std::memcpy(s.bytes.data(), &in_[pos_ + 1], N);
    pos_ += N + 1;
  }
  // The Item overloads choose the format by element type, and a nested array comes back here. The
  // last index therefore runs fastest in the file.
  template <class T, std::size_t N>
  void Array(std::array<T, N>& a) {
    for (auto& v : a) Item(v);
  }

 private:
  void Item(std::int32_t& v) { Int(v); }
  void Item(std::uint8_t& v) { Byte(v); }
  template <std::size_t N>
  void Item(String<N>& s) {
    Str(s);
  }
  template <class T, std::size_t N>
  void Item(std::array<T, N>& a) {
    Array(a);
  }
  std::span<const std::uint8_t> in_;
  std::size_t pos_ = 0;
};

class Writer {
 public:
  explicit Writer(std::span<std::uint8_t> out) : out_(out) {}
  std::size_t Offset() const { return pos_; }

  // Working on the unsigned value gives negative numbers their two's complement bytes: -2 is
  // written as FE FF FF FF.
  void Int(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    out_[pos_] = static_cast<std::uint8_t>(u);
    out_[pos_ + 1] = static_cast<std::uint8_t>(u >> 8);
    out_[pos_ + 2] = static_cast<std::uint8_t>(u >> 16);
    out_[pos_ + 3] = static_cast<std::uint8_t>(u >> 24);
    pos_ += 4;
  }
  void Byte(std::uint8_t v) { out_[pos_++] = v; }
  template <std::size_t N>
  void Str(const String<N>& s) {
    out_[pos_] = s.length;
    std::memcpy(&out_[pos_ + 1], s.bytes.data(), N);
    pos_ += N + 1;
  }
  template <class T, std::size_t N>
  void Array(const std::array<T, N>& a) {
    for (const auto& v : a) Item(v);
  }

 private:
  void Item(std::int32_t v) { Int(v); }
  void Item(std::uint8_t v) { Byte(v); }
  template <std::size_t N>
  void Item(const String<N>& s) {
    Str(s);
  }
  template <class T, std::size_t N>
  void Item(const std::array<T, N>& a) {
    Array(a);
  }
  std::span<std::uint8_t> out_;
  std::size_t pos_ = 0;
};

// Field sizes add up to each record's size (the offsets of the file layouts).
static_assert(sizeof(std::array<String12, 16>) == 16 * 13);
// These sums are written by hand and compared with kSize. They catch a changed size, but not two
// fields swapped in a Decode or Encode.
static_assert(16 * 13 == CategoryNameList::kSize);
static_assert(16 * 16 * 13 == MinorCategoryBlock::kSize);
static_assert(4 + 1 + 1 + 2 == SettingsRecord::kSize);
static_assert(16 + 1 + 7 == GuidanceFlags::kSize);
static_assert(5 * 31 == 155 && 155 + 1 + 20 + 20 == CardTable::kSize);
static_assert(4 + 80 + 3 * 260 + 80 == MonthlyDebitTable::kSize);
static_assert(4 + 80 + 80 + 3 * 260 + 80 == YearlyDebitTable::kSize);
static_assert(4 + 80 + 5 * 260 + 80 == CardDebitTable::kSize);
static_assert(4 + 3 * 120 + 3 * 930 + 2 == MemoTable::kSize);
static_assert(6 + 13 + 13 + 12 == PasswordRecord::kSize);
static_assert(4 + 5 * 390 == 1954 && 1954 + 2 + 120 == DayRecord::kSize);

}  // namespace

// The fixed-extent span makes the buffer size part of the signature: 16 names of 13 bytes use up
// exactly 208 bytes.
void CategoryNameList::Decode(std::span<const std::uint8_t, kSize> in) { Reader(in).Array(Name); }
void CategoryNameList::Encode(std::span<std::uint8_t, kSize> out) const { Writer(out).Array(Name); }

// The outer index is the minor, the inner the middle category. Minor(2, 3) is Name[2][1], at 2 *
// 208 + 13 = 429.
void MinorCategoryBlock::Decode(std::span<const std::uint8_t, kSize> in) { Reader(in).Array(Name); }
void MinorCategoryBlock::Encode(std::span<std::uint8_t, kSize> out) const { Writer(out).Array(Name); }

// ClosingDay is taken as stored, without a range check. A 0 stays 0 through a rewrite, while
// EffectiveClosingDay reads it as 31.
void SettingsRecord::Decode(std::span<const std::uint8_t, kSize> in) {
  Reader r(in);
  r.Int(ClosingDay);
  r.Byte(Reserved);
  r.Byte(PasswordSet);
  r.Array(Pad);
}
void SettingsRecord::Encode(std::span<std::uint8_t, kSize> out) const {
  Writer w(out);
  w.Int(ClosingDay);
  w.Byte(Reserved);
  w.Byte(PasswordSet);
  w.Array(Pad);
}

void BudgetTable::Decode(std::span<const std::uint8_t, kSize> in) { Reader(in).Array(Budget); }
void BudgetTable::Encode(std::span<std::uint8_t, kSize> out) const { Writer(out).Array(Budget); }

void GuidanceFlags::Decode(std::span<const std::uint8_t, kSize> in) {
  Reader r(in);
  r.Array(OverspendWarning);
  r.Byte(SundayBudgetStatus);
  r.Array(Reserved);
}
void GuidanceFlags::Encode(std::span<std::uint8_t, kSize> out) const {
  Writer w(out);
  w.Array(OverspendWarning);
  w.Byte(SundayBudgetStatus);
  w.Array(Reserved);
}

void CardTable::Decode(std::span<const std::uint8_t, kSize> in) {
  Reader r(in);
  r.Array(CardName);
  // The five names end at offset 155. This byte moves the closing days to 156 and the debit days
  // to 176.
  r.Byte(Pad);
  r.Array(CardClosingDay);
  r.Array(CardDebitDay);
}
void CardTable::Encode(std::span<std::uint8_t, kSize> out) const {
  Writer w(out);
  w.Array(CardName);
  w.Byte(Pad);
  w.Array(CardClosingDay);
  w.Array(CardDebitDay);
}

// The table is stored by column, and all 20 slots are read whatever Count says. Entry i (from 0)
// has its day at 4 + 4 * i, its major name at 84 + 13 * i and its amount at 864 + 4 * i. Count
// stays raw; loops over entries need UsedCount.
void MonthlyDebitTable::Decode(std::span<const std::uint8_t, kSize> in) {
  Reader r(in);
  r.Int(Count);
  r.Array(Day);
  r.Array(MajorName);
  r.Array(MiddleName);
  r.Array(MinorName);
  r.Array(Amount);
}
void MonthlyDebitTable::Encode(std::span<std::uint8_t, kSize> out) const {
  Writer w(out);
  w.Int(Count);
  w.Array(Day);
  w.Array(MajorName);
  w.Array(MiddleName);
  w.Array(MinorName);
  w.Array(Amount);
}

// The extra Month column comes before Day, so the names start at 164 and the amounts at 944.
void YearlyDebitTable::Decode(std::span<const std::uint8_t, kSize> in) {
  Reader r(in);
  r.Int(Count);
  r.Array(Month);
  r.Array(Day);
  r.Array(MajorName);
  r.Array(MiddleName);
  r.Array(MinorName);
  r.Array(Amount);
}
void YearlyDebitTable::Encode(std::span<std::uint8_t, kSize> out) const {
  Writer w(out);
  w.Int(Count);
  w.Array(Month);
  w.Array(Day);
  w.Array(MajorName);
  w.Array(MiddleName);
  w.Array(MinorName);
  w.Array(Amount);
}

// Five text columns lie between the days and the amounts, which puts the amounts at 84 + 5 * 260 =
// 1384.
void CardDebitTable::Decode(std::span<const std::uint8_t, kSize> in) {
  Reader r(in);
  r.Int(Count);
  r.Array(Day);
  r.Array(MajorName);
  r.Array(MiddleName);
  r.Array(MinorName);
  r.Array(CardName);
  r.Array(SpareText);
  r.Array(Amount);
}
void CardDebitTable::Encode(std::span<std::uint8_t, kSize> out) const {
  Writer w(out);
  w.Int(Count);
  w.Array(Day);
  w.Array(MajorName);
  w.Array(MiddleName);
  w.Array(MinorName);
  w.Array(CardName);
  w.Array(SpareText);
  w.Array(Amount);
}

void MemoTable::Decode(std::span<const std::uint8_t, kSize> in) {
  Reader r(in);
  r.Int(Count);
  r.Array(Year);
  r.Array(Month);
  r.Array(Day);
  r.Array(Memo1);
  r.Array(Memo2);
  r.Array(Memo3);
  // The pad closes the record here: the memo texts end at 3154 and the size is 3156.
  r.Array(Pad);
}
void MemoTable::Encode(std::span<std::uint8_t, kSize> out) const {
  Writer w(out);
  w.Int(Count);
  w.Array(Year);
  w.Array(Month);
  w.Array(Day);
  w.Array(Memo1);
  w.Array(Memo2);
  w.Array(Memo3);
  w.Array(Pad);
}

void PasswordRecord::Decode(std::span<const std::uint8_t, kSize> in) {
  Reader r(in);
  r.Str(Password);
  r.Str(ReservedText1);
  r.Str(ReservedText2);
  r.Array(ReservedValue);
}
void PasswordRecord::Encode(std::span<std::uint8_t, kSize> out) const {
  Writer w(out);
  w.Str(Password);
  w.Str(ReservedText1);
  w.Str(ReservedText2);
  w.Array(ReservedValue);
}

void DayRecord::Decode(std::span<const std::uint8_t, kSize> in) {
  Reader r(in);
  r.Int(Count);
  r.Array(MajorName);
  r.Array(MiddleName);
  r.Array(MinorName);
  r.Array(CardName);
  r.Array(SpareText);
  // Unlike in MemoTable, the pad lies before the last column. The texts end at 1954, so the
  // amounts start at 1956.
  r.Array(Pad);
  r.Array(Amount);
}
void DayRecord::Encode(std::span<std::uint8_t, kSize> out) const {
  Writer w(out);
  w.Int(Count);
  w.Array(MajorName);
  w.Array(MiddleName);
  w.Array(MinorName);
  w.Array(CardName);
  w.Array(SpareText);
  w.Array(Pad);
  w.Array(Amount);
}

// Count is both the number of entries and the index of the next free slot: with 3 entries the new
// one goes to index 3 and Count becomes 4. The full test comes before any write, so a refused call
// leaves the record untouched.
bool AppendDayEntry(DayRecord& record, std::string_view majorName, std::string_view middleName,
                    std::string_view minorName, std::string_view cardName, std::int32_t amount) {
  if (record.Count >= kMaxDayEntries) return false;
  if (record.Count < 0) record.Count = 0;  // a damaged count starts the day afresh
  const int i = record.Count;
  record.Count = i + 1;
  record.MajorName[i].Set(majorName);
  record.MiddleName[i].Set(middleName);
  record.MinorName[i].Set(minorName);
  record.CardName[i].Set(cardName);
  // The slot may still hold an older text, so its length must be reset. Only the length becomes 0;
  // the old bytes stay and are encoded with the record.
  record.SpareText[i].Set({});
  record.Amount[i] = amount;
  return true;
}

}  // namespace ledger

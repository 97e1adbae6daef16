// The settings program's chosen major and middle positions of a category
// tree: the one 8-byte record of "PItmAd.Dat" (expense) and "MItmAd.Dat"
// (income).  Only this program uses these files.
#pragma once

#include <cstdint>

#include "ledger/data_files.h"

namespace hbsetup {

struct CategorySelection {
  static constexpr std::size_t kSize = 8;
  std::int32_t MajorIndex = 1;
  std::int32_t MiddleIndex = 1;

  // The positions as the editors use them: a value outside 1..16 reads as 1.
  int Major() const { return InRange(MajorIndex); }
  int Middle() const { return InRange(MiddleIndex); }

  void Decode(std::span<const std::uint8_t, kSize> in);
  void Encode(std::span<std::uint8_t, kSize> out) const;

 private:
  static int InRange(std::int32_t v) { return v >= 1 && v <= ledger::kMaxCategories ? v : 1; }
};

namespace files {
extern const ledger::DataFileLayout ExpenseSelection;  // "PItmAd.Dat", default (1, 1)
extern const ledger::DataFileLayout IncomeSelection;   // "MItmAd.Dat", default (1, 1)
const ledger::DataFileLayout& Selection(ledger::Tree tree);
}  // namespace files

// Reads the selection of a tree; create: make the file with (1, 1) when missing.
CategorySelection ReadSelection(ledger::Tree tree, bool create);
void WriteSelection(ledger::Tree tree, const CategorySelection& selection, bool create);

}  // namespace hbsetup

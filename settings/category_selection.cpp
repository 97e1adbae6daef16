/*
 * Keeps the chosen major and middle positions of the expense and income trees, one record per
 * tree, with the tree deciding the file. Encode and Decode lay the two numbers out at offsets 0
 * and 4, low byte first, whatever the byte order of the machine. Both pass the values through
 * unchecked; the limit to 1..16 applies only when they are read through Major() and Middle().
 */
#include "settings/category_selection.h"

namespace hbsetup {
namespace {

std::int32_t GetInt(std::span<const std::uint8_t> in, std::size_t at) {
  // Widened to unsigned before shifting, so a top byte of 0x80 or more does not shift into a sign
  // bit.
  const std::uint32_t v = std::uint32_t{in[at]} | std::uint32_t{in[at + 1]} << 8 |
                          std::uint32_t{in[at + 2]} << 16 | std::uint32_t{in[at + 3]} << 24;
  return static_cast<std::int32_t>(v);
}

void PutInt(std::span<std::uint8_t> out, std::size_t at, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::vector<std::uint8_t> DefaultSelection() {
  // Encodes a default-constructed record, so the defaults live in the struct alone.
  const auto bytes = ledger::EncodeRecord(CategorySelection{});
  return {bytes.begin(), bytes.end()};
}

}  // namespace

void CategorySelection::Decode(std::span<const std::uint8_t, kSize> in) {
  MajorIndex = GetInt(in, 0);
  MiddleIndex = GetInt(in, 4);
}

void CategorySelection::Encode(std::span<std::uint8_t, kSize> out) const {
  PutInt(out, 0, MajorIndex);
  PutInt(out, 4, MiddleIndex);
}

namespace files {
const ledger::DataFileLayout ExpenseSelection{"PItmAd.Dat", CategorySelection::kSize, 1, DefaultSelection};
const ledger::DataFileLayout IncomeSelection{"MItmAd.Dat", CategorySelection::kSize, 1, DefaultSelection};
const ledger::DataFileLayout& Selection(ledger::Tree tree) {
  return tree == ledger::Tree::Expense ? ExpenseSelection : IncomeSelection;
}
}  // namespace files

CategorySelection ReadSelection(ledger::Tree tree, bool create) {
  return ledger::ReadDataRecord<CategorySelection>(files::Selection(tree), 0, create);
}

void WriteSelection(ledger::Tree tree, const CategorySelection& selection, bool create) {
  ledger::WriteDataRecord(files::Selection(tree), selection, 0, create);
}

}  // namespace hbsetup

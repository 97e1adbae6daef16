/*
 * Translates category names into their positions 1 to 16 and fills combo boxes with the names of
 * one level.
 */
#include "main/choices.h"

#include "platform/text.h"

namespace hbmain {

int FindCategoryIndex(const QString& text, const Names& names) {
  const auto bytes = platform::ToCp932(text);
  if (!bytes) return 0;  // no stored name can hold such a text
  // Searches upwards, so the first of two equal names wins.
  for (int k = 0; k < ledger::kMaxCategories; ++k)
    if (names[k].Equals(*bytes)) return k + 1;
  return 0;
}

int CascadeIndex(const QString& text, const Names& names) {
  const int k = FindCategoryIndex(text, names);
  return k == 0 ? 1 : k;
}

int LastNamedPosition(const Names& names) {
  // Searches from the end, so gaps are included: names at 1, 2 and 5 give 5.
  for (int k = ledger::kMaxCategories; k >= 1; --k)
    if (!names[k - 1].Empty()) return k;
  return 0;
}

void FillChoices(platform::ComboBox& list, const Names& names, bool setDropDownCount) {
  auto items = list.Items();
  items.Clear();
  for (const auto& name : names) items.Add(platform::FromCp932(name.View()));
  if (setDropDownCount) {
    if (const int last = LastNamedPosition(names)) list.SetDropDownCount(last);
  }
}

Names MinorNamesOf(const ledger::MinorCategoryBlock& block, int middle) {
  Names names{};
  // Both middle and n count from 1, the array from 0.
  for (int n = 1; n <= ledger::kMaxCategories; ++n) names[n - 1] = block.Minor(middle, n);
  return names;
}

}  // namespace hbmain

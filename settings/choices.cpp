/*
 * Fills the combo boxes with category or card names and turns a chosen text back into its
 * position. Position 1 is the answer whenever a text cannot be matched.
 */
#include "settings/choices.h"

#include "platform/text.h"

namespace hbsetup {

int CascadeIndex(const QString& text, const Names& names) {
  const auto bytes = platform::ToCp932(text);
  // Text with no code page 932 form cannot equal a stored name.
  if (!bytes) return 1;
  for (int k = 1; k <= ledger::kMaxCategories; ++k)
    if (names[k - 1].Equals(*bytes)) return k;
  return 1;
}

Names MinorNamesOf(const ledger::MinorCategoryBlock& block, int middle) {
  Names names{};
  for (int n = 1; n <= ledger::kMaxCategories; ++n) names[n - 1] = block.Minor(middle, n);
  return names;
}

template <std::size_t N, std::size_t Cap>
void FillChoices(platform::ComboBox& list, const std::array<ledger::String<Cap>, N>& names,
                 bool setDropDownCount) {
  list.Items().Clear();
  int last = 0;
  for (std::size_t k = 0; k < N; ++k) {
    list.Items().Add(platform::FromCp932(names[k].View()));
    if (!names[k].Empty()) last = static_cast<int>(k) + 1;
  }
  // Names at positions 1 and 4 only give 4, so the gap stays visible in the list.
  if (setDropDownCount) list.SetDropDownCount(last > 0 ? last : 1);
}

// The template body is visible only here, so another array type needs its own line.
template void FillChoices(platform::ComboBox&, const std::array<ledger::String12, ledger::kMaxCategories>&, bool);
template void FillChoices(platform::ComboBox&, const std::array<ledger::String30, ledger::kMaxCards>&, bool);

}  // namespace hbsetup

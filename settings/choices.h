// Choice lists of the settings windows: the 16 names of one level in
// position order, empty ones too, so that item k - 1 is position k.
#pragma once

#include <QString>
#include <array>

#include "ledger/records.h"
#include "platform/combobox.h"

namespace hbsetup {

using Names = std::array<ledger::String12, ledger::kMaxCategories>;

// The first position 1 .. 16 whose name equals the whole text, 1 when none does.
int CascadeIndex(const QString& text, const Names& names);
// The 16 minor names of middle position `middle`.
Names MinorNamesOf(const ledger::MinorCategoryBlock& block, int middle);

// Empties the items (the text stays) and adds the names; with
// setDropDownCount the drop-down count becomes the position of the last
// non-empty name, 1 when all are empty.
template <std::size_t N, std::size_t Cap>
void FillChoices(platform::ComboBox& list, const std::array<ledger::String<Cap>, N>& names,
                 bool setDropDownCount);

}  // namespace hbsetup

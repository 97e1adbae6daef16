// Category choice lists: the 16 names of one level in position order, empty
// names too, so that item k - 1 is position k.
#pragma once

#include <QString>
#include <array>

#include "ledger/records.h"
#include "platform/combobox.h"

namespace hbmain {

using Names = std::array<ledger::String12, ledger::kMaxCategories>;

// The first position 1 .. 16 whose name equals the whole text (its code page
// 932 bytes), or 0 when none does.
int FindCategoryIndex(const QString& text, const Names& names);
// The same, 1 when none matches (the cascades' rule).
int CascadeIndex(const QString& text, const Names& names);

// Position of the last non-empty name, 0 when all are empty.
int LastNamedPosition(const Names& names);

// Empties the list (its text stays) and adds the 16 names; with
// setDropDownCount the list's drop-down count becomes the position of the
// last non-empty name (left as it was when all 16 are empty).
void FillChoices(platform::ComboBox& list, const Names& names, bool setDropDownCount);
inline void FillMajorChoices(platform::ComboBox& list, const ledger::CategoryNameList& majors,
                             bool setDropDownCount = true) {
  FillChoices(list, majors.Name, setDropDownCount);
}
inline void LoadMiddleChoices(platform::ComboBox& list, const ledger::CategoryNameList& middles,
                              bool setDropDownCount = true) {
  FillChoices(list, middles.Name, setDropDownCount);
}
// The minor names n = 1 .. 16 of middle position `middle`.
Names MinorNamesOf(const ledger::MinorCategoryBlock& block, int middle);
inline void LoadMinorChoices(platform::ComboBox& list, const ledger::MinorCategoryBlock& block, int middle,
                             bool setDropDownCount = true) {
  FillChoices(list, MinorNamesOf(block, middle), setDropDownCount);
}

}  // namespace hbmain

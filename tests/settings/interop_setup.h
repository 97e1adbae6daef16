// A household set up through the settings windows, shared by the tests that
// read it back through the account book.
#pragma once

namespace settings_test {

// Needs the start-up windows.  Expense majors 食費, 住居, 通信 with middles
// 家賃 (住居) and 携帯 (通信); closing day 25; budget 100000 for 住居 with
// its overspending switch on; card VISA Card (closing 15, debit 10); a
// monthly debit 住居/家賃 80000 on day 10, a yearly debit 税金 36000 on 10
// April, a card debit 通信/携帯 4500.  No month file exists yet.
void SetUpHouseholdThroughTheWindows();

}  // namespace settings_test

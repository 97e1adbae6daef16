// Today's date, from a source that tests fix.
#pragma once

#include <QDate>
#include <functional>

namespace platform {

QDate Today();
// Tests: Today() returns date until ResetToday().
void SetToday(const QDate& date);
void SetTodaySource(std::function<QDate()> source);
void ResetToday();

}  // namespace platform

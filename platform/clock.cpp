/*
 * Answers today's date from one replaceable function kept in a function-local static; while none
 * is set, the system date is used.
 */
#include "platform/clock.h"

namespace platform {
namespace {
std::function<QDate()>& Source() {
  static std::function<QDate()> source;
  return source;
}
}  // namespace

QDate Today() { return Source() ? Source()() : QDate::currentDate(); }
void SetToday(const QDate& date) {
  Source() = [date] { return date; };
}
void SetTodaySource(std::function<QDate()> source) { Source() = std::move(source); }
void ResetToday() { Source() = nullptr; }

}  // namespace platform

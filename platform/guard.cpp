/*
 * Calls a handler and turns what it throws into an error box and a false result; an empty handler
 * counts as one that succeeded.
 */
#include "platform/guard.h"

#include <exception>

#include "ledger/errors.h"
#include "platform/dialogs.h"

namespace platform {

bool Guard(const std::function<void()>& handler) {
  if (!handler) return true;
  try {
    handler();
    return true;
  } catch (const ledger::Error& e) {
    ShowErrorBox(QString::fromUtf8(e.what()));
  } catch (const std::exception& e) {
    ShowErrorBox(QString::fromUtf8(e.what()));
  } catch (...) {
    ShowErrorBox(QStringLiteral("予期しないエラーが発生しました"));
  }
  return false;
}

}  // namespace platform

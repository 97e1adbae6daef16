// Small value types shared by forms, controls and dialogs.
#pragma once

#include <QFlags>
#include <Qt>
#include <cstdint>
#include <functional>

namespace platform {

// A colour as the account book stores it: $00BBGGRR, or $80000000 + n for
// system colour n (negative as a signed 32-bit value).  See colors.h.
using TColor = std::int32_t;

// What a modal form or a message dialog ends with.
enum class ModalResult { None = 0, Ok = 1, Cancel = 2, Yes = 6, No = 7, All = 12 };

// Key codes of key-down handlers, as Windows numbers them.
namespace vk {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Escape = 27, Space = 32;
constexpr int Left = 37, Up = 38, Right = 39, Down = 40, Delete = 46;
constexpr int Numpad0 = 96;  // .. Numpad9 = 105
constexpr int Multiply = 106, Add = 107, Subtract = 109, Decimal = 110, Divide = 111;
constexpr int F1 = 112;
}  // namespace vk

enum class Shift { None = 0, Shift = 1, Alt = 2, Ctrl = 4 };
Q_DECLARE_FLAGS(ShiftState, Shift)
Q_DECLARE_OPERATORS_FOR_FLAGS(ShiftState)

// Event handler types.  Every handler set through a control runs inside
// Guard (guard.h): window code never catches errors itself.
using NotifyEvent = std::function<void()>;
// Key-down: key is the Windows key code (Enter = 13); setting it to 0
// swallows the key.
using KeyEvent = std::function<void(int& key, ShiftState shift)>;

}  // namespace platform

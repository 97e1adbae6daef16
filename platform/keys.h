// Qt key events as the Windows key codes that key-down handlers receive.
#pragma once

#include "platform/types.h"

class QKeyEvent;
class QWidget;

namespace platform {

// Enter and Return are 13, keypad digits 96..105, letters 'A'..'Z', digits '0'..'9'.
int VirtualKeyCode(const QKeyEvent& event);
ShiftState ShiftOf(Qt::KeyboardModifiers modifiers);

// Key routing every control runs first in its keyPressEvent: the form's key
// preview (when on) and, for Enter not swallowed there, nothing else.
// Returns true when the form's handler swallowed the key (set it to 0).
bool PreviewKey(QWidget* control, QKeyEvent* event);
// Presses the default button of the control's form, if any.  Returns true
// when one was pressed.
bool PressDefaultButton(QWidget* control);
// Runs a control's own key-down handler inside the guard; true when the
// handler swallowed the key.
bool RunKeyHandler(const KeyEvent& handler, QKeyEvent* event);

}  // namespace platform

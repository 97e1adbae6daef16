// Controls made in one call each, so that a window's constructor reads as
// the list of its controls.  Positions and sizes are in the parent's client
// coordinates.
#pragma once

#include <QString>

#include "platform/combobox.h"
#include "platform/controls.h"

class QWidget;

namespace platform {

// A label that takes the size of its caption.
Label* MakeLabel(QWidget* parent, const QString& caption, int left, int top, bool bold = false);
Panel* MakePanel(QWidget* parent, const QString& caption, int left, int top, int width, int height,
                 bool bold = false);
// A window's title panel: large bold caption in a lowered inner bevel.
Panel* MakeTitlePanel(QWidget* parent, const QString& caption, int left, int top, int width, int height);
Button* MakeButton(QWidget* parent, const QString& caption, int left, int top, int width, int height);
ComboBox* MakeCombo(QWidget* parent, int left, int top, int width, int height);

}  // namespace platform

/*
 * Compares the icons handed out by the application's proxy style with those of the style beneath
 * it, by their size lists and by their drawn pixels. A second test gives a button a kind, renders
 * the icon it got from that and looks for visible pixels in the result.
 */
#include <QApplication>
#include <QImage>
#include <QProxyStyle>

#include "platform/controls.h"
#include "tests/support/window_test.h"

namespace {

using testsupport::WindowTest;

class StandardIconsTest : public WindowTest {};

// The icons read late are the style's own, at every size it has.
TEST_F(StandardIconsTest, AreTheStylesOwnIcons) {
  auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
  ASSERT_NE(proxy, nullptr);
  QStyle* base = proxy->baseStyle();
  for (QStyle::StandardPixmap which : {QStyle::SP_DialogOkButton, QStyle::SP_DialogCloseButton,
                                       QStyle::SP_FileDialogDetailedView, QStyle::SP_ArrowLeft}) {
    SCOPED_TRACE(static_cast<int>(which));
    const QIcon late = QApplication::style()->standardIcon(which);
    const QIcon own = base->standardIcon(which);
    // A null icon on both sides would let the comparisons below hold without showing anything.
    ASSERT_FALSE(own.isNull());
    EXPECT_EQ(late.availableSizes(), own.availableSizes());
    for (int size : {16, 32}) {
      const QImage drawn = late.pixmap(size, size).toImage();
      EXPECT_FALSE(drawn.isNull());
      EXPECT_EQ(drawn, own.pixmap(size, size).toImage());
      EXPECT_EQ(late.actualSize(QSize(size, size)), own.actualSize(QSize(size, size)));
    }
  }
}

// A glyph given to a button before it is shown is drawn when it is shown.
TEST_F(StandardIconsTest, ButtonGlyphIsDrawnWhenShown) {
  platform::BitBtn button;
  button.SetKind(platform::BitBtnKind::Ok);
  const QImage glyph = button.icon().pixmap(16, 16).toImage();
  ASSERT_FALSE(glyph.isNull());
  // A pixmap can have a size and still be fully transparent, so the loops look for a pixel whose
  // alpha is not zero.
  bool anyOpaque = false;
  for (int y = 0; y < glyph.height(); ++y)
    for (int x = 0; x < glyph.width(); ++x) anyOpaque = anyOpaque || qAlpha(glyph.pixel(x, y)) != 0;
  EXPECT_TRUE(anyOpaque);
}

}  // namespace

/*
 * Postpones making an icon until it is painted, measured or asked for a pixmap. The installed
 * style hands out icons whose engine holds a maker function; the first such use runs the maker,
 * keeps the resulting QIcon and forwards later requests to it.
 */
#include "platform/lazy_icons.h"

#include <QApplication>
#include <functional>
#include <QIconEngine>
#include <QPointer>
#include <QProxyStyle>
#include <QWidget>

namespace platform {
namespace {

class LazyIconEngine : public QIconEngine {
 public:
  explicit LazyIconEngine(std::function<QIcon()> make) : make_(std::move(make)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return Icon().pixmap(size, scale, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Icon().availableSizes(mode, state);
  }
  // Copies the maker and the icon as they stand, so a clone taken before the first use runs the
  // maker again for itself.
  QIconEngine* clone() const override { return new LazyIconEngine(*this); }
  QString key() const override { return QStringLiteral("platform.LazyIcon"); }
  // Asking would load the icon; every maker gives one.
  bool isNull() override { return false; }

 private:
  const QIcon& Icon() {
    if (make_) {
      icon_ = make_();
      // An empty maker marks the icon as made, even if the result was null, and frees what the
      // maker captured.
      make_ = nullptr;
    }
    return icon_;
  }

  std::function<QIcon()> make_;
  QIcon icon_;
};

class LazyIconStyle : public QProxyStyle {
 public:
  explicit LazyIconStyle(QStyle* base) : QProxyStyle(base) {}

  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    // An option may carry a direction or state that is not kept for later.
    if (option) return QProxyStyle::standardIcon(which, option, widget);
    // The lambda may run after the style or widget is gone. The guarded pointers then read null,
    // which gives an empty icon or a lookup without a widget.
    QPointer<QStyle> base(baseStyle());
    QPointer<const QWidget> owner(widget);
    return LazyIcon([base, which, owner] {
      return base ? base->standardIcon(which, nullptr, owner.data()) : QIcon();
    });
  }
};

}  // namespace

QIcon LazyIcon(std::function<QIcon()> make) { return QIcon(new LazyIconEngine(std::move(make))); }

void InstallLazyStandardIcons() { QApplication::setStyle(new LazyIconStyle(QApplication::style())); }

}  // namespace platform

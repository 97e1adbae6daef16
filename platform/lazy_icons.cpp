#include "platform/lazy_icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QProxyStyle>
#include <QWidget>

namespace platform {
namespace {

class LazyIconEngine : public QIconEngine {
 public:
  LazyIconEngine(QStyle* style, QStyle::StandardPixmap which, const QWidget* widget)
      : style_(style), widget_(widget), which_(which) {}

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
  QIconEngine* clone() const override { return new LazyIconEngine(*this); }
  QString key() const override { return QStringLiteral("platform.LazyIcon"); }
  // Asking the style would load the icon; it has one for every standard pixmap.
  bool isNull() override { return false; }

 private:
  const QIcon& Icon() {
    if (!loaded_) {
      loaded_ = true;
      if (style_) icon_ = style_->standardIcon(which_, nullptr, widget_.data());
    }
    return icon_;
  }

  QPointer<QStyle> style_;
  QPointer<const QWidget> widget_;
  QStyle::StandardPixmap which_;
  bool loaded_ = false;
  QIcon icon_;
};

class LazyIconStyle : public QProxyStyle {
 public:
  explicit LazyIconStyle(QStyle* base) : QProxyStyle(base) {}

  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    // An option may carry a direction or state that is not kept for later.
    if (option) return QProxyStyle::standardIcon(which, option, widget);
    return QIcon(new LazyIconEngine(baseStyle(), which, widget));
  }
};

}  // namespace

void InstallLazyStandardIcons() { QApplication::setStyle(new LazyIconStyle(QApplication::style())); }

}  // namespace platform

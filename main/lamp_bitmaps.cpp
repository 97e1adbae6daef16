#include "main/lamp_bitmaps.h"

#include <QBitmap>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QRadialGradient>
#include <utility>

#include "platform/launcher.h"

namespace hbmain {
namespace {

QPixmap DrawnLamp(bool lit) {
  QPixmap pixmap(20, 20);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QRadialGradient gradient(QPointF(7, 7), 11);
  gradient.setColorAt(0, lit ? QColor(255, 230, 200) : QColor(150, 130, 130));
  gradient.setColorAt(1, lit ? QColor(230, 30, 20) : QColor(90, 60, 60));
  painter.setBrush(gradient);
  painter.setPen(QPen(lit ? QColor(120, 10, 10) : QColor(50, 40, 40), 1));
  painter.drawEllipse(QRectF(1.5, 1.5, 17, 17));
  return pixmap;
}

// Read as the bitmap it is named: a plain load first asks every image format
// plugin whether it reads "bmp", which loads them all.  A file that is some
// other image under that name still loads.
QPixmap ReadBitmap(const QString& path) {
  QImageReader reader(path, "bmp");
  reader.setAutoDetectImageFormat(false);
  QImage image = reader.read();
  if (!image.isNull()) return QPixmap::fromImage(std::move(image));
  QPixmap other;
  other.load(path);
  return other;
}

}  // namespace

QString FindLampFile(const QString& fileName) {
  for (const QString& folder : {QDir::currentPath(), platform::ProgramFolder()}) {
    const QFileInfo info(QDir(folder).filePath(fileName));
    if (info.isFile()) return info.absoluteFilePath();
  }
  return {};
}

QPixmap LampGlyph(bool lit) {
  const QString path = FindLampFile(lit ? kLampOnFile : kLampOffFile);
  QPixmap pixmap = path.isEmpty() ? QPixmap() : ReadBitmap(path);
  if (pixmap.isNull()) return DrawnLamp(lit);
  // As bitmap glyphs do: the colour of the lower-left pixel is transparent.
  const QImage image = pixmap.toImage();
  const QColor corner = image.pixelColor(0, image.height() - 1);
  pixmap.setMask(pixmap.createMaskFromColor(corner, Qt::MaskInColor));
  return pixmap;
}

}  // namespace hbmain

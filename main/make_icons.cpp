// Writes the programs' icons into an icon-theme folder given as the argument:
// hicolor/scalable/apps/NAME.svg and hicolor/SIZExSIZE/apps/NAME.png.
#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdio>

#include "platform/app_icon.h"

// The exit status is 2 for a wrong argument count and 1 at the first file that cannot be written;
// files written before that stay in the folder.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons THEME-FOLDER\n");
    return 2;
  }
  const QDir theme(QString::fromLocal8Bit(argv[1]));
  for (platform::AppIcon icon : {platform::AppIcon::AccountBook, platform::AppIcon::Settings}) {
    const QString name = platform::AppIconName(icon);
    const QString svgFolder = theme.filePath(QStringLiteral("scalable/apps"));
    QFile svg(svgFolder + "/" + name + ".svg");
    // The folder must exist before open can create the file, and || keeps that order. The flush
    // brings out a failure that buffered writing would otherwise hide until the file closes.
    if (!QDir().mkpath(svgFolder) || !svg.open(QIODevice::WriteOnly) ||
        svg.write(platform::AppIconSvg(icon).toUtf8()) < 0 || !svg.flush()) {
      std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(svg.fileName()));
      return 1;
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
      // One arg fills both %1 places, so 16 gives "16x16/apps".
      const QString folder = theme.filePath(QStringLiteral("%1x%1/apps").arg(size));
      const QString file = folder + "/" + name + ".png";
      if (!QDir().mkpath(folder) || !platform::DrawAppIcon(icon, size).save(file, "PNG")) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(file));
        return 1;
      }
    }
  }
  return 0;
}

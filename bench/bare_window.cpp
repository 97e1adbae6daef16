// The yardstick of the start-up benchmark: the least a Qt 6 program does to
// put a window with Japanese text on the screen.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label(QStringLiteral("たるべる節約　家計簿　本日入出費詳細　当月度残高 ￥１２，３４５"));
  label.setWindowTitle(QStringLiteral("bare"));
  label.setMargin(24);
  label.show();
  return app.exec();
}

/*
 * Prints text and lines to a device, or records them as a list of commands, behind the same
 * Printer calls. BeginDoc opens a job, NewPage, TextOut and DrawLine need an open one, and EndDoc
 * or Abort closes it; calls out of order throw PrinterError, except Abort without a job, which
 * does nothing. In the Qt printer an existing painter is the sign of an open job, in the recorder
 * a flag is. CurrentPrinter gives the installed printer, or the system's when none is installed.
 */
#include "platform/printer.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "platform/dialogs.h"

namespace platform {

namespace {

QFont ToQFont(const PrintFont& font) {
  QFont f(font.face.isEmpty() ? DefaultPrintFace() : font.face);
  f.setPointSize(font.points > 0 ? font.points : 1);
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  return f;
}

QPen ToQPen(const Pen& pen) {
  if (pen.style == PenStyle::Clear) return QPen(Qt::NoPen);
  QPen q(ToQColor(pen.color));
  // Width 0 would give a cosmetic pen in Qt, one device pixel wide whatever the scale, so at least
  // 1 is set.
  q.setWidth(pen.width > 0 ? pen.width : 1);
  q.setStyle(pen.style == PenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
  return q;
}

std::unique_ptr<QPrinter> NewPdfDevice(const QString& fileName, int pixelsPerInch) {
  auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
  device->setOutputFormat(QPrinter::PdfFormat);
  device->setOutputFileName(fileName);
  device->setResolution(pixelsPerInch);
  device->setPageSize(QPageSize(QPageSize::JisB5));
  device->setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
  return device;
}

// The system's default printer; without one Qt falls back to a PDF file,
// which then gets the printable area of a PDF printer.
std::unique_ptr<QPrinter> NewSystemDevice() {
  auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
  device->setPageSize(QPageSize(QPageSize::JisB5));
  if (device->outputFormat() == QPrinter::PdfFormat)
    device->setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
  return device;
}

// A new device with the settings of one that is no longer usable.
std::unique_ptr<QPrinter> CopyOf(QPrinter& old) {
  auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
  // The format comes first because changing it can swap the print engine, which the settings below
  // are then applied to.
  device->setOutputFormat(old.outputFormat());
  if (old.outputFormat() == QPrinter::NativeFormat) device->setPrinterName(old.printerName());
  // An empty name would switch the format back to the native printer.
  if (!old.outputFileName().isEmpty()) device->setOutputFileName(old.outputFileName());
  device->setResolution(old.resolution());
  device->setFullPage(old.fullPage());
  device->setPageLayout(old.pageLayout());
  device->setCopyCount(old.copyCount());
  device->setColorMode(old.colorMode());
  device->setDuplex(old.duplex());
  device->setDocName(old.docName());
  return device;
}

}  // namespace

QString DefaultPrintFace() {
  // Paper layouts were made for a proportional Gothic face; the windows'
  // fixed-pitch one runs past their columns.
  for (const char* family : {"IPAPGothic", "IPA Pゴシック"}) {
    const QString name = QString::fromUtf8(family);
    if (QFontDatabase::hasFamily(name)) return name;
  }
  return QApplication::font().family();
}

namespace {

// Metrics at the printer's resolution, from an image of that resolution:
// they come from the font, not from a screen.
template <typename F>
double Measure(const Printer& printer, const PrintFont& font, F&& measure) {
  QImage device(1, 1, QImage::Format_Mono);
  // Images count dots per metre and an inch is 0.0254 m: 600 dots per inch become 600 / 0.0254 =
  // 23622. The metrics then come out in printer pixels, matching the coordinates TextOut takes.
  device.setDotsPerMeterX(static_cast<int>(std::lround(printer.PixelsPerInchX() / 0.0254)));
  device.setDotsPerMeterY(static_cast<int>(std::lround(printer.PixelsPerInchY() / 0.0254)));
  return measure(QFontMetricsF(ToQFont(font), &device));
}

}  // namespace

double Printer::TextWidth(const QString& text) const {
  return Measure(*this, font_, [&](const QFontMetricsF& metrics) {
    // The last glyph may reach past its advance, as slanted letters do; taking the larger value
    // keeps its ink inside the measured width.
    return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right());
  });
}

double Printer::TextAscent() const {
  return Measure(*this, font_, [](const QFontMetricsF& metrics) { return metrics.ascent(); });
}

// ---- Qt printer ----

QtPrinter::QtPrinter(std::unique_ptr<QPrinter> device) : device_(std::move(device)) {}
QtPrinter::~QtPrinter() {
  // Ends a job left open while the painter's device still exists, since a painter must not outlive
  // the device it draws on.
  if (Printing()) Abort();
}

int QtPrinter::PixelsPerInchX() const { return device_->logicalDpiX(); }
int QtPrinter::PixelsPerInchY() const { return device_->logicalDpiY(); }

void QtPrinter::BeginDoc() {
  if (Printing()) throw PrinterError("印刷中です。");
  // The painter stays local until begin succeeds, so a failed start leaves Printing() false and
  // BeginDoc can be tried again on the renewed device.
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(device_.get())) {
    painter.reset();
    const QString file = device_->outputFormat() == QPrinter::PdfFormat ? device_->outputFileName() : QString();
    RenewDevice();
    if (!file.isEmpty())
      throw PrinterError(QStringLiteral("PDFファイル「%1」に書き込めませんでした。").arg(file).toStdString());
    throw PrinterError("プリンタに印刷を開始できませんでした。");
  }
  painter_ = std::move(painter);
}

void QtPrinter::NewPage() {
  Painter();
  if (!device_->newPage()) throw PrinterError("プリンタの改ページができませんでした。");
}

void QtPrinter::EndDoc() {
  Painter();
  // The outcome is kept until painter_ is cleared, so the job counts as closed even when the end
  // fails and the error is thrown.
  const bool ended = painter_->end();
  painter_.reset();
  if (!ended) throw PrinterError("印刷を終了できませんでした。");
}

void QtPrinter::Abort() {
  if (!painter_) return;
  // abort() has to precede end(), which would otherwise finish the job as a normal print. The
  // painter is cleared before RenewDevice replaces the device under it.
  device_->abort();
  painter_->end();
  painter_.reset();
  RenewDevice();
}

bool QtPrinter::Printing() const { return painter_ != nullptr; }

void QtPrinter::RenewDevice() { device_ = CopyOf(*device_); }

// True for PDF output without a name, as can happen when Qt finds no printer; a caller can then
// get a name and pass it to SetOutputFile before BeginDoc.
bool QtPrinter::NeedsOutputFile() const {
  return device_->outputFormat() == QPrinter::PdfFormat && device_->outputFileName().isEmpty();
}

void QtPrinter::SetOutputFile(const QString& fileName) {
  if (Printing()) throw PrinterError("印刷中です。");
  if (fileName.isEmpty()) {
    // Back to the system's printer, or to an unnamed PDF file without one.
    const QPageLayout layout = device_->pageLayout();
    device_->setOutputFileName(QString());
    // Changing the output can replace the engine and its page layout, so the saved layout is put
    // back when the output is still PDF.
    if (device_->outputFormat() == QPrinter::PdfFormat) device_->setPageLayout(layout);
    return;
  }
  device_->setOutputFormat(QPrinter::PdfFormat);
  device_->setOutputFileName(fileName);
}

QPainter& QtPrinter::Painter() {
  if (!painter_) throw PrinterError("印刷が開始されていません。");
  return *painter_;
}

void QtPrinter::TextOut(int x, int y, const QString& text) {
  QPainter& painter = Painter();
  // The font is set before fontMetrics() is read, because the ascent below belongs to the
  // painter's current font: with y = 100 and an ascent of 40 the baseline lands at 140.
  painter.setFont(ToQFont(Font()));
  painter.setPen(QPen(ToQColor(clBlack)));
  // The position is the text's top-left corner; Qt places the baseline.
  painter.drawText(x, y + painter.fontMetrics().ascent(), text);
}

void QtPrinter::DrawLine(int x1, int y1, int x2, int y2) {
  QPainter& painter = Painter();
  painter.setPen(ToQPen(CurrentPen()));
  painter.drawLine(x1, y1, x2, y2);
}

std::unique_ptr<QtPrinter> MakePdfPrinter(const QString& fileName, int pixelsPerInch) {
  return std::make_unique<QtPrinter>(NewPdfDevice(fileName, pixelsPerInch));
}

// ---- recording printer ----

namespace {

RecordingPrinter::Command Of(RecordingPrinter::Command::Kind kind) {
  RecordingPrinter::Command c;
  c.kind = kind;
  return c;
}

}  // namespace

RecordingPrinter::RecordingPrinter(int pixelsPerInchX, int pixelsPerInchY)
    : ppiX_(pixelsPerInchX), ppiY_(pixelsPerInchY) {}
RecordingPrinter::~RecordingPrinter() = default;

// Stamps the command with the current page, font and pen, so callers fill in just the kind,
// coordinates and text.
void RecordingPrinter::Add(Command command) {
  command.page = page_;
  command.font = Font();
  command.pen = CurrentPen();
  commands_.push_back(std::move(command));
}

void RecordingPrinter::BeginDoc() {
  if (printing_) throw PrinterError("印刷中です。");
  printing_ = true;
  page_ = 1;
  ++jobs_;
  Add(Of(Command::Kind::BeginDoc));
}

void RecordingPrinter::NewPage() {
  if (!printing_) throw PrinterError("印刷が開始されていません。");
  ++page_;
  Add(Of(Command::Kind::NewPage));
}

void RecordingPrinter::EndDoc() {
  if (!printing_) throw PrinterError("印刷が開始されていません。");
  Add(Of(Command::Kind::EndDoc));
  printing_ = false;
}

void RecordingPrinter::Abort() {
  if (!printing_) return;
  Add(Of(Command::Kind::Abort));
  printing_ = false;
}

void RecordingPrinter::TextOut(int x, int y, const QString& text) {
  if (!printing_) throw PrinterError("印刷が開始されていません。");
  Command c = Of(Command::Kind::Text);
  c.x1 = x;
  c.y1 = y;
  c.text = text;
  Add(std::move(c));
}

void RecordingPrinter::DrawLine(int x1, int y1, int x2, int y2) {
  if (!printing_) throw PrinterError("印刷が開始されていません。");
  Command c = Of(Command::Kind::Line);
  c.x1 = x1;
  c.y1 = y1;
  c.x2 = x2;
  c.y2 = y2;
  Add(std::move(c));
}

// Keeps the order in which the commands were made. Page numbers restart with each job and BeginDoc
// keeps the earlier commands, so Page(1) after two jobs returns the first pages of both.
std::vector<RecordingPrinter::Command> RecordingPrinter::Page(int page) const {
  std::vector<Command> result;
  for (const Command& c : commands_)
    if (c.page == page && (c.kind == Command::Kind::Text || c.kind == Command::Kind::Line)) result.push_back(c);
  return result;
}

QPrinter& RecordingPrinter::Device() {
  // A PDF device: the set-up dialog needs one, and it never asks the system.
  if (!device_) device_ = NewPdfDevice(QString(), ppiX_);
  return *device_;
}

// ---- the current printer ----

namespace {

Printer*& Installed() {
  static Printer* printer = nullptr;
  return printer;
}

}  // namespace

Printer& CurrentPrinter() {
  // An installed printer is returned before the system one is built, so this call opens no system
  // device while a replacement is in place.
  if (Printer* printer = Installed()) return *printer;
  // Made on first use and kept to the end of the program: it must not be
  // destroyed after the Qt application.
  static QtPrinter* const system = new QtPrinter(NewSystemDevice());
  return *system;
}

void SetPrinter(Printer* printer) { Installed() = printer; }

bool ExecutePrinterSetup() { return ExecutePrinterSetup(CurrentPrinter().Device()); }

}  // namespace platform

/*
 * Turns page drawing calls into paper, a PDF file or a list of recorded commands. A Qt device
 * holds the chosen printer, paper and resolution; a document for a spooler queue is not drawn on
 * that device but into a temporary PDF that copies its settings, which is handed to CUPS when the
 * document ends. A document is opened by BeginDoc, drawn with TextOut, DrawLine and NewPage, and
 * closed by EndDoc or Abort; the existence of the painter is what marks it as open. Failures are
 * thrown as PrinterError with a text fit for the user. The recording printer keeps the same call
 * order without touching a printer, and one global pointer decides which printer the program uses.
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
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <QDir>
#include <algorithm>
#include <cmath>
#include <optional>

#include <cups/cups.h>

#include "platform/dialogs.h"

namespace platform {

namespace {

// An empty face means the default print face. Sizes below 1 are raised to 1, because Qt refuses a
// point size of zero or less.
QFont ToQFont(const PrintFont& font) {
  QFont f(font.face.isEmpty() ? DefaultPrintFace() : font.face);
  f.setPointSize(font.points > 0 ? font.points : 1);
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  return f;
}

// A width of 0 or less becomes 1: Qt takes width 0 as a hairline that ignores the painter's scale,
// while width 1 grows and shrinks with the placement. Every visible style other than Dot is drawn
// solid.
QPen ToQPen(const Pen& pen) {
  if (pen.style == PenStyle::Clear) return QPen(Qt::NoPen);
  QPen q(ToQColor(pen.color));
  q.setWidth(pen.width > 0 ? pen.width : 1);
  q.setStyle(pen.style == PenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
  return q;
}

std::unique_ptr<QPrinter> NewPdfDevice(const QString& fileName, int pixelsPerInch) {
  auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
  device->setOutputFormat(QPrinter::PdfFormat);
  device->setOutputFileName(fileName);
  device->setResolution(pixelsPerInch);
  device->setPageLayout(JisB5Layout());
  return device;
}

// The system's default printer on the paper it has (JIS B5 when it has
// it); without one Qt falls back to a PDF file, which then gets the
// printable area of a PDF printer.
std::unique_ptr<QPrinter> NewSystemDevice(const QString& name = {}) {
  auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (!name.isEmpty()) device->setPrinterName(name);
  if (device->outputFormat() == QPrinter::PdfFormat) {
    device->setPageLayout(JisB5Layout());
  } else {
    // JIS B5 is only a request here; SettlePaper then keeps it or replaces it with a paper the
    // queue offers.
    device->setPageSize(QPageSize(QPageSize::JisB5));
    SettlePaper(*device);
  }
  return device;
}

// ---- the spooler ----

QByteArray Local(const QString& text) { return text.toUtf8(); }

// The spooler's reason for the last request, in words, with its number.
QString CupsReason(const QString& printer) {
  // This is the status of the latest CUPS call, so the function has to run before another request
  // is made.
  const ipp_status_t status = cupsLastError();
  QString words;
  switch (status) {
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
      words = QStringLiteral("印刷サービス（CUPS）に接続できません。");
      break;
    case IPP_STATUS_ERROR_NOT_FOUND:
      words = QStringLiteral("プリンタ「%1」が見つかりません。").arg(printer);
      break;
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
      words = QStringLiteral("プリンタ「%1」は印刷を受け付けていません。").arg(printer);
      break;
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
      words = QStringLiteral("プリンタ「%1」への印刷が許可されていません。").arg(printer);
      break;
    default:
      words = QStringLiteral("プリンタ「%1」に印刷できませんでした。").arg(printer);
      break;
  }
  // The number is four hex digits padded with zeros: a missing queue, status 0x406, gives "IPP
  // 0x0406". The arg call applies to the suffix alone, so a percent sign in the printer's name is
  // left as it is.
  return words + QStringLiteral("（IPP 0x%1）").arg(static_cast<int>(status), 4, 16, QLatin1Char('0'));
}

// The URI the spooler knows a queue by.
QByteArray QueueUri(const QString& printer) {
  // The queue name is percent-encoded while the URI is put together, so a name with spaces or
  // Japanese letters still gives a valid one. The local buffer is copied into the returned array.
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                   Local(printer).constData());
  return QByteArray(uri);
}

// Owns the answer of a CUPS request and frees it at the end of the scope, also when an exception
// leaves it; copying is barred because two owners would free it twice. Ok reads the latest CUPS
// status, not one stored with the answer, so ask it before making another request. Success covers
// the whole range of OK codes, including those that say some attributes were ignored.
struct IppResponse {
  ipp_t* response = nullptr;
  explicit IppResponse(ipp_t* r) : response(r) {}
  ~IppResponse() { ippDelete(response); }
  IppResponse(const IppResponse&) = delete;
  IppResponse& operator=(const IppResponse&) = delete;
  bool Ok() const { return response != nullptr && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE; }
};

// The queue exists and accepts jobs; a stopped one holds them and counts.
void CheckQueue(const QString& printer) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  const QByteArray uri = QueueUri(printer);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
  static const char* const wanted[] = {"printer-is-accepting-jobs", "printer-state-message"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
  // cupsDoRequest frees the request itself, so only the answer needs an owner.
  const IppResponse answer(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
  if (!answer.Ok()) throw PrinterError(CupsReason(printer).toStdString());
  ipp_attribute_t* accepting = ippFindAttribute(answer.response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
  // A queue that does not report the attribute counts as accepting jobs.
  if (accepting && !ippGetBoolean(accepting, 0)) {
    // The reason the administrator gave, else the spooler's number for it.
    ipp_attribute_t* message = ippFindAttribute(answer.response, "printer-state-message", IPP_TAG_TEXT);
    const QString why = message ? QString::fromUtf8(ippGetString(message, 0, nullptr)) : QString();
    // "Rejecting Jobs" is the spooler's stock message and tells the user nothing new, so it is
    // treated like an empty one and "IPP 0x0506" is shown instead.
    const QString shown = why.isEmpty() || why == QStringLiteral("Rejecting Jobs")
                              ? QStringLiteral("IPP 0x%1").arg(static_cast<int>(IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS), 4, 16,
                                                                QLatin1Char('0'))
                              : why;
    // Both texts go in with one arg call, so a percent sign in the printer's name cannot be taken
    // for the second placeholder.
    throw PrinterError(
        QStringLiteral("プリンタ「%1」は印刷を受け付けていません。（%2）").arg(printer, shown).toStdString());
  }
}

// A job the spooler took must still be there, not cancelled or aborted.
void CheckJob(const QString& printer, int job) {
  // Asked once, just after the hand-over: it catches a job that is refused right away, while a job
  // cancelled later goes unnoticed here.
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  const QByteArray uri = QueueUri(printer);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
  static const char* const wanted[] = {"job-state"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, wanted);
  const IppResponse answer(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
  // A spooler that keeps no history forgets a finished job at once.
  if (!answer.Ok()) {
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) return;
    throw PrinterError(CupsReason(printer).toStdString());
  }
  ipp_attribute_t* state = ippFindAttribute(answer.response, "job-state", IPP_TAG_ENUM);
  // An answer without a state counts as pending, so only an explicit cancelled or aborted state is
  // an error; held, stopped and completed jobs pass.
  const int value = state ? ippGetInteger(state, 0) : IPP_JSTATE_PENDING;
  if (value == IPP_JSTATE_CANCELED || value == IPP_JSTATE_ABORTED)
    throw PrinterError(QStringLiteral("プリンタ「%1」の印刷ジョブ（%2）は中止されました。").arg(printer).arg(job).toStdString());
}

// The papers offered when there is no queue to ask. JIS B5 stands first, as PapersOf promises for
// the lists it builds.
const QPageSize::PageSizeId kPdfPapers[] = {QPageSize::JisB5, QPageSize::A4, QPageSize::JisB4, QPageSize::A5,
                                            QPageSize::Letter};

// JIS B5 as a custom size, for a printer that takes custom sizes but lists
// no B5.
QPageSize CustomJisB5() {
  // Takes the standard measure of 182 by 257 mm. The exact match policy keeps Qt from turning it
  // into another standard size that is merely close.
  return QPageSize(QPageSize(QPageSize::JisB5).size(QPageSize::Millimeter), QPageSize::Millimeter,
                   QStringLiteral("B5 (JIS)"), QPageSize::ExactMatch);
}

// Compares width with width and height with height, without turning the paper. The half point on
// each side absorbs rounding: a wanted width of 516 points still fits a maximum of 515.6, since
// 516.1 is the limit used.
bool TakesCustom(const QPrinterInfo& info, const QPageSize& size) {
  if (!info.supportsCustomPageSizes()) return false;
  const QSizeF want = size.size(QPageSize::Point);
  const QSizeF low = info.minimumPhysicalPageSize().size(QPageSize::Point);
  const QSizeF high = info.maximumPhysicalPageSize().size(QPageSize::Point);
  return want.width() >= low.width() - 0.5 && want.height() >= low.height() - 0.5 &&
         want.width() <= high.width() + 0.5 && want.height() <= high.height() + 0.5;
}

// The paper of a queue that matches size, or nullopt.
std::optional<QPageSize> OfferedAs(const QString& printer, const QPageSize& size) {
  // A paper matches by its measures or by its standard id, so a driver whose A4 differs by a few
  // points is still found. Custom ids are left out of the id test because all custom sizes share
  // one, whatever their measures. The queue's own entry is returned, not the size asked for.
  for (const QPageSize& paper : PapersOf(printer))
    if (paper.isEquivalentTo(size) || (paper.id() != QPageSize::Custom && paper.id() == size.id())) return paper;
  return std::nullopt;
}

// What the spooler calls a paper: the printer's own name for it, or a
// custom size in millimetres.
QByteArray MediaOf(const QString& printer, const QPageSize& size) {
  // Searches the driver's own list rather than PapersOf, because the custom B5 that PapersOf may
  // add has no name at the printer. That paper falls through to the last line and becomes
  // "Custom.182x257mm".
  const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
  for (const QPageSize& paper : info.supportedPageSizes())
    if (paper.isEquivalentTo(size) || (size.id() != QPageSize::Custom && paper.id() == size.id()))
      return Local(paper.key());
  const QSizeF mm = size.size(QPageSize::Millimeter);
  return QStringLiteral("Custom.%1x%2mm").arg(mm.width(), 0, 'g', 6).arg(mm.height(), 0, 'g', 6).toUtf8();
}

// A new device with the settings of one that is no longer usable.
std::unique_ptr<QPrinter> CopyOf(QPrinter& old) {
  // Only the settings copied here survive an abort or a failed start, so a device setting that
  // comes into use elsewhere has to be added to this list.
  auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
  device->setOutputFormat(old.outputFormat());
  // Naming a valid printer switches a QPrinter to native output, so the name is copied for a
  // native device only and a PDF device stays one.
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

// Needs a running Qt application, for the font database as well as for the fallback to the
// application's font.
QString DefaultPrintFace() {
  // Paper layouts were made for a proportional Gothic face; the windows'
  // fixed-pitch one runs past their columns.
  for (const char* family : {"IPAPGothic", "IPA Pゴシック"}) {
    const QString name = QString::fromUtf8(family);
    if (QFontDatabase::hasFamily(name)) return name;
  }
  return QApplication::font().family();
}

// With 5 mm margins on 182 by 257 mm, the printable area is 172 by 247 mm.
QPageLayout JisB5Layout() {
  return QPageLayout(QPageSize(QPageSize::JisB5), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                     QPageLayout::Millimeter);
}

// The papers a printer can take, with JIS B5 in front whenever it can be had; SettlePaper and
// HasJisB5 look only at the front to decide that. An empty name stands for PDF output and gives
// the fixed list, while an unknown printer gives an empty one.
std::vector<QPageSize> PapersOf(const QString& printerName) {
  std::vector<QPageSize> papers;
  if (printerName.isEmpty()) {
    for (QPageSize::PageSizeId id : kPdfPapers) papers.emplace_back(id);
    return papers;
  }
  const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
  if (info.isNull()) return papers;
  for (const QPageSize& paper : info.supportedPageSizes()) {
    if (paper.id() == QPageSize::JisB5)
      papers.insert(papers.begin(), paper);
    else
      papers.push_back(paper);
  }
  // The custom B5 is added only when the driver lists no B5 of its own, so the driver's entry with
  // its own name is preferred.
  if ((papers.empty() || papers.front().id() != QPageSize::JisB5) && TakesCustom(info, CustomJisB5()))
    papers.insert(papers.begin(), CustomJisB5());
  return papers;
}

// Makes sure that a queue's device has a paper the queue offers. In order it tries the current
// paper, then JIS B5, then the queue's default, then the first paper listed. PDF devices and
// queues that report no papers are left as they are.
void SettlePaper(QPrinter& device) {
  if (device.outputFormat() == QPrinter::PdfFormat) return;
  const QString printer = device.printerName();
  const std::vector<QPageSize> papers = PapersOf(printer);
  if (papers.empty()) return;
  if (std::optional<QPageSize> same = OfferedAs(printer, device.pageLayout().pageSize())) {
    // When the measures already agree, the device is left untouched. Otherwise only the standard
    // id matched, and the driver's own version of the paper is set.
    if (same->isEquivalentTo(device.pageLayout().pageSize())) return;
    device.setPageSize(*same);
    return;
  }
  QPageSize chosen = papers.front();
  // The front is not JIS B5, so the queue cannot supply it, and the printer's default is a better
  // choice than whatever happens to be listed first.
  if (chosen.id() != QPageSize::JisB5 && !chosen.isEquivalentTo(CustomJisB5())) {
    const QPageSize own = QPrinterInfo::printerInfo(printer).defaultPageSize();
    if (own.isValid()) chosen = own;
  }
  device.setPageSize(chosen);
}

namespace {

// Metrics at the printer's resolution, from an image of that resolution:
// they come from the font, not from a screen.
template <typename F>
double Measure(const Printer& printer, const PrintFont& font, F&& measure) {
  // Image resolution is given in dots per metre and an inch is 0.0254 m, so 600 dots per inch
  // become 23622. The image has to outlive the metrics, which is why the measuring is passed in as
  // a function.
  QImage device(1, 1, QImage::Format_Mono);
  device.setDotsPerMeterX(static_cast<int>(std::lround(printer.PixelsPerInchX() / 0.0254)));
  device.setDotsPerMeterY(static_cast<int>(std::lround(printer.PixelsPerInchY() / 0.0254)));
  return measure(QFontMetricsF(ToQFont(font), &device));
}

}  // namespace

// The larger of the advance and the right edge of the ink, since a last letter that leans over, as
// in italics, can reach past its advance. The result is in printer pixels, without the placement's
// scale.
double Printer::TextWidth(const QString& text) const {
  return Measure(*this, font_, [&](const QFontMetricsF& metrics) {
    return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right());
  });
}

double Printer::TextAscent() const {
  return Measure(*this, font_, [](const QFontMetricsF& metrics) { return metrics.ascent(); });
}

// ---- Qt printer ----

QtPrinter::QtPrinter(std::unique_ptr<QPrinter> device) : device_(std::move(device)) {}
// A document still open is aborted, so that the painter ends before its device is destroyed and
// the temporary file is removed.
QtPrinter::~QtPrinter() {
  if (Printing()) Abort();
}

int QtPrinter::PixelsPerInchX() const { return device_->logicalDpiX(); }
int QtPrinter::PixelsPerInchY() const { return device_->logicalDpiY(); }

namespace {

// True when output goes to a spooler queue; a PDF device is drawn on directly and needs no queue
// checks.
bool ToQueue(const QPrinter& device) { return device.outputFormat() == QPrinter::NativeFormat; }

}  // namespace

// Reports a missing or refusing queue before anything is drawn, and may change the paper. A caller
// that lays out pages by PageLayout should therefore call this first. PDF output needs no
// preparation.
void QtPrinter::Prepare() {
  if (!ToQueue(*device_)) return;
  const QString printer = device_->printerName();
  if (printer.isEmpty()) throw PrinterError("プリンタが選ばれていません。");
  CheckQueue(printer);
  SettlePaper(*device_);
}

QPageLayout QtPrinter::PageLayout() const { return device_->pageLayout(); }

// Relies on PapersOf placing JIS B5 in front. A queue whose papers cannot be read answers false.
bool QtPrinter::HasJisB5() const {
  if (!ToQueue(*device_)) return true;
  const std::vector<QPageSize> papers = PapersOf(device_->printerName());
  return !papers.empty() && (papers.front().id() == QPageSize::JisB5 || papers.front().isEquivalentTo(CustomJisB5()));
}

// Opens a document. For a queue it first checks the queue and sets up the temporary PDF; for PDF
// output it draws on the device itself. If anything fails it throws with no document open, so
// BeginDoc can be called again.
void QtPrinter::BeginDoc() {
  if (Printing()) throw PrinterError("印刷中です。");
  QPrinter* target = device_.get();
  if (ToQueue(*device_)) {
    Prepare();
    // Drawn into a PDF file of the queue's page layout, handed over at the end.
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("hbprint-XXXXXX.pdf")));
    // The file has to outlive this local object, because the job device writes to it by name and
    // CUPS reads it later; DropQueueJob deletes it.
    file.setAutoRemove(false);
    if (!file.open()) throw PrinterError("印刷用の一時ファイルを作れませんでした。");
    jobFile_ = file.fileName();
    file.close();
    // The job gets a device of its own, so the chosen printer and its settings stay in device_ for
    // the next document. The layout is copied after Prepare, which may have changed the paper.
    jobDevice_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    jobDevice_->setOutputFormat(QPrinter::PdfFormat);
    jobDevice_->setOutputFileName(jobFile_);
    jobDevice_->setResolution(device_->resolution());
    jobDevice_->setFullPage(device_->fullPage());
    jobDevice_->setPageLayout(device_->pageLayout());
    jobDevice_->setDocName(device_->docName());
    target = jobDevice_.get();
  }
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(target)) {
    // The painter goes first, as the device it was to draw on is destroyed or replaced below.
    painter.reset();
    if (jobDevice_) {
      DropQueueJob();
      throw PrinterError("プリンタに印刷を開始できませんでした。");
    }
    const QString file = device_->outputFormat() == QPrinter::PdfFormat ? device_->outputFileName() : QString();
    RenewDevice();
    if (!file.isEmpty())
      throw PrinterError(QStringLiteral("PDFファイル「%1」に書き込めませんでした。").arg(file).toStdString());
    throw PrinterError("プリンタに印刷を開始できませんでした。");
  }
  // Stored only after a successful start, because Printing takes any painter here as an open
  // document.
  painter_ = std::move(painter);
  ApplyPlacement();
}

void QtPrinter::NewPage() {
  // Called only for its check: it throws when no document is open.
  Painter();
  QPrinter& target = jobDevice_ ? *jobDevice_ : *device_;
  if (!target.newPage()) throw PrinterError("プリンタの改ページができませんでした。");
}

// Closes the document, and for a queue hands it to the spooler. The painter is dropped before
// either step that can throw, so after an error the printer is no longer printing.
void QtPrinter::EndDoc() {
  Painter();
  const bool ended = painter_->end();
  painter_.reset();
  if (!ended) {
    // Does nothing for direct PDF output, which has no job device and no temporary file.
    DropQueueJob();
    throw PrinterError("印刷を終了できませんでした。");
  }
  if (jobDevice_) EndQueueJob();
}

// Hands the finished PDF to the spooler. The temporary file is removed whether or not the spooler
// took it, and the outcome is reported after that.
void QtPrinter::EndQueueJob() {
  const QString printer = device_->printerName();
  const QByteArray file = QFile::encodeName(jobFile_);
  const QByteArray media = MediaOf(printer, jobDevice_->pageLayout().pageSize());
  const QString docName = device_->docName();
  const QByteArray title = Local(docName.isEmpty() ? QStringLiteral("家計簿") : docName);
  // Releases the file before CUPS reads it. The paper has to be read from this device beforehand,
  // as is done for media above.
  jobDevice_.reset();
  cups_option_t* options = nullptr;
  int count = cupsAddOption("media", media.constData(), 0, &options);
  // The file's pages are already turned as chosen.
  count = cupsAddOption("orientation-requested", "3", count, &options);
  // Returns the job number, or 0 on failure. The file has been sent to the spooler by the time
  // this returns, so it can be deleted below.
  const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, Local(printer).constData(), file.constData(), title.constData(),
                                 count, options);
  cupsFreeOptions(count, options);
  // Taken before the clean-up, while the status of the failed call is still the latest one.
  const QString reason = job == 0 ? CupsReason(printer) : QString();
  DropQueueJob();
  if (job == 0) throw PrinterError(reason.toStdString());
  // Stored before the check, so the number is kept even when CheckJob throws.
  lastJob_ = job;
  CheckJob(printer, job);
}

// Gives up the device before deleting the file it writes to. It can be called at any time, since
// without a job both steps do nothing.
void QtPrinter::DropQueueJob() {
  jobDevice_.reset();
  if (!jobFile_.isEmpty()) QFile::remove(jobFile_);
  jobFile_.clear();
}

// Drops the open document, and does nothing when there is none. The device is aborted before the
// painter ends, so that ending does not complete the output, and the painter is gone before its
// device is destroyed.
void QtPrinter::Abort() {
  if (!painter_) return;
  if (jobDevice_) {
    jobDevice_->abort();
    painter_->end();
    painter_.reset();
    DropQueueJob();
    return;
  }
  device_->abort();
  painter_->end();
  painter_.reset();
  // An aborted device is not used again; a copy with the same settings takes its place for the
  // next document.
  RenewDevice();
}

bool QtPrinter::Printing() const { return painter_ != nullptr; }

// Takes effect at once in an open document, for what is drawn from here on; otherwise BeginDoc
// applies it.
void QtPrinter::SetPlacement(const Placement& placement) {
  Printer::SetPlacement(placement);
  ApplyPlacement();
}

void QtPrinter::ApplyPlacement() {
  if (!painter_) return;
  const Placement& p = CurrentPlacement();
  // Starts from the plain transform, so a new placement replaces the last one instead of adding to
  // it.
  painter_->resetTransform();
  // The shift comes before the scale so that it is not scaled itself: with dx 10 and scale 2, x =
  // 5 lands at 20, whereas the other order would give 30.
  painter_->translate(p.dx, p.dy);
  painter_->scale(p.scale, p.scale);
}

void QtPrinter::RenewDevice() { device_ = CopyOf(*device_); }

// A PDF device without a name has nowhere to write, so a file name must be set before printing.
bool QtPrinter::NeedsOutputFile() const {
  return device_->outputFormat() == QPrinter::PdfFormat && device_->outputFileName().isEmpty();
}

// Switches between a named PDF file and the system's printer. It is refused while a document is
// open, because the painter is tied to the device's present output.
void QtPrinter::SetOutputFile(const QString& fileName) {
  if (Printing()) throw PrinterError("印刷中です。");
  if (fileName.isEmpty()) {
    // Back to the system's printer, or to an unnamed PDF file without one.
    const QPageLayout layout = device_->pageLayout();
    // Clearing the name makes Qt go back to native output, or stay with PDF when there is no
    // printer. The saved layout is put back only in the PDF case; a queue's paper is settled in
    // Prepare.
    device_->setOutputFileName(QString());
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
  // Set before the metrics are read, as they describe the painter's current font. With y = 100 and
  // an ascent of 40 the baseline lies at 140.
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

// An empty name means the system's default printer.
std::unique_ptr<QtPrinter> MakeQueuePrinter(const QString& name) {
  return std::make_unique<QtPrinter>(NewSystemDevice(name));
}

std::unique_ptr<QtPrinter> MakePdfPrinter(const QString& fileName, int pixelsPerInch) {
  return std::make_unique<QtPrinter>(NewPdfDevice(fileName, pixelsPerInch));
}

// ---- recording printer ----

namespace {

// Sets the kind only; page, font and pen are filled in by Add.
RecordingPrinter::Command Of(RecordingPrinter::Command::Kind kind) {
  RecordingPrinter::Command c;
  c.kind = kind;
  return c;
}

}  // namespace

RecordingPrinter::RecordingPrinter(int pixelsPerInchX, int pixelsPerInchY)
    : ppiX_(pixelsPerInchX), ppiY_(pixelsPerInchY), layout_(JisB5Layout()) {}
RecordingPrinter::~RecordingPrinter() = default;

// Stamps the command with the page, font and pen in force now, so a caller that changes the page
// has to do so before calling this.
void RecordingPrinter::Add(Command command) {
  command.page = page_;
  command.font = Font();
  command.pen = CurrentPen();
  commands_.push_back(std::move(command));
}

// The page count starts again at 1, but earlier commands stay, so the record runs on over several
// jobs.
void RecordingPrinter::BeginDoc() {
  if (printing_) throw PrinterError("印刷中です。");
  printing_ = true;
  page_ = 1;
  ++jobs_;
  Add(Of(Command::Kind::BeginDoc));
}

void RecordingPrinter::NewPage() {
  if (!printing_) throw PrinterError("印刷が開始されていません。");
  // Counted up first, so the NewPage command itself belongs to the page it opens.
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

// Gives the texts and lines of one page in the order they were drawn. Jobs are not told apart:
// after two jobs, page 1 holds what both drew on their first page.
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

// Returns a reference to the one shared pointer, so that SetPrinter can assign through it. Null
// means that the system's printer is used.
Printer*& Installed() {
  static Printer* printer = nullptr;
  return printer;
}

}  // namespace

Printer& CurrentPrinter() {
  if (Printer* printer = Installed()) return *printer;
  // Made on first use and kept to the end of the program: it must not be
  // destroyed after the Qt application.
  static QtPrinter* const system = new QtPrinter(NewSystemDevice());
  return *system;
}

// The printer is not owned: it must live until another one, or nullptr for the system's printer,
// is installed.
void SetPrinter(Printer* printer) { Installed() = printer; }

bool ExecutePrinterSetup() { return ExecutePrinterSetup(CurrentPrinter().Device()); }

}  // namespace platform

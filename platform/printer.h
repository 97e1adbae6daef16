// The printer: one print job of pages with text and lines placed at device
// pixel positions from the top-left of the printable area, and the
// printer's resolution in pixels per inch.  The program prints on the
// current printer, which tests replace by a recording printer (every call
// kept) or a printer writing a PDF file.
#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <memory>
#include <vector>

#include "ledger/errors.h"
#include "platform/canvas.h"

class QPainter;
class QPrinter;

namespace platform {

// A print job that could not be started or written.
class PrinterError : public ledger::Error {
 public:
  using ledger::Error::Error;
};

// The face of printed text unless a font names another: the proportional
// Japanese Gothic face when installed, else the face of the windows.
QString DefaultPrintFace();

struct PrintFont {
  QString face;  // empty: DefaultPrintFace()
  int points = 10;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  friend bool operator==(const PrintFont&, const PrintFont&) = default;
};

class Printer {
 public:
  virtual ~Printer() = default;

  virtual int PixelsPerInchX() const = 0;
  virtual int PixelsPerInchY() const = 0;

  // A job: BeginDoc, pages separated by NewPage, then EndDoc (or Abort,
  // which drops what the job printed where the device allows it).
  virtual void BeginDoc() = 0;
  virtual void NewPage() = 0;
  virtual void EndDoc() = 0;
  virtual void Abort() = 0;
  virtual bool Printing() const = 0;

  void SetFont(const PrintFont& font) { font_ = font; }
  const PrintFont& Font() const { return font_; }
  void SetPenStyle(PenStyle style) { pen_.style = style; }
  void SetPenWidth(int width) { pen_.width = width; }
  void SetPenColor(TColor colour) { pen_.color = colour; }
  const Pen& CurrentPen() const { return pen_; }

  // Text in the current font with its top-left corner at (x, y).
  virtual void TextOut(int x, int y, const QString& text) = 0;
  // How far text in the current font reaches right of its x, in device
  // pixels: its advance or its ink, whichever is wider.
  double TextWidth(const QString& text) const;
  // The height of the current font above its baseline, in device pixels.
  double TextAscent() const;
  void MoveTo(int x, int y) {
    atX_ = x;
    atY_ = y;
  }
  // A line with the current pen from the pen position to (x, y).
  void LineTo(int x, int y) {
    DrawLine(atX_, atY_, x, y);
    MoveTo(x, y);
  }

  // Before a job: checks that the printer can take one now (a spooler's
  // queue exists and accepts jobs; a paused queue that holds it does) and
  // settles the paper on one the printer has.  A PrinterError says why not.
  virtual void Prepare() {}
  // The paper of the next job: its size, orientation and printable area.
  virtual QPageLayout PageLayout() const = 0;
  // Whether the printer has JIS B5 paper, listed or as a custom size.
  virtual bool HasJisB5() const { return true; }

  // What is drawn from now on is scaled by scale and then moved by (dx, dy)
  // device pixels, so a layout made for one paper fits another.
  struct Placement {
    double scale = 1, dx = 0, dy = 0;
    friend bool operator==(const Placement&, const Placement&) = default;
  };
  virtual void SetPlacement(const Placement& placement) { placement_ = placement; }
  const Placement& CurrentPlacement() const { return placement_; }

  // The device the printer set-up dialog works on.
  virtual QPrinter& Device() = 0;
  // True when jobs go to a PDF file that has no name yet (no printer
  // installed): the name must be set before the job.
  virtual bool NeedsOutputFile() const { return false; }
  // The PDF file of later jobs; empty goes back to the printer.
  virtual void SetOutputFile(const QString& fileName) { (void)fileName; }

 protected:
  virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;

 private:
  PrintFont font_;
  Pen pen_;
  Placement placement_;
  int atX_ = 0, atY_ = 0;
};

// Prints through Qt on a QPrinter: a printer queue of the spooler (CUPS)
// or a PDF file.  A job for a queue is drawn into a PDF file of the same
// page layout and handed to the spooler, which answers with the job or
// the reason it refused it.  After a job that failed to start or was
// aborted the device is made afresh with the same settings: Qt keeps a
// failed device active, refusing every later setting and job.
class QtPrinter : public Printer {
 public:
  explicit QtPrinter(std::unique_ptr<QPrinter> device);
  ~QtPrinter() override;

  int PixelsPerInchX() const override;
  int PixelsPerInchY() const override;
  void BeginDoc() override;
  void NewPage() override;
  void EndDoc() override;
  void Abort() override;
  bool Printing() const override;
  void TextOut(int x, int y, const QString& text) override;
  void Prepare() override;
  QPageLayout PageLayout() const override;
  bool HasJisB5() const override;
  void SetPlacement(const Placement& placement) override;
  QPrinter& Device() override { return *device_; }
  bool NeedsOutputFile() const override;
  void SetOutputFile(const QString& fileName) override;
  // The spooler's number of the last job handed to it; 0 before any.
  int LastJobId() const { return lastJob_; }

 protected:
  void DrawLine(int x1, int y1, int x2, int y2) override;

 private:
  QPainter& Painter();
  void ApplyPlacement();
  void RenewDevice();
  void EndQueueJob();
  void DropQueueJob();
  std::unique_ptr<QPrinter> device_;
  std::unique_ptr<QPainter> painter_;
  // A job for a queue: the PDF file it is drawn into, and its device.
  QString jobFile_;
  std::unique_ptr<QPrinter> jobDevice_;
  int lastJob_ = 0;
};

// The papers a printer queue offers, JIS B5 first when it has it (also as a
// custom size where it takes them); the PDF file's list without a queue.
std::vector<QPageSize> PapersOf(const QString& printerName);
// Settles a device on a paper its printer has: JIS B5 when it has it,
// else the printer's own default.
void SettlePaper(QPrinter& device);

// A printer on a queue of the spooler, as the program starts on its default
// one: on JIS B5 paper when the queue has it, else on the queue's default.
std::unique_ptr<QtPrinter> MakeQueuePrinter(const QString& name);

// A printer that writes the job to a PDF file on JIS B5 paper, with a
// printable area 5 mm inside the paper's edges.
std::unique_ptr<QtPrinter> MakePdfPrinter(const QString& fileName, int pixelsPerInch = 600);

// Keeps every call of a job (tests).
class RecordingPrinter : public Printer {
 public:
  struct Command {
    enum class Kind { BeginDoc, NewPage, EndDoc, Abort, Text, Line };
    Kind kind = Kind::Text;
    int page = 0;  // 1-based page of the job it was made on
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // text: (x1, y1)
    QString text;
    PrintFont font;
    Pen pen;
  };

  explicit RecordingPrinter(int pixelsPerInchX = 600, int pixelsPerInchY = 600);
  ~RecordingPrinter() override;

  int PixelsPerInchX() const override { return ppiX_; }
  int PixelsPerInchY() const override { return ppiY_; }
  void BeginDoc() override;
  void NewPage() override;
  void EndDoc() override;
  void Abort() override;
  bool Printing() const override { return printing_; }
  void TextOut(int x, int y, const QString& text) override;
  QPrinter& Device() override;
  QPageLayout PageLayout() const override { return layout_; }
  bool HasJisB5() const override { return hasJisB5_; }
  // The paper a test prints on; JIS B5 portrait, 5 mm margins, by default.
  void SetPageLayout(const QPageLayout& layout, bool hasJisB5 = true) {
    layout_ = layout;
    hasJisB5_ = hasJisB5;
  }

  const std::vector<Command>& Commands() const { return commands_; }
  // The texts and lines of one page.
  std::vector<Command> Page(int page) const;
  int Pages() const { return page_; }
  int Jobs() const { return jobs_; }

 protected:
  void DrawLine(int x1, int y1, int x2, int y2) override;

 private:
  void Add(Command command);
  int ppiX_, ppiY_;
  bool printing_ = false;
  int page_ = 0;
  int jobs_ = 0;
  std::vector<Command> commands_;
  std::unique_ptr<QPrinter> device_;
  QPageLayout layout_;
  bool hasJisB5_ = true;
};

// JIS B5 portrait with a printable area 5 mm inside the paper's edges.
QPageLayout JisB5Layout();

// The printer in use: the system's default printer on JIS B5 paper unless
// a test installed another.
Printer& CurrentPrinter();
// Installs a printer (not owned); nullptr goes back to the system printer.
void SetPrinter(Printer* printer);
// The printer set-up dialog on the current printer; true when accepted.
bool ExecutePrinterSetup();

}  // namespace platform

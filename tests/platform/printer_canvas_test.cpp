// The printer (a job of pages with text and lines at device positions, the
// recording and PDF printers, the current printer) and the window canvas.
#include <gtest/gtest.h>

#include <QFile>
#include <cstdlib>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "tests/support/private_spooler.h"

namespace {

using platform::Canvas;
using platform::CanvasCommand;
using platform::PenStyle;
using platform::RecordingPrinter;
using Kind = RecordingPrinter::Command::Kind;

// Page() counts from 1 and hands back drawing alone: page 1 holds a single entry although SetFont
// came before it, and page 2 holds the two lines although pen calls and a MoveTo were made there.
// Each entry carries the font and pen in force when it was drawn.
TEST(RecordingPrinterTest, KeepsEachCallWithItsPageFontAndPen) {
  RecordingPrinter printer(300, 600);
  // The two resolutions differ, so an exchange of the horizontal and vertical values would show up
  // here.
  EXPECT_EQ(printer.PixelsPerInchX(), 300);
  EXPECT_EQ(printer.PixelsPerInchY(), 600);
  printer.BeginDoc();
  platform::PrintFont big;
  big.points = 14;
  big.underline = true;
  printer.SetFont(big);
  printer.TextOut(10, 20, QStringLiteral("★"));
  printer.NewPage();
  printer.SetPenStyle(PenStyle::Dot);
  printer.SetPenWidth(2);
  printer.MoveTo(1, 2);
  printer.LineTo(3, 4);
  printer.LineTo(5, 6);  // from the end of the last line
  printer.EndDoc();

  EXPECT_EQ(printer.Jobs(), 1);
  EXPECT_EQ(printer.Pages(), 2);
  EXPECT_FALSE(printer.Printing());
  const auto first = printer.Page(1);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].text, "★");
  EXPECT_EQ(first[0].x1, 10);
  EXPECT_EQ(first[0].y1, 20);
  EXPECT_EQ(first[0].font, big);
  const auto second = printer.Page(2);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ((std::vector<int>{second[0].x1, second[0].y1, second[0].x2, second[0].y2}), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ((std::vector<int>{second[1].x1, second[1].y1, second[1].x2, second[1].y2}), (std::vector<int>{3, 4, 5, 6}));
  EXPECT_EQ(second[1].pen.style, PenStyle::Dot);
  EXPECT_EQ(second[1].pen.width, 2);
  // The end of a job is itself a command, kept after the drawing of the last page.
  EXPECT_EQ(printer.Commands().back().kind, Kind::EndDoc);
}

// Text, a new page and the end of a job need an open job, and a second BeginDoc is refused while
// one is open. The refusal leaves that first job in place, so the Abort that follows still has
// something to end, and its own kind of command tells it from a normal end.
TEST(RecordingPrinterTest, DrawingOutsideAJobIsAPrinterError) {
  RecordingPrinter printer;
  EXPECT_THROW(printer.TextOut(0, 0, QStringLiteral("x")), platform::PrinterError);
  EXPECT_THROW(printer.NewPage(), platform::PrinterError);
  EXPECT_THROW(printer.EndDoc(), platform::PrinterError);
  printer.BeginDoc();
  EXPECT_THROW(printer.BeginDoc(), platform::PrinterError);
  printer.Abort();
  EXPECT_FALSE(printer.Printing());
  EXPECT_EQ(printer.Commands().back().kind, Kind::Abort);
}

TEST(PdfPrinterTest, WritesEveryPageAtTheGivenResolution) {
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("report.pdf"));
  auto printer = platform::MakePdfPrinter(file, 600);
  EXPECT_EQ(printer->PixelsPerInchX(), 600);
  EXPECT_EQ(printer->PixelsPerInchY(), 600);
  printer->BeginDoc();
  // Positions are device pixels at the resolution given to MakePdfPrinter: 236 pixels at 600 per
  // inch are about 10 mm, and the line drawn below at 354 lies about 15 mm down.
  printer->TextOut(236, 0, QStringLiteral("家計簿"));
  printer->NewPage();
  printer->SetPenWidth(3);
  printer->MoveTo(425, 354);
  printer->LineTo(3732, 354);
  printer->EndDoc();
  EXPECT_FALSE(printer->Printing());

  QFile pdf(file);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdf.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  // The character after "/Type /Page" must be a line feed, a carriage return or a blank, because
  // the page tree's "/Type /Pages" would otherwise be counted as well. The three counts together
  // have to give the two pages of the job.
  EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 2);
}

TEST(PdfPrinterTest, AFileThatCannotBeWrittenFailsTheJobWithAPrinterError) {
  auto printer = platform::MakePdfPrinter(QStringLiteral("/nonexistent-folder/report.pdf"));
  // Making the printer succeeds even for an impossible path. The file is first needed when the job
  // begins, so that is where the error comes from, and no job may be left open after it.
  EXPECT_THROW(printer->BeginDoc(), platform::PrinterError);
  EXPECT_FALSE(printer->Printing());
}

// Looks at the four-byte signature and not at the rest of the file. A file that cannot be opened
// gives false without being read, and one shorter than four bytes fails the comparison.
bool IsPdfFile(const QString& name) {
  QFile pdf(name);
  return pdf.open(QIODevice::ReadOnly) && pdf.read(4) == "%PDF";
}

// The natural order after a failed print: change the set-up, print again.
// Qt keeps a device whose job failed to start active, refusing every setting.
TEST(PdfPrinterTest, AJobThatFailedToStartOrWasAbortedLeavesThePrinterUsable) {
  QTemporaryDir folder;
  // A path below a plain file cannot be written, not even by root.
  const QString blocker = folder.filePath(QStringLiteral("plain-file"));
  // The temporary QFile is destroyed at the end of the statement, which closes it and leaves an
  // empty plain file where a folder would be needed.
  QFile(blocker).open(QIODevice::WriteOnly);
  // Two ways for a job not to start: no file name at all, and a path that cannot be created. The
  // trace in the loop adds the path to the message of a failed check.
  for (const QString& failing : {QString(), blocker + QStringLiteral("/report.pdf")}) {
    SCOPED_TRACE(failing.toStdString());
    auto printer = platform::MakePdfPrinter(failing, 300);
    EXPECT_THROW(printer->BeginDoc(), platform::PrinterError);
    EXPECT_FALSE(printer->Printing());

    const QString first = folder.filePath(QStringLiteral("first.pdf"));
    // A refused setting raises no exception, so each one is read back to see whether the device
    // took it.
    printer->Device().setOutputFileName(first);
    printer->Device().setPageOrientation(QPageLayout::Landscape);
    EXPECT_EQ(printer->Device().outputFileName(), first);
    EXPECT_EQ(printer->Device().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer->PixelsPerInchX(), 300);  // the settings survive the fresh device
    // The test sets no paper of its own. JIS B5 comes from the printer's construction and must
    // still be there after the failed start, and turning the page to landscape does not change the
    // paper's id.
    EXPECT_EQ(printer->Device().pageLayout().pageSize().id(), QPageSize::JisB5);
    printer->BeginDoc();
    printer->TextOut(0, 0, QStringLiteral("家計簿"));
    printer->EndDoc();
    EXPECT_TRUE(IsPdfFile(first));
    QFile::remove(first);

    // The second half of the round: this job does start, still under the first file name, and is
    // broken off after drawing. The device must then accept a new name just as it did after the
    // failed start.
    printer->BeginDoc();
    printer->TextOut(0, 0, QStringLiteral("x"));
    printer->Abort();
    const QString second = folder.filePath(QStringLiteral("second.pdf"));
    printer->Device().setOutputFileName(second);
    EXPECT_EQ(printer->Device().outputFileName(), second);
    printer->BeginDoc();
    // A job without any drawing still has to produce a PDF file.
    printer->EndDoc();
    EXPECT_TRUE(IsPdfFile(second));
    // Without the removal, the next round's check could pass on the file left by this one.
    QFile::remove(second);
  }
}

TEST(PdfPrinterTest, AnUnnamedPdfFileMustBeNamedBeforeTheJob) {
  QTemporaryDir folder;
  auto printer = platform::MakePdfPrinter(QString());
  // An empty file name is what makes the printer ask for one. Naming the file ends that, and the
  // name can be cleared again after a finished job without losing the paper.
  EXPECT_TRUE(printer->NeedsOutputFile());
  const QString file = folder.filePath(QStringLiteral("named.pdf"));
  printer->SetOutputFile(file);
  EXPECT_FALSE(printer->NeedsOutputFile());
  printer->BeginDoc();
  printer->EndDoc();
  EXPECT_TRUE(IsPdfFile(file));
  printer->SetOutputFile(QString());
  EXPECT_EQ(printer->Device().outputFileName(), QString());
  EXPECT_EQ(printer->Device().pageLayout().pageSize().id(), QPageSize::JisB5);
  // The recording printer keeps its commands in memory, so it has no file to ask for.
  EXPECT_FALSE(RecordingPrinter().NeedsOutputFile());
}

// Widths come from the font at the printer's resolution, whatever the screen.
TEST(PrinterTextWidthTest, ScalesWithResolutionAndPointSize) {
  // Both printers get the same font, which leaves the resolution as the one difference: 1200 / 300
  // gives the expected ratio of 4, and the tolerance admits 3.95 to 4.05.
  RecordingPrinter low(300, 300), high(1200, 1200);
  platform::PrintFont font;
  font.points = 11;
  font.bold = true;
  low.SetFont(font);
  high.SetFont(font);
  const QString text = QStringLiteral("¥3,745,995");
  EXPECT_GT(low.TextWidth(text), 0);
  EXPECT_NEAR(high.TextWidth(text) / low.TextWidth(text), 4.0, 0.05);
  // 11 points is 3.88 mm: ten such characters are wider than 10 mm, narrower than 40 mm.
  const double mm = low.TextWidth(text) / (300 / 25.4);
  // At 300 pixels per inch a millimetre is about 11.8 pixels, so these bounds stand for widths of
  // roughly 118 and 472 pixels.
  EXPECT_GT(mm, 10);
  EXPECT_LT(mm, 40);
  EXPECT_LT(low.TextWidth(QStringLiteral("1")), low.TextWidth(QStringLiteral("11")));
}

TEST(CurrentPrinterTest, AnInstalledPrinterIsUsedAndItsDeviceGoesToTheSetUpDialog) {
  RecordingPrinter printer;
  platform::ScriptedDialogs dialogs;
  // The dialogs and the printer are installed by address and belong to this test.
  platform::SetDialogs(&dialogs);
  platform::SetPrinter(&printer);
  EXPECT_EQ(&platform::CurrentPrinter(), &printer);
  dialogs.AnswerPrinterSetup(true);
  EXPECT_TRUE(platform::ExecutePrinterSetup());
  EXPECT_FALSE(platform::ExecutePrinterSetup());  // no answer left: cancelled
  // The cancelled call is kept in the history too, hence two entries.
  ASSERT_EQ(dialogs.History().size(), 2u);
  EXPECT_EQ(dialogs.History()[0].kind, platform::DialogKind::PrinterSetup);
  // Both are taken out before the locals go out of scope, since the platform would otherwise hold
  // pointers to destroyed objects. From here on CurrentPrinter() has to supply the system's own
  // printer.
  platform::SetPrinter(nullptr);
  platform::SetDialogs(nullptr);
  // Without a spooler, whatever this machine runs: a PDF file.
  ::setenv("CUPS_SERVER", "/nonexistent/cups.sock", 1);
  EXPECT_NE(&platform::CurrentPrinter(), &printer);
  // The system's printer starts on the paper the confirmation names.
  EXPECT_EQ(platform::CurrentPrinter().Device().pageLayout().pageSize().id(), QPageSize::JisB5);
}

class CanvasTest : public ::testing::Test {
 protected:
  // Paints the canvas into an off-screen image, so that a test can read single pixels without
  // showing the window. A new QImage has undefined contents, hence the white fill: wherever the
  // canvas draws nothing, the pixel stays white.
  QImage Render() {
    QImage image(window.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    canvas->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);  // no background
    return image;
  }
  QWidget window;
  // Owned by the window through Qt's parent link, so the fixture does not delete it.
  Canvas* canvas = nullptr;
  void SetUp() override {
    window.resize(100, 60);
    canvas = new Canvas(&window);
  }
};

// Colours are copied into a command when it is added: the change to blue after the rectangle
// leaves its pen black. The solid style and width 1 are the pen's defaults, as the test sets
// neither.
TEST_F(CanvasTest, KeepsTheCommandsWithTheBrushAndPenOfTheirTime) {
  canvas->SetBrushColor(platform::clRed);
  canvas->SetPenColor(platform::clBlack);
  canvas->Rectangle(10, 10, 30, 20);
  canvas->SetPenColor(platform::clBlue);
  canvas->Line(1, 2, 3, 4);
  ASSERT_EQ(canvas->Commands().size(), 2u);
  EXPECT_EQ(canvas->Commands()[0], (CanvasCommand{CanvasCommand::Kind::Rectangle, 10, 10, 30, 20, platform::clRed,
                                                  {platform::clBlack, PenStyle::Solid, 1}}));
  EXPECT_EQ(canvas->Commands()[1].pen.color, platform::clBlue);
  // The canvas covers the whole window, 100 by 60 here.
  EXPECT_EQ(canvas->geometry(), window.rect());
}

// The right and bottom coordinates lie outside the figure: 10 to 30 paints columns 10 to 29, and
// 10 to 20 paints rows 10 to 19. So (29, 19) is the last outline pixel and column 30 is still
// white.
TEST_F(CanvasTest, RectanglesAreFilledAndOutlinedUpToTheirRightBottomCorner) {
  canvas->SetBrushColor(platform::clRed);
  canvas->SetPenColor(platform::clBlack);
  canvas->Rectangle(10, 10, 30, 20);
  canvas->SetBrushColor(platform::clLime);
  canvas->Rectangle(60, 40, 50, 30);  // corners in reverse order
  canvas->Rectangle(70, 10, 70, 20);  // no width: nothing
  const QImage image = Render();
  EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(29, 19), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(20, 15), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(30, 15), QColor(Qt::white));
  // The reversed corners (60, 40) and (50, 30) cover the same area as 50 to 60 by 30 to 40, which
  // has this point inside.
  EXPECT_EQ(image.pixelColor(55, 35), QColor(Qt::green));
  EXPECT_EQ(image.pixelColor(70, 15), QColor(Qt::white));
  canvas->Clear();
  EXPECT_EQ(Render().pixelColor(20, 15), QColor(Qt::white));
}

// ---- a queue of a print spooler ----

class QueuePrinterTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp skips the test body but not TearDown, so the spooler is stopped in
  // that case too. One queue has B5 in second place and the other lacks it, which gives the paper
  // tests both cases.
  void SetUp() override {
    ASSERT_TRUE(spooler.Start()) << spooler.Error().toStdString();
    ASSERT_TRUE(spooler.AddQueue(QStringLiteral("b5pdf"), {"A4", "B5", "A5"})) << spooler.Error().toStdString();
    ASSERT_TRUE(spooler.AddQueue(QStringLiteral("a4pdf"), {"A4", "Letter"})) << spooler.Error().toStdString();
  }
  void TearDown() override { spooler.Stop(); }
  testsupport::PrivateSpooler spooler;
};

// Reduces the papers to their keys, keeping the order, because the order is part of what is
// tested.
QStringList Keys(const std::vector<QPageSize>& papers) {
  QStringList keys;
  for (const QPageSize& p : papers) keys << p.key();
  return keys;
}

TEST_F(QueuePrinterTest, PapersAreTheQueuesJisB5FirstAndChosenWhenItHasIt) {
  EXPECT_EQ(Keys(platform::PapersOf(QStringLiteral("b5pdf"))), (QStringList{"B5", "A4", "A5"}));
  EXPECT_EQ(Keys(platform::PapersOf(QStringLiteral("a4pdf"))), (QStringList{"A4", "Letter"}));
  auto b5 = platform::MakeQueuePrinter(QStringLiteral("b5pdf"));
  EXPECT_EQ(b5->PageLayout().pageSize().id(), QPageSize::JisB5);  // not the queue's default A4
  EXPECT_TRUE(b5->HasJisB5());
  auto a4 = platform::MakeQueuePrinter(QStringLiteral("a4pdf"));
  EXPECT_EQ(a4->PageLayout().pageSize().id(), QPageSize::A4);
  EXPECT_FALSE(a4->HasJisB5());
  // A paper the queue lacks, set on its device, is not what the job uses.
  a4->Device().setPageSize(QPageSize(QPageSize::JisB5));
  // Prepare() settles the layout for the job, and the paper goes back to one that the queue has.
  a4->Prepare();
  EXPECT_EQ(a4->PageLayout().pageSize().id(), QPageSize::A4);
}

// The spooler's answer to the job itself counts: refused after the check
// before drawing, it is a printer error and no job is left.
TEST_F(QueuePrinterTest, AJobTheSpoolerRefusesAtTheEndIsAPrinterError) {
  auto printer = platform::MakeQueuePrinter(QStringLiteral("b5pdf"));
  printer->BeginDoc();
  printer->TextOut(0, 0, QStringLiteral("家計簿"));
  // The queue is closed after BeginDoc, so the check at the start has already passed and the
  // refusal comes when EndDoc hands the job over.
  ASSERT_TRUE(spooler.Run(QStringLiteral("cupsreject"), {QStringLiteral("b5pdf")}));
  // The exception is caught by hand because its text is compared as well. ADD_FAILURE covers the
  // case that EndDoc returns normally.
  try {
    printer->EndDoc();
    ADD_FAILURE() << "no error";
  } catch (const platform::PrinterError& e) {
    EXPECT_STREQ(e.what(), "プリンタ「b5pdf」は印刷を受け付けていません。（IPP 0x0506）");
  }
  EXPECT_FALSE(printer->Printing());
  EXPECT_TRUE(spooler.Jobs(QStringLiteral("b5pdf")).empty());
  ASSERT_TRUE(spooler.Run(QStringLiteral("cupsaccept"), {QStringLiteral("b5pdf")}));
  // The same printer object must be able to print again once the queue accepts jobs.
  printer->BeginDoc();
  printer->TextOut(0, 0, QStringLiteral("家計簿"));
  printer->EndDoc();
  EXPECT_GT(printer->LastJobId(), 0);
  EXPECT_TRUE(spooler.WaitForOutput(QStringLiteral("b5pdf"), printer->LastJobId()).startsWith("%PDF"));
}

// The set-up dialog lists the papers of the printer chosen in it.
TEST_F(QueuePrinterTest, TheSetUpDialogOffersThePapersOfThePrinterChosen) {
  QPrinter device(QPrinter::HighResolution);
  device.setPrinterName(QStringLiteral("b5pdf"));
  device.setPageSize(QPageSize(QPageSize::JisB5));
  QStringList b5Papers, a4Papers;
  // PrinterSetup blocks until its dialog closes, so the timer is set beforehand and fires inside
  // the dialog's own event loop. The lambda fills the two lists by reference, and they are
  // compared after the dialog has returned.
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_TRUE(dialog);
    auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printer"));
    auto* papers = dialog->findChild<QComboBox*>(QStringLiteral("paper"));
    ASSERT_TRUE(printers && papers);
    EXPECT_EQ(printers->currentText(), "b5pdf");
    for (int i = 0; i < papers->count(); ++i) b5Papers << papers->itemText(i);
    EXPECT_EQ(papers->currentIndex(), 0);
    // Choosing another printer refills the paper box within this call, so its new entries can be
    // read straight away.
    printers->setCurrentIndex(printers->findText(QStringLiteral("a4pdf")));
    for (int i = 0; i < papers->count(); ++i) a4Papers << papers->itemText(i);
    EXPECT_EQ(papers->currentText(), "A4　210 × 297 mm");  // the queue's own
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
      if (button->text() == platform::kOkText) button->click();
  });
  platform::QtDialogs real;
  EXPECT_TRUE(real.PrinterSetup(device));
  EXPECT_EQ(b5Papers, (QStringList{"B5 (JIS)　182 × 257 mm", "A4　210 × 297 mm", "A5　148 × 210 mm"}));
  EXPECT_EQ(a4Papers, (QStringList{"A4　210 × 297 mm", "レター　216 × 279 mm"}));
  // After OK the choice is written to the device itself: it came in with b5pdf and JIS B5 and
  // leaves with a4pdf and A4.
  EXPECT_EQ(device.outputFormat(), QPrinter::NativeFormat);
  EXPECT_EQ(device.printerName(), "a4pdf");
  EXPECT_EQ(device.pageLayout().pageSize().id(), QPageSize::A4);
}

}  // namespace

/*
 * Routes every dialog request through one replaceable Dialogs object, shows the real dialogs on Qt
 * widgets and plays scripted ones for tests. The free functions fetch the current object on each
 * call, so window code never holds it. The Qt message dialogs and error boxes all end in RunBox,
 * and text and number prompts in RunInput; both block until the user answers. The scripted dialogs
 * record each call first and then, where an answer is needed, take it from the front of a queue.
 * Both kinds share ButtonsOf and EscapeResult, so closing a box means the same in tests as on
 * screen.
 */
#include "platform/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QInputDialog>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <QSpacerItem>

#include "platform/application.h"
#include "platform/colors.h"
#include "platform/printer.h"

namespace platform {
namespace {

// Null stands for the Qt dialogs. The pointer is read on each call, so an installed object must be
// uninstalled before it is destroyed.
Dialogs* installed = nullptr;

// Built on first use, so nothing is constructed while a test has its own dialogs installed.
QtDialogs& RealDialogs() {
  static QtDialogs dialogs;
  return dialogs;
}

// Looked up for each dialog, so one opened from another dialog gets that dialog as its parent. It
// is null when no window of the application is active, and the dialog then has no parent.
QWidget* DialogParent() { return QApplication::activeWindow(); }

// Room in a title bar beside the caption: icon, buttons and margins.
constexpr int kTitleBarButtons = 120;

// None has no caption and yields an empty string.
QString ButtonText(ModalResult button) {
  switch (button) {
    case ModalResult::Ok: return kOkText;
    case ModalResult::Cancel: return kCancelText;
    case ModalResult::Yes: return kYesText;
    case ModalResult::No: return kNoText;
    case ModalResult::All: return kAllText;
    case ModalResult::None: break;
  }
  return {};
}

// What closing a box without a button means.
ModalResult EscapeResult(const std::vector<ModalResult>& buttons) {
  // Cancel wins wherever it stands in the list. Without one, a lone button is the answer, so {Ok}
  // gives Ok, while several buttons give Cancel although no such button is shown.
  for (ModalResult b : buttons)
    if (b == ModalResult::Cancel) return b;
  return buttons.size() == 1 ? buttons.front() : ModalResult::Cancel;
}

ModalResult RunBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                   const std::vector<ModalResult>& buttons) {
  QMessageBox box(icon, caption, text, QMessageBox::NoButton, DialogParent());
  // Pairs each button with its result, because exec() returns no usable ModalResult for buttons
  // added by text.
  std::vector<std::pair<QAbstractButton*, ModalResult>> made;
  // One role for all keeps the buttons in the order given (はい, いいえ,
  // キャンセル, 全て); Enter and Escape are set below.
  for (ModalResult b : buttons) made.emplace_back(box.addButton(ButtonText(b), QMessageBox::ActionRole), b);
  // Wide enough for its title: the window manager cuts a longer one.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    // Measured in bold so that a title bar with a bold font still has room: a caption 200 pixels
    // wide asks for 320.
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int width = QFontMetrics(titleFont).horizontalAdvance(caption) + kTitleBarButtons;
    // rowCount() is one past the last row, so the spacer gets a new row of no height across all
    // columns and sets a minimum width without moving anything. The layout owns the item.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
  }
  const ModalResult escape = EscapeResult(buttons);
  for (auto& [button, result] : made) {
    // Qt finds an escape button by role or when there is just one. With several ActionRole buttons
    // it finds none, and Escape would not close the box.
    if (result == escape) box.setEscapeButton(button);
  }
  // The first button of the set answers Enter. The cast holds because addButton(text, role)
  // creates a QPushButton.
  if (!made.empty()) box.setDefaultButton(static_cast<QPushButton*>(made.front().first));
  box.exec();
  // Closing the box by Escape reports the escape button as clicked; the return below covers the
  // case where no button matches.
  for (auto& [button, result] : made)
    if (box.clickedButton() == button) return result;
  return escape;
}

QString PaperText(const QPageSize& paper) {
  const QSizeF mm = paper.size(QPageSize::Millimeter);
  // A driver may report JIS B5 as a custom size, so the measurements count as well as the id, with
  // less than 1 mm of tolerance. ISO B5, 176 × 250 mm, is 6 mm too narrow and does not match.
  const bool b5 = paper.id() == QPageSize::JisB5 ||
                  (std::abs(mm.width() - 182) < 1 && std::abs(mm.height() - 257) < 1);
  QString name;
  if (b5)
    name = QStringLiteral("B5 (JIS)");
  else if (paper.id() == QPageSize::JisB4)
    name = QStringLiteral("B4 (JIS)");
  else if (paper.id() == QPageSize::Letter)
    name = QStringLiteral("レター");
  else
    name = paper.name();
  return QStringLiteral("%1　%2 × %3 mm").arg(name).arg(std::lround(mm.width())).arg(std::lround(mm.height()));
}

// Added after the printer names, and recognised by being last in the list, not by its text.
const QString kPdfChoice = QStringLiteral("PDFファイルに保存");

// Printer, paper and orientation; printing is started elsewhere.  The
// papers are those of the printer chosen, JIS B5 first.
bool RunPrinterSetup(QPrinter& printer) {
  QDialog dialog(DialogParent());
  dialog.setWindowTitle(QStringLiteral("印刷設定"));
  auto* form = new QFormLayout(&dialog);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

  auto* printers = new QComboBox(&dialog);
  printers->setObjectName(QStringLiteral("printer"));
  printers->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  const QStringList names = QPrinterInfo::availablePrinterNames();
  printers->addItems(names);
  printers->addItem(kPdfChoice);
  const bool toPdf = printer.outputFormat() == QPrinter::PdfFormat;
  // indexOf gives -1 for a printer that is not listed, which becomes entry 0 below: the first
  // printer, or the PDF entry when there are no printers.
  const int named = static_cast<int>(names.indexOf(printer.printerName()));
  printers->setCurrentIndex(toPdf ? printers->count() - 1 : std::max(0, named));
  form->addRow(QStringLiteral("プリンタ："), printers);

  auto* papers = new QComboBox(&dialog);
  papers->setObjectName(QStringLiteral("paper"));
  papers->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // Runs parallel to the papers box: entry i of one is entry i of the other. fill replaces both
  // together.
  std::vector<QPageSize> offered;
  const auto isPdf = [&] { return printers->currentIndex() == printers->count() - 1; };
  // Keeps the paper chosen when the new printer has it, else JIS B5 or the
  // printer's own default.
  const auto fill = [&](const QPageSize& wanted) {
    // An empty name asks PapersOf for the papers of PDF output.
    const QString name = isPdf() ? QString() : printers->currentText();
    offered = PapersOf(name);
    papers->clear();
    for (const QPageSize& paper : offered) papers->addItem(PaperText(paper));
    // isEquivalentTo compares sizes, not names, so a paper is found again under another driver's
    // name for it.
    int at = -1;
    for (std::size_t i = 0; i < offered.size() && at < 0; ++i)
      if (offered[i].isEquivalentTo(wanted)) at = static_cast<int>(i);
    // The printer's default is looked up just when the wanted paper is missing and JIS B5 does not
    // head the list. With JIS B5 in front, at stays -1 and becomes 0 below, which selects it.
    if (at < 0 && !offered.empty() && offered.front().id() != QPageSize::JisB5 && !name.isEmpty()) {
      const QPageSize own = QPrinterInfo::printerInfo(name).defaultPageSize();
      for (std::size_t i = 0; i < offered.size() && at < 0; ++i)
        if (offered[i].isEquivalentTo(own)) at = static_cast<int>(i);
    }
    // Without any match the first paper is selected; an empty list has no selection, and the code
    // after the dialog checks for that.
    papers->setCurrentIndex(offered.empty() ? -1 : std::max(at, 0));
  };
  // The list is filled once by hand, since the signal is connected after the printer's index was
  // set.
  fill(printer.pageLayout().pageSize());
  QObject::connect(printers, &QComboBox::currentIndexChanged, &dialog, [&] {
    // Read before fill runs, because clearing the box loses the index.
    const int i = papers->currentIndex();
    // The conditional yields a copy of the page size, not a reference into offered. That matters
    // because fill replaces offered before it compares against wanted.
    fill(i >= 0 && i < static_cast<int>(offered.size()) ? offered[static_cast<std::size_t>(i)]
                                                        : QPageSize(QPageSize::JisB5));
  });
  form->addRow(QStringLiteral("用紙："), papers);

  auto* orientation = new QComboBox(&dialog);
  orientation->setObjectName(QStringLiteral("orientation"));
  orientation->addItem(QStringLiteral("縦"), static_cast<int>(QPageLayout::Portrait));
  orientation->addItem(QStringLiteral("横"), static_cast<int>(QPageLayout::Landscape));
  // Indexes follow the order of the two addItem calls above: 0 is portrait, 1 is landscape.
  orientation->setCurrentIndex(printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0);
  form->addRow(QStringLiteral("印刷の向き："), orientation);

  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* ok = buttons->addButton(kOkText, QDialogButtonBox::AcceptRole);
  buttons->addButton(kCancelText, QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);

  // Nothing above writes to printer, so a cancelled dialog leaves it as it was.
  if (dialog.exec() != QDialog::Accepted) return false;
  if (isPdf()) {
    // The file is asked for when printing.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
  } else {
    // A file name left from earlier PDF output would keep sending pages to a file, so it is
    // cleared before the printer is selected.
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(printers->currentText());
  }
  // Applied after the printer is chosen, since whether a paper is accepted depends on the device.
  const int paper = papers->currentIndex();
  // A paper the device refuses leaves it on one its printer has.
  if (paper < 0 || paper >= static_cast<int>(offered.size()) ||
      !printer.setPageSize(offered[static_cast<std::size_t>(paper)]))
    SettlePaper(printer);
  printer.setPageOrientation(static_cast<QPageLayout::Orientation>(orientation->currentData().toInt()));
  return true;
}

}  // namespace

// The order is more than layout: RunBox makes the first button the default, so Yes answers Enter
// in the set of four.
std::vector<ModalResult> ButtonsOf(DialogButtons buttons) {
  switch (buttons) {
    case DialogButtons::Ok: return {ModalResult::Ok};
    case DialogButtons::OkCancel: return {ModalResult::Ok, ModalResult::Cancel};
    case DialogButtons::YesNoCancelAll:
      return {ModalResult::Yes, ModalResult::No, ModalResult::Cancel, ModalResult::All};
  }
  // Reached just for a value outside the enum.
  return {ModalResult::Ok};
}

QString DefaultCaption(DialogKind kind) {
  switch (kind) {
    case DialogKind::Information: return QStringLiteral("情報");
    case DialogKind::Confirmation: return QStringLiteral("確認");
    case DialogKind::Warning: return QStringLiteral("警告");
    case DialogKind::Error: return QStringLiteral("エラー");
    // Kinds without a caption of their own, such as Message and ErrorBox, take the application
    // title.
    default: return App().Title();
  }
}

Dialogs& CurrentDialogs() { return installed ? *installed : RealDialogs(); }
void SetDialogs(Dialogs* dialogs) { installed = dialogs; }

void ShowMessage(const QString& text) { CurrentDialogs().ShowMessage(text); }
ModalResult MessageDlg(DialogKind kind, const QString& text, DialogButtons buttons) {
  return CurrentDialogs().MessageDlg(kind, DefaultCaption(kind), text, buttons);
}
ModalResult MessageDlg(DialogKind kind, const QString& caption, const QString& text,
                       DialogButtons buttons) {
  return CurrentDialogs().MessageDlg(kind, caption, text, buttons);
}
std::optional<QString> InputQuery(const QString& caption, const QString& prompt,
                                  const QString& initial) {
  // Shares one virtual method with PasswordQuery; the last argument, masked, tells them apart.
  return CurrentDialogs().InputQuery(caption, prompt, initial, false);
}
std::optional<QString> NumberQuery(const QString& caption, const QString& prompt, const QString& initial) {
  return CurrentDialogs().NumberQuery(caption, prompt, initial);
}
std::optional<QString> PasswordQuery(const QString& caption, const QString& prompt,
                                     const QString& initial) {
  return CurrentDialogs().InputQuery(caption, prompt, initial, true);
}
std::optional<TColor> ExecuteColorDialog(TColor initial) {
  // The interface works in QColor, so the stored value is converted on the way in and the choice
  // on the way back.
  auto chosen = CurrentDialogs().ColorDialog(ToQColor(initial));
  if (!chosen) return std::nullopt;
  return FromQColor(*chosen);
}
bool ExecutePrinterSetup(QPrinter& printer) { return CurrentDialogs().PrinterSetup(printer); }
std::optional<QString> SaveFileName(const QString& caption, const QString& initial, const QString& filter) {
  return CurrentDialogs().SaveFileName(caption, initial, filter);
}
void ShowErrorBox(const QString& text) { CurrentDialogs().ErrorBox(text); }

// ---- Qt dialogs ----

void QtDialogs::ShowMessage(const QString& text) {
  RunBox(QMessageBox::NoIcon, App().Title(), text, {ModalResult::Ok});
}

ModalResult QtDialogs::MessageDlg(DialogKind kind, const QString& caption, const QString& text,
                                  DialogButtons buttons) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (kind) {
    case DialogKind::Information: icon = QMessageBox::Information; break;
    case DialogKind::Confirmation: icon = QMessageBox::Question; break;
    case DialogKind::Warning: icon = QMessageBox::Warning; break;
    case DialogKind::Error: icon = QMessageBox::Critical; break;
    default: break;
  }
  return RunBox(icon, caption, text, ButtonsOf(buttons));
}

namespace {

// Answers the input method that a field takes no composition.
class InputMethodOff : public QObject {
 public:
  // The field is also the parent, so the filter is deleted with it and needs no other owner.
  explicit InputMethodOff(QWidget* field) : QObject(field), field_(field) { field->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != field_ || event->type() != QEvent::InputMethodQuery) return false;
    auto* query = static_cast<QInputMethodQueryEvent*>(event);
    // Queries that do not ask whether input is enabled go to the field untouched.
    if (!(query->queries() & Qt::ImEnabled)) return false;
    // The filter steps aside while the query is sent again; otherwise it would catch its own event
    // and recurse without end.
    field_->removeEventFilter(this);
    QCoreApplication::sendEvent(field_, query);  // the other answers as the field gives them
    field_->installEventFilter(this);
    // Set after the field has answered, since the field would overwrite it. Returning true then
    // stops the normal delivery, which would do the same.
    query->setValue(Qt::ImEnabled, false);
    return true;
  }

 private:
  QWidget* field_;
};

std::optional<QString> RunInput(const QString& caption, const QString& prompt, const QString& initial, bool masked,
                                bool number) {
  QInputDialog dialog(DialogParent());
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(caption);
  dialog.setLabelText(prompt);
  dialog.setTextValue(initial);
  dialog.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
  dialog.setOkButtonText(kOkText);
  dialog.setCancelButtonText(kCancelText);
  if (number) {
    // QInputDialog does not hand out its edit, so it is looked up as a child. The settings concern
    // the input method and check nothing: the caller still has to parse the text.
    if (auto* field = dialog.findChild<QLineEdit*>()) {
      field->setAttribute(Qt::WA_InputMethodEnabled, false);
      field->setInputMethodHints(Qt::ImhDigitsOnly);
      new InputMethodOff(field);
    }
  }
  // Accepting an empty field returns an empty string, which differs from the nullopt of a
  // cancelled dialog.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue();
}

}  // namespace

std::optional<QString> QtDialogs::InputQuery(const QString& caption, const QString& prompt,
                                             const QString& initial, bool masked) {
  return RunInput(caption, prompt, initial, masked, false);
}

std::optional<QString> QtDialogs::NumberQuery(const QString& caption, const QString& prompt,
                                              const QString& initial) {
  return RunInput(caption, prompt, initial, false, true);
}

std::optional<QColor> QtDialogs::ColorDialog(const QColor& initial) {
  QColorDialog dialog(initial, DialogParent());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.selectedColor();
}

bool QtDialogs::PrinterSetup(QPrinter& printer) { return RunPrinterSetup(printer); }

std::optional<QString> QtDialogs::SaveFileName(const QString& caption, const QString& initial,
                                               const QString& filter) {
  QFileDialog dialog(DialogParent(), caption, initial, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Added when the typed name has no suffix: "report" becomes "report.pdf".
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

void QtDialogs::ErrorBox(const QString& text) {
  RunBox(QMessageBox::Critical, App().Title(), text, {ModalResult::Ok});
}

// ---- scripted dialogs ----

void ScriptedDialogs::AnswerButton(ModalResult button) {
  // Each answer fills the field of its sort and leaves the rest empty; sort is what Take compares.
  answers_.push_back({Sort::Button, button, {}, {}, false});
}
void ScriptedDialogs::AnswerInput(const QString& text) {
  answers_.push_back({Sort::Input, ModalResult::None, text, {}, false});
}
void ScriptedDialogs::AnswerCancelInput() {
  // The missing text marks a cancel, while AnswerInput with an empty string is an accepted empty
  // input.
  answers_.push_back({Sort::Input, ModalResult::None, std::nullopt, {}, false});
}
void ScriptedDialogs::AnswerColor(std::optional<QColor> colour) {
  // A nullopt here is a scripted cancel: it is taken from the queue and does not count as
  // unanswered.
  answers_.push_back({Sort::Colour, ModalResult::None, {}, colour, false});
}
void ScriptedDialogs::AnswerPrinterSetup(bool accepted) {
  answers_.push_back({Sort::Printer, ModalResult::None, {}, {}, accepted});
}
void ScriptedDialogs::AnswerSaveFile(std::optional<QString> fileName) {
  answers_.push_back({Sort::File, ModalResult::None, std::move(fileName), {}, false});
}

QStringList ScriptedDialogs::Texts() const {
  QStringList texts;
  // Dialogs without a text, such as the colour dialog, add an empty string, so positions match
  // History().
  for (const Shown& s : shown_) texts << s.text;
  return texts;
}

QStringList ScriptedDialogs::Texts(DialogKind kind) const {
  QStringList texts;
  for (const Shown& s : shown_)
    if (s.kind == kind) texts << s.text;
  return texts;
}

void ScriptedDialogs::Clear() {
  answers_.clear();
  shown_.clear();
  unanswered_ = 0;
}

std::optional<ScriptedDialogs::Answer> ScriptedDialogs::Take(Sort sort) {
  // A wrong sort leaves the queue as it is. If an input answer is in front when a message dialog
  // asks for a button, the dialog counts as unanswered and the input answer waits for the next
  // query.
  if (answers_.empty() || answers_.front().sort != sort) {
    ++unanswered_;
    return std::nullopt;
  }
  Answer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

void ScriptedDialogs::ShowMessage(const QString& text) {
  shown_.push_back({DialogKind::Message, App().Title(), text, {ModalResult::Ok}, {}, false});
}

ModalResult ScriptedDialogs::MessageDlg(DialogKind kind, const QString& caption,
                                        const QString& text, DialogButtons buttons) {
  std::vector<ModalResult> set = ButtonsOf(buttons);
  shown_.push_back({kind, caption, text, set, {}, false});
  // A box with one button takes nothing from the queue, so tests queue no answer for it.
  if (set.size() == 1) return set.front();
  auto answer = Take(Sort::Button);
  if (!answer) return EscapeResult(set);
  // Returned as queued without a check against the set, so the script must name a button the
  // dialog has.
  return answer->button;
}

std::optional<QString> ScriptedDialogs::InputQuery(const QString& caption, const QString& prompt,
                                                   const QString& initial, bool masked) {
  // Number queries arrive here too, through the base class, and are recorded as InputQuery with
  // masked false.
  shown_.push_back({DialogKind::InputQuery, caption, prompt, {}, initial, masked});
  auto answer = Take(Sort::Input);
  if (!answer) return std::nullopt;
  return answer->text;
}

std::optional<QColor> ScriptedDialogs::ColorDialog(const QColor& initial) {
  // The starting colour is kept as text in the form #rrggbb, without its alpha.
  shown_.push_back({DialogKind::Colour, {}, {}, {}, initial.name(), false});
  auto answer = Take(Sort::Colour);
  if (!answer) return std::nullopt;
  return answer->colour;
}

// The printer is left untouched even when the scripted answer accepts.
bool ScriptedDialogs::PrinterSetup(QPrinter&) {
  shown_.push_back({DialogKind::PrinterSetup, {}, {}, {}, {}, false});
  auto answer = Take(Sort::Printer);
  return answer && answer->accepted;
}

std::optional<QString> ScriptedDialogs::SaveFileName(const QString& caption, const QString& initial,
                                                     const QString&) {
  // The proposed file name is kept in initial; the filter is not recorded.
  shown_.push_back({DialogKind::SaveFile, caption, {}, {}, initial, false});
  auto answer = Take(Sort::File);
  if (!answer) return std::nullopt;
  return answer->text;
}

void ScriptedDialogs::ErrorBox(const QString& text) {
  // Differs from a recorded plain message by its kind alone, which lets Texts(kind) list errors
  // separately.
  shown_.push_back({DialogKind::ErrorBox, App().Title(), text, {ModalResult::Ok}, {}, false});
}

}  // namespace platform

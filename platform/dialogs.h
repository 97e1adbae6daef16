// Every dialog of the programs goes through one interface, so that tests
// answer them from a script (ScriptedDialogs) and check their exact texts.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "platform/types.h"

class QPrinter;

namespace platform {

// Button captions of message dialogs and input queries.
inline const QString kOkText = QStringLiteral("OK");
inline const QString kCancelText = QStringLiteral("ｷｬﾝｾﾙ");
inline const QString kYesText = QStringLiteral("はい");
inline const QString kNoText = QStringLiteral("いいえ");
inline const QString kAllText = QStringLiteral("全て");

enum class DialogKind {
  Message,       // plain message: application title, one text, OK, no icon
  Information,   // message dialogs of a chosen kind
  Confirmation,
  Warning,
  Error,
  ErrorBox,      // an exception's message (Guard)
  InputQuery,
  Colour,
  PrinterSetup,
  SaveFile,
};

enum class DialogButtons { Ok, OkCancel, YesNoCancelAll };

// The buttons of a set, in the order they are shown.
std::vector<ModalResult> ButtonsOf(DialogButtons buttons);
// The default caption of a message dialog of that kind ("警告", "確認", ...).
QString DefaultCaption(DialogKind kind);

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Plain message, titled with the application title.
  virtual void ShowMessage(const QString& text) = 0;
  // Message dialog of kind Information, Confirmation, Warning or Error.
  // Returns the button pressed; closing the box counts as Cancel (or OK when
  // OK is the only button).
  virtual ModalResult MessageDlg(DialogKind kind, const QString& caption, const QString& text,
                                 DialogButtons buttons) = 0;
  // One-line input; nullopt when cancelled.  masked: a password prompt.
  virtual std::optional<QString> InputQuery(const QString& caption, const QString& prompt,
                                            const QString& initial, bool masked) = 0;
  // The same for a number: the input method stays off, so digits arrive
  // half-width.  Answered as an InputQuery unless overridden.
  virtual std::optional<QString> NumberQuery(const QString& caption, const QString& prompt,
                                             const QString& initial) {
    return InputQuery(caption, prompt, initial, false);
  }
  virtual std::optional<QColor> ColorDialog(const QColor& initial) = 0;
  // The printer set-up dialog on printer (printer, paper, orientation;
  // it prints nothing); true when accepted, and only then is printer changed.
  virtual bool PrinterSetup(QPrinter& printer) = 0;
  // A file dialog for the name of a file to write, asking before an
  // existing file is replaced; nullopt when cancelled.  filter: "PDF (*.pdf)".
  virtual std::optional<QString> SaveFileName(const QString& caption, const QString& initial,
                                              const QString& filter) = 0;
  // An error that ended a handler, titled with the application title.
  virtual void ErrorBox(const QString& text) = 0;
};

// The dialogs in use (the Qt ones unless a test installed others).
Dialogs& CurrentDialogs();
// Installs dialogs (not owned); nullptr goes back to the Qt dialogs.
void SetDialogs(Dialogs* dialogs);

// Shorthands for window code.
void ShowMessage(const QString& text);
ModalResult MessageDlg(DialogKind kind, const QString& text, DialogButtons buttons);
ModalResult MessageDlg(DialogKind kind, const QString& caption, const QString& text,
                       DialogButtons buttons);
std::optional<QString> InputQuery(const QString& caption, const QString& prompt,
                                  const QString& initial = {});
std::optional<QString> PasswordQuery(const QString& caption, const QString& prompt,
                                     const QString& initial = {});
std::optional<QString> NumberQuery(const QString& caption, const QString& prompt, const QString& initial = {});
// The colour dialog on stored colour values; the result is never a system colour.
std::optional<TColor> ExecuteColorDialog(TColor initial);
bool ExecutePrinterSetup(QPrinter& printer);
std::optional<QString> SaveFileName(const QString& caption, const QString& initial, const QString& filter);
void ShowErrorBox(const QString& text);

// The real dialogs, on Qt widgets.
class QtDialogs : public Dialogs {
 public:
  void ShowMessage(const QString& text) override;
  ModalResult MessageDlg(DialogKind kind, const QString& caption, const QString& text,
                         DialogButtons buttons) override;
  std::optional<QString> InputQuery(const QString& caption, const QString& prompt,
                                    const QString& initial, bool masked) override;
  std::optional<QString> NumberQuery(const QString& caption, const QString& prompt,
                                     const QString& initial) override;
  std::optional<QColor> ColorDialog(const QColor& initial) override;
  bool PrinterSetup(QPrinter& printer) override;
  std::optional<QString> SaveFileName(const QString& caption, const QString& initial,
                                      const QString& filter) override;
  void ErrorBox(const QString& text) override;
};

// Stand-in for tests: records every dialog and answers from a queue.
// Plain messages and error boxes take no answer.  A dialog that finds no
// answer (or one of the wrong sort) is counted in Unanswered() and answered
// with Cancel / nullopt / false (OK when OK is the only button).
class ScriptedDialogs : public Dialogs {
 public:
  struct Shown {
    DialogKind kind;
    QString caption;
    QString text;                      // message text, or the prompt of a query
    std::vector<ModalResult> buttons;  // message dialogs
    QString initial;                   // input query's initial text
    bool masked = false;
  };

  // Queue answers, taken in order by the dialogs that need one.
  void AnswerButton(ModalResult button);
  void AnswerInput(const QString& text);
  void AnswerCancelInput();
  void AnswerColor(std::optional<QColor> colour);
  void AnswerPrinterSetup(bool accepted);
  // The file name chosen, or nullopt for Cancel.
  void AnswerSaveFile(std::optional<QString> fileName);

  const std::vector<Shown>& History() const { return shown_; }
  // Texts of all dialogs shown, in order.
  QStringList Texts() const;
  // Texts of the dialogs of one kind.
  QStringList Texts(DialogKind kind) const;
  int Unanswered() const { return unanswered_; }
  std::size_t PendingAnswers() const { return answers_.size(); }
  void Clear();

  void ShowMessage(const QString& text) override;
  ModalResult MessageDlg(DialogKind kind, const QString& caption, const QString& text,
                         DialogButtons buttons) override;
  std::optional<QString> InputQuery(const QString& caption, const QString& prompt,
                                    const QString& initial, bool masked) override;
  std::optional<QColor> ColorDialog(const QColor& initial) override;
  bool PrinterSetup(QPrinter& printer) override;
  std::optional<QString> SaveFileName(const QString& caption, const QString& initial,
                                      const QString& filter) override;
  void ErrorBox(const QString& text) override;

 private:
  enum class Sort { Button, Input, Colour, Printer, File };
  struct Answer {
    Sort sort;
    ModalResult button = ModalResult::None;
    std::optional<QString> text;
    std::optional<QColor> colour;
    bool accepted = false;
  };
  std::optional<Answer> Take(Sort sort);

  std::deque<Answer> answers_;
  std::vector<Shown> shown_;
  int unanswered_ = 0;
};

}  // namespace platform

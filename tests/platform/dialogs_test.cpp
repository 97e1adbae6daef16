/*
 * Tests modal dialogs in two ways: through free functions, whose answers are queued beforehand on
 * the fixture's `dialogs` and read back from its history, and through a real QtDialogs whose
 * windows open. A real dialog blocks its caller until it closes, so those tests first post a
 * zero-delay timer. It fires inside the dialog's own event loop, looks at the active modal widget
 * and closes it by a click or a key. Answers and timers must therefore be in place before the call
 * that opens the dialog, and what a callback saw comes back through locals of the test.
 */
#include <QAbstractButton>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <QApplication>
#include <QComboBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "platform/application.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "tests/support/window_test.h"

namespace {

using namespace platform;
using testsupport::WindowTest;

class DialogsTest : public WindowTest {};

TEST_F(DialogsTest, ScriptedDialogsRecordTextsAndAnswerInOrder) {
  App().SetTitle(QStringLiteral("たるべるdozav　初期設定　Ver3.5"));
  ShowMessage(QStringLiteral("大項目名称は入力して下さい。"));
  // Answers are used first in, first out, so these four stand in the order of the four questions
  // below. ShowMessage has already returned by now, with the queue still empty, and does not count
  // as unanswered.
  dialogs.AnswerButton(ModalResult::Cancel);
  dialogs.AnswerButton(ModalResult::All);
  dialogs.AnswerInput(QStringLiteral("12345"));
  dialogs.AnswerCancelInput();
  EXPECT_EQ(MessageDlg(DialogKind::Warning, QStringLiteral("食費：外食を削除します。よろしいですか？"),
                       DialogButtons::OkCancel),
            ModalResult::Cancel);
  EXPECT_EQ(MessageDlg(DialogKind::Confirmation, QStringLiteral("2024年 6月の家計簿情報に反映してよろしいですか？"),
                       DialogButtons::YesNoCancelAll),
            ModalResult::All);
  EXPECT_EQ(PasswordQuery(QStringLiteral("パスワードの入力"), QStringLiteral("パスワードを５文字入力して下さい。")),
            QStringLiteral("12345"));
  EXPECT_EQ(InputQuery(QStringLiteral("金額の修正"), QStringLiteral("食費　：　外食を修正してください。"),
                       QStringLiteral("500")),
            std::nullopt);
  EXPECT_EQ(dialogs.Unanswered(), 0);

  // One message plus four questions make five entries: a message is recorded although it takes no
  // answer.
  const auto& h = dialogs.History();
  ASSERT_EQ(h.size(), 5u);
  EXPECT_EQ(h[0].kind, DialogKind::Message);
  // ShowMessage is given no caption, so the application title set at the start is recorded.
  // MessageDlg takes its caption from the dialog kind instead, as the warning in the next entry
  // shows.
  EXPECT_EQ(h[0].caption, QStringLiteral("たるべるdozav　初期設定　Ver3.5"));
  EXPECT_EQ(h[0].buttons, std::vector<ModalResult>{ModalResult::Ok});
  EXPECT_EQ(h[1].caption, QStringLiteral("警告"));
  EXPECT_EQ(h[1].buttons, (std::vector<ModalResult>{ModalResult::Ok, ModalResult::Cancel}));
  EXPECT_EQ(h[2].buttons, (std::vector<ModalResult>{ModalResult::Yes, ModalResult::No,
                                                    ModalResult::Cancel, ModalResult::All}));
  EXPECT_TRUE(h[3].masked);
  EXPECT_EQ(h[3].caption, QStringLiteral("パスワードの入力"));
  EXPECT_FALSE(h[4].masked);
  EXPECT_EQ(h[4].initial, QStringLiteral("500"));
}

// A question with nothing queued returns at once as cancelled and is counted, so a forgotten
// answer cannot block a test.
TEST_F(DialogsTest, UnansweredQuestionsCountAndCancel) {
  EXPECT_EQ(MessageDlg(DialogKind::Confirmation, QStringLiteral("?"), DialogButtons::OkCancel),
            ModalResult::Cancel);
  // A button answer does not fit an input or a colour question. It stays in the queue while both
  // come back cancelled, which leaves three unanswered questions and this one answer pending.
  dialogs.AnswerButton(ModalResult::Ok);
  EXPECT_EQ(InputQuery(QStringLiteral("c"), QStringLiteral("p")), std::nullopt);  // wrong sort of answer
  EXPECT_EQ(ExecuteColorDialog(clWhite), std::nullopt);
  EXPECT_EQ(dialogs.Unanswered(), 3);
  EXPECT_EQ(dialogs.PendingAnswers(), 1u);
}

TEST_F(DialogsTest, ColourDialogWorksOnStoredColourValues) {
  dialogs.AnswerColor(QColor(0x12, 0x34, 0x56));
  // Stored colours keep red in the lowest byte: red 0x12, green 0x34 and blue 0x56 become
  // 0x00563412.
  EXPECT_EQ(ExecuteColorDialog(clBtnFace), 0x00563412);
  ASSERT_EQ(dialogs.History().size(), 1u);
  EXPECT_EQ(dialogs.History()[0].kind, DialogKind::Colour);
  dialogs.AnswerColor(std::nullopt);
  EXPECT_EQ(ExecuteColorDialog(clWhite), std::nullopt);
}

// The real box, looked at while it is open and answered by a click or a key.
struct OpenBox {
  // Stays empty when no box was found, so a comparison with the expected order fails.
  QStringList buttonsLeftToRight;
  int width = 0;
};

// Call this before opening the box. `seen` is held by reference and has to outlive the box, while
// `answer` is copied because the caller's function object may be gone when the timer fires.
void WhileOpen(OpenBox& seen, std::function<void(QMessageBox&)> answer) {
  QTimer::singleShot(0, [&seen, answer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    QList<QAbstractButton*> buttons = box->buttons();
    // The order of buttons() is not the order on screen, so the buttons are sorted by their global
    // x position. That position only means something while the box is laid out and open.
    std::sort(buttons.begin(), buttons.end(),
              [](QAbstractButton* a, QAbstractButton* b) { return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x(); });
    // Texts and width are taken before the answer, which closes the box.
    for (QAbstractButton* b : buttons) seen.buttonsLeftToRight << b->text();
    seen.width = box->width();
    answer(*box);
  });
}

TEST_F(DialogsTest, RealBoxesKeepTheButtonOrderAndAnswerTheirKeys) {
  QtDialogs real;
  auto clickText = [](const QString& text) {
    return [text](QMessageBox& box) {
      for (QAbstractButton* b : box.buttons())
        if (b->text() == text) b->click();
    };
  };
  struct Case {
    DialogButtons buttons;
    std::function<void(QMessageBox&)> answer;
    QStringList order;
    ModalResult result;
  };
  // Escape gives Cancel where the set has that button, and Ok where Ok is the only one. Return on
  // the four-button set gives Yes.
  const Case cases[] = {
      {DialogButtons::YesNoCancelAll, clickText(kAllText), {kYesText, kNoText, kCancelText, kAllText}, ModalResult::All},
      {DialogButtons::YesNoCancelAll, clickText(kNoText), {kYesText, kNoText, kCancelText, kAllText}, ModalResult::No},
      {DialogButtons::YesNoCancelAll, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); },
       {kYesText, kNoText, kCancelText, kAllText}, ModalResult::Cancel},
      {DialogButtons::YesNoCancelAll, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); },
       {kYesText, kNoText, kCancelText, kAllText}, ModalResult::Yes},
      {DialogButtons::OkCancel, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, {kOkText, kCancelText},
       ModalResult::Cancel},
      {DialogButtons::Ok, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, {kOkText}, ModalResult::Ok},
  };
  for (const Case& c : cases) {
    // A fresh record for each case, since texts are appended: a shared one would hold eight after
    // two four-button boxes.
    OpenBox seen;
    WhileOpen(seen, c.answer);
    const ModalResult result = real.MessageDlg(DialogKind::Confirmation, QStringLiteral("確認"), QStringLiteral("x"), c.buttons);
    EXPECT_EQ(seen.buttonsLeftToRight, c.order);
    EXPECT_EQ(result, c.result);
  }
}

TEST_F(DialogsTest, RealBoxIsWideEnoughForItsTitle) {
  QtDialogs real;
  const QString title = QStringLiteral("たるべるdozav　Ver ３．６　家計簿のとても長い題名");
  OpenBox seen;
  WhileOpen(seen, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
  // The text is much shorter than the title, so a box sized by its text alone would be too narrow.
  real.MessageDlg(DialogKind::Information, title, QStringLiteral("短い"), DialogButtons::Ok);
  QFont bold = QApplication::font();
  bold.setBold(true);
  EXPECT_GT(seen.width, QFontMetrics(bold).horizontalAdvance(title));
}

TEST_F(DialogsTest, NumberQueryTakesNoInputMethodAndTextQueriesDo) {
  QtDialogs real;
  for (bool number : {true, false}) {
    // Stays empty if the dialog or its field was not found, which keeps "never asked" apart from
    // "asked, and the answer was no".
    std::optional<bool> inputMethod;
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (!dialog) return;
      auto* field = dialog->findChild<QLineEdit*>();
      if (!field) return;
      field->setFocus();
      // Asks the field the same question Qt puts to a focused widget to learn whether it accepts
      // an input method, so none has to be installed.
      QInputMethodQueryEvent query(Qt::ImEnabled);
      QCoreApplication::sendEvent(field, &query);
      inputMethod = query.value(Qt::ImEnabled).toBool();
      // Replaces the initial text, so getting 1500 back, not 100, shows that the result is read
      // from the field on Return.
      field->setText(QStringLiteral("1500"));
      QTest::keyClick(field, Qt::Key_Return);
    });
    const auto typed = number ? real.NumberQuery(QStringLiteral("金額の修正"), QStringLiteral("食費"), QStringLiteral("100"))
                              : real.InputQuery(QStringLiteral("金額の修正"), QStringLiteral("食費"), QString(), false);
    ASSERT_TRUE(inputMethod.has_value());
    EXPECT_EQ(*inputMethod, !number);
    EXPECT_EQ(typed, std::optional<QString>(QStringLiteral("1500")));
  }
  // Scripted dialogs answer it as an input query.
  dialogs.AnswerInput(QStringLiteral("7"));
  EXPECT_EQ(NumberQuery(QStringLiteral("c"), QStringLiteral("p"), QStringLiteral("1")), std::optional<QString>("7"));
  EXPECT_EQ(dialogs.History().back().kind, DialogKind::InputQuery);
}

TEST_F(DialogsTest, ButtonCaptionsAreJapanese) {
  // Half-width kana; the comparison is exact, so the full-width spelling would fail.
  EXPECT_EQ(kCancelText, QStringLiteral("ｷｬﾝｾﾙ"));
  EXPECT_EQ(kYesText, QStringLiteral("はい"));
  EXPECT_EQ(kNoText, QStringLiteral("いいえ"));
  EXPECT_EQ(kAllText, QStringLiteral("全て"));
}

// Runs with the modal dialog the code under test opens, then lets it go on.
void WithNextDialog(std::function<void(QWidget&)> act) {
  QTimer::singleShot(0, [act] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) {
      // Without this a dialog that never opened could go unnoticed, because the checks inside
      // `act` would simply not run.
      ADD_FAILURE() << "no dialog";
      return;
    }
    act(*dialog);
  });
}

// Returns at the first exact match, since the click may close the dialog. Getting past the loop
// means no button had the caption.
void Press(QWidget& dialog, const QString& caption) {
  for (QPushButton* button : dialog.findChildren<QPushButton*>())
    if (button->text() == caption) return button->click();
  ADD_FAILURE() << "no button " << caption.toStdString();
}

// The real set-up dialog: printer, paper and orientation, and no printing.
TEST_F(DialogsTest, PrinterSetUpChoosesPaperAndOrientationAndPrintsNothing) {
  QtDialogs real;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  // Starts from JIS B5, so finding A4 afterwards proves that the dialog changed the printer.
  printer.setPageSize(QPageSize(QPageSize::JisB5));
  QStringList papers;
  WithNextDialog([&](QWidget& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "印刷設定");
    // The boxes are found by object name, so renaming them in the dialog breaks this test.
    auto* paper = dialog.findChild<QComboBox*>(QStringLiteral("paper"));
    auto* orientation = dialog.findChild<QComboBox*>(QStringLiteral("orientation"));
    auto* chosen = dialog.findChild<QComboBox*>(QStringLiteral("printer"));
    ASSERT_TRUE(paper && orientation && chosen);
    for (int i = 0; i < paper->count(); ++i) papers << paper->itemText(i);
    EXPECT_EQ(chosen->currentText(), "PDFファイルに保存");
    // Index 1 is A4 in the paper list and landscape in the orientation list, as the printer's
    // layout shows after the call.
    paper->setCurrentIndex(1);
    orientation->setCurrentIndex(1);
    // No button prints: OK and Cancel only.
    QStringList captions;
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) captions << button->text();
    EXPECT_EQ(captions, (QStringList{kOkText, kCancelText}));
    Press(dialog, kOkText);
  });
  // Blocks until the callback above presses OK. True means accepted, false cancelled.
  EXPECT_TRUE(real.PrinterSetup(printer));
  ASSERT_FALSE(papers.isEmpty());
  EXPECT_EQ(papers.front(), "B5 (JIS)　182 × 257 mm");  // what the report is laid out for
  EXPECT_FALSE(papers.join(' ').contains("176"));  // ISO B5 is not offered
  EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
  EXPECT_EQ(printer.outputFileName(), QString());

  // Cancel changes nothing.
  WithNextDialog([&](QWidget& dialog) {
    // Picks B5 again before cancelling; the printer must still have the A4 of the first round.
    dialog.findChild<QComboBox*>(QStringLiteral("paper"))->setCurrentIndex(0);
    Press(dialog, kCancelText);
  });
  EXPECT_FALSE(real.PrinterSetup(printer));
  EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
}

}  // namespace

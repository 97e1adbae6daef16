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

  const auto& h = dialogs.History();
  ASSERT_EQ(h.size(), 5u);
  EXPECT_EQ(h[0].kind, DialogKind::Message);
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

TEST_F(DialogsTest, UnansweredQuestionsCountAndCancel) {
  EXPECT_EQ(MessageDlg(DialogKind::Confirmation, QStringLiteral("?"), DialogButtons::OkCancel),
            ModalResult::Cancel);
  dialogs.AnswerButton(ModalResult::Ok);
  EXPECT_EQ(InputQuery(QStringLiteral("c"), QStringLiteral("p")), std::nullopt);  // wrong sort of answer
  EXPECT_EQ(ExecuteColorDialog(clWhite), std::nullopt);
  EXPECT_EQ(dialogs.Unanswered(), 3);
  EXPECT_EQ(dialogs.PendingAnswers(), 1u);
}

TEST_F(DialogsTest, ColourDialogWorksOnStoredColourValues) {
  dialogs.AnswerColor(QColor(0x12, 0x34, 0x56));
  EXPECT_EQ(ExecuteColorDialog(clBtnFace), 0x00563412);
  ASSERT_EQ(dialogs.History().size(), 1u);
  EXPECT_EQ(dialogs.History()[0].kind, DialogKind::Colour);
  dialogs.AnswerColor(std::nullopt);
  EXPECT_EQ(ExecuteColorDialog(clWhite), std::nullopt);
}

TEST_F(DialogsTest, ButtonCaptionsAreJapanese) {
  EXPECT_EQ(kCancelText, QStringLiteral("ｷｬﾝｾﾙ"));
  EXPECT_EQ(kYesText, QStringLiteral("はい"));
  EXPECT_EQ(kNoText, QStringLiteral("いいえ"));
  EXPECT_EQ(kAllText, QStringLiteral("全て"));
}

}  // namespace

// The start-up password: the splash's check and the version box's set-up.
#include <QElapsedTimer>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <optional>

#include "ledger/data_files.h"
#include "main/about_box.h"
#include "main/app_windows.h"
#include "main/password_file.h"
#include "main/splash_window.h"
#include "main/startup.h"
#include "platform/application.h"
#include "platform/help.h"
#include "tests/main/main_fixture.h"

namespace hbmain_test {
namespace {

using platform::DialogKind;

// Each test puts password and settings files into the working folder, creates the splash or the
// version box, and checks what was asked and what the files hold afterwards. The password itself,
// as plain text or as a hash, is in "MyHbId.Dat", while a flag in "Kconst.Dat" says that one is
// set, and much here concerns the two disagreeing. The splash makes its check while it is being
// created, so answers must be queued before Splash() is called. Answers are used up in the order
// in which they were queued.
class PasswordTest : public MainTest {
 protected:
  // Stores the plain text form. The record and the flag are in separate files, and both are
  // written so that they agree.
  void WriteTextPassword(const std::string& text) {
    ledger::PasswordRecord record;
    record.Password.Set(text);
    ledger::WriteDataRecord(ledger::files::Password, record);
    hbmain::WritePasswordSetFlag(1);
  }
  // Reads the settings file anew on each call, so a test sees what was written and not a kept
  // copy.
  std::uint8_t PasswordSetFlag() {
    return ledger::ReadDataRecord<ledger::SettingsRecord>(ledger::files::Settings).PasswordSet;
  }
  // The check is over when this returns: PasswordFailed is 0 if the start may go on and 1 if not.
  hbmain::SplashWindow* Splash() { return platform::App().CreateForm<hbmain::SplashWindow>(); }
  // Gives the input prompts in the order shown, as "caption|text", and leaves messages and error
  // boxes out.
  QStringList Prompts() {
    QStringList prompts;
    for (const auto& shown : dialogs.History())
      if (shown.kind == DialogKind::InputQuery) prompts << shown.caption + "|" + shown.text;
    return prompts;
  }
};

TEST_F(PasswordTest, NoPasswordAsksNothing) {
  auto* splash = Splash();
  EXPECT_EQ(splash->PasswordFailed, 0);
  EXPECT_TRUE(dialogs.History().empty());
  // With no password set the file is one record of 44 zero bytes.
  EXPECT_EQ(FileBytes("MyHbId.Dat"), std::string(44, '\0'));
}

TEST_F(PasswordTest, TextFormIsAcceptedExactlyAndRewrittenAsHash) {
  WriteTextPassword("abcde");
  dialogs.AnswerInput("abcde");
  auto* splash = Splash();
  EXPECT_EQ(splash->PasswordFailed, 0);
  ASSERT_EQ(dialogs.History().size(), 1u);
  EXPECT_EQ(dialogs.History()[0].caption, hbmain::kPasswordCaption);
  EXPECT_EQ(dialogs.History()[0].text, hbmain::kPasswordPrompt);
  EXPECT_TRUE(dialogs.History()[0].masked);
  // Record 0 keeps its layout with the text gone; the hash follows it.
  const std::string bytes = FileBytes("MyHbId.Dat");
  // Four times 44 is 176 bytes: the old record first, then 132 bytes for the hash, which starts at
  // byte 44.
  ASSERT_EQ(bytes.size(), 4u * 44u);
  // Byte 0 and the five bytes of the text after it, which is where the plain form keeps the
  // password.
  EXPECT_EQ(bytes.substr(0, 6), std::string(6, '\0'));
  EXPECT_EQ(bytes.substr(44, 7), "$argon2");
  EXPECT_EQ(bytes.find("abcde"), std::string::npos);

  // The same password still opens, now from the hash.
  dialogs.Clear();
  dialogs.AnswerInput("abcde");
  EXPECT_EQ(Splash()->PasswordFailed, 0);
  dialogs.Clear();
  // One letter differs, and the text is gone from the file, so the refusal comes from checking the
  // hash.
  dialogs.AnswerInput("abcdf");
  EXPECT_EQ(Splash()->PasswordFailed, 1);
  EXPECT_EQ(dialogs.Texts(DialogKind::Message), QStringList{hbmain::kWrongPasswordText});
}

TEST_F(PasswordTest, HashCostsAboveTheStrongestPresetAreADamagedFileRefusedAtOnce) {
  WriteTextPassword("abcde");
  dialogs.AnswerInput("abcde");
  ASSERT_EQ(Splash()->PasswordFailed, 0);  // now stored as a hash
  const std::string stored = FileBytes("MyHbId.Dat");
  // These find the cost part "m=...,t=...,p=..." in the stored hash, which each case replaces with
  // its own.
  const std::size_t m = stored.find("m="), p = stored.find(",p=");
  ASSERT_NE(m, std::string::npos);
  ASSERT_NE(p, std::string::npos);
  struct Case {
    const char* what;
    std::string parameters;
    bool refused;
  };
  // In an Argon2 string m counts KiB, so 1048576 is exactly 1 GiB and 1048577 is one KiB too much.
  // For t the limit is 4, so 5 is refused. Numbers too long to hold and missing numbers count as
  // damage too.
  const Case cases[] = {
      {"opslimit 4294967295", "m=65536,t=4294967295,p=1", true},
      {"one above the strongest opslimit", "m=65536,t=5,p=1", true},
      {"memlimit above 1 GiB", "m=1048577,t=2,p=1", true},
      {"twenty digits", "m=65536,t=99999999999999999999,p=1", true},
      {"no cost at all", "m=,t=,p=", true},
      {"the strongest preset itself", "m=1048576,t=4,p=1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Everything from the "$" that ends the cost part is kept, so the costs are the only thing
    // that changes.
    std::string edited = stored.substr(0, m) + c.parameters + stored.substr(stored.find('$', p));
    // The new cost part may be longer or shorter than the old one. The size is brought back to the
    // stored one, so that a wrong file length cannot be the reason for a refusal.
    edited.resize(stored.size(), '\0');
    {
      // The inner block closes the stream, so the bytes are in the file before the splash reads
      // it.
      std::ofstream out("MyHbId.Dat", std::ios::binary | std::ios::trunc);
      out.write(edited.data(), static_cast<std::streamsize>(edited.size()));
    }
    dialogs.Clear();
    if (!c.refused) {
      // Verifying would cost a gigabyte: only the read is tried.
      EXPECT_TRUE(hbmain::ReadPasswordFiles().password.HasHash());
      continue;
    }
    // This is the right password, so a failure cannot come from a wrong entry.
    dialogs.AnswerInput("abcde");
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(Splash()->PasswordFailed, 1);
    // Working through such costs could take far longer, so the time limit shows that the hash was
    // refused before being computed.
    EXPECT_LT(timer.elapsed(), 2000);
    const QStringList errors = dialogs.Texts(DialogKind::ErrorBox);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("パスワードファイルが壊れています"))) << errors[0].toStdString();
    EXPECT_TRUE(Prompts().isEmpty());  // refused before asking
    // A damaged file is reported but not repaired or replaced.
    EXPECT_EQ(FileBytes("MyHbId.Dat"), edited);
  }
}

TEST_F(PasswordTest, ThePasswordFileIsMadeOwnerOnly) {
  Splash();
  struct stat st;
  ASSERT_EQ(::stat("MyHbId.Dat", &st), 0);
  // The mask keeps the rights of group and others: mode 0600 gives 0, while 0644 would give 044.
  EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(PasswordTest, ALinkedSettingsFileIsRefusedAndWhatItPointsToIsLeftAlone) {
  // "Kconst.Dat" a link to a file outside the folder, "MyHbId.Dat" missing.
  const std::string outside = std::filesystem::current_path().string() + "-outside";
  // It has exactly the size of a settings record, so its length would be no reason to refuse it;
  // the link has to be. Any write through the link would change the row of S.
  const std::string secret(ledger::SettingsRecord::kSize, 'S');
  {
    std::ofstream out(outside, std::ios::binary);
    out << secret;
  }
  // symlink() fails if the name already exists, so the file is removed first.
  std::remove("Kconst.Dat");
  std::remove("MyHbId.Dat");
  ASSERT_EQ(::symlink(outside.c_str(), "Kconst.Dat"), 0);
  EXPECT_EQ(Splash()->PasswordFailed, 1);
  const QStringList errors = dialogs.Texts(DialogKind::ErrorBox);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains(QStringLiteral("シンボリックリンク"))) << errors[0].toStdString();
  EXPECT_TRUE(errors[0].contains("Kconst.Dat")) << errors[0].toStdString();
  std::ifstream in(outside, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), secret);
  // The file lies beside the working folder and not in it, so the test removes it itself.
  std::remove(outside.c_str());
}

TEST_F(PasswordTest, OtherLetterCaseIsWrong) {
  WriteTextPassword("abcde");
  dialogs.AnswerInput("ABCDE");
  EXPECT_EQ(Splash()->PasswordFailed, 1);
  // The text still stands at bytes 1 to 5: the change to a hash happens only after a right entry.
  EXPECT_EQ(dialogs.Texts(DialogKind::Message), QStringList{hbmain::kWrongPasswordText});
  // A wrong entry changes nothing in the file.
  EXPECT_EQ(FileBytes("MyHbId.Dat").substr(1, 5), "abcde");
}

TEST_F(PasswordTest, WrongOrCancelledPasswordEndsTheStartWithTheNotice) {
  WriteTextPassword("abcde");
  for (bool cancel : {true, false}) {
    // The round before has terminated the application, so its state is reset before the next
    // start.
    platform::App().Reset();
    dialogs.Clear();
    if (cancel)
      dialogs.AnswerCancelInput();
    else
      dialogs.AnswerInput("abcdx");
    QStringList modal;
    WhenModal([&](platform::Form& form) { modal << form.Caption(); });
    EXPECT_FALSE(hbmain::StartAccountBook());
    EXPECT_EQ(modal, QStringList{QStringLiteral("お知らせ")});
    // Cancelling brings no wrong-password message, but the notice and the end of the program
    // follow in both rounds.
    EXPECT_EQ(dialogs.Texts(DialogKind::Message),
              cancel ? QStringList{} : QStringList{hbmain::kWrongPasswordText});
    EXPECT_TRUE(platform::App().Terminated());
    EXPECT_FALSE(hbmain::Windows().Main()->isVisible());
    EXPECT_FALSE(hbmain::Windows().aboutBox);  // nothing after the splash was created
  }
}

TEST_F(PasswordTest, AFileErrorInTheCheckShowsItsErrorBoxAndEndsWithoutTheNotice) {
  // The temporary stream is closed at the end of the statement, so the four bytes are on disk
  // before the start. They are too few for a settings record.
  std::ofstream("Kconst.Dat", std::ios::binary) << "abcd";  // 4 bytes, no password anywhere
  QStringList modal;
  WhenModal([&](platform::Form& form) { modal << form.Caption(); });
  EXPECT_FALSE(hbmain::StartAccountBook());
  EXPECT_TRUE(modal.isEmpty()) << modal.join(",").toStdString();  // no forgotten-password notice
  const QStringList errors = dialogs.Texts(DialogKind::ErrorBox);
  ASSERT_FALSE(errors.isEmpty());
  EXPECT_TRUE(errors.last().contains("Kconst.Dat")) << errors.last().toStdString();
  EXPECT_TRUE(dialogs.Texts(DialogKind::InputQuery).isEmpty());
  EXPECT_TRUE(platform::App().Terminated());
  EXPECT_FALSE(hbmain::Windows().aboutBox);
}

TEST_F(PasswordTest, DeletedPasswordFileClearsTheFlagAndAsksNothing) {
  WriteTextPassword("abcde");
  ASSERT_EQ(PasswordSetFlag(), 1);
  std::remove("MyHbId.Dat");
  EXPECT_EQ(Splash()->PasswordFailed, 0);
  EXPECT_TRUE(dialogs.History().empty());
  // A flag left at 1 would claim a password that no longer exists, so the check clears it and
  // makes an empty password file.
  EXPECT_EQ(PasswordSetFlag(), 0);
  EXPECT_EQ(FileBytes("MyHbId.Dat"), std::string(44, '\0'));
}

TEST_F(PasswordTest, SetUpCountsFiveBytesOfCodePage932) {
  // Gives the settings file a value besides the flag, so the test can tell whether setting the
  // password keeps it.
  WriteClosingDay(20);
  auto* box = platform::App().CreateForm<hbmain::AboutBox>();
  ASSERT_TRUE(box->Button3->Visible());
  dialogs.AnswerInput("abcd");              // 4 bytes
  // Three characters, but two bytes each. The first two answers are refused for their length, the
  // third is accepted, and the fourth answers the confirmation.
  dialogs.AnswerInput("ＡＢＣ");            // 6 bytes
  dialogs.AnswerInput(QStringLiteral("あいb"));  // 2 + 2 + 1
  dialogs.AnswerInput(QStringLiteral("あいb"));
  box->Button3->Click();
  EXPECT_EQ(dialogs.Texts(DialogKind::Message),
            (QStringList{hbmain::kFiveCharactersText, hbmain::kFiveCharactersText}));
  // Asked again with what was typed.
  std::vector<QString> initials;
  for (const auto& shown : dialogs.History())
    if (shown.kind == DialogKind::InputQuery) initials.push_back(shown.initial);
  // A refused entry comes back as the starting text of the next prompt, while the confirmation
  // starts empty, so the password has to be typed again in full.
  EXPECT_EQ(initials, (std::vector<QString>{"", "abcd", QStringLiteral("ＡＢＣ"), ""}));
  EXPECT_EQ(Prompts().back(), hbmain::kConfirmCaption + "|" + hbmain::kConfirmPrompt);
  for (const auto& shown : dialogs.History()) EXPECT_TRUE(shown.kind != DialogKind::InputQuery || shown.masked);

  EXPECT_FALSE(box->Button3->Visible());
  EXPECT_EQ(PasswordSetFlag(), 1);
  EXPECT_EQ(ledger::ReadClosingDay(), 20);  // the rest of Kconst.Dat is kept
  // A new version box shows no password button; the next start asks for it.
  EXPECT_FALSE(platform::App().CreateForm<hbmain::AboutBox>()->Button3->Visible());
  dialogs.Clear();
  dialogs.AnswerInput(QStringLiteral("あいb"));
  EXPECT_EQ(Splash()->PasswordFailed, 0);
  // One prompt and nothing else: the password just set is accepted at the first try.
  EXPECT_EQ(dialogs.History().size(), 1u);
}

// The settings program may save a closing day while the prompts are open:
// setting the password keeps it.
TEST_F(PasswordTest, SetUpKeepsAClosingDaySavedWhileItAsks) {
  struct SavingMeanwhile : platform::ScriptedDialogs {
    std::function<void()> beforeConfirm;
    std::optional<QString> InputQuery(const QString& caption, const QString& prompt, const QString& initial,
                                      bool masked) override {
      // Runs after the first entry and before the second is given, so the settings file changes in
      // the middle of the set-up.
      if (prompt == hbmain::kConfirmPrompt && beforeConfirm) beforeConfirm();
      return ScriptedDialogs::InputQuery(caption, prompt, initial, masked);
    }
  } scripted;
  // If the box wrote back settings it had read before prompting, this closing day would be lost.
  // The flag has to go into the file as it is once the prompts are over.
  scripted.beforeConfirm = [this] { WriteClosingDay(20); };
  platform::SetDialogs(&scripted);
  auto* box = platform::App().CreateForm<hbmain::AboutBox>();
  scripted.AnswerInput("abcde");
  scripted.AnswerInput("abcde");
  box->Button3->Click();
  // The scripted dialogs are a local object, so the fixture's own are put back before it goes out
  // of scope.
  platform::SetDialogs(&dialogs);
  EXPECT_TRUE(scripted.Texts(DialogKind::ErrorBox).isEmpty());
  EXPECT_EQ(PasswordSetFlag(), 1);
  EXPECT_EQ(ledger::ReadClosingDay(), 20);
}

TEST_F(PasswordTest, SetUpIsOfferedOnlyWhileNoPasswordIsStoredInEitherForm) {
  // The password file and the flag are tested apart: a stored password hides the button even with
  // the flag at 0, and so does the flag with no password stored. The last case reads the password
  // files before it sets the flag.
  const struct {
    const char* what;
    std::function<void()> store;
  } cases[] = {
      {"hash, flag 0", [] { hbmain::StorePasswordHash("abcde"); hbmain::WritePasswordSetFlag(0); }},
      {"text, flag 0", [this] { WriteTextPassword("abcde"); hbmain::WritePasswordSetFlag(0); }},
      {"flag only", [] { hbmain::ReadPasswordFiles(); hbmain::WritePasswordSetFlag(1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both files are removed, so that no case finds a password or flag left by the one before.
    std::remove("MyHbId.Dat");
    std::remove("Kconst.Dat");
    c.store();
    const std::string stored = FileBytes("MyHbId.Dat");
    auto* box = platform::App().CreateForm<hbmain::AboutBox>();
    EXPECT_FALSE(box->Button3->Visible());
    // The button of a box made before the password was stored asks nothing either.
    box->Button3->SetVisible(true);
    dialogs.Clear();
    // If the button did ask, these two equal entries would pass as a new password, and the
    // comparison of the file below would show it.
    dialogs.AnswerInput("zzzzz");
    dialogs.AnswerInput("zzzzz");
    box->Button3->Click();
    EXPECT_TRUE(dialogs.Texts(DialogKind::InputQuery).isEmpty());
    // The click finds the stored password and hides the button, which the test had made visible
    // again.
    EXPECT_FALSE(box->Button3->Visible());
    EXPECT_EQ(FileBytes("MyHbId.Dat"), stored);
  }
}

TEST_F(PasswordTest, SetUpWritesNothingOnMismatchCancelOrUnusableText) {
  auto* box = platform::App().CreateForm<hbmain::AboutBox>();
  const std::string before = FileBytes("MyHbId.Dat");
  dialogs.AnswerInput("abcde");
  // Only the case of the last letter differs, and that already counts as a mismatch.
  dialogs.AnswerInput("abcdE");
  box->Button3->Click();
  EXPECT_EQ(dialogs.Texts(DialogKind::Message), QStringList{hbmain::kMismatchText});

  dialogs.Clear();
  dialogs.AnswerInput("abcde");
  dialogs.AnswerCancelInput();
  box->Button3->Click();

  dialogs.Clear();
  dialogs.AnswerInput(QString::fromUtf8("ab\xF0\x9F\x98\x80"));  // an emoji: no code page 932 form
  // Text that cannot be encoded is asked for again, so a second answer is needed to leave the
  // prompt.
  dialogs.AnswerCancelInput();
  box->Button3->Click();
  EXPECT_EQ(dialogs.Texts(DialogKind::Message), QStringList{hbmain::kUnusableCharactersText});

  // Compared once at the end, which covers the mismatch, the cancelled confirmation and the
  // unusable text together.
  EXPECT_EQ(FileBytes("MyHbId.Dat"), before);
  EXPECT_EQ(PasswordSetFlag(), 0);
  EXPECT_TRUE(box->Button3->Visible());
}

TEST_F(PasswordTest, VersionBoxShowsTheProgramIconOnceShown) {
  auto* box = platform::App().CreateForm<hbmain::AboutBox>();
  // The icon is looked at only after showing; the test expects nothing of it right after creation.
  box->Show();
  EXPECT_FALSE(box->ProgramIcon->pixmap().isNull());
  box->Close();
}

TEST_F(PasswordTest, HelpButtonOpensTheHelpFileByItsNewName) {
  auto* box = platform::App().CreateForm<hbmain::AboutBox>();
  box->Button2->Click();
  EXPECT_EQ(platform::App().HelpFile(), hbmain::kHelpFileName);
  // The help file does not exist yet, so the first click ends in a message.
  EXPECT_EQ(dialogs.Texts(DialogKind::Message), QStringList{platform::kNoHelpText});
  { std::ofstream(std::string("HBMAIN.HLP")) << "help"; }
  // The same box finds the file now, so its presence is looked up at each click and not once at
  // creation.
  box->Button2->Click();
  ASSERT_EQ(helpOpened.size(), 1);
  // Only the end is compared, so a folder may stand in front of the file name.
  EXPECT_TRUE(helpOpened[0].endsWith("HBMAIN.HLP"));
}

}  // namespace
}  // namespace hbmain_test

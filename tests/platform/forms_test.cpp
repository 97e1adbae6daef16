/*
 * Checks how keys, button presses, closing and exceptions travel through windows built on Form.
 * Small subclasses count what reaches them; the tests send key events or call Click, Close and
 * ShowModal, then read the counters. ShowModal blocks until the form closes, so WhenModal has to
 * be given its callback beforehand. The first form made through App().CreateForm becomes the main
 * form, and closing that one ends the program. Exceptions from guarded handlers do not reach the
 * test but appear as error boxes in the fixture's `dialogs` history.
 */
#include <QApplication>
#include <QTest>

#include "ledger/errors.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/guard.h"
#include "platform/stringgrid.h"
#include "tests/support/window_test.h"

namespace {

using platform::App;
using platform::Button;
using platform::DialogKind;
using platform::Form;
using platform::ModalResult;
using testsupport::WindowTest;

class FormsTest : public WindowTest {};

// ---- Enter on buttons ----

class EnterForm : public Form {
 public:
  EnterForm() {
    button = new Button(this);
    button->SetCaption(QStringLiteral("現金支出"));
    button->OnClick = [this] { ++clicks; };
    button->OnKeyDown = [this](int& key, platform::ShiftState) {
      if (key == platform::vk::Return) ++keyEnters;
    };
    edit = new platform::Edit(this);
    edit->move(0, 40);
    edit->OnKeyDown = [this](int& key, platform::ShiftState) {
      if (key == platform::vk::Return) ++editEnters;
    };
  }
  Button* button;
  platform::Edit* edit;
  // One counter for each place an Enter can arrive, so a test can also show where it did not go.
  int clicks = 0, keyEnters = 0, editEnters = 0, previewed = 0;

 protected:
  // Reached only while key preview is on. The key is left unchanged, so the focused control still
  // gets it.
  void FormKeyDown(int& key, platform::ShiftState) override {
    if (key == platform::vk::Return) ++previewed;
  }
};

TEST_F(FormsTest, EnterOnAFocusedButtonPressesItExactlyOnce) {
  EnterForm form;
  form.SetKeyPreview(true);
  form.Show();
  form.button->setFocus();
  // Qt has separate codes for the main Enter and the keypad one. One click for each makes 2.
  for (auto key : {Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(form.button, key);
  EXPECT_EQ(form.clicks, 2);
  EXPECT_EQ(form.keyEnters, 0);
  EXPECT_EQ(form.previewed, 0);  // the form's own Enter handling is not reached
}

TEST_F(FormsTest, EnterInAnEditGoesToPreviewThenToTheEditsHandler) {
  EnterForm form;
  form.Show();
  // Preview is off until SetKeyPreview, so this Enter counts for the edit alone; the next one
  // counts for both. The button is not the default one here, so it is never clicked.
  QTest::keyClick(form.edit, Qt::Key_Return);
  EXPECT_EQ(form.editEnters, 1);
  EXPECT_EQ(form.previewed, 0);
  form.SetKeyPreview(true);
  QTest::keyClick(form.edit, Qt::Key_Return);
  EXPECT_EQ(form.previewed, 1);
  EXPECT_EQ(form.editEnters, 2);
  EXPECT_EQ(form.clicks, 0);
}

TEST_F(FormsTest, KeyCodesOfHandlers) {
  EnterForm form;
  std::vector<int> keys;
  // Replaces the handler set in the constructor. The codes name keys, not characters: A without
  // Shift is still 'A', and a keypad 5 is Numpad0 + 5, not '5'.
  form.edit->OnKeyDown = [&](int& key, platform::ShiftState) { keys.push_back(key); };
  form.Show();
  QTest::keyClick(form.edit, Qt::Key_A);
  QTest::keyClick(form.edit, Qt::Key_5, Qt::KeypadModifier);
  QTest::keyClick(form.edit, Qt::Key_Plus, Qt::KeypadModifier);
  QTest::keyClick(form.edit, Qt::Key_Escape);
  EXPECT_EQ(keys, (std::vector<int>{'A', platform::vk::Numpad0 + 5, platform::vk::Add, 27}));
}

TEST_F(FormsTest, DefaultButtonIsPressedByEnterInAnEdit) {
  EnterForm form;
  form.edit->OnKeyDown = nullptr;
  form.button->SetDefault(true);
  form.Show();
  QTest::keyClick(form.edit, Qt::Key_Return);
  EXPECT_EQ(form.clicks, 1);
}

// ---- showing and closing ----

class CountingForm : public Form {
 public:
  int shows = 0, closeQueries = 0;
  bool allowClose = true;
  // Has to be set before FormCreate runs. FailingForm does so in its constructor, which works
  // because CreateForm calls FormCreate on the finished object.
  bool failCreate = false;
  Button* ok = nullptr;

 protected:
  void FormCreate() override {
    ok = new Button(this);
    // Pressing a button with a modal result closes the modal form, and ShowModal returns that
    // result.
    ok->SetModalResult(ModalResult::Ok);
    // Thrown after `ok` is made, so a form that fails here is partly filled.
    if (failCreate) throw ledger::IoError("HbSch.Dat", 2, "開く");
  }
  void FormShow() override { ++shows; }
  bool FormCloseQuery() override {
    ++closeQueries;
    return allowClose;
  }
};

TEST_F(FormsTest, ShowModalReturnsTheResultOfTheButton) {
  auto* form = App().CreateForm<CountingForm>();
  WhenModal([](Form& f) { static_cast<CountingForm&>(f).ok->Click(); });
  EXPECT_EQ(form->ShowModal(), ModalResult::Ok);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->shows, 1);
  // Closing without a button gives Cancel. The form was only hidden by the first round, so the
  // same object can be shown again.
  WhenModal([](Form& f) { f.Close(); });
  EXPECT_EQ(form->ShowModal(), ModalResult::Cancel);
  EXPECT_EQ(form->shows, 2);
}

TEST_F(FormsTest, CloseQueryCanRefuse) {
  // Takes the role of main form, so that closing the second form does not end the program.
  auto* main = App().CreateForm<CountingForm>();
  auto* form = App().CreateForm<CountingForm>();
  form->allowClose = false;
  form->Show();
  form->Close();
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->closeQueries, 1);
  form->allowClose = true;
  form->Close();
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(App().Terminated());
  EXPECT_EQ(App().MainForm(), main);
}

TEST_F(FormsTest, ShowingAVisibleFormOnlyRaisesIt) {
  auto* form = App().CreateForm<CountingForm>();
  form->Show();
  form->Show();
  EXPECT_EQ(form->shows, 1);
}

TEST_F(FormsTest, ClosingTheMainFormEndsTheProgram) {
  auto* main = App().CreateForm<CountingForm>();
  auto* other = App().CreateForm<CountingForm>();
  other->Show();
  main->Show();
  main->Close();
  EXPECT_TRUE(App().Terminated());
  EXPECT_EQ(App().Run(), 0);  // the loop does not start any more
}

struct FailingForm : CountingForm {
  FailingForm() { failCreate = true; }
};

TEST_F(FormsTest, AFormWhoseCreationFailedStillExistsAndOpens) {
  App().CreateForm<CountingForm>();  // the main form
  FailingForm* slot = nullptr;
  // The IoError from FormCreate does not leave CreateForm: it becomes an error box, and the form
  // is still returned and stored in `slot`.
  FailingForm* failing = App().CreateForm<FailingForm>(&slot);
  EXPECT_EQ(slot, failing);
  EXPECT_NE(App().MainForm(), failing);
  ASSERT_EQ(dialogs.History().size(), 1u);
  EXPECT_EQ(dialogs.History()[0].kind, DialogKind::ErrorBox);
  EXPECT_NE(dialogs.History()[0].text.indexOf(QStringLiteral("HbSch.Dat")), -1);
  ASSERT_NE(failing->ok, nullptr);  // filled up to the failing step
  failing->Show();
  EXPECT_TRUE(failing->isVisible());
}

// ---- the guard ----

TEST_F(FormsTest, GuardShowsTheErrorBoxTitledWithTheApplicationTitle) {
  App().SetTitle(QStringLiteral("たるべるdozav　Ver ３．６"));
  // Guard returns false when the call threw and true when it ran through. The box shows the
  // exception's own text, as "boom" does unchanged.
  EXPECT_FALSE(platform::Guard([] { throw ledger::ConvertError("abc"); }));
  EXPECT_FALSE(platform::Guard([] { throw std::runtime_error("boom"); }));
  EXPECT_TRUE(platform::Guard([] {}));
  ASSERT_EQ(dialogs.History().size(), 2u);
  EXPECT_EQ(dialogs.History()[0].kind, DialogKind::ErrorBox);
  EXPECT_EQ(dialogs.History()[0].caption, QStringLiteral("たるべるdozav　Ver ３．６"));
  EXPECT_EQ(dialogs.History()[0].text, QStringLiteral("'abc' は整数ではありません"));
  EXPECT_EQ(dialogs.History()[1].text, QStringLiteral("boom"));
}

TEST_F(FormsTest, HandlersOfControlsAndTimersRunInsideTheGuard) {
  Form form;
  auto* button = new Button(&form);
  int after = 0;
  button->OnClick = [&] {
    throw ledger::DateError(2023, 2, 29);
    ++after;
  };
  button->Click();
  // Declared after the form, so it is destroyed before it.
  platform::Timer timer(&form);
  timer.SetInterval(1);
  timer.OnTimer = [&] {
    // Stops the timer before throwing; at an interval of 1 ms it could otherwise fire again during
    // the 30 ms wait and add more boxes.
    timer.SetEnabled(false);
    throw ledger::IoError::ShortRead("Kconst.Dat");
  };
  timer.SetEnabled(true);
  // Runs the event loop, without which the timer would not fire.
  QTest::qWait(30);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(dialogs.Texts(DialogKind::ErrorBox),
            (QStringList{QStringLiteral("2023年2月29日は正しい日付ではありません"),
                         QString::fromStdString(ledger::IoError::ShortRead("Kconst.Dat").what())}));
}

// ---- Escape and the cancel kind ----

class CancelForm : public Form {
 public:
  CancelForm() {
    edit = new platform::Edit(this);
    edit->SetBounds(0, 0, 100, 24);
    grid = new platform::StringGrid(this);
    grid->SetBounds(0, 30, 200, 100);
    grid->SetColCount(1);
    grid->SetFixedCols(0);
    grid->SetColWidths(0, 150);
    // With editing on, typing a character in the grid opens a cell editor.
    grid->SetEditing(true);
    close = new Button(this);
    close->SetBounds(0, 140, 80, 28);
    close->SetCaption(QStringLiteral("閉じる"));
    close->SetCancel(true);
    // Hides the form so that the loop in the first test can show the same one again.
    close->OnClick = [this] {
      ++closes;
      Hide();
    };
  }
  platform::Edit* edit;
  platform::StringGrid* grid;
  Button* close;
  int closes = 0;
};

TEST_F(FormsTest, EscapeAnywhereInAWindowPressesItsCancelButton) {
  CancelForm form;
  // Each round starts from another focused control and needs Show, because the Escape before it
  // hid the window. Three rounds leave `closes` at 3, the value the last checks expect to stay.
  for (QWidget* from : std::initializer_list<QWidget*>{form.edit, form.grid, form.close}) {
    form.Show();
    form.activateWindow();
    from->setFocus();
    // Lets activation and focus take effect before the key is sent.
    ProcessEvents();
    const int before = form.closes;
    QTest::keyClick(from, Qt::Key_Escape);
    EXPECT_EQ(form.closes, before + 1);
    EXPECT_FALSE(form.isVisible());
  }
  // A disabled cancel button is not pressed; one no longer cancel neither.
  form.Show();
  form.activateWindow();
  form.edit->setFocus();
  ProcessEvents();
  form.close->SetEnabled(false);
  // The first Escape meets a disabled cancel button, the second an enabled one that is no longer
  // cancel. Neither may raise the count.
  QTest::keyClick(form.edit, Qt::Key_Escape);
  form.close->SetEnabled(true);
  form.close->SetCancel(false);
  QTest::keyClick(form.edit, Qt::Key_Escape);
  EXPECT_EQ(form.closes, 3);
  EXPECT_TRUE(form.isVisible());
}

TEST_F(FormsTest, EscapeInACellEditorDropsTheEditAndLeavesTheWindowOpen) {
  CancelForm form;
  // Column first, then row: the grid has a single column, 0.
  form.grid->SetCells(0, 1, QStringLiteral("食費"));
  form.Show();
  form.activateWindow();
  form.grid->setFocus();
  ProcessEvents();
  QTest::keyClick(form.grid, 'x');
  QWidget* editor = QApplication::focusWidget();
  // The typed character must have opened an editor that took the focus. Otherwise the Escape below
  // would go to the grid and press the cancel button.
  ASSERT_NE(editor, form.grid);
  QTest::keyClick(editor, Qt::Key_Escape);
  // The editor uses up this Escape: the typed x is dropped, the old text stays and the focus
  // returns to the grid.
  EXPECT_EQ(form.closes, 0);
  EXPECT_EQ(form.grid->Cells(0, 1), QStringLiteral("食費"));
  EXPECT_EQ(QApplication::focusWidget(), form.grid);
  QTest::keyClick(form.grid, Qt::Key_Escape);  // no editor now: the window's cancel
  EXPECT_EQ(form.closes, 1);
}

TEST_F(FormsTest, ButtonKindsAnswerTheirKeysInAModalForm) {
  for (auto [key, expected] : {std::pair{Qt::Key_Return, ModalResult::Ok}, std::pair{Qt::Key_Escape, ModalResult::Cancel}}) {
    Form form;
    auto* edit = new platform::Edit(&form);
    auto* ok = new platform::BitBtn(&form);
    // The kind alone gives a button both its key and its modal result; neither is set separately
    // here.
    ok->SetKind(platform::BitBtnKind::Ok);
    ok->move(0, 40);
    auto* cancel = new platform::BitBtn(&form);
    cancel->SetKind(platform::BitBtnKind::Cancel);
    cancel->move(100, 40);
    EXPECT_TRUE(cancel->Cancel());
    EXPECT_FALSE(ok->Cancel());
    // `key = key` makes a copy, since C++17 does not let a lambda capture a structured binding
    // directly.
    WhenModal([&, key = key](Form& shown) {
      shown.activateWindow();
      edit->setFocus();
      ProcessEvents();
      QTest::keyClick(edit, key);
    });
    // The key went to the edit, so the result shows that it was passed on to the matching button.
    EXPECT_EQ(form.ShowModal(), expected) << key;
  }
}

}  // namespace

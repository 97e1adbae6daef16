// Record writes that survive a second writer, a failing disk, planted links
// and read-only folders.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "ledger/data_files.h"
#include "ledger/errors.h"
#include "ledger/month_files.h"
#include "ledger/record_file.h"
#include "ledger/table_rows.h"
#include "test_folder.h"

namespace ledger_test {
namespace {

using ledger::DayRecord;
using ledger::FileOperation;
using ledger::IoError;
using ledger::OpenMode;
using ledger::RecordFile;
using ledger::WriteBatch;

// A month file of empty days.
void MakeMonth(const std::string& name) { ASSERT_TRUE(ledger::CreateIncomeMonthFile(name)); }

// Opens a fresh read-only handle on each call, so the checks see what the file holds now,
// including what a child process wrote, and not the state of a handle the test is writing through.
DayRecord DayOf(const std::string& name, int day) {
  const RecordFile file = RecordFile::Open(name, DayRecord::kSize, OpenMode::ReadOnly);
  return ledger::ReadDay(file, day);
}

// The three texts are the same for every entry, so the tests tell entries apart by Amount. Nothing
// is committed here: the caller must call Commit, or the entry is undone when the batch ends.
bool Append(WriteBatch& batch, const RecordFile& file, int day, std::int32_t amount) {
  return ledger::ModifyDay(batch, file, day, [&](DayRecord& d) { return ledger::AppendDayEntry(d, "a", "b", "c", {}, amount); });
}

// Removes the fault hook whatever the test does.
class FaultTest : public TempFolderTest {
 protected:
  void TearDown() override {
    // The hook goes first. Most hooks capture locals of the test body by reference, and those are
    // gone by the time TearDown runs, so no later file operation may reach the hook.
    ledger::SetFaultHook({});
    TempFolderTest::TearDown();
  }
};

// ---- two writers ----

// Each child appends `rounds` entries to every day of `files` month files,
// through the lock as the handlers do, and reports how many it was told took.
int AppendAll(int writer, int files, int rounds) {
  // Called after the fork, so each writer opens its own handles instead of sharing inherited ones.
  // The files must already exist under the same names, years 2000 to 2000 + files - 1.
  int took = 0;
  std::vector<RecordFile> open;
  for (int f = 0; f < files; ++f)
    open.push_back(RecordFile::Open(ledger::MonthFileName(2000 + f, 1, ledger::MonthKind::Expense), DayRecord::kSize));
  // Rounds are the outer loop, so a writer comes back to a given day once per round. With the days
  // outside, one writer could finish a day before the other reached it and they would seldom meet.
  for (int round = 0; round < rounds; ++round)
    for (int f = 0; f < files; ++f)
      for (int day = 1; day <= 28; ++day) {
        WriteBatch batch;
        // The amount carries the writer and the round: writer 2 in round 13 stores 2013, which the
        // test splits again with / 1000 and % 1000. Rounds must therefore stay below 1000.
        if (Append(batch, open[static_cast<std::size_t>(f)], day, writer * 1000 + round)) ++took;
        batch.Commit();
      }
  return took;
}

// In memory where the system has it: syncs cost nothing there, so the two
// writers meet as often as they can.
class RaceTest : public FaultTest {
 protected:
  // The base class runs first because its folder is the fallback: if /dev/shm is absent, not
  // writable or mkdtemp fails, shm_ stays empty and the test runs in the ordinary temporary
  // folder.
  void SetUp() override {
    FaultTest::SetUp();
    std::string pattern = "/dev/shm/ledger_race.XXXXXX";
    // mkdtemp replaces the X characters inside pattern itself, so pattern holds the real folder
    // name afterwards. It is copied to shm_ only on success, which makes a non-empty shm_ the sign
    // that there is a folder to remove.
    if (::access("/dev/shm", W_OK) == 0 && ::mkdtemp(pattern.data()) != nullptr) {
      shm_ = pattern;
      ASSERT_EQ(::chdir(shm_.c_str()), 0);
    }
  }
  void TearDown() override {
    if (!shm_.empty()) {
      // The process steps back into the base folder before the other one is deleted, so it never
      // stands in a removed folder and the base TearDown starts from where its own SetUp left it.
      ASSERT_EQ(::chdir(Folder().c_str()), 0);
      std::error_code ignored;
      std::filesystem::remove_all(shm_, ignored);
    }
    FaultTest::TearDown();
  }

 private:
  std::string shm_;
};

TEST_F(RaceTest, TwoProcessesAppendingToTheSameDaysLoseNothing) {
  // 12 files x 28 days = 336 slots, 14 appends per slot from each writer.
  constexpr int kFiles = 12, kRounds = 14;
  // All files are made before the fork, so the children compete over appends alone and not over
  // creating files.
  for (int f = 0; f < kFiles; ++f) MakeMonth(ledger::MonthFileName(2000 + f, 1, ledger::MonthKind::Expense));
  int pipes[2][2];
  // A starting gate on which no byte is ever sent. The children block in read until the parent
  // closes the last write end, and then both see end of file. Each child must close its inherited
  // start[1] first, or its own copy would keep the pipe open and it would wait forever.
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  pid_t children[2];
  for (int w = 0; w < 2; ++w) {
    ASSERT_EQ(::pipe(pipes[w]), 0);
    children[w] = ::fork();
    ASSERT_GE(children[w], 0);
    if (children[w] == 0) {
      char go = 0;
      ::close(start[1]);
      (void)!::read(start[0], &go, 1);  // both start together
      // Writers are numbered from 1, so an amount that decodes to writer 0 can only be a damaged
      // or blank entry, and the check below rejects it.
      const int took = AppendAll(w + 1, kFiles, kRounds);
      (void)!::write(pipes[w][1], &took, sizeof took);
      ::_exit(0);
    }
    ::close(pipes[w][1]);
  }
  ::close(start[0]);
  ::close(start[1]);
  int reported = 0;
  for (int w = 0; w < 2; ++w) {
    int took = 0, status = 0;
    // The parent closed its write end after the fork, so a child that dies before reporting gives
    // end of file here: read returns 0 and the assertion fails instead of hanging.
    ASSERT_EQ(::read(pipes[w][0], &took, sizeof took), static_cast<ssize_t>(sizeof took));
    ::close(pipes[w][0]);
    ASSERT_EQ(::waitpid(children[w], &status, 0), children[w]);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    reported += took;
  }
  // 2 writers x 12 files x 28 days x 14 rounds = 9408 appends. A day ends with 28 entries, which
  // fits in the 30 rows a day holds, so no append may be turned away for lack of room.
  EXPECT_EQ(reported, 2 * kFiles * 28 * kRounds);
  int lost = 0;
  for (int f = 0; f < kFiles; ++f)
    for (int day = 1; day <= 28; ++day) {
      const DayRecord d = DayOf(ledger::MonthFileName(2000 + f, 1, ledger::MonthKind::Expense), day);
      // Every append of each writer is there once, in that writer's order.
      int next[3] = {0, 0, 0};
      // next[w] is the round expected from writer w. The writers may interleave freely: 1000,
      // 2000, 2001, 1001 passes. A lost, repeated or reordered entry breaks the count of its
      // writer.
      for (int i = 0; i < d.UsedCount(); ++i) {
        const int w = d.Amount[i] / 1000, round = d.Amount[i] % 1000;
        ASSERT_TRUE(w == 1 || w == 2);
        EXPECT_EQ(round, next[w]++);
      }
      lost += 2 * kRounds - d.UsedCount();
    }
  EXPECT_EQ(lost, 0);
}

TEST_F(FaultTest, ARecordLockHeldByOneHandleMakesAnotherWait) {
  MakeMonth("2001 1.HbP");
  const RecordFile first = RecordFile::Open("2001 1.HbP", DayRecord::kSize);
  // Record numbers start at 0 and days at 1, so record 4 is day 5. That is why the first child
  // writes day 6 and the second one day 5.
  first.Lock(4);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The record next to the locked one is free.
    const RecordFile other = RecordFile::Open("2001 1.HbP", DayRecord::kSize);
    WriteBatch batch;
    // This must finish while record 4 is still locked. The parent waits for the child before
    // unlocking, so a lock on the whole file instead of one record would leave both waiting.
    Append(batch, other, 6, 7);
    batch.Commit();
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(DayOf("2001 1.HbP", 6).UsedCount(), 1);

  const pid_t waiter = ::fork();
  ASSERT_GE(waiter, 0);
  if (waiter == 0) {
    const RecordFile other = RecordFile::Open("2001 1.HbP", DayRecord::kSize);
    WriteBatch batch;
    Append(batch, other, 5, 9);
    batch.Commit();
    ::_exit(0);
  }
  ::usleep(200 * 1000);
  // With WNOHANG, waitpid returns 0 while the child is still running. The pause before it gives
  // the child time to reach the lock; a child that ignored the lock would have exited by then and
  // its pid would come back.
  EXPECT_EQ(::waitpid(waiter, &status, WNOHANG), 0) << "the child did not wait for the lock";
  EXPECT_EQ(DayOf("2001 1.HbP", 5).UsedCount(), 0);
  // The unlock has to come before the blocking waitpid, since the child cannot exit until it gets
  // the record.
  first.Unlock(4);
  ASSERT_EQ(::waitpid(waiter, &status, 0), waiter);
  EXPECT_EQ(DayOf("2001 1.HbP", 5).UsedCount(), 1);
}

// ---- a failing disk ----

TEST_F(FaultTest, AWriteThatFailsPartWayLeavesTheRecordAsItWas) {
  struct Case {
    const char* what;
    std::vector<long> answers;  // per write: bytes allowed or -errno; then no fault
    bool kept;
  };
  // In the first case, the first write call stores half a record and the second gets ENOSPC; the
  // answers are then used up, so putting the old bytes back succeeds. In the last case the third
  // answer, EIO, hits that putting back.
  const long half = static_cast<long>(DayRecord::kSize / 2);
  const Case cases[] = {
      {"half written, then a full disk", {half, -ENOSPC}, true},
      {"an I/O error at once", {-EIO}, true},
      {"short writes are continued", {half, 10, 1}, true},
      {"the putting back fails too", {half, -ENOSPC, -EIO}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink("2002 1.HbP");
    // The file is made anew for each case, so day 3 starts with exactly one entry, 100. A torn
    // write would then damage a real entry and not just blank space.
    MakeMonth("2002 1.HbP");
    {
      WriteBatch batch;
      const RecordFile file = RecordFile::Open("2002 1.HbP", DayRecord::kSize);
      Append(batch, file, 3, 100);
      batch.Commit();
    }
    const Bytes before = ReadFile("2002 1.HbP");
    std::size_t call = 0;
    // The hook's answer is the number of bytes the operation may handle, or a negative errno.
    // Returning the full size means no fault, which is what other operations and writes past the
    // end of the list get.
    ledger::SetFaultHook([&](FileOperation op, const std::string&, std::size_t size) -> long {
      if (op != FileOperation::Write || call >= c.answers.size()) return static_cast<long>(size);
      return c.answers[call++];
    });
    // A list that ends in a positive number holds only short writes: {half, 10, 1} must be carried
    // on until the record is complete. The other lists end in an error and must throw.
    const bool continued = c.answers.back() > 0;
    try {
      // The batch lives inside the try block, so whether Append or Commit throws, its destructor
      // has run before the handler looks at the message.
      WriteBatch batch;
      const RecordFile file = RecordFile::Open("2002 1.HbP", DayRecord::kSize);
      Append(batch, file, 3, 200);
      batch.Commit();
      EXPECT_TRUE(continued) << "a failed write was reported as a success";
    } catch (const IoError& e) {
      EXPECT_FALSE(continued) << e.what();
      const std::string message = e.what();
      EXPECT_NE(message.find("2002 1.HbP"), std::string::npos) << message;
      // The message must tell the two outcomes apart: the record is as it was before the write, or
      // it could not be put back. The file's contents are compared only in the first case.
      EXPECT_NE(message.find(c.kept ? "書き込む前のままです" : "戻せませんでした"), std::string::npos) << message;
    }
    ledger::SetFaultHook({});
    const DayRecord day = DayOf("2002 1.HbP", 3);
    if (continued) {
      EXPECT_EQ(day.UsedCount(), 2);
      EXPECT_EQ(day.Amount[1], 200);
    } else if (c.kept) {
      EXPECT_EQ(ReadFile("2002 1.HbP"), before);  // no phantom entry
    }
  }
}

TEST_F(FaultTest, AWriteBeyondTheEndThatFailsCutsTheFileBack) {
  WriteFile("MyHbId.Dat", Zeros(ledger::PasswordRecord::kSize));
  int call = 0;
  ledger::SetFaultHook([&](FileOperation op, const std::string&, std::size_t size) -> long {
    if (op != FileOperation::Write) return 0;
    // The file holds one record and the write starts at record 1 with three records of data. The
    // first call lets half of that through, 1.5 records past the old end, and the next one fails,
    // so the file must be cut back to one record.
    return call++ == 0 ? static_cast<long>(size / 2) : -ENOSPC;
  });
  const RecordFile file = RecordFile::Open("MyHbId.Dat", ledger::PasswordRecord::kSize);
  const Bytes hash(3 * ledger::PasswordRecord::kSize, 'x');
  EXPECT_THROW(file.WriteBytes(1, hash), IoError);
  EXPECT_EQ(ReadFile("MyHbId.Dat"), Zeros(ledger::PasswordRecord::kSize));
}

TEST_F(FaultTest, ALaterFailingWriteUndoesTheEarlierOnesOfTheBatch) {
  MakeMonth("2003 1.HbP");
  MakeMonth("2003 1.CrP");
  const Bytes expense = ReadFile("2003 1.HbP"), card = ReadFile("2003 1.CrP");
  // The third write fails: the marker of a card purchase.
  int expenseWrites = 0;
  ledger::SetFaultHook([&](FileOperation op, const std::string& name, std::size_t size) -> long {
    // The && order matters: the counter moves only for writes to the expense file. Day 27 is its
    // write 1 and the marker on day 10 is write 2, which fails. Testing for exactly 2 lets the
    // later writes of the undo through.
    if (op == FileOperation::Write && name == "2003 1.HbP" && ++expenseWrites == 2) return -ENOSPC;
    return static_cast<long>(size);
  });
  const RecordFile expenseFile = RecordFile::Open("2003 1.HbP", DayRecord::kSize);
  const RecordFile cardFile = RecordFile::Open("2003 1.CrP", DayRecord::kSize);
  try {
    WriteBatch batch;
    Append(batch, expenseFile, 27, 5000);
    Append(batch, cardFile, 27, 5000);
    Append(batch, expenseFile, 10, 0);
    batch.Commit();
    ADD_FAILURE() << "the failure was not reported";
  } catch (const IoError& e) {
    // The text says that the records written earlier were put back too, so the undo must have run
    // before the exception is given its final message.
    EXPECT_NE(std::string(e.what()).find("先に書き込んだ記録も元に戻しました"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadFile("2003 1.HbP"), expense);
  EXPECT_EQ(ReadFile("2003 1.CrP"), card);
}

TEST_F(FaultTest, AFailingSyncUndoesTheBatchAndIsReported) {
  MakeMonth("2004 1.HbP");
  const Bytes before = ReadFile("2004 1.HbP");
  int syncs = 0;
  ledger::SetFaultHook([&](FileOperation op, const std::string&, std::size_t size) -> long {
    // Only the first sync fails, so the syncs the undo needs for itself can succeed.
    if (op == FileOperation::Sync) return ++syncs == 1 ? -EIO : 0;
    return static_cast<long>(size);
  });
  const RecordFile file = RecordFile::Open("2004 1.HbP", DayRecord::kSize);
  WriteBatch batch;
  Append(batch, file, 1, 1);
  Append(batch, file, 2, 2);
  // The batch is still alive when the file is compared below, so it is Commit itself that must
  // undo both entries before it throws; leaving that to the destructor would fail the test.
  EXPECT_THROW(batch.Commit(), IoError);
  EXPECT_GE(syncs, 1);
  EXPECT_EQ(ReadFile("2004 1.HbP"), before);
}

TEST_F(FaultTest, CommitSyncsEveryFileWrittenAndAnUncommittedBatchIsUndone) {
  MakeMonth("2005 1.HbP");
  MakeMonth("2005 1.CrP");
  std::vector<std::string> synced;
  ledger::SetFaultHook([&](FileOperation op, const std::string& name, std::size_t size) -> long {
    if (op == FileOperation::Sync) synced.push_back(name);
    return static_cast<long>(size);
  });
  const RecordFile a = RecordFile::Open("2005 1.HbP", DayRecord::kSize);
  const RecordFile b = RecordFile::Open("2005 1.CrP", DayRecord::kSize);
  {
    WriteBatch batch;
    Append(batch, a, 1, 1);
    Append(batch, b, 1, 1);
    Append(batch, a, 2, 1);
    // The three appends have been made, yet nothing is synced before Commit. A handler can thus
    // write several records and pay for the syncs once at the end.
    EXPECT_TRUE(synced.empty());
    batch.Commit();
  }
  // Three writes went to two files, giving one sync per file in the order the files were first
  // written.
  EXPECT_EQ(synced, (std::vector<std::string>{"2005 1.HbP", "2005 1.CrP"}));
  const Bytes committed = ReadFile("2005 1.HbP");
  {
    WriteBatch batch;
    Append(batch, a, 3, 1);
    // An early return of a handler: nothing is left half done.
  }
  EXPECT_EQ(ReadFile("2005 1.HbP"), committed);
}

TEST_F(FaultTest, AnUndoLeavesARecordAnotherWriterChangedMeanwhile) {
  MakeMonth("2006 1.HbP");
  const RecordFile mine = RecordFile::Open("2006 1.HbP", DayRecord::kSize);
  const RecordFile theirs = RecordFile::Open("2006 1.HbP", DayRecord::kSize);
  WriteBatch batch;
  Append(batch, mine, 1, 10);
  WriteBatch other;
  // The first batch has not been committed, and this append to the same record through another
  // handle still goes through. A record's lock is therefore not held until Commit, and an undo
  // must expect that others wrote in between.
  Append(other, theirs, 1, 20);
  other.Commit();
  // The batch left the record with the entry 10, but it now holds 10 and 20. Restoring the older
  // copy would erase 20, so Undo leaves the record alone and returns false.
  EXPECT_FALSE(batch.Undo());
  const DayRecord day = DayOf("2006 1.HbP", 1);
  ASSERT_EQ(day.UsedCount(), 2);  // their entry is not lost with ours
  EXPECT_EQ(day.Amount[1], 20);
}

// ---- planted links ----

TEST_F(FaultTest, ALinkInPlaceOfADataFileIsRefusedAndNothingGoesThroughIt) {
  // The target lies beside the temporary folder, not in it, so the fixture's clean-up is not
  // relied on to remove it and the test unlinks it at the end.
  const std::string outside = Folder() + "-outside";
  // The target is exactly as long as a settings record, so a wrong length cannot be what gets the
  // settings link refused.
  const Bytes secret = Noise(ledger::SettingsRecord::kSize, 7);
  WriteFile(outside, secret);
  ASSERT_EQ(::symlink(outside.c_str(), "Kconst.Dat"), 0);
  ASSERT_EQ(::symlink(outside.c_str(), "2007 1.HbP"), 0);
  struct Case {
    const char* what;
    // The lambdas capture nothing, so they convert to plain function pointers.
    void (*run)();
  };
  const Case cases[] = {
      {"read", [] { ledger::ReadDataRecord<ledger::SettingsRecord>(ledger::files::Settings); }},
      {"written", [] { ledger::WriteDataRecord(ledger::files::Settings, ledger::SettingsRecord{}); }},
      {"closing day", [] { ledger::ReadClosingDay(); }},
      {"month file", [] { ledger::OpenOrCreateMonthFile(2007, 1, ledger::MonthKind::Expense); }},
      {"month read-only", [] { ledger::OpenMonthFile(2007, 1, ledger::MonthKind::Expense, OpenMode::ReadOnly); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.run();
      ADD_FAILURE() << "the link was followed";
    } catch (const IoError& e) {
      // ELOOP is what open reports when O_NOFOLLOW meets a link as the last part of a path.
      // Checking the number as well as the words keeps other failures from passing as a refusal.
      EXPECT_EQ(e.ErrorNumber(), ELOOP);
      const std::string message = e.what();
      EXPECT_NE(message.find("シンボリックリンク"), std::string::npos) << message;
    }
  }
  EXPECT_EQ(ReadFile(outside), secret);
  ::unlink(outside.c_str());
}

TEST_F(FaultTest, TheDataFolderItselfMayBeALink) {
  ASSERT_EQ(::mkdir("real", 0700), 0);
  ASSERT_EQ(::symlink("real", "linked"), 0);
  ASSERT_EQ(::chdir("linked"), 0);
  // No settings file exists yet: the read gives the default closing day, 31, and also makes
  // Kconst.Dat, whose presence in the real folder is checked below.
  EXPECT_EQ(ledger::ReadClosingDay(), 31);
  ledger::WriteDataRecord(ledger::files::Memos, ledger::MemoTable{});
  ASSERT_EQ(::chdir(".."), 0);
  EXPECT_TRUE(Exists("real/Kconst.Dat"));
  EXPECT_TRUE(Exists("real/HbSch.Dat"));
}

// ---- permissions and read-only folders ----

TEST_F(FaultTest, ThePasswordFileIsOwnerOnly) {
  // A fixed umask makes the modes below independent of the environment: a file asked for with 0666
  // ends as 0644, while the password file must come out as 0600. The old mask is put back at the
  // end.
  const mode_t previous = ::umask(022);
  ledger::OpenOrCreateDataFile(ledger::files::Password, OpenMode::ReadOnly).Close();
  struct stat st;
  ASSERT_EQ(::stat("MyHbId.Dat", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // One an older version left readable by all is tightened when opened.
  ASSERT_EQ(::chmod("MyHbId.Dat", 0644), 0);
  // Even a read-only open must tighten the mode, since a program that just checks the password may
  // never open the file for writing.
  ledger::OpenDataFile(ledger::files::Password, OpenMode::ReadOnly).Close();
  ASSERT_EQ(::stat("MyHbId.Dat", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Other data files keep the usual mode.
  ledger::OpenOrCreateDataFile(ledger::files::Memos).Close();
  ASSERT_EQ(::stat("HbSch.Dat", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  ::umask(previous);
}

TEST_F(FaultTest, AReadOnlyFolderCanBeBrowsedAndAWriteThereIsRefused) {
  MakeMonth("2008 1.HbP");
  // These files must be made while the folder can still be written to. The memo file is left out
  // on purpose, so that writing it later has to create a file.
  ledger::OpenOrCreateDataFile(ledger::files::Settings).Close();
  ledger::OpenOrCreateDataFile(ledger::files::ExpenseMajors).Close();
  ASSERT_EQ(::chmod("2008 1.HbP", 0444), 0);
  ASSERT_EQ(::chmod("Kconst.Dat", 0444), 0);
  ASSERT_EQ(::chmod("BITMP.Dat", 0444), 0);
  // Mode 0555 keeps the execute bit, without which no file in the folder could be opened. The mode
  // goes back to 0700 below, as a folder without write permission does not let its files be
  // removed.
  ASSERT_EQ(::chmod(".", 0555), 0);
  const Bytes before = ReadFile("2008 1.HbP");
  RunUnprivileged([] {
    try {
      EXPECT_EQ(ledger::ReadClosingDay(), 31);
      ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::ExpenseMajors);
      // The call that may create a file must not try to when the month is already there and
      // read-only access was asked for; otherwise browsing would fail here.
      const RecordFile month =
          ledger::OpenOrCreateMonthFile(2008, 1, ledger::MonthKind::Expense, OpenMode::ReadOnly);
      EXPECT_EQ(ledger::ReadDay(month, 1).UsedCount(), 0);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "reading a read-only folder failed: " << e.what();
    }
    try {
      const RecordFile month = ledger::OpenMonthFile(2008, 1, ledger::MonthKind::Expense);
      ADD_FAILURE() << "a read-only file opened for writing";
    } catch (const IoError& e) {
      EXPECT_EQ(e.ErrorNumber(), EACCES);
    }
    try {
      ledger::WriteDataRecord(ledger::files::Memos, ledger::MemoTable{});
      ADD_FAILURE() << "a file was made in a read-only folder";
    } catch (const IoError& e) {
      EXPECT_NE(std::string(e.what()).find("アクセスが拒否されました"), std::string::npos) << e.what();
    }
  });
  ::chmod(".", 0700);
  EXPECT_EQ(ReadFile("2008 1.HbP"), before);
  EXPECT_FALSE(Exists("HbSch.Dat"));
}

TEST_F(FaultTest, WritingThroughAReadOnlyHandleIsAnAccessError) {
  MakeMonth("2009 1.HbP");
  const RecordFile file = RecordFile::Open("2009 1.HbP", DayRecord::kSize, OpenMode::ReadOnly);
  try {
    // The file's own mode allows writing; the handle's mode is what refuses. The kernel's answer
    // to a write on a read-only descriptor is EBADF, so the EACCES expected here must come from
    // the record layer.
    ledger::WriteDay(file, 1, DayRecord{});
    ADD_FAILURE();
  } catch (const IoError& e) {
    EXPECT_EQ(e.ErrorNumber(), EACCES);
  }
}

// ---- creating ----

TEST_F(FaultTest, ACreatedFileLeavesNoSecondNameBehind) {
  ASSERT_TRUE(ledger::CreateFileAtomically("KGuide.Dat", Bytes(10, 1)));
  // An existing file is not an error: the call returns false and leaves the contents alone, which
  // is why the bytes at the end are still 1 and not 2.
  EXPECT_FALSE(ledger::CreateFileAtomically("KGuide.Dat", Bytes(10, 2)));
  EXPECT_EQ(Listing(), std::vector<std::string>{"KGuide.Dat"});
  struct stat st;
  ASSERT_EQ(::stat("KGuide.Dat", &st), 0);
  EXPECT_EQ(st.st_nlink, 1u);  // no hidden hard link to the live file
  EXPECT_EQ(ReadFile("KGuide.Dat"), Bytes(10, 1));
}

// ---- the write layer's own faults ----

TEST_F(FaultTest, EveryErrorHasItsJapaneseWordsAndItsNumber) {
  struct Case {
    int error;
    const char* words;
  };
  const Case cases[] = {
      {ENOSPC, "ディスクの空き容量が足りません"}, {EIO, "ディスクの読み書きに失敗しました"},
      {EACCES, "アクセスが拒否されました"},       {EROFS, "書き込みが禁止されたディスクです"},
      {ENOLCK, "ファイルをロックできません"},     {EBUSY, "ファイルが使用中です"},
      {EMFILE, "開いているファイルが多すぎます"}, {EDQUOT, "ディスクの使用量の上限を越えました"},
      {ENOENT, "ﾌｧｲﾙが見つかりません"},          {ELOOP, "シンボリックリンクのファイルは開けません"},
      {ENAMETOOLONG, "ファイル名が長すぎます"},   {12345, "予期しない入出力エラーです"},
  };
  for (const Case& c : cases) {
    // The message is the words for the number, then the operation and the number in brackets, then
    // the file name. 12345 is no known error and exercises the fallback text.
    const std::string message = IoError("2024 6.HbP", c.error, "書き込み").what();
    EXPECT_EQ(message, std::string(c.words) + "（書き込み、エラー番号 " + std::to_string(c.error) + "）: 2024 6.HbP");
  }
  // A FIFO in place of a month file.
  ASSERT_EQ(::mkfifo("2024 6.HbP", 0600), 0);
  try {
    // The name is that of a valid month, so the refusal has to come from checking the file's type.
    // Opening a FIFO for reading alone would normally wait for a writer, so a missing check could
    // hang instead of fail.
    ledger::OpenMonthFile(2024, 6, ledger::MonthKind::Expense);
    ADD_FAILURE() << "a FIFO was opened as a month file";
  } catch (const IoError& e) {
    EXPECT_EQ(std::string(e.what()), "通常のファイルではありません（開く、エラー番号 22）: 2024 6.HbP");
  }
}

TEST_F(FaultTest, AFolderThatCannotBeSyncedAfterAFileIsMadeIsReported) {
  ledger::SetFaultHook([](FileOperation op, const std::string&, std::size_t) -> long {
    return op == FileOperation::FolderSync ? -EIO : 0;
  });
  try {
    // The error concerns the folder entry reaching the disk, not the file's contents. The new file
    // stays in place, so a caller that catches this must not take the file to be absent.
    ledger::CreateFileAtomically("KGuide.Dat", Bytes(24, 0));
    ADD_FAILURE() << "the folder's failed sync was not reported";
  } catch (const IoError& e) {
    EXPECT_EQ(e.ErrorNumber(), EIO);
    EXPECT_NE(std::string(e.what()).find("フォルダの内容をディスクに書き込めませんでした"), std::string::npos) << e.what();
  }
  // The file itself is whole.
  EXPECT_EQ(ReadFile("KGuide.Dat"), Bytes(24, 0));
}

TEST_F(FaultTest, AnUndoWhoseSyncFailsIsNotReportedAsDone) {
  MakeMonth("2010 1.HbP");
  const RecordFile file = RecordFile::Open("2010 1.HbP", DayRecord::kSize);
  WriteBatch batch;
  Append(batch, file, 1, 10);
  // The hook is set after the append, so the entry is written normally and the syncs fail from
  // then on. Undo can put the bytes back but cannot make them durable, so it must return false.
  ledger::SetFaultHook([](FileOperation op, const std::string&, std::size_t size) -> long {
    return op == FileOperation::Sync ? -EIO : static_cast<long>(size);
  });
  EXPECT_FALSE(batch.Undo());
}

TEST_F(FaultTest, AWriteWhoseUndoHandleCannotBeMadeSaysWhetherTheRecordWentBack) {
  for (const bool putBackFails : {false, true}) {
    SCOPED_TRACE(putBackFails);
    ::unlink("2011 1.HbP");
    MakeMonth("2011 1.HbP");
    const Bytes before = ReadFile("2011 1.HbP");
    const RecordFile file = RecordFile::Open("2011 1.HbP", DayRecord::kSize);
    int writes = 0;
    ledger::SetFaultHook([&](FileOperation op, const std::string&, std::size_t size) -> long {
      // Write 1 is the new record and write 2 is the putting back of the old one, so the flag
      // decides whether the record can be restored.
      if (op == FileOperation::Write && ++writes == 2 && putBackFails) return -EIO;
      return op == FileOperation::Write ? static_cast<long>(size) : 0;
    });
    // The sanitizers' type checks need a descriptor of their own the first
    // time they meet a type: let them meet the error before none is left.
    try {
      throw IoError("2011 1.HbP", EMFILE, "書き込み").WithNote("");
    } catch (const IoError& e) {
      EXPECT_EQ(e.ErrorNumber(), EMFILE);
    }
    // No descriptor is left for the batch's own handle.
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // dup returns the lowest free descriptor number. If 0 to 5 are in use, probe is 6, and a limit
    // of 6 allows just 0 to 5, so the next descriptor asked for fails with EMFILE while the open
    // file keeps working.
    const int probe = ::dup(0);
    ASSERT_GE(probe, 0);
    ::close(probe);
    struct rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(probe);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    // Kept outside the try block so that it is examined after the limit and the hook are restored;
    // reading the file back needs a free descriptor again.
    std::string message;
    try {
      WriteBatch batch;
      Append(batch, file, 5, 50);
      ADD_FAILURE() << "the write was reported as done";
    } catch (const IoError& e) {
      message = e.what();
    }
    ::setrlimit(RLIMIT_NOFILE, &saved);
    ledger::SetFaultHook({});
    EXPECT_NE(message.find("開いているファイルが多すぎます"), std::string::npos) << message;
    EXPECT_NE(message.find(putBackFails ? "戻せませんでした" : "書き込む前のままです"), std::string::npos) << message;
    if (!putBackFails) {
      EXPECT_EQ(ReadFile("2011 1.HbP"), before);
    }
  }
}

TEST_F(FaultTest, AFileMadeByAFailedBatchIsRemovedAgain) {
  ledger::OpenOrCreateDataFile(ledger::files::CardDebits).Close();
  MakeMonth("2012 1.HbP");
  const Bytes expense = ReadFile("2012 1.HbP");
  const RecordFile expenseFile = RecordFile::Open("2012 1.HbP", DayRecord::kSize);
  {
    WriteBatch batch;
    Append(batch, expenseFile, 3, 30);
    ASSERT_TRUE(ledger::CreateMonthFile(batch, 2012, 1, ledger::MonthKind::Card));
    // The file made a moment ago by the same batch counts as existing, so the second call returns
    // false and makes nothing.
    EXPECT_FALSE(ledger::CreateMonthFile(batch, 2012, 1, ledger::MonthKind::Card));
    const RecordFile card = RecordFile::Open("2012 1.CrP", DayRecord::kSize);
    Append(batch, card, 3, 30);
    // Not committed: both the entry and the new file go.
  }
  EXPECT_EQ(ReadFile("2012 1.HbP"), expense);
  EXPECT_FALSE(Exists("2012 1.CrP"));
  // Listing includes hidden names, so this also shows that no temporary file was left behind.
  EXPECT_EQ(Listing(), (std::vector<std::string>{"2012 1.HbP", "CardM.Dat"}));

  // A second writer that had the new file open finds it gone rather than
  // writing into a file nobody will see again.
  {
    WriteBatch batch;
    ASSERT_TRUE(ledger::CreateMonthFile(batch, 2012, 1, ledger::MonthKind::Card));
    const RecordFile theirs = RecordFile::Open("2012 1.CrP", DayRecord::kSize);
    EXPECT_TRUE(batch.Undo());
    WriteBatch other;
    // The handle still refers to a file that no longer has a name. A write to it would succeed at
    // system level and then vanish, so the append has to notice the removal and throw.
    EXPECT_THROW(Append(other, theirs, 3, 30), IoError);
  }
  EXPECT_FALSE(Exists("2012 1.CrP"));

  // Committed, it stays; a file someone else changed is never removed.
  {
    WriteBatch batch;
    ASSERT_TRUE(ledger::CreateMonthFile(batch, 2012, 1, ledger::MonthKind::Card));
    const RecordFile theirs = RecordFile::Open("2012 1.CrP", DayRecord::kSize);
    WriteBatch other;
    Append(other, theirs, 9, 90);
    other.Commit();
    // The other writer's committed entry on day 9 means the file no longer holds just what this
    // batch put there. Undo keeps it and returns false, and the check after the block shows that
    // the batch's destructor keeps it too.
    EXPECT_FALSE(batch.Undo());
  }
  EXPECT_EQ(DayOf("2012 1.CrP", 9).UsedCount(), 1);
}

// A write into a file the same batch made, failing: the record's lock is let
// go before the undo takes the file back, which waits for every lock on it.
// Run in a child, so that a wait on its own lock fails the test, not hangs it.
TEST_F(FaultTest, AFailedWriteIntoAFileTheBatchMadeTakesTheFileBack) {
  ledger::OpenOrCreateDataFile(ledger::files::CardDebits).Close();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(10);
    bool thrown = false;
    {
      WriteBatch batch;
      ledger::CreateMonthFile(batch, 2012, 2, ledger::MonthKind::Card);
      const RecordFile card = RecordFile::Open("2012 2.CrP", DayRecord::kSize);
      // Set after the month file was made, so creating it succeeds and the record write is the
      // step that fails.
      ledger::SetFaultHook([](FileOperation op, const std::string&, std::size_t size) -> long {
        return op == FileOperation::Write ? -ENOSPC : static_cast<long>(size);
      });
      try {
        Append(batch, card, 3, 30);
      } catch (const IoError&) {
        thrown = true;
      }
      // Cleared while the batch is still alive, so that whatever its destructor does runs without
      // faults. The child then looks for the file after the batch has ended.
      ledger::SetFaultHook({});
    }
    ::_exit(thrown && !Exists("2012 2.CrP") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << (WIFSIGNALED(status) ? "the undo waited on the batch's own lock" : "the file stayed or nothing was thrown");
}

// ---- removing the row a window shows ----

// Three rows a, b, c in a table; the shown copy may differ in one field of one row.
template <class Table>
Table ThreeRows() {
  Table t;
  for (int i = 0; i < 3; ++i) {
    // The card table has its own columns and gets debit days 10, 11 and 12; the other tables get
    // the amounts 100, 200 and 300. Distinct values let a moved row be recognised.
    if constexpr (std::is_same_v<Table, ledger::CardTable>) {
      t.CardName[i].Set(std::string(1, static_cast<char>('a' + i)));
      t.CardDebitDay[i] = 10 + i;
    } else {
      t.MajorName[i].Set(std::string(1, static_cast<char>('a' + i)));
      t.Amount[i] = 100 * (i + 1);
    }
  }
  ledger::TableColumns<Table>::SetUsed(t, 3);
  return t;
}

template <class Table>
void CheckRemoval(const std::function<void(Table&)>& changeLastField) {
  using ledger::RowRemoval;
  using C = ledger::TableColumns<Table>;
  // Row numbers start at 1 while the column arrays start at 0, so the changeLastField functions
  // alter index 1 to touch row 2. When another window has removed row 1, the stored rows are b, c:
  // row 2 is now c where the window shows b, so the answer is Changed.
  struct Case {
    const char* what;
    int row;
    std::function<void(Table& stored, Table& shown)> before;
    RowRemoval expected;
  };
  const Case cases[] = {
      {"the row shown", 2, [](Table&, Table&) {}, RowRemoval::Removed},
      {"the last row shown", 3, [](Table&, Table&) {}, RowRemoval::Removed},
      {"another window removed row 1",
       2,
       [](Table& stored, Table&) { ledger::RemoveShownRow(stored, 1, ledger::RowAt(stored, 1)); },
       RowRemoval::Changed},
      {"the last field of the row differs", 2, [&](Table& stored, Table&) { changeLastField(stored); },
       RowRemoval::Changed},
      {"the row after the last shown", C::Used(ThreeRows<Table>()) + 1, [](Table&, Table&) {}, RowRemoval::NotShown},
      {"row 0", 0, [](Table&, Table&) {}, RowRemoval::NotShown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table stored = ThreeRows<Table>(), shown = ThreeRows<Table>();
    c.before(stored, shown);
    // Taken after the case has altered the table, so a refused removal is compared with what the
    // other window left, byte for byte.
    const auto was = ledger::EncodeRecord(stored);
    // The row that should move into the gap, read before the removal. Removing row 2 of a, b, c
    // expects c there; for row 3 it is the unused row 4.
    const auto expectedRows = ledger::RowAt(stored, c.row + 1);
    const int used = C::Used(stored);
    EXPECT_EQ(ledger::RemoveShownRow(stored, c.row, shown), c.expected);
    if (c.expected != RowRemoval::Removed) {
      EXPECT_EQ(ledger::EncodeRecord(stored), was);
      continue;
    }
    // The rows after it moved up with every field; the last slot is empty.
    EXPECT_EQ(ledger::RowAt(stored, c.row), expectedRows);
    // The used count is not expected to drop by one for the card table, so that table is judged by
    // its rows alone.
    if constexpr (!std::is_same_v<Table, ledger::CardTable>) {
      EXPECT_EQ(C::Used(stored), used - 1);
    }
    // Copies are marked as fully used so that slots beyond the real count can be compared with
    // those of a blank table. After row 2 of 3 goes, slot 3 must be blank and not a leftover c.
    Table probe = stored, empty;
    C::SetUsed(probe, C::kMaxRows);
    C::SetUsed(empty, C::kMaxRows);
    EXPECT_EQ(ledger::RowAt(probe, used), ledger::RowAt(empty, used));  // the old last row moved up
    EXPECT_EQ(ledger::RowAt(probe, C::kMaxRows), ledger::RowAt(empty, C::kMaxRows));
  }
}

TEST(RowRemoval, EveryTableRemovesOnlyTheRowItShows) {
  CheckRemoval<ledger::MonthlyDebitTable>([](auto& t) { t.Amount[1] = 1; });
  CheckRemoval<ledger::YearlyDebitTable>([](auto& t) { t.Amount[1] = 1; });
  CheckRemoval<ledger::CardDebitTable>([](auto& t) { t.Amount[1] = 1; });
  CheckRemoval<ledger::CardTable>([](auto& t) { t.CardDebitDay[1] = 1; });
  CheckRemoval<DayRecord>([](auto& t) { t.Amount[1] = 1; });
  // Every field counts, also those no grid shows.
  CheckRemoval<DayRecord>([](auto& t) { t.SpareText[1].Set("x"); });
  CheckRemoval<DayRecord>([](auto& t) { t.CardName[1].Set("VISA"); });
  CheckRemoval<ledger::YearlyDebitTable>([](auto& t) { t.Month[1] = 7; });
  CheckRemoval<ledger::CardDebitTable>([](auto& t) { t.SpareText[1].Set("x"); });
}

TEST(RowRemoval, ADayWithADamagedCountHasNoRowToRemove) {
  DayRecord day = ThreeRows<DayRecord>();
  // Copied before the count is damaged. The removal still succeeds with 3 in one table and 31 in
  // the other, so it is the row that is compared and not the count.
  const DayRecord shown = day;
  day.Count = 31;  // clamped to 30: rows 1..30 in use
  EXPECT_EQ(ledger::RemoveShownRow(day, 2, shown), ledger::RowRemoval::Removed);
  EXPECT_EQ(day.Count, 29);
  day.Count = -1;
  // A negative count means no stored row is in use. The window's copy still shows row 1, so the
  // answer is Changed; NotShown is for rows the copy itself does not have.
  EXPECT_EQ(ledger::RemoveShownRow(day, 1, shown), ledger::RowRemoval::Changed);
}

}  // namespace
}  // namespace ledger_test

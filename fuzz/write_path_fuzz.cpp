// The write path over a fuzzed data folder: the presses of both programs
// (entries, card purchases, deletions, corrections, the settings program's
// debits with their copies into the chosen month files, its deletes, cards,
// budget and closing day), each with one write or sync of the file layer
// failed (or cut short) where the input says, or with the other program
// appending to a record in the middle of a write.  After each press an
// oracle, not only the sanitizers, judges the folder:
//  - every file is byte-identical to before the press or to what the same
//    press makes without a fault (run in a twin copy of the folder);
//  - a failed press leaves every file as before, files it made gone;
//  - a failed press, retried without a fault, ends exactly as one success
//    (a retry never doubles an entry);
//  - a press that reports success, or met no fault, ends as the twin;
//  - a delete or correction of a row the window no longer shows as stored
//    writes nothing;
//  - the other program's append is never lost (the record lock).
// Only a failure that says a record could not be put back is exempt.
//
// Input, read front to back (missing bytes read as 0):
//   the month (low 4 bits) and, with bit 7, a folder of the input's own
//   (otherwise kUsualFolder, so that a few bytes already make presses):
//     closing day, 2 bytes of files (9 bits: expense, income and card file
//     of the month and the next two left out; bit 9 a yearly debit on the
//     5th of the month; bit 10 no category files; bit 11 no yearly table;
//     bit 12 no settings file), 2 cards (name flag,
//     closing day, debit day), the card debit table (count, 3 x day,
//     amount, card), the monthly debit table (count, 2 x day, amount),
//     patches (n, then n x file, day, count, entries, flags), a cut (file,
//     length / 97);
//   then presses of 8 bytes each, what matters most first: kind, day,
//   fault (mode in bits 0-2, errno in bits 3-4, the write or sync it hits
//   in bits 5-7, plus 8 x the low 4 bits of the next byte), other program
//   (bit 7; the write or sync of a month file it interrupts in bits 0-2;
//   its day in bits 3-6: 0-7 the press's own day, the debit's day for a
//   debit, 8-15 days 1-8; with the other program, no fault), flags (bit 0
//   income, bits 1-2 how the per-file questions are answered: all, the
//   first, every other, none; bit 3 the row shown is stale; bits 4-5 card,
//   0 for the first; bits 6-7 the month of a yearly debit), row, amount
//   (2 bytes).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "fuzz/folder.h"
#include "ledger/accounting.h"
#include "ledger/data_files.h"
#include "ledger/debit_copy.h"
#include "ledger/entries.h"
#include "ledger/errors.h"
#include "ledger/month_files.h"
#include "ledger/record_file.h"
#include "ledger/setup_tables.h"
#include "ledger/table_rows.h"
#include "ledger/text.h"

namespace {

using namespace ledger;
using Bytes = std::vector<std::uint8_t>;
using Folder = std::map<std::string, Bytes>;

constexpr std::int32_t kYear = 2024;

// ---- the input ----

struct Input {
  const std::uint8_t* data;
  std::size_t size, at = 0;
  std::uint8_t Byte() { return at < size ? data[at++] : 0; }
  std::int8_t Signed() { return static_cast<std::int8_t>(Byte()); }
  bool Done() const { return at >= size; }
};

// ---- the operations ----

struct Args {
  Date date;  // the calendar's date
  std::int32_t amount = 0;
  std::int32_t row = 0;  // 1-based row of the table or day list (may be out of range)
  bool income = false;
  std::int32_t card = 0;      // 1..2, 0: the chooser was cancelled
  std::int32_t debitDay = 0;  // as typed into a debit, or held by a table: 0, 32, negative...
  std::int32_t debitMonth = 1;  // of a yearly debit
  int choice = 0;     // how the per-file question is answered: all, the first, every other, none
  bool stale = false;  // the window shows the row as it was before another window changed it
};

// What the oracle needs to know of a press's result: whether it wrote.
struct Outcome {
  bool written = false;
};

Side SideOf(const Args& a) { return a.income ? Side::Income : Side::Expense; }

// A table as a window shows it: read without making it (a missing one shows
// its defaults), so that looking makes no file the oracle would blame on the
// press.
template <class Table>
Table ReadShown(const DataFileLayout& layout) {
  if (FileExists(layout.name)) return ReadDataRecord<Table>(layout, 0, false);
  const auto bytes = layout.defaultRecord();
  return DecodeRecord<Table>(std::span<const std::uint8_t, Table::kSize>(bytes.data(), Table::kSize));
}

// The category names the main window shows: read when the folder is made
// (nothing when its files are missing); no press changes them.
std::optional<CategoryFiles> shownCategories;

PressContext Context(const Args& a) { return {a.date, a.date, shownCategories ? &*shownCategories : nullptr}; }

// The day's record the window listed: read before the press (nothing when
// its files are missing), or, stale, changed meanwhile by another window.
DayRecord ListedDay(const Args& a) {
  try {
    const DayRecords records = ReadDayRecords(a.date);
    return a.income ? records.income : records.expense;
  } catch (const Error&) {
    return DayRecord{};
  }
}

// A row as another window left it: its amount changed, or the row after it
// moved up into its place (the row was deleted there).
template <class Table>
void MakeStale(Table& shown, int r) {
  using C = TableColumns<Table>;
  if (r < 1 || r > C::Used(shown)) return;
  auto& amounts = std::get<std::tuple_size_v<std::remove_const_t<decltype(C::kColumns)>> - 1>(C::kColumns);
  if (r < C::Used(shown) && (shown.*amounts)[r - 1] % 2 == 0)
    RemoveShownRow(shown, r, RowAt(shown, r));
  else
    (shown.*amounts)[r - 1] += 1;
}

ShownRow ShownDayRow(const Args& a) {
  DayRecord listed = ListedDay(a);
  if (a.stale) MakeStale(listed, a.row);
  return RowAt(listed, a.row);
}

TypedEntry Typed(const Args& a, const char* major) { return {major, "mid", "", a.amount}; }

// The account book's presses, as its windows make them.
Outcome Entry(const Args& a) {
  const PressContext ctx = Context(a);
  return {AddEntry(SideOf(a), ctx, Typed(a, "entry")).Written()};
}

Outcome CardPurchase(const Args& a) {
  const PressContext ctx = Context(a);
  return {PurchaseWithCard(a.card, ctx, Typed(a, "card")).Written()};
}

Outcome Delete(const Args& a) {
  const PressContext ctx = Context(a);
  return {DeleteEntry(SideOf(a), a.row, ShownDayRow(a), ctx).Written()};
}

// The amount is asked between the two calls.
Outcome Correct(const Args& a) {
  const PressContext ctx = Context(a);
  const ShownRow row = ShownDayRow(a);
  if (StartCorrection(SideOf(a), a.row, row, a.date).refusal != Refusal::None) return {};
  return {CorrectAmount(SideOf(a), a.row, row, a.amount, ctx).Written()};
}

// The per-file questions of a debit copy, answered as the input says.
ChooseFiles Chooser(const Args& a) {
  return [choice = a.choice](const std::vector<MonthFileId>& offered) {
    int asked = 0;
    return ChooseMonthFiles(offered, [&](const std::string&) {
      const int n = asked++;
      switch (choice) {
        case 0: return ReflectAnswer::All;
        case 1: return n == 0 ? ReflectAnswer::Yes : ReflectAnswer::Cancel;
        case 2: return n % 2 == 0 ? ReflectAnswer::No : ReflectAnswer::Yes;
        default: return ReflectAnswer::Cancel;
      }
    });
  };
}

DebitEntry Debit(const Args& a) { return {a.debitDay, "debit", "", "", a.amount}; }

Outcome MonthlyDebit(const Args& a) { return {AddMonthlyDebit(Debit(a), Chooser(a)).Written()}; }
Outcome YearlyDebit(const Args& a) { return {AddYearlyDebit(a.debitMonth, Debit(a), Chooser(a)).Written()}; }

Outcome CardDebit(const Args& a) {
  CardDebitInput input;
  input.chosenCard = a.card;
  if (a.card >= 1) input.cardText = ReadShown<CardTable>(files::Cards).CardName[a.card - 1].Text();
  input.majorName = "cdebit";
  input.amount = a.amount;
  return {AddCardDebit(input, Chooser(a)).Written()};
}

// The table the settings window shows, read before the press.
template <class Table>
Table ShownTable(const DataFileLayout& layout, const Args& a) {
  Table shown = ReadShown<Table>(layout);
  if (a.stale) MakeStale(shown, a.row);
  return shown;
}

Outcome DeleteMonthly(const Args& a) {
  return {DeleteMonthlyDebit(a.row, ShownTable<MonthlyDebitTable>(files::MonthlyDebits, a)).Written()};
}
Outcome DeleteYearly(const Args& a) {
  return {DeleteYearlyDebit(a.row, ShownTable<YearlyDebitTable>(files::YearlyDebits, a)).Written()};
}
Outcome DeleteCardDebitRow(const Args& a) {
  return {DeleteCardDebit(a.row, ShownTable<CardDebitTable>(files::CardDebits, a)).Written()};
}

Outcome Register(const Args& a) {
  return {RegisterCard(a.card == 2 ? "JCB" : a.card == 1 ? "VISA" : "DC", a.debitDay, 1 + a.date.day % 28).Written()};
}
Outcome DeleteCardRow(const Args& a) {
  CardTable shown = ReadShown<CardTable>(files::Cards);
  if (a.stale && a.row >= 1 && a.row <= kMaxCards) shown.CardDebitDay[a.row - 1] += 1;
  return {DeleteCard(a.row, shown).Written()};
}
Outcome Budget(const Args& a) { return {SetBudget(1 + a.row % kMaxCategories, std::to_string(a.amount)).Written()}; }
Outcome ClosingDay(const Args& a) { return {SetClosingDay(a.debitDay).Written()}; }

// The row a delete or correction acts on, in the folder before the press,
// and whether the row shown is no longer it: such a press writes nothing.
using StaleCheck = bool (*)(const Args&);

template <class Table>
bool StaleTableRow(const DataFileLayout& layout, const Args& a) {
  Table stored = ReadShown<Table>(layout);
  Table shown = stored;
  MakeStale(shown, a.row);
  const auto row = RowAt(shown, a.row);
  return a.stale && row && row != RowAt(stored, a.row);
}
bool StaleDayRow(const Args& a) {
  const DayRecord stored = ListedDay(a);
  DayRecord shown = stored;
  MakeStale(shown, a.row);
  const auto row = RowAt(shown, a.row);
  return a.stale && row && row != RowAt(stored, a.row);
}
bool StaleCardRow(const Args& a) { return a.stale && a.row >= 1 && a.row <= kMaxCards; }

// The operations as the presses make them: each calls what its press calls.
struct Operation {
  const char* name;
  Outcome (*run)(const Args&);
  StaleCheck stale = nullptr;  // for the presses that act on a row shown
  bool debitCopy = false;      // its own day is the debit's
};
const Operation kOperations[] = {
    {"entry", Entry},
    {"card purchase", CardPurchase},
    {"delete", Delete, StaleDayRow},
    {"correct", Correct, StaleDayRow},
    {"monthly debit", MonthlyDebit, nullptr, true},
    {"yearly debit", YearlyDebit, nullptr, true},
    {"card debit", CardDebit, nullptr, true},
    {"delete monthly debit", DeleteMonthly,
     [](const Args& a) { return StaleTableRow<MonthlyDebitTable>(files::MonthlyDebits, a); }},
    {"delete yearly debit", DeleteYearly,
     [](const Args& a) { return StaleTableRow<YearlyDebitTable>(files::YearlyDebits, a); }},
    {"delete card debit", DeleteCardDebitRow,
     [](const Args& a) { return StaleTableRow<CardDebitTable>(files::CardDebits, a); }},
    {"register card", Register},
    {"delete card", DeleteCardRow, StaleCardRow},
    {"budget", Budget},
    {"closing day", ClosingDay},
};
constexpr std::size_t kOperationCount = sizeof kOperations / sizeof kOperations[0];

// ---- folders ----

std::string& Root() {
  static std::string root;
  return root;
}
std::string Twin(char which) { return Root() + "/" + which; }

void Enter(char which) {
  if (::chdir(Twin(which).c_str()) != 0) std::abort();
}

using fuzz_folder::Names;

Folder Snapshot() {
  Folder folder;
  for (const std::string& name : Names()) {
    Bytes& bytes = folder[name];
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) std::abort();
    bytes.resize(static_cast<std::size_t>(st.st_size));
    if (!bytes.empty() && ::pread(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) std::abort();
    ::close(fd);
  }
  return folder;
}

void Restore(const Folder& folder) {
  fuzz_folder::Clear();
  for (const auto& [name, bytes] : folder) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 || (!bytes.empty() && ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())))
      std::abort();
    ::close(fd);
  }
}

const Bytes* Find(const Folder& folder, const std::string& name) {
  const auto it = folder.find(name);
  return it == folder.end() ? nullptr : &it->second;
}
bool Same(const Bytes* a, const Bytes* b) { return a == b || (a && b && *a == *b); }

// ---- the fault hook and the other program ----

struct Plan {
  int mode = 0;  // 0 none, 1 fail, 2 short then fail, 3 short only, 4 fail from there on
  int at = 0;
  int error = ENOSPC;
  int otherAt = -1;  // the write or sync of a month file during which the other program appends
  int otherDay = 0;
  std::int32_t otherAmount = 0;  // its entry's amount, one of its own in each press
  // What happened.
  int calls = 0, monthCalls = 0;
  bool fired = false, inOther = false;
  struct Append {
    std::string fileName;
    int day = 0;
  };
  std::optional<Append> other, otherWaits;
};
Plan plan;

// The other program appends one entry to a day, in its own batch.
void OtherAppends(const std::string& fileName, int day, std::int32_t amount) {
  plan.inOther = true;
  try {
    RecordFile file = RecordFile::Open(fileName, DayRecord::kSize);
    WriteBatch batch;
    ModifyDay(batch, file, day, [amount](DayRecord& record) { return AppendDayEntry(record, "other", "", "", {}, amount); });
    batch.Commit();
    file.Close();
  } catch (const Error&) {
  }
  plan.inOther = false;
}

// Whether another handle holds the lock of the day's record.
bool DayLocked(const std::string& fileName, int day) {
  const int fd = ::open(fileName.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(day - 1) * static_cast<off_t>(DayRecord::kSize);
  fl.l_len = static_cast<off_t>(DayRecord::kSize);
  const bool locked = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
  ::close(fd);
  return locked;
}

long Hook(FileOperation operation, const std::string& fileName, std::size_t size) {
  const long pass = operation == FileOperation::Write ? static_cast<long>(size) : 0;
  if (plan.inOther) return pass;
  const int n = plan.calls++;
  // Only into a month file that is there: the other program opens it.
  if ((operation == FileOperation::Write || operation == FileOperation::Sync) && ParseMonthFileName(fileName) &&
      plan.monthCalls++ == plan.otherAt && !plan.other) {
    // The other program writes now, or, when the lock is held, as soon as
    // it is let go: after this operation.
    plan.other = Plan::Append{fileName, plan.otherDay};
    if (DayLocked(fileName, plan.otherDay))
      plan.otherWaits = plan.other;
    else
      OtherAppends(fileName, plan.otherDay, plan.otherAmount);
    return pass;
  }
  const bool write = operation == FileOperation::Write;
  switch (plan.mode) {
    case 1:
      if (n == plan.at) break;
      return pass;
    case 2:
      if (n == plan.at && write && size > 1) {
        plan.fired = true;
        return static_cast<long>(size / 2);
      }
      if (n == plan.at || (n == plan.at + 1 && plan.fired)) break;
      return pass;
    case 3:
      if (n == plan.at && write && size > 1) {
        plan.fired = true;
        return static_cast<long>(size / 3);
      }
      return pass;
    case 4:
      if (n >= plan.at) break;
      return pass;
    default:
      return pass;
  }
  plan.fired = true;
  return -plan.error;
}

// HB_FUZZ_TRACE=1: one line per press, to see what an input does.
bool Tracing() {
  static const bool trace = std::getenv("HB_FUZZ_TRACE") != nullptr;
  return trace;
}

// A month file's bytes from its 31 records.  Records the creators leave
// empty are copied from one encoding: encoding every record costs more than
// the presses under test.
Bytes EncodeMonth(const std::array<DayRecord, kDaysPerMonthFile>& days) {
  static const auto empty = EncodeRecord(DayRecord{});
  Bytes bytes(DayRecord::kSize * kDaysPerMonthFile);
  for (std::size_t d = 0; d < days.size(); ++d) {
    std::uint8_t* at = bytes.data() + d * DayRecord::kSize;
    if (days[d].Count == 0)
      std::memcpy(at, empty.data(), empty.size());
    else
      days[d].Encode(std::span<std::uint8_t, DayRecord::kSize>(at, DayRecord::kSize));
  }
  return bytes;
}

struct Result {
  Outcome outcome;
  bool failed = false;
  bool kept = true;  // false: the error says a record could not be put back
  std::string message;
};

Result Run(const Operation& op, const Args& args) {
  Result result;
  try {
    result.outcome = op.run(args);
  } catch (const Error& e) {
    result.failed = true;
    result.message = e.what();
    result.kept = result.message.find("戻せませんでした") == std::string::npos &&
                  result.message.find("取り消せませんでした") == std::string::npos;
  }
  return result;
}

void RemoveFolders() {
  for (const char which : {'a', 'b'}) {
    Enter(which);
    fuzz_folder::Clear();
  }
  if (::chdir("/") == 0) {
    for (const char which : {'a', 'b'}) ::rmdir(Twin(which).c_str());
    ::rmdir(Root().c_str());
  }
}

// A finding ends the run without its exit handlers: the folders go first.
[[noreturn]] void Finding(const char* what, const Operation& op, const std::string& file, const Result& r) {
  std::fprintf(stderr, "write_path: %s after %s (file %s, fault mode %d at call %d of %d, fired %d, other %s)\n%s\n",
               what, op.name, file.c_str(), plan.mode, plan.at, plan.calls, plan.fired,
               plan.other ? (plan.other->fileName + " day " + std::to_string(plan.other->day)).c_str() : "none",
               r.message.c_str());
  RemoveFolders();
  __builtin_trap();
}

void RequireSame(const Folder& got, const Folder& want, const char* what, const Operation& op, const Result& r) {
  for (const auto& [name, bytes] : got)
    if (!Same(&bytes, Find(want, name))) Finding(what, op, name, r);
  for (const auto& [name, bytes] : want)
    if (!Find(got, name)) Finding(what, op, name, r);
}

// ---- the folder from the input ----

const MonthKind kKinds[] = {MonthKind::Expense, MonthKind::Income, MonthKind::Card};

// Closing day 25; VISA closing on 15, debited on 10; JCB 20 and 27; a card
// debit on 10 and a bank debit on 27; every month file there, day 3 of the
// month's expenses with three entries, the first a card purchase marker.
const std::uint8_t kUsualFolder[] = {25, 0, 0, 0, 15, 10, 0, 20, 27, 1, 10, 45, 0, 0, 0, 0, 0, 0, 0,
                                     1,  27, 80, 0, 0, 1, 0, 2, 3, 3, 3, 0};

void MakeFolder(Input& in, std::int32_t month) {
  SettingsRecord settings;
  settings.ClosingDay = in.Signed();
  WriteDataRecord(files::Settings, settings);
  const unsigned leftOut = in.Byte() | static_cast<unsigned>(in.Byte()) << 8;

  CardTable cards;
  for (std::size_t k = 0; k < 2; ++k) {
    if ((in.Byte() & 1) == 0) cards.CardName[k].Set(k == 0 ? std::string_view("VISA") : std::string_view("JCB"));
    cards.CardClosingDay[k] = in.Signed();
    cards.CardDebitDay[k] = in.Signed();
  }
  WriteDataRecord(files::Cards, cards);
  CardDebitTable cardDebits;
  cardDebits.Count = in.Signed();
  for (std::size_t l = 0; l < 3; ++l) {
    cardDebits.Day[l] = in.Signed();
    cardDebits.Amount[l] = in.Signed() * 100;
    cardDebits.MajorName[l].Set(std::string_view("cdebit"));
    cardDebits.CardName[l].Set(cards.CardName[in.Byte() & 1].View());
  }
  WriteDataRecord(files::CardDebits, cardDebits);
  MonthlyDebitTable monthly;
  monthly.Count = in.Signed();
  for (std::size_t l = 0; l < 2; ++l) {
    monthly.Day[l] = in.Signed();
    monthly.Amount[l] = in.Signed() * 100;
    monthly.MajorName[l].Set(std::string_view("mdebit"));
  }
  WriteDataRecord(files::MonthlyDebits, monthly);
  // The yearly table and the category files only when the input asks:
  // without them the presses make them, or refuse.
  if (leftOut & 1 << 9) {
    YearlyDebitTable yearly;
    yearly.Count = 1;
    yearly.Month[0] = month;
    yearly.Day[0] = 5;
    yearly.MajorName[0].Set(std::string_view("ydebit"));
    yearly.Amount[0] = 1200;
    WriteDataRecord(files::YearlyDebits, yearly);
  }
  if (!(leftOut & 1 << 10))
    for (const DataFileLayout* layout : {&files::ExpenseMajors, &files::ExpenseMiddles, &files::ExpenseMinors,
                                         &files::IncomeMajors, &files::IncomeMiddles, &files::IncomeMinors})
      if (!CreateFileAtomically(layout->name, DefaultContents(*layout), layout->permissions)) std::abort();

  // The month files, as their creators make them, then patched.
  std::vector<std::pair<std::string, Bytes>> months;
  YearMonth ym{kYear, month};
  for (int m = 0; m < 3; ++m, ym = NextMonth(ym))
    for (int k = 0; k < 3; ++k) {
      Bytes bytes;
      if ((leftOut >> (m * 3 + k) & 1) == 0) bytes = EncodeMonth(SeedMonth(kKinds[k], ym.month));
      months.emplace_back(MonthFileName(ym.year, ym.month, kKinds[k]), std::move(bytes));
    }
  for (int patches = in.Byte() % 8; patches > 0; --patches) {
    Bytes& bytes = months[in.Byte() % months.size()].second;
    const std::size_t day = in.Byte() % kDaysPerMonthFile;
    const std::int8_t count = in.Signed();
    const int entries = in.Byte() % (kMaxDayEntries + 1);
    const std::uint8_t flags = in.Byte();
    if (bytes.empty()) continue;
    const std::span<std::uint8_t, DayRecord::kSize> at(bytes.data() + day * DayRecord::kSize, DayRecord::kSize);
    DayRecord record = DecodeRecord<DayRecord>(at);
    for (int i = 0; i < entries; ++i) {
      const auto e = static_cast<std::size_t>(i);
      record.MajorName[e].Set(std::string_view(i % 2 ? "p" : "q"));
      record.Amount[e] = (flags & 1) && i % 3 == 0 ? 0 : 100 * (i + 1);  // card purchase markers
      if (flags & 2) record.CardName[e].Set(std::string_view("VISA"));
    }
    record.Count = count;
    record.Encode(at);
  }
  if (const std::uint8_t cut = in.Byte()) {
    Bytes& bytes = months[cut % months.size()].second;
    const std::size_t length = static_cast<std::size_t>(in.Byte()) * 97;
    if (length < bytes.size()) bytes.resize(length);
  }
  for (const auto& [name, bytes] : months)
    if (!bytes.empty() && !CreateFileAtomically(name, bytes)) std::abort();
  // A folder whose yearly table or settings were never made (copied month
  // files): whoever needs them first makes them.
  if (leftOut & 1 << 11) ::unlink(files::YearlyDebits.name);
  if (leftOut & 1 << 12) ::unlink(files::Settings.name);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/hb_write.XXXXXX");
  if (!::mkdtemp(pattern.data())) std::abort();
  Root() = pattern;
  for (const char which : {'a', 'b'})
    if (::mkdir(Twin(which).c_str(), 0700) != 0) std::abort();
  std::atexit(RemoveFolders);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  Input in{data, size};
  const std::uint8_t first = in.Byte();
  const std::int32_t month = 1 + (first & 15) % 12;
  Enter('a');
  fuzz_folder::Clear();
  if (first & 0x80) {
    MakeFolder(in, month);
  } else {
    Input usual{kUsualFolder, sizeof kUsualFolder};
    MakeFolder(usual, month);
  }
  try {
    shownCategories = ReadCategoryFiles(false);
  } catch (const Error&) {
    shownCategories.reset();
  }
  Folder before = Snapshot();
  Folder twin;  // what the twin holds
  bool twinReady = false;

  for (int count = 0; count < 8 && !in.Done(); ++count) {
    const Operation& op = kOperations[in.Byte() % kOperationCount];
    Args args;
    const std::uint8_t day = in.Byte();
    args.date = {kYear, month, 1 + day % DaysInMonth(kYear, month)};
    args.debitDay = static_cast<std::int8_t>(day) + 1;  // as a table may hold it: 0, 32, negative...
    const std::uint8_t fault = in.Byte();
    const std::uint8_t other = in.Byte();
    const std::uint8_t flags = in.Byte();
    args.income = flags & 1;
    args.choice = (flags >> 1) & 3;
    args.stale = flags & 8;
    args.card = ((flags >> 4) & 3) ^ 1;  // 0: the chooser was cancelled
    YearMonth debitMonth{kYear, month};
    for (int m = (flags >> 6) % 3; m > 0; --m) debitMonth = NextMonth(debitMonth);
    args.debitMonth = debitMonth.month;
    args.row = in.Byte() % (kMaxDayEntries + 2);
    args.amount = static_cast<std::int16_t>(in.Byte() | in.Byte() << 8) * 7;
    std::int32_t ownDay = args.date.day;
    if (op.debitCopy) {
      ownDay = args.debitDay;
      if (op.run == CardDebit && args.card >= 1) ownDay = ReadShown<CardTable>(files::Cards).CardDebitDay[args.card - 1];
    }

    plan = Plan{};
    // Not a multiple of 7, and above every amount an input writes: the other
    // program's entry of this press is never one the windows show.
    plan.otherAmount = 1000001 + count;
    if (other & 0x80) {
      plan.otherAt = other & 7;
      plan.otherDay = (other >> 3 & 15) < 8 ? ownDay : (other >> 3 & 15) - 7;
    } else {
      static const int kErrors[] = {ENOSPC, EIO, EDQUOT, EROFS};
      plan.mode = (fault & 7) > 4 ? 1 : fault & 7;
      plan.error = kErrors[(fault >> 3) & 3];
      plan.at = fault >> 5 | (other & 15) << 3;
    }
    // Whether the row acted on is no longer the row shown, from the folder
    // before the press (the other program only appends after it).
    const bool staleRow = op.stale && op.stale(args);

    // The press with its fault, in the folder under test.
    SetFaultHook(Hook);
    const Result result = Run(op, args);
    SetFaultHook({});
    if (plan.otherWaits) OtherAppends(plan.otherWaits->fileName, plan.otherWaits->day, plan.otherAmount);
    const Folder got = Snapshot();

    // The same press without a fault, in the twin.
    Enter('b');
    if (!twinReady || twin != before) Restore(before);
    const Plan faulty = plan;
    plan = Plan{};
    const Result clean = Run(op, args);
    // A row no longer shown is never deleted or changed: nothing is written.
    if (staleRow && (clean.outcome.written || Snapshot() != before)) {
      Enter('a');
      plan = faulty;
      Finding("a press on a row no longer shown changed the files", op, "-", clean);
    }
    if (faulty.other) OtherAppends(faulty.other->fileName, faulty.other->day, faulty.otherAmount);
    twin = Snapshot();
    twinReady = true;
    const Folder& want = twin;
    plan = faulty;
    Enter('a');

    if (Tracing())
      std::fprintf(stderr, "%s day %d row %d%s: %s%s, fault mode %d at %d of %d calls%s, other %s%s\n", op.name,
                   args.date.day, args.row, staleRow ? " (stale)" : "", result.failed ? "failed" : "done",
                   result.outcome.written ? " (written)" : "", plan.mode, plan.at, plan.calls,
                   plan.fired ? " (fired)" : "", plan.other ? plan.other->fileName.c_str() : "none",
                   plan.otherWaits ? " (waited)" : "");
    if (!result.kept) {
      before = got;  // reported as lost: nothing more to hold it to
      continue;
    }
    if (!plan.fired || !result.failed) {
      RequireSame(got, want,
                  plan.fired   ? "a success after a fault differs from one without"
                  : plan.other ? "the other program's append was lost or misplaced"
                               : "differs from the twin",
                  op, result);
      before = got;
      continue;
    }
    // Failed by the fault: every file as before, files the press made gone.
    for (const Folder* f : {&got, static_cast<const Folder*>(&before)})
      for (const auto& [name, bytes] : *f)
        if (!Same(Find(got, name), Find(before, name)))
          Finding(Same(Find(got, name), Find(want, name)) ? "a failed press left its change"
                                                          : "a file is neither as before nor as after",
                  op, name, result);
    // Pressed again, without a fault: one success, never a second copy.
    plan = Plan{};
    const Result again = Run(op, args);
    const Folder retried = Snapshot();
    RequireSame(retried, want, "a retry after a failure differs from one success", op, again);
    before = retried;
  }
  return 0;
}

// The write path over a fuzzed data folder: entries, card purchases,
// deletions, corrections and debit copies, each with one write or sync of
// the file layer failed (or cut short) where the input says, or with the
// other program appending to a record in the middle of a write.  After each
// operation an oracle, not only the sanitizers, judges the folder:
//  - every file is byte-identical to before the operation or to what the
//    same operation makes without a fault (run in a twin copy of the folder);
//  - a failed operation leaves every file as before (a month file it made
//    may stay, as its creator makes it, where today's code makes it first);
//  - a failed operation, retried without a fault, ends exactly as one
//    success (a retry never doubles an entry);
//  - an operation that reports success, or met no fault, ends as the twin;
//  - the other program's append is never lost (the record lock).
// Only a failure that says a record could not be put back is exempt.
//
// Input, read front to back (missing bytes read as 0):
//   the month (low 4 bits) and, with bit 7, a folder of the input's own
//   (otherwise kUsualFolder, so that a few bytes already make presses):
//     closing day, 2 bytes of month files left out (9 bits: expense, income,
//     card of the month and the next two), 2 cards (name flag, closing day,
//     debit day), the card debit table (count, 3 x day, amount, card), the
//     monthly debit table (count, 2 x day, amount), patches (n, then n x
//     file, day, count, entries, flags), a cut (file, length / 97);
//   then operations of 8 bytes each, what matters most first: kind, day,
//   fault (mode in bits 0-2, errno in bits 3-4, the write or sync it hits in
//   bits 5-7), other program (bit 7; the write or sync it interrupts in bits
//   0-2; its day in bits 3-6: 0-7 the operation's own day, the debit's day
//   for a debit copy, 8-15 days 1-8; with the other program, no fault),
//   flags (bit 0 income, bit 1 debit copy of every month, bit 2 card debit,
//   bit 3 also the card files, bits 4-5 card, 0 for the first, bits 6-7 the
//   month a debit copy goes to), entry index, amount (2 bytes).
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
#include <vector>

#include "ledger/accounting.h"
#include "ledger/data_files.h"
#include "ledger/errors.h"
#include "ledger/month_files.h"
#include "ledger/record_file.h"
#include "ledger/text.h"
#include "settings/debit_copy.h"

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
  std::int32_t entry = 0;   // 1-based index in the day's list (may be out of range)
  bool income = false;
  std::int32_t card = 0;    // 1..2, 0: the chooser was cancelled
  std::int32_t debitDay = 0;  // raw, as a debit table may hold it
  std::optional<std::int32_t> debitMonth;  // the months a debit copy goes to
  bool cardDebit = false, alsoCardFiles = false;
};

enum class Outcome { Done, Declined };

// Entry r leaves; the entries after it move up.
void RemoveEntry(DayRecord& record, int r) {
  for (int i = r; i < kMaxDayEntries; ++i) {
    record.MajorName[i - 1] = record.MajorName[i];
    record.MiddleName[i - 1] = record.MiddleName[i];
    record.MinorName[i - 1] = record.MinorName[i];
    record.CardName[i - 1] = record.CardName[i];
    record.SpareText[i - 1] = record.SpareText[i];
    record.Amount[i - 1] = record.Amount[i];
  }
  const int last = kMaxDayEntries - 1;
  for (auto* texts : {&record.MajorName, &record.MiddleName, &record.MinorName, &record.CardName, &record.SpareText})
    (*texts)[last].Set({});
  record.Amount[last] = 0;
  record.Count = record.UsedCount() - 1;
}

bool SameEntry(const DayRecord& a, const DayRecord& b, int r) {
  const auto i = static_cast<std::size_t>(r - 1);
  return a.MajorName[i].View() == b.MajorName[i].View() && a.MiddleName[i].View() == b.MiddleName[i].View() &&
         a.MinorName[i].View() == b.MinorName[i].View() && a.CardName[i].View() == b.CardName[i].View() &&
         a.Amount[i] == b.Amount[i];
}

// What the account book's handlers write today, press by press.
Outcome Entry(const Args& a) {
  const MonthKind kind = a.income ? MonthKind::Income : MonthKind::Expense;
  RecordFile file = OpenMonthFile(a.date.year, a.date.month, kind);
  if (ReadDayToChange(file, a.date.day).Full()) return Outcome::Declined;
  WriteBatch batch;
  if (!ModifyDay(batch, file, a.date.day,
                 [&](DayRecord& day) { return AppendDayEntry(day, "entry", "mid", "", {}, a.amount); }))
    return Outcome::Declined;
  batch.Commit();
  file.Close();
  return Outcome::Done;
}

Outcome CardPurchase(const Args& a) {
  if (a.card < 1 || a.card > kMaxCards) return Outcome::Declined;
  RecordFile expenseFile = OpenMonthFile(a.date.year, a.date.month, MonthKind::Expense);
  if (ReadDayToChange(expenseFile, a.date.day).Full()) return Outcome::Declined;
  const auto cards = ReadDataRecord<CardTable>(files::Cards);
  const auto k = static_cast<std::size_t>(a.card - 1);
  const std::int32_t closing = cards.CardClosingDay[k], debitDay = cards.CardDebitDay[k];
  const auto isDay = [](std::int32_t d) { return d >= 1 && d <= kDaysPerMonthFile; };
  if (cards.CardName[k].Empty() || !isDay(closing) || !isDay(debitDay)) throw IoError(files::Cards.name, EINVAL, "");
  YearMonth debitMonth = NextMonth({a.date.year, a.date.month});
  if (a.date.day > closing) debitMonth = NextMonth(debitMonth);
  RecordFile debitFile = OpenOrCreateMonthFile(debitMonth.year, debitMonth.month, MonthKind::Expense);
  if (ReadDayToChange(debitFile, debitDay).Full()) return Outcome::Declined;
  RecordFile cardFile = OpenOrCreateMonthFile(debitMonth.year, debitMonth.month, MonthKind::Card);
  if (ReadDayToChange(cardFile, debitDay).Full()) return Outcome::Declined;
  const std::string_view cardName = cards.CardName[k].View();
  WriteBatch batch;
  const bool written =
      ModifyDay(batch, debitFile, debitDay,
                [&](DayRecord& day) { return AppendDayEntry(day, "card", "", "", cardName, a.amount); }) &&
      ModifyDay(batch, cardFile, debitDay,
                [&](DayRecord& day) { return AppendDayEntry(day, "card", "", "", {}, a.amount); }) &&
      ModifyDay(batch, expenseFile, a.date.day,
                [&](DayRecord& day) { return AppendDayEntry(day, "card", "", "", cardName, 0); });
  if (!written) {
    if (!batch.Undo()) throw Error("引き落としの記録を取り消せませんでした");
    return Outcome::Declined;
  }
  batch.Commit();
  return Outcome::Done;
}

Outcome Delete(const Args& a) {
  const MonthKind kind = a.income ? MonthKind::Income : MonthKind::Expense;
  RecordFile file = OpenMonthFile(a.date.year, a.date.month, kind);
  const DayRecord shown = ReadDay(file, a.date.day);  // the list the window showed
  WriteBatch batch;
  if (!ModifyDay(batch, file, a.date.day, [&](DayRecord& day) {
        if (a.entry < 1 || a.entry > day.UsedCount() || a.entry > shown.UsedCount() || !SameEntry(day, shown, a.entry))
          return false;
        RemoveEntry(day, a.entry);
        return true;
      }))
    return Outcome::Declined;
  batch.Commit();
  return Outcome::Done;
}

Outcome Correct(const Args& a) {
  const MonthKind kind = a.income ? MonthKind::Income : MonthKind::Expense;
  RecordFile file = OpenOrCreateMonthFile(a.date.year, a.date.month, kind);
  const DayRecord shown = ReadDayToChange(file, a.date.day);
  if (a.entry < 1 || a.entry > shown.UsedCount()) return Outcome::Declined;
  if (!a.income && shown.IsCardPurchaseMarker(a.entry)) return Outcome::Declined;
  WriteBatch batch;
  if (!ModifyDay(batch, file, a.date.day, [&](DayRecord& day) {
        if (a.entry > day.UsedCount() || !SameEntry(day, shown, a.entry)) return false;
        if (!a.income && day.IsCardPurchaseMarker(a.entry)) return false;
        day.Amount[static_cast<std::size_t>(a.entry - 1)] = a.amount;
        return true;
      }))
    return Outcome::Declined;
  batch.Commit();
  return Outcome::Done;
}

// Set (HB_FUZZ_WHOLE_PRESS=1) to offer debit copying what the settings
// program offers it: every month's files and card files it has to make.
// Today that is one batch per month file, and a card file made outside the
// batch, so a failure part-way keeps what came before and a retry doubles it.
bool WholePress() {
  static const bool whole = [] {
    const char* v = std::getenv("HB_FUZZ_WHOLE_PRESS");
    return v && *v == '1';
  }();
  return whole;
}

Outcome DebitCopy(const Args& a) {
  hbsetup::ReflectHooks hooks;
  hooks.ask = [](const std::string&) { return hbsetup::ReflectAnswer::All; };
  hooks.tell = [](const std::string&) {};
  hbsetup::DebitEntry entry;
  entry.Day = a.debitDay;
  entry.MajorName = "debit";
  entry.Amount = a.amount;
  std::string cardName;
  if (a.cardDebit && a.card >= 1) cardName = ReadDataRecord<CardTable>(files::Cards).CardName[a.card - 1].View();
  std::optional<std::int32_t> month = a.debitMonth;
  bool alsoCardFiles = a.alsoCardFiles && a.cardDebit;
  if (!WholePress()) {
    // One batch today: one month (the folder holds one year) and card files
    // only where they exist.
    if (!month) month = a.date.month;
    if (alsoCardFiles && !FileExists(MonthFileName(a.date.year, *month, MonthKind::Card))) alsoCardFiles = false;
  }
  const auto result = hbsetup::ReflectIntoMonthFiles(month, entry, cardName, alsoCardFiles, hooks);
  return result.changed.empty() ? Outcome::Declined : Outcome::Done;
}

// The operations as a press makes them.  Each entry takes the press's
// arguments and calls what the press calls; when a handler's writes move
// below the window, its entry calls that operation instead and the copies
// above (RemoveEntry, the debit month, the checks) go.  `madeFilesStay`: a
// failed press may leave a month file it made, exactly as its creator makes
// it.  Today the card purchase makes the debit month's files, and the
// correction its day's file when missing, before their batch; once the batch
// makes them the flag goes, and a failure leaves every file as before.
struct Operation {
  const char* name;
  Outcome (*run)(const Args&);
  bool madeFilesStay;
};
const Operation kOperations[] = {
    {"entry", Entry, false},    {"card purchase", CardPurchase, true}, {"delete", Delete, false},
    {"correct", Correct, true}, {"debit copy", DebitCopy, false},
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

std::vector<std::string> Names() {
  DIR* dir = ::opendir(".");
  if (!dir) std::abort();
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names.push_back(entry->d_name);
  ::closedir(dir);
  return names;
}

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
  for (const std::string& name : Names()) ::unlink(name.c_str());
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
  int otherAt = -1;  // the hooked call during which the other program appends
  int otherDay = 0;
  // What happened.
  int calls = 0;
  bool fired = false, inOther = false;
  std::optional<std::pair<std::string, int>> other, otherWaits;
};
Plan plan;

// The other program appends one entry to a day, in its own batch.
void OtherAppends(const std::string& fileName, int day) {
  plan.inOther = true;
  try {
    RecordFile file = RecordFile::Open(fileName, DayRecord::kSize);
    WriteBatch batch;
    ModifyDay(batch, file, day, [](DayRecord& record) { return AppendDayEntry(record, "other", "", "", {}, 4242); });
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
  if (n == plan.otherAt && !plan.other && ParseMonthFileName(fileName)) {
    // The other program writes now, or, when the lock is held, as soon as
    // it is let go: after this operation.
    plan.other = {fileName, plan.otherDay};
    if (DayLocked(fileName, plan.otherDay))
      plan.otherWaits = plan.other;
    else
      OtherAppends(fileName, plan.otherDay);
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

// A month file as its creator makes it from the tables now in the folder;
// nothing for any other name.
Bytes Made(const std::string& name) {
  const auto id = ParseMonthFileName(name);
  return id ? EncodeMonth(SeedMonth(id->kind, id->month)) : Bytes{};
}

struct Result {
  bool failed = false;
  bool kept = true;  // false: the error says a record could not be put back
  std::string message;
};

Result Run(const Operation& op, const Args& args) {
  Result result;
  try {
    op.run(args);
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
    for (const std::string& name : Names()) ::unlink(name.c_str());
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
               plan.other ? (plan.other->first + " day " + std::to_string(plan.other->second)).c_str() : "none",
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
  for (const std::string& name : Names()) ::unlink(name.c_str());
  if (first & 0x80) {
    MakeFolder(in, month);
  } else {
    Input usual{kUsualFolder, sizeof kUsualFolder};
    MakeFolder(usual, month);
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
    const std::int32_t ownDay = op.run == DebitCopy ? args.debitDay : args.date.day;
    const std::uint8_t fault = in.Byte();
    const std::uint8_t other = in.Byte();
    const std::uint8_t flags = in.Byte();
    args.income = flags & 1;
    YearMonth debitMonth{kYear, month};
    for (int m = (flags >> 6) % 3; m > 0; --m) debitMonth = NextMonth(debitMonth);
    if (!(flags & 2)) args.debitMonth = debitMonth.month;
    args.cardDebit = flags & 4;
    args.alsoCardFiles = flags & 8;
    args.card = ((flags >> 4) & 3) ^ 1;  // 0: the chooser was cancelled
    args.entry = in.Byte() % (kMaxDayEntries + 2);
    args.amount = static_cast<std::int16_t>(in.Byte() | in.Byte() << 8) * 7;

    plan = Plan{};
    if (other & 0x80) {
      plan.otherAt = other & 7;
      plan.otherDay = (other >> 3 & 15) < 8 ? ownDay : (other >> 3 & 15) - 7;
    } else {
      static const int kErrors[] = {ENOSPC, EIO, EDQUOT, EROFS};
      plan.mode = (fault & 7) > 4 ? 1 : fault & 7;
      plan.error = kErrors[(fault >> 3) & 3];
      plan.at = fault >> 5;
    }

    // The press with its fault, in the folder under test.
    SetFaultHook(Hook);
    const Result result = Run(op, args);
    SetFaultHook({});
    if (plan.otherWaits) OtherAppends(plan.otherWaits->first, plan.otherWaits->second);
    const Folder got = Snapshot();

    // The same press without a fault, in the twin.
    Enter('b');
    if (!twinReady || twin != before) Restore(before);
    const Plan faulty = plan;
    plan = Plan{};
    Run(op, args);
    if (faulty.other) OtherAppends(faulty.other->first, faulty.other->second);
    twin = Snapshot();
    twinReady = true;
    const Folder& want = twin;
    plan = faulty;
    Enter('a');

    if (Tracing())
      std::fprintf(stderr, "%s day %d: %s, fault mode %d at %d of %d calls%s, other %s%s\n", op.name, args.date.day,
                   result.failed ? "failed" : "done", plan.mode, plan.at, plan.calls, plan.fired ? " (fired)" : "",
                   plan.other ? plan.other->first.c_str() : "none", plan.otherWaits ? " (waited)" : "");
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
    // Failed by the fault: every file as before; a month file the press made
    // may stay where the press makes it first, as its creator makes it.
    for (const Folder* f : {&got, static_cast<const Folder*>(&before)})
      for (const auto& [name, bytes] : *f) {
        const Bytes* now = Find(got, name);
        const Bytes* was = Find(before, name);
        if (Same(now, was)) continue;
        if (was || !op.madeFilesStay || !now || *now != Made(name))
          Finding(Same(now, Find(want, name)) ? "a failed press left its change" : "a file is neither as before nor as after",
                  op, name, result);
      }
    // Pressed again, without a fault: one success, never a second copy.
    plan = Plan{};
    const Result again = Run(op, args);
    const Folder retried = Snapshot();
    RequireSame(retried, want, "a retry after a failure differs from one success", op, again);
    before = retried;
  }
  return 0;
}

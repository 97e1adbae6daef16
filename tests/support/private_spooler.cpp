/*
 * Runs a cupsd in a temporary folder and lets tests print to it through the ordinary CUPS client
 * calls. The constructor writes the configuration and points CUPS clients at the private socket;
 * Start launches the daemon and polls that socket. AddQueue then registers a PPD through lpadmin,
 * and WaitForOutput polls Jobs until the PDF can be read. Configuration, socket and output paths
 * all derive from dir_, which keeps them in agreement. The choice of server is process-wide, so of
 * two live objects the later one would receive the requests of both.
 */
#include "tests/support/private_spooler.h"

#include <cups/cups.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QDir>
#include <QFileDevice>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <map>

namespace testsupport {

namespace {

// Every waiting loop gives up after this.
constexpr int kWaitMs = 20000;

// Replaces what the file held, so a queue's PPD can be written again under the same name.
bool Write(const QString& path, const QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(text.toUtf8()) >= 0;
}

// Connecting succeeds only while a process is listening; a socket file that merely exists is not
// enough. The connection is closed at once without sending a request.
bool Answers(const QString& socketPath) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray path = QFile::encodeName(socketPath);
  // Copies at most one byte less than the field holds. As address starts zeroed, the path stays
  // null-terminated.
  std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

struct PaperSize {
  const char* text;
  double width, height;  // points
};
// Keyed by PPD name; text is the label shown to users. Sizes are millimetres / 25.4 * 72: A4's 210
// mm gives 595.28. B5 is the JIS size, 182 x 257 mm, not the smaller ISO one. A name missing here
// makes at() throw in Ppd.
const std::map<QString, PaperSize> kPapers = {
    {"B5", {"JIS B5", 515.91, 728.50}},
    {"A4", {"A4", 595.28, 841.89}},
    {"A5", {"A5", 419.53, 595.28}},
    {"Letter", {"US Letter", 612, 792}},
};

// A PPD for a printer that takes PDF, 5 mm margins on every paper.
QString Ppd(const QString& name, const QStringList& papers, bool customSizes) {
  // The cupsFilter line accepts PDF at cost 0 with "-" for no filter program, so the PDF reaches
  // the device without a conversion for the printer.
  QString text = QStringLiteral(
                     "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                     "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"TESTPDF.PPD\"\n"
                     "*Manufacturer: \"Test\"\n*Product: \"(%1)\"\n*ModelName: \"%1\"\n*ShortNickName: \"%1\"\n"
                     "*NickName: \"%1\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: True\n"
                     "*DefaultColorSpace: RGB\n*FileSystem: False\n*Throughput: \"1\"\n"
                     "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
                     "*cupsFilter: \"application/vnd.cups-pdf 0 -\"\n")
                     .arg(name);
  // 5 mm comes to 14.17 points.
  const double m = 5 / 25.4 * 72;
  // Both keywords need the same choices. The first paper is the default, so papers must not be
  // empty.
  for (const char* key : {"PageSize", "PageRegion"}) {
    text += QStringLiteral("*OpenUI *%1: PickOne\n*OrderDependency: 10 AnySetup *%1\n*Default%1: %2\n")
                .arg(key, papers.front());
    for (const QString& p : papers) text += QStringLiteral("*%1 %2/%3: \"\"\n").arg(key, p, kPapers.at(p).text);
    text += QStringLiteral("*CloseUI: *%1\n").arg(key);
  }
  text += QStringLiteral("*DefaultImageableArea: %1\n*DefaultPaperDimension: %1\n").arg(papers.front());
  for (const QString& p : papers) {
    const PaperSize& s = kPapers.at(p);
    // Left, bottom, right and top of the printable area, measured from the lower left corner. %3
    // fills the first two: A4 gives 14.17 14.17 581.11 827.72.
    text += QStringLiteral("*ImageableArea %1/%2: \"%3 %3 %4 %5\"\n")
                .arg(p, s.text)
                .arg(m, 0, 'f', 2)
                .arg(s.width - m, 0, 'f', 2)
                .arg(s.height - m, 0, 'f', 2);
    text += QStringLiteral("*PaperDimension %1/%2: \"%3 %4\"\n").arg(p, s.text).arg(s.width, 0, 'f', 2).arg(s.height, 0, 'f', 2);
  }
  // Allows 72 to 842 points in width and 72 to 1191 in height, that is from one inch up to A3
  // upright.
  if (customSizes)
    text += QStringLiteral(
                "*VariablePaperSize: True\n*MaxMediaWidth: \"842\"\n*MaxMediaHeight: \"1191\"\n"
                "*HWMargins: %1 %1 %1 %1\n*CustomPageSize True: \"\"\n"
                "*ParamCustomPageSize Width: 1 points 72 842\n*ParamCustomPageSize Height: 2 points 72 1191\n"
                "*ParamCustomPageSize WidthOffset: 3 points 0 0\n*ParamCustomPageSize HeightOffset: 4 points 0 0\n"
                "*ParamCustomPageSize Orientation: 5 int 0 0\n")
                .arg(m, 0, 'f', 2);
  return text;
}

}  // namespace

PrivateSpooler::PrivateSpooler() : dir_(QStringLiteral("/tmp/hbcups-XXXXXX")) {
  // As root the filters run as lp, which must reach the spool.
  QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                         QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                         QFileDevice::ExeOther);
  for (const char* sub : {"conf", "conf/ppd", "spool", "spool/tmp", "cache", "state", "log", "out"})
    QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
  // Only root can have cupsd switch to another user. Otherwise the daemon is configured with the
  // test's own user and group, by number where the system has no name for them.
  const bool root = ::geteuid() == 0;
  QString user = QStringLiteral("lp"), groupName = QStringLiteral("lp"), system = QStringLiteral("root");
  if (!root) {
    const passwd* pw = ::getpwuid(::geteuid());
    const struct group* gr = ::getgrgid(::getegid());
    user = pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(::geteuid());
    groupName = gr ? QString::fromLocal8Bit(gr->gr_name) : QString::number(::getegid());
    system = groupName;
  }
  const QString d = dir_.path();
  // FileDevice Yes is needed because the queues print to file: URIs.
  Write(Path("conf/cups-files.conf"),
        QStringLiteral("ServerRoot %1/conf\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                       "DocumentRoot /usr/share/cups/doc-root\nRequestRoot %1/spool\nTempDir %1/spool/tmp\n"
                       "CacheDir %1/cache\nStateDir %1/state\nAccessLog %1/log/access_log\n"
                       "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\nPrintcap %1/printcap\n"
                       "FileDevice Yes\nUser %2\nGroup %3\nSystemGroup %4\n")
            .arg(d, user, groupName, system));
  // Requests need no password, so lpadmin runs unattended. PreserveJobHistory keeps finished jobs
  // listed, which WaitForOutput relies on to see that a job completed.
  Write(Path("conf/cupsd.conf"),
        QStringLiteral("Listen %1\nLogLevel info\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                       "DirtyCleanInterval 0\nPreserveJobHistory Yes\n"
                       "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                       "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n</Policy>\n")
            .arg(Socket()));
  ::setenv("CUPS_SERVER", QFile::encodeName(Socket()).constData(), 1);
  // The environment variable reaches programs started later, such as lpadmin; this call covers the
  // CUPS functions used in this process.
  cupsSetServer(QFile::encodeName(Socket()).constData());
}

// The daemon is stopped before the members go, because dir_ removes the folder it works in.
// Passing null returns the library to its default server.
PrivateSpooler::~PrivateSpooler() {
  Stop();
  cupsSetServer(nullptr);
  ::unsetenv("CUPS_SERVER");
}

QString PrivateSpooler::Path(const QString& name) const { return dir_.filePath(name); }
QString PrivateSpooler::Socket() const { return Path(QStringLiteral("cups.sock")); }
QString PrivateSpooler::OutputOf(const QString& name) const { return Path(QStringLiteral("out/%1.pdf").arg(name)); }
bool PrivateSpooler::Running() const { return daemon_ && daemon_->state() == QProcess::Running; }

// Does nothing while the daemon runs. After a Stop or a crash it starts a new one on the same
// folder, so queues and configuration are still there.
bool PrivateSpooler::Start() {
  if (Running()) return true;
  error_.clear();
  QFile::remove(Socket());
  daemon_ = std::make_unique<QProcess>();
  daemon_->setProcessChannelMode(QProcess::MergedChannels);
  // Ended with the test program, however it ends.
  daemon_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
  // -f keeps cupsd in the foreground, so daemon_ is the daemon itself. If it went to the
  // background, Running() would turn false and Stop() would miss it.
  daemon_->start(QStringLiteral("/usr/sbin/cupsd"),
                 {QStringLiteral("-f"), QStringLiteral("-c"), Path(QStringLiteral("conf/cupsd.conf")),
                  QStringLiteral("-s"), Path(QStringLiteral("conf/cups-files.conf"))});
  if (!daemon_->waitForStarted(kWaitMs)) {
    error_ = QStringLiteral("cupsd did not start: ") + daemon_->errorString();
    daemon_.reset();
    return false;
  }
  // A started process is not yet listening, so the socket is tried every 20 ms.
  const QDeadlineTimer deadline(kWaitMs);
  while (!Answers(Socket())) {
    // A daemon that exits, for example over its configuration, ends the wait at once instead of
    // after 20 seconds.
    if (daemon_->state() != QProcess::Running || deadline.hasExpired()) {
      QFile log(Path(QStringLiteral("log/error_log")));
      log.open(QIODevice::ReadOnly);
      // Collected before Stop(), which destroys daemon_ together with its unread output.
      error_ = QStringLiteral("cupsd did not answer: ") + QString::fromLocal8Bit(daemon_->readAll()) +
               QString::fromLocal8Bit(log.readAll());
      Stop();
      return false;
    }
    QThread::msleep(20);
  }
  return true;
}

// Asks the daemon to end and kills it only if it has not done so within the limit. Calling it
// again does nothing, which the destructor needs after a failed Start or an earlier Stop.
void PrivateSpooler::Stop() {
  if (!daemon_) return;
  if (daemon_->state() == QProcess::Running) {
    daemon_->terminate();
    if (!daemon_->waitForFinished(kWaitMs)) {
      daemon_->kill();
      daemon_->waitForFinished(kWaitMs);
    }
  }
  daemon_.reset();
}

bool PrivateSpooler::Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  // Also false when the program could not be started at all, so a missing lpadmin is reported here
  // too.
  if (!process.waitForFinished(kWaitMs)) {
    process.kill();
    process.waitForFinished();
    error_ = program + QStringLiteral(" did not finish");
    return false;
  }
  // Holds the program's output even on success, so judge by the return value and not by whether
  // Error() is empty.
  error_ = QString::fromLocal8Bit(process.readAll());
  // The exit code means something only after a normal exit, so a crash is ruled out first.
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool PrivateSpooler::AddQueue(const QString& name, const QStringList& papers, bool customSizes) {
  const QString ppd = Path(name + QStringLiteral(".ppd"));
  if (!Write(ppd, Ppd(name, papers, customSizes))) return false;
  return Run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                         QStringLiteral("file://") + OutputOf(name), QStringLiteral("-P"), ppd});
}

std::vector<PrivateSpooler::Job> PrivateSpooler::Jobs(const QString& queue) {
  std::vector<Job> result;
  cups_job_t* jobs = nullptr;
  // 0 asks for the jobs of all users, and finished jobs are included. On failure the count is -1,
  // the loop does not run and the list is empty, just as for a queue without jobs.
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
  for (int i = 0; i < count; ++i)
    result.push_back({jobs[i].id, static_cast<int>(jobs[i].state), QString::fromUtf8(jobs[i].title)});
  cupsFreeJobs(count, jobs);
  return result;
}

// Empty stands for a canceled or aborted job, an unreadable file and a timeout alike. All jobs of
// a queue share one output file, so read it before printing the next.
QByteArray PrivateSpooler::WaitForOutput(const QString& queue, int job) {
  const QDeadlineTimer deadline(kWaitMs);
  while (!deadline.hasExpired()) {
    for (const Job& j : Jobs(queue)) {
      if (j.id != job) continue;
      // Tested before the comparison below because completed (9) is above canceled (7) and aborted
      // (8) and would be taken for a failure. Held and stopped jobs lie lower and are waited for
      // until the deadline.
      if (j.state == IPP_JSTATE_COMPLETED) {
        QFile file(OutputOf(queue));
        if (file.open(QIODevice::ReadOnly)) return file.readAll();
        return {};
      }
      if (j.state >= IPP_JSTATE_CANCELED) return {};
    }
    QThread::msleep(20);
  }
  return {};
}

}  // namespace testsupport

// A print spooler of the tests' own: a cupsd with its configuration, spool
// and socket in a temporary folder, PDF queues whose device is a file, and
// CUPS_SERVER pointing at it.  Runs as root and as any other user; stopped
// when the object goes (and by the kernel should the test program die).
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace testsupport {

class PrivateSpooler {
 public:
  PrivateSpooler();
  ~PrivateSpooler();
  PrivateSpooler(const PrivateSpooler&) = delete;
  PrivateSpooler& operator=(const PrivateSpooler&) = delete;

  // Starts the daemon and waits (bounded) until its socket answers; false
  // with Error() set when it did not come up.
  bool Start();
  void Stop();
  bool Running() const;
  QString Error() const { return error_; }
  QString Socket() const;

  // A PDF queue on the given papers (PPD names: "B5", "A4", "A5",
  // "Letter"), the first its default, taking custom sizes up to A3 when
  // asked.  Its jobs go, as PDF, to OutputOf(name).
  bool AddQueue(const QString& name, const QStringList& papers, bool customSizes = false);
  bool Run(const QString& program, const QStringList& arguments);  // lpadmin, cupsreject, ...
  QString OutputOf(const QString& name) const;

  struct Job {
    int id = 0;
    int state = 0;  // IPP job-state
    QString title;
  };
  std::vector<Job> Jobs(const QString& queue);
  // Waits (bounded) until the job is completed and its output written;
  // the output file's bytes, or empty.
  QByteArray WaitForOutput(const QString& queue, int job);

 private:
  QString Path(const QString& name) const;
  QTemporaryDir dir_;
  std::unique_ptr<QProcess> daemon_;
  QString error_;
};

}  // namespace testsupport

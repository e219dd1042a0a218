#pragma once

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

// The program run as another user, nobody, by a test that runs as root. The
// build tree may lie where other users cannot enter (root's home is mode
// 700): the program and the modules it loads are copied first into a
// folder every user may read, and nobody must be seen to start it there.
namespace hydrolark::cli::as_nobody {

class Program {
  public:
    Program() {
        if (geteuid() != 0) {
            why_ = QStringLiteral("runs only as root, which can drop to nobody");
            return;
        }
        QStringList runner;
        if (const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
            !setpriv.isEmpty()) {
            runner = {setpriv, QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                      QStringLiteral("--clear-groups"), QStringLiteral("--")};
        } else if (const QString runuser =
                       QStandardPaths::findExecutable(QStringLiteral("runuser"));
                   !runuser.isEmpty()) {
            runner = {runuser, QStringLiteral("-u"), QStringLiteral("nobody"),
                      QStringLiteral("--")};
        } else {
            why_ = QStringLiteral("neither setpriv nor runuser is installed");
            return;
        }
        const QFileDevice::Permissions readable =
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        if (!folder_.isValid() || !QFile::setPermissions(folder_.path(), readable)) {
            why_ = QStringLiteral("no folder to copy the program into");
            return;
        }
        for (const char* file :
             {HYDROLARK_CLI_PATH, HYDROLARK_CLI_COMMANDS_MODULE, HYDROLARK_CLI_PDF_MODULE}) {
            const QString from = QString::fromUtf8(file);
            const QString to = folder_.filePath(QFileInfo(from).fileName());
            if (!QFile::copy(from, to) || !QFile::setPermissions(to, readable)) {
                why_ = QStringLiteral("cannot copy %1 to %2").arg(from, folder_.path());
                return;
            }
        }
        const QString program =
            folder_.filePath(QFileInfo(QString::fromUtf8(HYDROLARK_CLI_PATH)).fileName());
        // The folder the copy is in may itself be out of nobody's reach
        // (TMPDIR in a private place): then the test cannot run.
        QProcess p;
        p.start(runner.front(), runner.mid(1) + QStringList{program, QStringLiteral("--help")});
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0) {
            why_ = QStringLiteral("nobody cannot run the program copied to %1: %2")
                       .arg(folder_.path(), QString::fromUtf8(p.readAllStandardError()).trimmed());
            return;
        }
        runner_ = runner;
        program_ = program;
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool ready() const { return !program_.isEmpty(); }
    // Why nobody cannot run the program, when not ready.
    QString why() const { return why_; }
    // The words that run a command as nobody, before the program.
    const QStringList& runner() const { return runner_; }
    // The copy of the program nobody runs.
    const QString& program() const { return program_; }

  private:
    QTemporaryDir folder_;
    QStringList runner_;
    QString program_;
    QString why_;
};

}  // namespace hydrolark::cli::as_nobody

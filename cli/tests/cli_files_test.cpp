#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <iostream>
#include <vector>

#include "core/tests/qt_print.h"

#include "cli/tests/as_nobody.h"
#include "core/file_access.h"
#include "script/cli_args.h"

extern char** environ;

// The files the program reads and writes, end to end: full disks, size
// limits, pipes, names that are not UTF-8 and files it may not read.
namespace hydrolark::cli {

// The command line runs on the scripting layer's projects and options.
using namespace hydrolark::script;
namespace {

// The outcome of one RunBytes. The code also stays -1 if the program could not be started or
// waited for, so no such run passes for a success.
struct RawRun {
    int code = -1;  // -1: ended by a signal
    // Standard error, read as UTF-8. Standard output is not kept here; it goes to the file
    // RunBytes is given.
    QString err;
};

// Runs the program with `args` as the very bytes given, after `shell` (a
// line of the shell run first, "ulimit -f 2"), in the C.UTF-8 locale, its
// standard output into the file `output`.
RawRun RunBytes(const std::vector<QByteArray>& args, const QByteArray& shell = {},
                const QByteArray& output = "/dev/null",
                const QByteArray& program = HYDROLARK_CLI_PATH) {
    std::vector<QByteArray> words = {"bash", "-c", shell + "\nexec \"$@\"", "bash", program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (QByteArray& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    std::vector<QByteArray> env = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8",
                                   "PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin"};
    std::vector<char*> envp;
    for (QByteArray& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    // Standard error through a pipe: a file there would meet the size limit.
    int err[2] = {-1, -1};
    EXPECT_EQ(::pipe(err), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/bin/bash", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(err[1]);
    RawRun r;
    EXPECT_EQ(spawned, 0);
    QByteArray text;
    char buffer[4096];
    for (ssize_t n = 0; (n = ::read(err[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno != EINTR) {
            break;
        }
        text.append(buffer, n > 0 ? n : 0);
    }
    ::close(err[0]);
    int status = 0;
    if (spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        r.code = WEXITSTATUS(status);
    }
    r.err = QString::fromUtf8(text);
    return r;
}

// For words that are proper text; tests with broken UTF-8 build their byte arrays themselves.
std::vector<QByteArray> Bytes(const QStringList& words) {
    std::vector<QByteArray> bytes;
    for (const QString& w : words) {
        bytes.push_back(PathBytes(w));
    }
    return bytes;
}

// A complete channel that solves, to put after the words of a command. It is split at blanks, so
// no value in it may contain one.
QStringList Rectangle() {
    return QStringLiteral(
               "--channel rectangular --solve-for flow --depth 2 --base-width 10 --slope 0.001 "
               "--n 0.013")
        .split(u' ');
}

// A file that does not open fails the test and reads as empty.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Includes hidden files, so a leftover temporary file shows up, and by QDir::System also pipes.
// QDir sorts by name by default, which the expected lists rely on.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// False when nothing has this name, so it also tells that the pipe was not removed.
bool IsFifo(const QString& path) {
    struct stat info {};
    return ::stat(PathBytes(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Fault: under a file-size limit the save exited 0 and left a file of a few
// KiB that did not open, or SIGXFSZ ended it; the PDFs were no better.
TEST(CliFiles, WritesCutShortBySizeLimitFailAndKeepTheOldFile) {
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("p.hyk"));
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    // The first save runs without a limit, to have an old file that the cut-short ones must leave
    // alone.
    ASSERT_EQ(RunBytes(Bytes(QStringList{QStringLiteral("save"), project} + Rectangle())).code, 0);
    WriteBytes(pdf, "the old report");
    // bash counts ulimit -f in units of 1024 bytes, so 6000 characters of name push the project
    // past a limit of 1. Without the name it fits, as the end of the test shows.
    const QString longName(6000, u'n');
    struct Case {
        const char* name;
        QStringList words;
        // The file the command would replace, whose bytes must be the same afterwards.
        QString target;
    };
    const std::vector<Case> cases = {
        {"save",
         QStringList{QStringLiteral("save"), project, QStringLiteral("--name"), longName} +
             Rectangle(),
         project},
        {"report --pdf",
         QStringList{QStringLiteral("report"), QStringLiteral("--pdf"), pdf} + Rectangle(), pdf},
        {"table --format pdf --output",
         QStringList{QStringLiteral("table"), QStringLiteral("--format"), QStringLiteral("pdf"),
                     QStringLiteral("--output"), pdf} +
             Rectangle(),
         pdf},
    };
    for (const Case& c : cases) {
        // The three ways to meet the limit: with SIGXFSZ at its default, which ends a process
        // unless it deals with the signal; with the signal ignored, so that write itself fails
        // with EFBIG; and with no room for a single byte.
        for (const char* shell : {"ulimit -f 1", "trap '' XFSZ; ulimit -f 1", "ulimit -f 0"}) {
            SCOPED_TRACE(std::string(c.name) + " after " + shell);
            const QByteArray before = ReadBytes(c.target);
            const RawRun r = RunBytes(Bytes(c.words), shell);
            EXPECT_EQ(r.code, 1) << "-1 is the end by a signal: " << r.err.toStdString();
            EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(SystemReason(EFBIG))) << r.err.toStdString();
            EXPECT_EQ(ReadBytes(c.target), before);
            // The new content may not be left behind under a temporary name either.
            EXPECT_EQ(Entries(dir.path()),
                      (QStringList{QStringLiteral("p.hyk"), QStringLiteral("r.pdf")}));
        }
    }
    // A table into a file on standard output meets the same limit.
    const QString table = dir.filePath(QStringLiteral("t.csv"));
    const RawRun csv =
        RunBytes(Bytes(QStringList{QStringLiteral("table"), QStringLiteral("--format"),
                                   QStringLiteral("csv")} +
                       Rectangle()),
                 "ulimit -f 1", PathBytes(table));
    // Here the program writes to a file that was opened for it, so there is no old content to
    // keep; the failure must still be told by code and message.
    EXPECT_EQ(csv.code, 1) << "-1 is the end by a signal";
    EXPECT_TRUE(csv.err.contains(SystemReason(EFBIG))) << csv.err.toStdString();
    QFile::remove(table);

    // The counterpart: the same limit with a project that fits. It shows that the failures above
    // come from the size and not from the limit being set.
    const RawRun save =
        RunBytes(Bytes(QStringList{QStringLiteral("save"), project} + Rectangle()), "ulimit -f 1");
    EXPECT_TRUE(save.err.isEmpty() && save.code == 0) << "a project that fits is saved";
}

// Fault: report --pdf and table --output replaced a pipe with a file, and
// the reader waiting on it got nothing.
TEST(CliFiles, PdfIntoAPipeIsWrittenThroughIt) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(PathBytes(pipe).constData(), 0600), 0);
    const std::vector<QStringList> commands = {
        QStringList{QStringLiteral("report"), QStringLiteral("--pdf"), pipe} + Rectangle(),
        QStringList{QStringLiteral("table"), QStringLiteral("--format"), QStringLiteral("pdf"),
                    QStringLiteral("--output"), pipe} +
            Rectangle(),
    };
    for (const QStringList& words : commands) {
        SCOPED_TRACE(words.front().toStdString());
        // Nobody reads: refused at once, the pipe left as it is.
        const RawRun unread = RunBytes(Bytes(words));
        // A blocking open of a pipe for writing waits until someone reads, and this run would then
        // hang instead of ending with 1.
        EXPECT_EQ(unread.code, 1) << unread.err.toStdString();
        EXPECT_TRUE(IsFifo(pipe));

        QProcess reader;
        reader.start(QStringLiteral("cat"), {pipe});
        // Tells that cat runs, not that it has opened the pipe yet, hence the repeated tries
        // below.
        ASSERT_TRUE(reader.waitForStarted());
        // Until cat has the pipe open, each try is refused and changes nothing.
        RawRun written;
        // A new RawRun has the code -1, so the first try takes place. The pauses add up to two
        // seconds at most.
        for (int attempt = 0; attempt < 200 && written.code != 0; ++attempt) {
            written = RunBytes(Bytes(words));
            if (written.code != 0) {
                QThread::msleep(10);
            }
        }
        EXPECT_EQ(written.code, 0) << written.err.toStdString();
        // cat ends when the writer closes the pipe; the limit of 30 seconds keeps a fault from
        // blocking the test for good.
        ASSERT_TRUE(reader.waitForFinished(30000));
        EXPECT_TRUE(reader.readAllStandardOutput().startsWith("%PDF-"));
        EXPECT_TRUE(IsFifo(pipe)) << "the pipe was replaced by a file";
        EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("pipe")});
    }
}

// On /dev/full a write fails with ENOSPC, which stands in for a full disk without filling one.
TEST(CliFiles, PdfIntoAFullDeviceFails) {
    if (!QFile::exists(QStringLiteral("/dev/full"))) {
        GTEST_SKIP() << "this system has no /dev/full";
    }
    const RawRun r = RunBytes(Bytes(QStringList{QStringLiteral("report"), QStringLiteral("--pdf"),
                                                QStringLiteral("/dev/full")} +
                                    Rectangle()));
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(SystemReason(ENOSPC))) << r.err.toStdString();
}

// Fault: `save a\xff.hyk` wrote "a\xef\xbf\xbd.hyk", `save \xc3.hyk`
// overwrote an unrelated file of that other name, and files of such names
// could not be read.
TEST(CliFiles, NamesThatAreNotUtf8AreRefusedAndNoOtherFileIsTouched) {
    QTemporaryDir dir;
    const QByteArray folder = PathBytes(dir.path()) + '/';
    // The file that the replaced names would hit.
    const QString unrelated = dir.filePath(QString(QChar(0xFFFD)) + QStringLiteral(".hyk"));
    // U+FFFD is what a lenient decoder puts for a bad byte, so "\xC3.hyk" decoded that way would
    // name this very file.
    WriteBytes(unrelated, "someone else's file");
    const QString project = dir.filePath(QStringLiteral("p.hyk"));
    ASSERT_EQ(RunBytes(Bytes(QStringList{QStringLiteral("save"), project} + Rectangle())).code, 0);
    const std::vector<QByteArray> rectangle = Bytes(Rectangle());
    struct Case {
        const char* name;
        std::vector<QByteArray> words;
        const char* shown;  // how the message shows the argument
    };
    // \xFF and \xFE occur nowhere in UTF-8, and \xC3 or \xE9 open a sequence that the next byte,
    // or the end, cuts off. The last case has a good file name and a bad text for --name, so
    // options are held to the same rule as names.
    const std::vector<Case> cases = {
        {"a project to save", {"save", folder + "a\xFF.hyk"}, "a\\xFF.hyk"},
        {"a cut sequence to save", {"save", folder + "\xC3.hyk"}, "\\xC3.hyk"},
        {"a project to open", {"solve", folder + "\xC3.hyk"}, "\\xC3.hyk"},
        {"a points file",
         {"solve", "--channel", "irregular", "--points", folder + "\xFE.csv"},
         "\\xFE.csv"},
        {"a PDF", {"report", "--pdf", folder + "r\xE9.pdf"}, "r\\xE9.pdf"},
        {"a text", {"save", PathBytes(project), "--name", "Caf\xE9"}, "Caf\\xE9"},
    };
    // Taken once before the loop: no case may change the folder, so the same state holds for all
    // of them.
    const QStringList before = Entries(dir.path());
    const QByteArray projectBytes = ReadBytes(project);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QByteArray> words = c.words;
        // With the channel complete, the bad bytes are the one reason left to refuse the command.
        words.insert(words.end(), rectangle.begin(), rectangle.end());
        const RawRun r = RunBytes(words);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("not UTF-8"))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.shown))) << r.err.toStdString();
        EXPECT_EQ(Entries(dir.path()), before);
        EXPECT_EQ(ReadBytes(unrelated), QByteArray("someone else's file"));
        EXPECT_EQ(ReadBytes(project), projectBytes);
    }

    // A name that is UTF-8 is the file of those bytes.
    const QString named =
        dir.filePath(QString::fromUtf8("Kanal S\xC3\xBC"
                                       "d.hyk"));
    EXPECT_EQ(RunBytes(Bytes(QStringList{QStringLiteral("save"), named} + Rectangle())).code, 0);
    // Both files were saved with the same options, so they are equal byte for byte only if a
    // project file holds neither its own name nor a time.
    EXPECT_EQ(ReadBytes(named), projectBytes);
    EXPECT_EQ(RunBytes({"solve", PathBytes(named)}).code, 0);
}

TEST(CliFiles, ArgumentsAreTheirTextsOrRefused) {
    QString error;
    // The literal is split because a hex escape takes in all hex digits that follow: \xBC and "d"
    // in one piece would read as \xBCd.
    const char* good[] = {"hydrolark-cli", "save",
                          "S\xC3\xBC"
                          "d.hyk"};
    const std::optional<QStringList> words = ArgumentTexts(3, good, error);
    ASSERT_TRUE(words.has_value());
    // The program's own name, argument 0, is not among the words returned.
    EXPECT_EQ(*words, (QStringList{QStringLiteral("save"), QString::fromUtf8("S\xC3\xBC"
                                                                             "d.hyk")}));
    // The escape character \x1B is valid UTF-8, but the message below must show it as text as
    // well, or it would reach the terminal as a control character.
    const char* bad[] = {"hydrolark-cli", "save", "a\xFF\x1B.hyk"};
    EXPECT_FALSE(ArgumentTexts(3, bad, error).has_value());
    EXPECT_EQ(error, QStringLiteral("argument 2 (\"a\\xFF\\x1B.hyk\") is not UTF-8 text; file "
                                    "names and texts must be UTF-8"));
}

// Fault: a missing file, one without read permission and a folder all said
// "The file cannot be read as a project file."; a pipe blocked the open.
TEST(CliFiles, OpenFailuresSayTheSystemsReason) {
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(PathBytes(dir.path()).constData(), 0755), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.hyk")));
    ASSERT_EQ(::mkfifo(PathBytes(dir.filePath(QStringLiteral("pipe.hyk"))).constData(), 0600), 0);
    const QString locked = dir.filePath(QStringLiteral("locked.hyk"));
    ASSERT_EQ(RunBytes(Bytes(QStringList{QStringLiteral("save"), locked} + Rectangle())).code, 0);
    ASSERT_EQ(::chmod(PathBytes(locked).constData(), 0), 0);
    WriteBytes(dir.filePath(QStringLiteral("garbage.hyk")), "\"a\"\r\n\"b\r\n");
    // Root reads any file: the permission case runs as nobody then.
    const bool root = geteuid() == 0;
    const as_nobody::Program nobody;
    QByteArray asNobody;
    for (const QString& word : nobody.runner()) {
        asNobody += (asNobody.isEmpty() ? "exec " : " ") + PathBytes(word);
    }
    asNobody += " \"$@\"";
    struct Case {
        const char* file;
        QString reason;
        bool asNobody = false;
    };
    const std::vector<Case> cases = {
        {"missing.hyk", SystemReason(ENOENT)},
        {"folder.hyk", SystemReason(EISDIR)},
        {"pipe.hyk", QStringLiteral("Not a regular file")},
        {"locked.hyk", SystemReason(EACCES), root},
        {"garbage.hyk", QStringLiteral("The file cannot be read as a project file.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.asNobody && !nobody.ready()) {
            std::cout << "skipped " << c.file << ": " << nobody.why().toStdString() << '\n';
            continue;
        }
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        const RawRun r = c.asNobody ? RunBytes({"solve", PathBytes(path)}, asNobody, "/dev/null",
                                               PathBytes(nobody.program()))
                                    : RunBytes({"solve", PathBytes(path)});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, QStringLiteral("hydrolark-cli: Cannot open entire file. (%1: %2)\n")
                             .arg(path, c.reason));
    }
}

// The program started with `args`, its standard streams on /dev/null; its
// process number.
pid_t Start(const std::vector<QByteArray>& args) {
    std::vector<QByteArray> words = {HYDROLARK_CLI_PATH};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (QByteArray& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int fd : {0, 1, 2}) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
    }
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, HYDROLARK_CLI_PATH, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for `pid`, then for any child it left to this process.
void WaitWithOrphans(pid_t pid) {
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
    }
}

// Fault: SIGINT and SIGTERM during a save left 18 and 14 hidden temporary
// files beside the project in 300 saves, SIGKILL about 3 in 100, and a
// table PDF 1 in 100. Each run here is ended at a random moment of its
// life by one of the signals that end a process.
TEST(CliFiles, InterruptedSavesLeaveOnlyTheFile) {
    // A killed writer may leave a child finishing its rename: it becomes
    // this process's, to be waited for before the folder is looked at.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGKILL};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        const char* file;
        std::vector<QByteArray> words;  // after which the file's path
        int runs;
    };
    const QString project = dir.filePath(QStringLiteral("p.hyk"));
    const std::vector<QByteArray> rectangle = Bytes(Rectangle());
    std::vector<QByteArray> wide = rectangle;
    wide.insert(wide.end(), {"--base-width", "12"});
    const std::vector<Case> cases = {
        {"a project", "p.hyk", {"save"}, 240},
        {"a table PDF", "t.pdf", {"table", "--format", "pdf", "--output"}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.filePath(QString::fromLatin1(c.name).replace(u' ', u'-'));
        ASSERT_TRUE(QDir().mkdir(folder));
        const QString path = folder + u'/' + QString::fromLatin1(c.file);
        // Two versions of the file, the runs writing them by turns.
        std::vector<QByteArray> versions[2];
        QByteArray whole[2];
        qint64 life = 0;
        for (int v = 0; v < 2; ++v) {
            versions[v] = c.words;
            versions[v].push_back(PathBytes(path));
            const std::vector<QByteArray>& options = v == 0 ? rectangle : wide;
            versions[v].insert(versions[v].end(), options.begin(), options.end());
            QElapsedTimer timer;
            timer.start();
            WaitWithOrphans(Start(versions[v]));
            life = std::max(life, timer.nsecsElapsed() / 1000);
            whole[v] = ReadBytes(path);
            ASSERT_FALSE(whole[v].isEmpty());
        }
        const bool pdf = path.endsWith(QStringLiteral(".pdf"));
        int left = 0;
        int cut = 0;
        for (int run = 0; run < c.runs; ++run) {
            const pid_t pid = Start(versions[run % 2]);
            ASSERT_GT(pid, 0);
            ::usleep(static_cast<useconds_t>(QRandomGenerator::global()->bounded(life + 1)));
            ::kill(pid, signals[run % std::size(signals)]);
            WaitWithOrphans(pid);
            const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                               QDir::System | QDir::NoDotAndDotDot);
            if (entries != QStringList{QString::fromLatin1(c.file)}) {
                ++left;
                for (const QString& e : entries) {
                    if (e != QString::fromLatin1(c.file)) {
                        QFile::remove(folder + u'/' + e);
                    }
                }
            }
            // A PDF tells the time it was made: whole is its end.
            const QByteArray bytes = ReadBytes(path);
            if (pdf ? !bytes.startsWith("%PDF-") || !bytes.endsWith("%%EOF\n")
                    : bytes != whole[0] && bytes != whole[1]) {
                ++cut;
            }
        }
        EXPECT_EQ(left, 0) << "runs that left a file beside the " << c.file << ", of " << c.runs;
        EXPECT_EQ(cut, 0) << "runs that left the " << c.file << " neither old nor new";
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

}  // namespace
}  // namespace hydrolark::cli

#include "core/file_access.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/file_access_faults.h"
#include "core/project_file.h"
#include "core/tests/qt_print.h"

namespace hydrolark {
namespace {

const NumberTexts kEnglishUS{QLocale(QLocale::English, QLocale::UnitedStates)};

// The usual numeric ids of the unprivileged user and group on Linux; used as numbers, so no
// account has to be looked up.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// Uses EXPECT because an ASSERT cannot return from a function that yields a value. After a failed
// open it records the failure and returns no bytes.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// A failed ASSERT leaves only this helper; the calling test carries on with the file as it is. The
// QFile closes at the end of the scope, so the bytes are written out before the caller goes on.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Zero-filled first, so that after a failed stat the caller compares zeros and not random memory.
struct stat StatOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(PathBytes(path).constData(), &info), 0) << path.toStdString();
    return info;
}

// Hidden and system entries are included, so a temporary file left behind shows up even when its
// name starts with a dot.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// A project of the given name: its length follows the name's.
FieldTexts Project(qsizetype nameLength) {
    FieldTexts t;
    t.tbFlow = QStringLiteral("10");
    t.tbMann = QStringLiteral("0.013");
    t.tbSlope = QStringLiteral("0.001");
    t.tbBaseWidth = QStringLiteral("10");
    t.tbProjName = QString(nameLength, u'r');
    return t;
}

// The bytes a save of this project should put on disk; tests write them as the old file and
// compare the result against them.
QByteArray ProjectBytes(qsizetype nameLength) {
    QByteArray bytes;
    EXPECT_EQ(WriteProjectBytes(Project(nameLength), {}, kEnglishUS, bytes), FileStatus::Ok);
    return bytes;
}

// How a child process meets the write.
struct Child {
    bool asNobody = false;          // drops to nobody first (needs root)
    std::optional<rlim_t> limit;    // a file-size limit, in bytes
    bool ignoreSizeSignal = false;  // SIGXFSZ ignored; else its default, the end of the process
};

// Runs `body` in a child process set up as `child`: 0 when it returned
// true, 1 when false, -signal when a signal ended it.
int InChild(const Child& child, const std::function<bool()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The order matters: groups first and the user last, since after setuid the process no
        // longer has the right to change its groups. _exit ends the child without running
        // destructors or exit handlers, which would otherwise delete the parent's temporary
        // folder.
        if (child.asNobody &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0)) {
            ::_exit(90);
        }
        ::signal(SIGXFSZ, child.ignoreSizeSignal ? SIG_IGN : SIG_DFL);
        // Both the soft and the hard limit are set, and only in the child; the parent can go on
        // writing files of any size.
        if (child.limit) {
            const rlimit limit{*child.limit, *child.limit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                ::_exit(91);
            }
        }
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
        return 99;
    }
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

// ---------------------------------------------------------------------------
// Writes that stop short

// Fault: under a file-size limit a save exited 0 and left a cut file, or
// the process was ended by SIGXFSZ with the old file cut.
TEST(FileAccess, WriteStoppedByTheFileSizeLimitLeavesTheOldFile) {
    struct Case {
        const char* name;
        qsizetype oldName;  // the old project's name length; -1: no old file
        qsizetype newName;
        rlim_t limit;
        bool ignoreSignal;
        bool inPlace;  // in a folder that refuses new files (root: as nobody)
        bool saved;
    };
    const std::vector<Case> cases = {
        {"a new file, the signal at its default", -1, 8000, 4096, false, false, false},
        {"a new file, the signal ignored", -1, 8000, 4096, true, false, false},
        {"replacing, the signal at its default", 10, 8000, 4096, false, false, false},
        {"replacing, the signal ignored", 10, 8000, 4096, true, false, false},
        {"no room at all", 10, 100, 0, true, false, false},
        {"in place, the signal at its default", 10, 8000, 2048, false, true, false},
        {"in place, the signal ignored", 10, 8000, 2048, true, true, false},
        // The old file is longer than the limit; the new one fits.
        {"in place, a shorter project that fits", 8000, 10, 2048, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString folder = dir.filePath(QStringLiteral("shared"));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("shared")));
        const QString path = folder + QStringLiteral("/p.hyk");
        const QByteArray old = c.oldName >= 0 ? ProjectBytes(c.oldName) : QByteArray();
        if (c.oldName >= 0) {
            WriteBytes(path, old);
        }
        if (c.inPlace) {
            ASSERT_EQ(::chmod(PathBytes(path).constData(), 0666), 0);
            ASSERT_EQ(::chmod(PathBytes(folder).constData(), 0555), 0);
            ASSERT_EQ(::chmod(PathBytes(dir.path()).constData(), 0755), 0);
        }
        const QStringList before = Entries(folder);
        const QByteArray bytes = ProjectBytes(c.newName);
        const int result = InChild({c.inPlace && geteuid() == 0, c.limit, c.ignoreSignal}, [&] {
            QString reason;
            return WriteWholeFile(path, bytes, reason);
        });
        EXPECT_EQ(result, c.saved ? 0 : 1) << "a negative result is the signal that ended it";
        if (c.saved) {
            EXPECT_EQ(ReadBytes(path), bytes);
        } else if (c.oldName >= 0) {
            EXPECT_EQ(ReadBytes(path), old);
        }
        EXPECT_EQ(Entries(folder), before) << "a file left behind or lost";
        ::chmod(PathBytes(folder).constData(), 0755);
    }
}

// Where a planted step ends the writing process, and by which signal.
file_faults::Step endStep = file_faults::Step::Created;
int endSignal = 0;
pid_t endWriter = 0;

void EndAtStep(file_faults::Step step) {
    if (step == endStep) {
        ::kill(endWriter, endSignal);
    }
}

// Waits for every child left to this process, such as one a killed writer
// left to finish its rename.
void ReapOrphans() {
    while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
    }
}

// Fault: SIGINT or SIGTERM during a save left the hidden temporary file
// beside the project (18 and 14 in 300 saves), SIGKILL about 3 in 100.
TEST(FileAccess, SaveEndedAtAnyStepLeavesNothingBeside) {
    using file_faults::Step;
    // Orphans are this process's: a writer's child finishing a rename is
    // waited for before the folder is looked at.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const std::pair<Step, const char*> steps[] = {{Step::Created, "created"},
                                                  {Step::Written, "written"},
                                                  {Step::Synced, "synced"},
                                                  {Step::Named, "named"}};
    const std::pair<int, const char*> signals[] = {
        {SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGKILL, "SIGKILL"}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("p.hyk"));
    const QByteArray old = ProjectBytes(10);
    const QByteArray bytes = ProjectBytes(30000);
    // The whole-file writer, and the stream a batch writes its output by.
    const std::pair<bool (*)(const QString&, const QByteArray&), const char*> writers[] = {
        {[](const QString& p, const QByteArray& b) {
             QString reason;
             return WriteWholeFile(p, b, reason);
         },
         "whole file"},
        {[](const QString& p, const QByteArray& b) {
             QString reason;
             FileStream stream;
             return stream.open(p, reason) && stream.write(b.constData(), b.size(), reason) &&
                    stream.commit(reason);
         },
         "stream"},
    };
    for (const auto& [write, writerName] : writers) {
        for (const bool unnamed : {true, false}) {
            for (const auto& [signal, signalName] : signals) {
                // A file with a name cannot be removed by a process SIGKILL ends.
                if (!unnamed && signal == SIGKILL) {
                    continue;
                }
                for (const auto& [step, stepName] : steps) {
                    SCOPED_TRACE(std::string(writerName) + (unnamed ? ", unnamed, " : ", named, ") +
                                 signalName + " once " + stepName);
                    WriteBytes(path, old);
                    endStep = step;
                    endSignal = signal;
                    const int result = InChild({}, [&] {
                        endWriter = ::getpid();
                        file_faults::Plant({.refuseUnnamedFiles = !unnamed, .reached = &EndAtStep});
                        return write(path, bytes);
                    });
                    ReapOrphans();
                    EXPECT_EQ(result, -signal);
                    // Once named, the rename is made before the signal is taken.
                    EXPECT_EQ(ReadBytes(path) == bytes, step == Step::Named);
                    if (step != Step::Named) {
                        EXPECT_EQ(ReadBytes(path), old);
                    }
                    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("p.hyk")});
                }
            }
        }
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// Fault: with the put-back after a failed write in place removed, every
// test passed; the file kept what the write had reached.
TEST(FileAccess, WriteThatFailsPartWayLeavesTheOldBytes) {
    enum class Where { Unnamed, Named, InPlace };
    struct Case {
        const char* name;
        Where where;
        qsizetype oldName;
        qsizetype newName;
        file_faults::Faults faults;
        bool saved = false;
    };
    const file_faults::Faults none;
    const file_faults::Faults writeFails{.failWriteAfter = 100};
    const file_faults::Faults sync{.failSync = true};
    const std::vector<Case> cases = {
        {"replacing, saved", Where::Unnamed, 10, 3000, none, true},
        {"replacing, a write fails part way", Where::Unnamed, 10, 3000, writeFails},
        {"replacing, the sync fails", Where::Unnamed, 10, 3000, sync},
        {"replacing under a name, saved", Where::Named, 10, 3000, none, true},
        {"replacing under a name, a write fails part way", Where::Named, 10, 3000, writeFails},
        {"replacing under a name, the sync fails", Where::Named, 10, 3000, sync},
        {"in place, saved", Where::InPlace, 10, 3000, none, true},
        {"in place, a write fails at once", Where::InPlace, 10, 3000, {.failWriteAfter = 0}},
        {"in place, a write fails part way", Where::InPlace, 10, 3000, writeFails},
        {"in place, shorter, a write fails part way", Where::InPlace, 3000, 10, writeFails},
        {"in place, shorter, the truncation fails",
         Where::InPlace,
         3000,
         10,
         {.failTruncate = true}},
        {"in place, the sync fails", Where::InPlace, 10, 3000, sync},
        {"in place, shorter, the sync fails", Where::InPlace, 3000, 10, sync},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(::chmod(PathBytes(dir.path()).constData(), 0755), 0);
        const QString folder = dir.filePath(QStringLiteral("shared"));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("shared")));
        const QString path = folder + QStringLiteral("/p.hyk");
        const QByteArray old = ProjectBytes(c.oldName);
        WriteBytes(path, old);
        const ino_t inode = StatOf(path).st_ino;
        const bool inPlace = c.where == Where::InPlace;
        if (inPlace) {
            // Refuses a new file beside it; root is refused only as nobody.
            ASSERT_EQ(::chmod(PathBytes(path).constData(), 0666), 0);
            ASSERT_EQ(::chmod(PathBytes(folder).constData(), 0555), 0);
        }
        const QStringList before = Entries(folder);
        const QByteArray bytes = ProjectBytes(c.newName);
        file_faults::Faults faults = c.faults;
        faults.refuseUnnamedFiles = c.where == Where::Named;
        const int result = InChild({inPlace && geteuid() == 0, std::nullopt, false}, [&] {
            file_faults::Plant(faults);
            QString reason;
            const bool saved = WriteWholeFile(path, bytes, reason);
            if (!saved && reason != SystemReason(EIO)) {
                std::cerr << "failed: " << reason.toStdString() << '\n';
            }
            return saved;
        });
        ::chmod(PathBytes(folder).constData(), 0755);
        EXPECT_EQ(result, c.saved ? 0 : 1);
        EXPECT_EQ(ReadBytes(path), c.saved ? bytes : old);
        EXPECT_EQ(StatOf(path).st_ino == inode, inPlace || !c.saved) << "written in the wrong way";
        EXPECT_EQ(Entries(folder), before) << "a file left behind or lost";
    }
}

// A tmpfs of `kib` KiB mounted at `folder`, taken down again at the end.
class SmallDisk {
  public:
    // The folder must already exist. Mounting normally needs root; a refusal is kept in why_ so
    // that the test can skip with the reason, and errno is read before another call can change it.
    SmallDisk(const QString& folder, int kib) : folder_(PathBytes(folder)) {
        const QByteArray options = "size=" + QByteArray::number(kib) + "k";
        if (::mount("tmpfs", folder_.constData(), "tmpfs", 0, options.constData()) == 0) {
            mounted_ = true;
        } else {
            why_ = SystemReason(errno);
        }
    }
    // Detaches the disk even if a file on it is still open, so the folder can be removed
    // afterwards.
    ~SmallDisk() {
        if (mounted_) {
            ::umount2(folder_.constData(), MNT_DETACH);
        }
    }
    // A copy would unmount the same folder a second time.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }
    QString why() const { return why_; }

  private:
    QByteArray folder_;
    bool mounted_ = false;
    QString why_;
};

// Fills the disk of `folder` to the last byte.
void Fill(const QString& folder) {
    QFile filler(folder + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(1024, 'f');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    // A fresh QFile, so that no bytes of the failed block are held over in a buffer.
    QFile last(folder + QStringLiteral("/filler"));
    ASSERT_TRUE(last.open(QIODevice::Append));
    while (last.write("f", 1) == 1 && last.flush()) {
    }
}

// Fault: on a full 64 KiB disk a save exited 0 and the project became 0 bytes.
TEST(FileAccess, SaveToAFullDiskFailsAndLeavesTheOldFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString mountPoint = dir.filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("disk")));
    ASSERT_EQ(::chmod(PathBytes(dir.path()).constData(), 0755), 0);
    // Declared after dir and so destroyed before it: the disk is unmounted before the temporary
    // folder is deleted.
    const SmallDisk disk(mountPoint, 64);
    if (!disk.mounted()) {
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.why().toStdString();
    }
    struct Case {
        const char* name;
        bool inPlace;  // as nobody in a folder that refuses new files
    };
    for (const Case& c : {Case{"replacing", false}, Case{"in place", true}}) {
        SCOPED_TRACE(c.name);
        const QString folder = mountPoint + u'/' + QString::fromLatin1(c.name).replace(u' ', u'-');
        ASSERT_TRUE(QDir().mkdir(folder));
        const QString path = folder + QStringLiteral("/p.hyk");
        const QByteArray old = ProjectBytes(4);
        // The old project has to be written before Fill takes the remaining space.
        WriteBytes(path, old);
        Fill(folder);
        ASSERT_EQ(::chmod(PathBytes(path).constData(), 0666), 0);
        if (c.inPlace) {
            ASSERT_EQ(::chmod(PathBytes(folder).constData(), 0555), 0);
        }
        const QStringList before = Entries(folder);
        // Longer than the old file, whose blocks are all the room there is.
        const FieldTexts texts = Project(9000);
        // Root may add a file to any folder: it saves in place only as nobody.
        const int result = InChild({c.inPlace && geteuid() == 0, std::nullopt, false}, [&] {
            const ChannelState state;
            QString reason;
            return FileSave(path, texts, state, kEnglishUS, &reason) == FileStatus::WriteFailed &&
                   reason == SystemReason(ENOSPC);
        });
        // Here 0 means that the save failed in the expected way: the child returns true only for
        // WriteFailed together with the text for ENOSPC.
        EXPECT_EQ(result, 0) << "the save did not fail with \"No space left on device\"";
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_EQ(Entries(folder), before);
        ::chmod(PathBytes(folder).constData(), 0755);
        // Gives the space back, because the second case writes its own old project to the same
        // disk.
        ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/filler")));
    }
}

// /dev/full accepts an open and answers writes with ENOSPC, so the full-disk path is tested
// without mounting anything.
TEST(FileAccess, WriteThroughADeviceThatIsFullFails) {
    if (!QFile::exists(QStringLiteral("/dev/full"))) {
        GTEST_SKIP() << "this system has no /dev/full";
    }
    QString reason;
    EXPECT_FALSE(WriteWholeFile(QStringLiteral("/dev/full"), ProjectBytes(4), reason));
    EXPECT_EQ(reason, SystemReason(ENOSPC));
    const ChannelState state;
    EXPECT_EQ(FileSave(QStringLiteral("/dev/full"), Project(4), state, kEnglishUS),
              FileStatus::WriteFailed);
    // Still a character device: the write went through it. Putting a new file in its place, which
    // root could do, would have turned it into a regular file.
    EXPECT_TRUE(S_ISCHR(StatOf(QStringLiteral("/dev/full")).st_mode));
}

// The new file beside the old one needs a name of its own that still fits.
TEST(FileAccess, FileOfTheLongestNameIsWrittenAndReplaced) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QString(251, u'p') + QStringLiteral(".hyk"));
    for (const qsizetype name : {3, 30}) {
        const QByteArray bytes = ProjectBytes(name);
        QString reason;
        ASSERT_TRUE(WriteWholeFile(path, bytes, reason)) << reason.toStdString();
        EXPECT_EQ(ReadBytes(path), bytes);
        EXPECT_EQ(Entries(dir.path()).size(), 1);
    }
}

// ---------------------------------------------------------------------------
// Owner, group and mode

// Fault: root saving a user's project gave it to root:root.
TEST(FileAccess, ReplacedFileKeepsItsOwnerGroupAndMode) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to nobody";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const mode_t mode : {mode_t{0640}, mode_t{0604}, mode_t{02660}}) {
        SCOPED_TRACE(mode);
        const QString path = dir.filePath(QStringLiteral("p.hyk"));
        WriteBytes(path, ProjectBytes(3));
        ASSERT_EQ(::chown(PathBytes(path).constData(), kNobody, kNoGroup), 0);
        // Set after chown, which may clear the set-ID bits.
        ASSERT_EQ(::chmod(PathBytes(path).constData(), mode), 0);
        const QByteArray bytes = ProjectBytes(30);
        QString reason;
        ASSERT_TRUE(WriteWholeFile(path, bytes, reason)) << reason.toStdString();
        EXPECT_EQ(ReadBytes(path), bytes);
        const struct stat after = StatOf(path);
        EXPECT_EQ(after.st_uid, kNobody);
        EXPECT_EQ(after.st_gid, kNoGroup);
        // The mask drops the file type and keeps the permission bits with set-user-ID,
        // set-group-ID and sticky; 0777 would miss the 02000 of the last mode.
        EXPECT_EQ(after.st_mode & 07777, mode);
        EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("p.hyk")});
    }
}

// The groups this process may give a file other than its own: any, as
// root; else those it is a member of besides its primary one.
std::vector<gid_t> OtherGroups() {
    if (geteuid() == 0) {
        return {kNoGroup};
    }
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(static_cast<std::size_t>(
        std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    std::erase(groups, getegid());
    return groups;
}

// Fault: a save gave a project shared through a group the saver's own
// primary group; the others of the group could no longer write it.
TEST(FileAccess, ReplacedFileKeepsItsGroup) {
    const std::vector<gid_t> groups = OtherGroups();
    if (groups.empty()) {
        GTEST_SKIP() << "this user belongs to no group besides its own primary one";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("p.hyk"));
    for (const mode_t mode : {mode_t{0640}, mode_t{0660}, mode_t{02660}}) {
        SCOPED_TRACE(mode);
        WriteBytes(path, ProjectBytes(3));
        ASSERT_EQ(::chown(PathBytes(path).constData(), static_cast<uid_t>(-1), groups.front()), 0);
        ASSERT_EQ(::chmod(PathBytes(path).constData(), mode), 0);
        const ino_t inode = StatOf(path).st_ino;
        const QByteArray bytes = ProjectBytes(30);
        QString reason;
        ASSERT_TRUE(WriteWholeFile(path, bytes, reason)) << reason.toStdString();
        EXPECT_EQ(ReadBytes(path), bytes);
        const struct stat after = StatOf(path);
        EXPECT_NE(after.st_ino, inode) << "replaced, not written in place";
        EXPECT_EQ(after.st_uid, geteuid());
        EXPECT_EQ(after.st_gid, groups.front());
        EXPECT_EQ(after.st_mode & 07777, mode);
        EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("p.hyk")});
    }
}

// A writer that may not give the file its owner writes it in place.
TEST(FileAccess, FileOfAnotherOwnerIsWrittenInPlace) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to become nobody";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Nobody may create files here, so it is the ownership and not the folder that rules out a
    // replacement.
    ASSERT_EQ(::chmod(PathBytes(dir.path()).constData(), 0777), 0);
    const QString path = dir.filePath(QStringLiteral("p.hyk"));
    WriteBytes(path, ProjectBytes(3));
    ASSERT_EQ(::chmod(PathBytes(path).constData(), 0666), 0);
    const QByteArray bytes = ProjectBytes(30);
    EXPECT_EQ(InChild({true, std::nullopt, false},
                      [&] {
                          QString reason;
                          return WriteWholeFile(path, bytes, reason);
                      }),
              0);
    EXPECT_EQ(ReadBytes(path), bytes);
    const struct stat after = StatOf(path);
    // A replacement would belong to nobody, 65534; uid 0 shows that the same file was overwritten.
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("p.hyk")});
}

// ---------------------------------------------------------------------------
// Reading

// Fault: a missing file, an unreadable one and a folder all blamed the
// contents; a pipe blocked the process in open.
TEST(FileAccess, OpenThatCannotReadSaysTheSystemsReason) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    ASSERT_EQ(::mkfifo(PathBytes(dir.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
    WriteBytes(dir.filePath(QStringLiteral("garbage.hyk")), "not a project\r\n");
    WriteBytes(dir.filePath(QStringLiteral("locked.hyk")), ProjectBytes(3));
    ASSERT_EQ(::chmod(PathBytes(dir.filePath(QStringLiteral("locked.hyk"))).constData(), 0), 0);
    // Lets nobody into the folder, so that the EACCES below comes from locked.hyk and not from the
    // folder above it.
    ASSERT_EQ(::chmod(PathBytes(dir.path()).constData(), 0755), 0);
    struct Case {
        const char* name;
        QString path;
        FileStatus status;
        QString reason;  // empty: the contents are at fault
        // Set for the locked file when the tests run as root, because mode 0 does not stop root
        // from reading.
        bool asNobody = false;
    };
    const std::vector<Case> cases = {
        {"no such file", dir.filePath(QStringLiteral("missing.hyk")), FileStatus::Unreadable,
         SystemReason(ENOENT)},
        {"a folder", dir.filePath(QStringLiteral("folder")), FileStatus::Unreadable,
         SystemReason(EISDIR)},
        {"a pipe nobody writes", dir.filePath(QStringLiteral("pipe")), FileStatus::Unreadable,
         QStringLiteral("Not a regular file")},
        {"a device", QStringLiteral("/dev/zero"), FileStatus::Unreadable,
         QStringLiteral("Not a regular file")},
        {"no read permission", dir.filePath(QStringLiteral("locked.hyk")), FileStatus::Unreadable,
         SystemReason(EACCES), geteuid() == 0},
        {"a file that is no project", dir.filePath(QStringLiteral("garbage.hyk")),
         FileStatus::ChecksumMismatch, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int result = InChild({c.asNobody, std::nullopt, false}, [&] {
            FieldTexts texts;
            ChannelState state;
            // A marker: when the contents are at fault, FileOpen must leave the reason alone, and
            // the text "unset" still being there proves it.
            QString reason = QStringLiteral("unset");
            const FileStatus status = FileOpen(c.path, texts, state, kEnglishUS, &reason);
            const QString expected = c.reason.isEmpty() ? QStringLiteral("unset") : c.reason;
            if (status != c.status || reason != expected) {
                // The parent sees only the exit code, so the details are printed here. cerr is not
                // buffered, and the text gets out before _exit ends the child.
                std::cerr << "got " << FileStatusText(status) << " / " << reason.toStdString()
                          << "\n";
                return false;
            }
            return true;
        });
        EXPECT_EQ(result, 0);
    }
    // Without a reason the message has no brackets; with one, the reason follows in brackets.
    EXPECT_EQ(OpenFailureMessage(QString()), QStringLiteral("Cannot open entire file."));
    EXPECT_EQ(OpenFailureMessage(SystemReason(ENOENT)),
              QStringLiteral("Cannot open entire file. (No such file or directory)"));
}

// ---------------------------------------------------------------------------
// Names

// Fault: a name that is not UTF-8 became another name (its bytes replaced
// by U+FFFD), and a save overwrote the file of that other name.
TEST(FileAccess, OnlyNamesThatAreUtf8BecomePaths) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool exact;
    };
    // The literal of the UTF-8 name is split because a hex escape takes every hex digit that
    // follows, and the "d" would become part of \xBC. U+FFFD itself is a valid character and must
    // be accepted, so PathText cannot tell bad bytes by looking for it in the decoded text. The
    // surrogate is U+D800 written as three bytes, a form that UTF-8 forbids.
    const std::vector<Case> cases = {
        {"ASCII", "river.hyk", true},
        {"UTF-8",
         "Kanal S\xC3\xBC"
         "d.hyk",
         true},
        {"the replacement character itself", "\xEF\xBF\xBD.hyk", true},
        {"a byte that is never UTF-8", "a\xFF.hyk", false},
        {"a sequence cut short", "\xC3.hyk", false},
        {"an encoded surrogate", "\xED\xA0\x80.hyk", false},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QString> text = PathText(c.bytes);
        ASSERT_EQ(text.has_value(), c.exact);
        if (!text) {
            continue;
        }
        // Turning the text back into bytes must give the name it came from; otherwise a save would
        // go to a different file.
        EXPECT_EQ(PathBytes(*text), c.bytes);
        // Written and read by exactly those bytes.
        const QString path = dir.path() + u'/' + *text;
        QString reason;
        ASSERT_TRUE(WriteWholeFile(path, c.bytes, reason)) << reason.toStdString();
        // Put together from the raw bytes without passing through QString, so that stat finds the
        // file only if it was created under exactly that name. The content is the name itself,
        // which ties the bytes read back to this case.
        const QByteArray name = PathBytes(dir.path()) + '/' + c.bytes;
        struct stat info {};
        EXPECT_EQ(::stat(name.constData(), &info), 0);
        QByteArray back;
        ASSERT_TRUE(ReadRegularFile(path, 100, back, reason)) << reason.toStdString();
        EXPECT_EQ(back, c.bytes);
    }
}

}  // namespace
}  // namespace hydrolark

#include "core/file_access.h"

#include <fcntl.h>
#include <limits.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "core/file_access_faults.h"

namespace hydrolark {

namespace file_faults {
namespace {
Faults planted;
}  // namespace

void Plant(const Faults& faults) {
    planted = faults;
}
}  // namespace file_faults

namespace {

// A planted fault of a truncation or a sync: true, with errno set, once.
bool FaultFires(bool& fault) {
    if (!fault) {
        return false;
    }
    fault = false;
    errno = EIO;
    return true;
}

int Truncate(int fd, off_t length) {
    return FaultFires(file_faults::planted.failTruncate) ? -1 : ::ftruncate(fd, length);
}

int Sync(int fd) {
    return FaultFires(file_faults::planted.failSync) ? -1 : ::fsync(fd);
}

// The most of an old file kept in memory to be put back: far more than any
// file this program writes.
constexpr qint64 kMaxKeptBytes = qint64{64} << 20;

// While it lives, a write past the file-size limit fails with EFBIG instead
// of ending the process with SIGXFSZ. Blocked for this thread only, the
// signal such a write raises is taken off again before it could arrive.
class SizeLimitAsError {
  public:
    SizeLimitAsError() {
        sigemptyset(&signal_);
        sigaddset(&signal_, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &signal_, &before_);
    }
    ~SizeLimitAsError() {
        if (sigismember(&before_, SIGXFSZ) == 0) {
            sigset_t pending;
            sigemptyset(&pending);
            if (sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1) {
                const timespec now{};
                sigtimedwait(&signal_, nullptr, &now);
            }
        }
        pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }
    SizeLimitAsError(const SizeLimitAsError&) = delete;
    SizeLimitAsError& operator=(const SizeLimitAsError&) = delete;

  private:
    sigset_t signal_{};
    sigset_t before_{};
};

bool Fail(QString& reason, int error) {
    reason = SystemReason(error);
    return false;
}

bool Fail(QString& reason, const char* text) {
    reason = QString::fromLatin1(text);
    return false;
}

// Closes on every path; the result of an explicit close is the caller's.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // errno is set when it fails.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// Every byte, or false with errno set (ENOSPC for a write that stopped).
bool WriteAll(int fd, const char* data, qint64 size, qint64 offset, bool positioned) {
    if (qint64& failAfter = file_faults::planted.failWriteAfter; failAfter >= 0) {
        const qint64 written = std::min(failAfter, size);
        failAfter = -1;
        if (!WriteAll(fd, data, written, offset, positioned)) {
            return false;
        }
        errno = EIO;
        return false;
    }
    while (size > 0) {
        const auto chunk = static_cast<std::size_t>(std::min<qint64>(size, qint64{1} << 30));
        const ssize_t n = positioned ? ::pwrite(fd, data, chunk, offset) : ::write(fd, data, chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

// Reads up to `limit` bytes from where the descriptor stands; false with
// errno set.
bool ReadAll(int fd, qint64 limit, QByteArray& bytes) {
    QByteArray read;
    while (read.size() < limit) {
        const qint64 want = std::min<qint64>(limit - read.size(), qint64{1} << 16);
        const qsizetype at = read.size();
        read.resize(at + want);
        const ssize_t n = ::read(fd, read.data() + at, static_cast<std::size_t>(want));
        if (n < 0 && errno == EINTR) {
            read.resize(at);
            continue;
        }
        if (n < 0) {
            return false;
        }
        read.resize(at + n);
        if (n == 0) {
            break;
        }
    }
    bytes = std::move(read);
    return true;
}

// A pipe or a character device takes the bytes as a stream; replacing it
// with a file would destroy it (as root, /dev/null). A pipe nobody reads is
// refused rather than waited on.
// The descriptor to write through, blocking once open; -1 with `reason`.
int OpenThrough(const QByteArray& name, QString& reason) {
    Descriptor fd(::open(name.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) {
        Fail(reason, errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        Fail(reason, errno);
        return -1;
    }
    if (!S_ISFIFO(info.st_mode) && !S_ISCHR(info.st_mode)) {
        Fail(reason, "Not a pipe or a character device");
        return -1;
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        Fail(reason, errno);
        return -1;
    }
    return fd.release();
}

bool WriteThrough(const QByteArray& name, const QByteArray& bytes, QString& reason) {
    Descriptor fd(OpenThrough(name, reason));
    if (!fd.valid()) {
        return false;
    }
    if (!WriteAll(fd.get(), bytes.constData(), bytes.size(), 0, false)) {
        return Fail(reason, errno);
    }
    return fd.close() ? true : Fail(reason, errno);
}

// Puts the old bytes back over a file written in place; they fit, since
// they were there before.
void PutBack(int fd, const QByteArray& old) {
    if (WriteAll(fd, old.constData(), old.size(), 0, true)) {
        if (Truncate(fd, old.size()) == 0) {
            Sync(fd);
        }
    }
}

// The whole new content must fit before the first byte changes: under the
// process's file-size limit and in space reserved on the disk.
bool ReserveLength(int fd, qint64 oldSize, qint64 newSize, QString& reason) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(newSize) > limit.rlim_cur) {
        return Fail(reason, EFBIG);
    }
    if (newSize <= oldSize) {
        return true;
    }
    const int error = ::posix_fallocate(fd, oldSize, newSize - oldSize);
    if (error != 0) {
        // A reservation that stopped part way may have lengthened the file.
        if (::ftruncate(fd, oldSize) != 0) {
            // The old bytes are all still there; only zeros follow them.
        }
        return Fail(reason, error);
    }
    return true;
}

// A writable file whose folder refuses a new file beside it, or whose owner
// this process cannot give a new file: written over where it is.
bool WriteInPlace(const QByteArray& name, const QByteArray& bytes, QString& reason) {
    Descriptor fd(::open(name.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) {
        return Fail(reason, errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return Fail(reason, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return Fail(reason, "Not a regular file");
    }
    if (info.st_size > kMaxKeptBytes) {
        return Fail(reason, EFBIG);
    }
    QByteArray old;
    if (!ReadAll(fd.get(), info.st_size + 1, old)) {
        return Fail(reason, errno);
    }
    if (old.size() != info.st_size) {
        return Fail(reason, "The file changed while it was read");
    }
    if (!ReserveLength(fd.get(), old.size(), bytes.size(), reason)) {
        return false;
    }
    if (!WriteAll(fd.get(), bytes.constData(), bytes.size(), 0, true) ||
        (bytes.size() < old.size() && Truncate(fd.get(), bytes.size()) != 0) ||
        Sync(fd.get()) != 0) {
        const int error = errno;
        PutBack(fd.get(), old);
        return Fail(reason, error);
    }
    if (!fd.close()) {
        // A late report of a failed write: put the old bytes back.
        const int error = errno;
        Descriptor again(::open(name.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
        if (again.valid()) {
            PutBack(again.get(), old);
        }
        return Fail(reason, error);
    }
    return true;
}

// The folder part and the name part of a path.
std::pair<QByteArray, QByteArray> SplitName(const QByteArray& name) {
    const qsizetype slash = name.lastIndexOf('/');
    if (slash < 0) {
        return {QByteArrayLiteral("."), name};
    }
    return {slash == 0 ? QByteArrayLiteral("/") : name.left(slash), name.mid(slash + 1)};
}

// SIGINT, SIGTERM and SIGHUP, which end a process unless it handles them.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kEndingCount = static_cast<int>(std::size(kEndingSignals));

// The names of temporary files to remove should one of those signals end
// the process while the files have them. The handler only reads: fixed
// slots, each filled before it is marked named.
struct Pending {
    std::atomic<bool> taken{false};
    std::atomic<bool> named{false};
    char path[PATH_MAX + 64] = {};
};
Pending pending[8];

void RemovePendingAndEnd(int signal) {
    for (Pending& p : pending) {
        if (p.named.load()) {
            ::unlink(p.path);
        }
    }
    // Then the signal does what it would have done: end the process.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

// The handler is there while any file is written, for each signal left at
// its default; a signal the process handles or ignores does not end it.
std::mutex handlerLock;
int handlerUsers = 0;
struct sigaction handlerBefore[kEndingCount];

}  // namespace

// While it lives, a temporary file it names is removed should a signal end
// the process.
class file_detail::RemovedOnSignal {
  public:
    RemovedOnSignal() {
        for (Pending& p : pending) {
            bool free = false;
            if (p.taken.compare_exchange_strong(free, true)) {
                slot_ = &p;
                break;
            }
        }
        const std::lock_guard lock(handlerLock);
        if (handlerUsers++ > 0) {
            return;
        }
        for (int i = 0; i < kEndingCount; ++i) {
            struct sigaction& before = handlerBefore[i];
            if (::sigaction(kEndingSignals[i], nullptr, &before) == 0 &&
                (before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler == SIG_DFL) {
                struct sigaction remove {};
                remove.sa_handler = &RemovePendingAndEnd;
                sigfillset(&remove.sa_mask);
                remove.sa_flags = SA_RESTART;
                ::sigaction(kEndingSignals[i], &remove, nullptr);
            }
        }
    }
    ~RemovedOnSignal() {
        if (slot_ != nullptr) {
            slot_->named.store(false);
            slot_->taken.store(false);
        }
        const std::lock_guard lock(handlerLock);
        if (--handlerUsers > 0) {
            return;
        }
        for (int i = 0; i < kEndingCount; ++i) {
            // Put back unless the process has set a handler of its own since.
            struct sigaction now {};
            if (::sigaction(kEndingSignals[i], nullptr, &now) == 0 &&
                (now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == &RemovePendingAndEnd) {
                ::sigaction(kEndingSignals[i], &handlerBefore[i], nullptr);
            }
        }
    }
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

    // Both with the signals held (EndingSignalsHeld), together with the
    // call that makes or removes the name.
    void name(const QByteArray& path) {
        if (slot_ != nullptr && static_cast<std::size_t>(path.size()) < sizeof slot_->path) {
            std::memcpy(slot_->path, path.constData(), static_cast<std::size_t>(path.size()) + 1);
            slot_->named.store(true);
        }
    }
    void unname() {
        if (slot_ != nullptr) {
            slot_->named.store(false);
        }
    }

  private:
    Pending* slot_ = nullptr;
};

namespace {

using file_detail::RemovedOnSignal;

// While it lives, this thread takes none of the ending signals: a name is
// made or removed and recorded as one step.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : kEndingSignals) {
            sigaddset(&held, signal);
        }
        pthread_sigmask(SIG_BLOCK, &held, &before_);
    }
    ~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  private:
    sigset_t before_{};
};

// A name beside `name` that no other writer uses: hidden, so a directory
// listing does not show it.
QByteArray TemporaryName(const QByteArray& name) {
    const auto [folder, base] = SplitName(name);
    // Short enough beside a name of the longest length a folder allows.
    return folder + (folder.endsWith('/') ? "." : "/.") + base.left(200) + '.' +
           QByteArray::number(QRandomGenerator::global()->generate(), 16) + ".tmp";
}

// A new file in the folder of `name` that has no name yet, or -1 with errno
// set.
int CreateUnnamed(const QByteArray& name, mode_t mode) {
    if (file_faults::planted.refuseUnnamedFiles) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::open(SplitName(name).first.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

// The file system of the folder makes no unnamed files (or the kernel
// knows none).
bool NoUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// A new file of a temporary name beside `name`, in `temp`, named to
// `guard`.
int CreateBeside(const QByteArray& name, mode_t mode, QByteArray& temp, RemovedOnSignal& guard) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate = TemporaryName(name);
        const EndingSignalsHeld held;
        const int fd =
            ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
        if (fd >= 0) {
            temp = candidate;
            guard.name(temp);
            return fd;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

// The new file takes the old one's owner, group and mode. False when this
// process may not give them.
bool TakeOwnership(int fd, const struct stat& old) {
    struct stat mine {};
    if (::fstat(fd, &mine) != 0) {
        return false;
    }
    if ((mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        return false;
    }
    // After the owner: a change of owner clears the set-user-ID bits.
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

enum class Replaced { Done, Failed, NotHere };

// A step of a replacing write that a test may end the process after.
void Reached(file_faults::Step step) {
    if (file_faults::planted.reached != nullptr) {
        file_faults::planted.reached(step);
    }
}

// The unnamed file named by a temporary name and renamed over the old one.
struct Naming {
    const char* self = nullptr;  // the file's descriptor as a path, /proc/self/fd/N
    const char* temp = nullptr;
    const char* name = nullptr;
    int linkError = 0;
    int renameError = 0;
};

// Both calls, back to back; the results in the Naming.
int NameAndRename(void* naming) {
    Naming& n = *static_cast<Naming*>(naming);
    if (::linkat(AT_FDCWD, n.self, AT_FDCWD, n.temp, AT_SYMLINK_FOLLOW) != 0) {
        n.linkError = errno;
        return 1;
    }
    Reached(file_faults::Step::Named);
    n.renameError = ::rename(n.temp, n.name) == 0 ? 0 : errno;
    return 0;
}

// NameAndRename in a child process that shares this one's memory and that
// this thread waits for: should SIGKILL end this process between the two
// calls, the child still makes the second, and the new file is not left
// under its temporary name (no system call names an unnamed file over
// another). The child inherits this thread's held signals. Where no child
// can be made, here.
void NameAndRenameOutliving(Naming& n) {
    alignas(16) char stack[32 * 1024];
    const pid_t child =
        ::clone(&NameAndRename, stack + sizeof stack, CLONE_VM | CLONE_VFORK | SIGCHLD, &n);
    if (child < 0) {
        NameAndRename(&n);
        return;
    }
    // Done once clone returns; reaped here unless this process lets the
    // system reap its children.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

// Names the unnamed file `fd` over `name` by a fresh temporary name (in
// `temp`), which is gone again when the rename fails. A link error of ENOENT
// means there is no /proc to name it by.
Naming NameOver(int fd, const QByteArray& name, QByteArray& temp) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    Naming naming;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = TemporaryName(name);
        naming = {self.constData(), temp.constData(), name.constData(), 0, 0};
        const EndingSignalsHeld held;
        NameAndRenameOutliving(naming);
        if (naming.renameError != 0) {
            ::unlink(temp.constData());
        }
        if (naming.linkError != EEXIST) {
            break;
        }
    }
    return naming;
}

// Writes a complete new file beside `name` and renames it over. NotHere
// when the new file cannot be made or given the old one's owner: the old
// file is then written in place, if it may be. The new file has no name
// until it is whole, where the file system allows (`unnamed`): a process
// ended before then, even by SIGKILL, leaves nothing. Else its temporary
// name is removed should SIGINT, SIGTERM or SIGHUP end the process.
Replaced Replace(const QByteArray& name, const struct stat* old, const QByteArray& bytes,
                 QString& reason, bool unnamed = true) {
    using file_faults::Step;
    const mode_t mode = old != nullptr ? 0600 : 0666;
    // Only a file with a name needs removing should a signal end the process.
    std::optional<RemovedOnSignal> guard;
    QByteArray temp;
    int created = unnamed ? CreateUnnamed(name, mode) : -1;
    if (created < 0 && (!unnamed || NoUnnamedFiles(errno))) {
        unnamed = false;
        created = CreateBeside(name, mode, temp, guard.emplace());
    }
    Descriptor fd(created);
    if (!fd.valid()) {
        reason = SystemReason(errno);
        return old != nullptr ? Replaced::NotHere : Replaced::Failed;
    }
    Reached(Step::Created);
    auto drop = [&temp, &guard, &fd, &reason](int error) {
        if (!temp.isEmpty()) {
            const EndingSignalsHeld held;
            ::unlink(temp.constData());
            if (guard) {
                guard->unname();
            }
        }
        fd.close();
        reason = SystemReason(error);
        return Replaced::Failed;
    };
    if (old != nullptr && !TakeOwnership(fd.get(), *old)) {
        drop(errno);
        return Replaced::NotHere;
    }
    if (!WriteAll(fd.get(), bytes.constData(), bytes.size(), 0, false)) {
        return drop(errno);
    }
    Reached(Step::Written);
    if (Sync(fd.get()) != 0) {
        return drop(errno);
    }
    Reached(Step::Synced);
    // A file with a name is closed first: a late report of a failed write
    // comes before it replaces the old file. An unnamed one needs its
    // descriptor to be named by; its sync was the last report.
    if (!unnamed && !fd.close()) {
        return drop(errno);
    }
    // The old file stays open until after the rename, which would else
    // free its blocks and take several times as long, signals held.
    const Descriptor keptOld(old != nullptr ? ::open(name.constData(), O_PATH | O_CLOEXEC) : -1);
    if (unnamed) {
        const Naming naming = NameOver(fd.get(), name, temp);
        if (naming.linkError == ENOENT) {
            // No /proc to name the file by: written again under a name.
            fd.close();
            return Replace(name, old, bytes, reason, false);
        }
        if (naming.linkError != 0 || naming.renameError != 0) {
            temp.clear();
            return drop(naming.linkError != 0 ? naming.linkError : naming.renameError);
        }
    } else {
        const EndingSignalsHeld held;
        Reached(Step::Named);
        if (::rename(temp.constData(), name.constData()) != 0) {
            return drop(errno);
        }
        guard->unname();
    }
    // The rename itself reaches the disk with the folder.
    Descriptor folder(
        ::open(SplitName(name).first.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid()) {
        ::fsync(folder.get());
    }
    return Replaced::Done;
}

}  // namespace

QByteArray PathBytes(const QString& path) {
    return QFile::encodeName(path);
}

std::optional<QString> PathText(const QByteArray& bytes) {
    QString text = QFile::decodeName(bytes);
    if (bytes.contains('\0') || QFile::encodeName(text) != bytes) {
        return std::nullopt;
    }
    return text;
}

QString SystemReason(int error) {
    char buffer[256] = {};
    // The GNU strerror_r: the text may be its own, not the buffer.
    return QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer));
}

bool ReadRegularFile(const QString& path, qint64 limit, QByteArray& bytes, QString& reason) {
    const QByteArray name = PathBytes(path);
    if (name.isEmpty()) {
        return Fail(reason, ENOENT);
    }
    // Not opened at all when it is no file: opening a device may act on it.
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        return Fail(reason, errno);
    }
    if (S_ISDIR(info.st_mode)) {
        return Fail(reason, EISDIR);
    }
    if (!S_ISREG(info.st_mode)) {
        return Fail(reason, "Not a regular file");
    }
    // Without waiting, and checked again: it may have been swapped for a pipe.
    Descriptor fd(::open(name.constData(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) {
        return Fail(reason, errno);
    }
    if (::fstat(fd.get(), &info) != 0) {
        return Fail(reason, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return Fail(reason, S_ISDIR(info.st_mode) ? "Is a directory" : "Not a regular file");
    }
    if (!ReadAll(fd.get(), limit, bytes)) {
        return Fail(reason, errno);
    }
    return true;
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString& reason) {
    const SizeLimitAsError sizeLimit;
    const QByteArray name = PathBytes(path);
    if (name.isEmpty()) {
        return Fail(reason, ENOENT);
    }
    struct stat info {};
    // Links are followed: a link to a file saves the file it points to.
    if (::stat(name.constData(), &info) != 0) {
        if (errno != ENOENT) {
            return Fail(reason, errno);
        }
        return Replace(name, nullptr, bytes, reason) == Replaced::Done;
    }
    if (S_ISDIR(info.st_mode)) {
        return Fail(reason, EISDIR);
    }
    if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) {
        return WriteThrough(name, bytes, reason);
    }
    if (!S_ISREG(info.st_mode)) {
        return Fail(reason, "Not a regular file, a pipe or a character device");
    }
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(name.constData(), nullptr),
                                                           &std::free);
    if (!real) {
        return Fail(reason, errno);
    }
    const QByteArray target(real.get());
    switch (Replace(target, &info, bytes, reason)) {
        case Replaced::Done:
            return true;
        case Replaced::Failed:
            return false;
        case Replaced::NotHere:
            break;
    }
    return WriteInPlace(target, bytes, reason);
}

FileStream::FileStream() = default;

FileStream::~FileStream() {
    if (mode_ == Mode::Named && !temp_.isEmpty()) {
        const EndingSignalsHeld held;
        ::unlink(temp_.constData());
        guard_->unname();
    }
    if (ownsFd_ && fd_ >= 0) {
        ::close(fd_);
    }
}

void FileStream::openDescriptor(int fd) {
    mode_ = Mode::Through;
    fd_ = fd;
    ownsFd_ = false;
}

bool FileStream::open(const QString& path, QString& reason) {
    const SizeLimitAsError sizeLimit;
    path_ = path;
    const QByteArray name = PathBytes(path);
    if (name.isEmpty()) {
        return Fail(reason, ENOENT);
    }
    struct stat info {};
    const bool exists = ::stat(name.constData(), &info) == 0;
    if (!exists && errno != ENOENT) {
        return Fail(reason, errno);
    }
    if (exists && S_ISDIR(info.st_mode)) {
        return Fail(reason, EISDIR);
    }
    if (exists && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))) {
        fd_ = OpenThrough(name, reason);
        if (fd_ < 0) {
            return false;
        }
        ownsFd_ = true;
        mode_ = Mode::Through;
        return true;
    }
    if (exists && !S_ISREG(info.st_mode)) {
        return Fail(reason, "Not a regular file, a pipe or a character device");
    }
    target_ = name;
    if (exists) {
        const std::unique_ptr<char, decltype(&std::free)> real(
            ::realpath(name.constData(), nullptr), &std::free);
        if (!real) {
            return Fail(reason, errno);
        }
        target_ = QByteArray(real.get());
    }
    const mode_t mode = exists ? 0600 : 0666;
    mode_ = Mode::Unnamed;
    fd_ = CreateUnnamed(target_, mode);
    if (fd_ < 0 && NoUnnamedFiles(errno)) {
        mode_ = Mode::Named;
        guard_ = std::make_unique<RemovedOnSignal>();
        fd_ = CreateBeside(target_, mode, temp_, *guard_);
    }
    ownsFd_ = fd_ >= 0;
    if (fd_ >= 0) {
        Reached(file_faults::Step::Created);
    }
    if (fd_ < 0) {
        const int error = errno;
        if (!exists) {
            mode_ = Mode::Closed;
            return Fail(reason, error);
        }
        mode_ = Mode::Kept;
        return true;
    }
    if (exists && !TakeOwnership(fd_, info)) {
        // Written in place at the end, as WriteWholeFile writes such a file.
        if (mode_ == Mode::Named) {
            const EndingSignalsHeld held;
            ::unlink(temp_.constData());
            guard_->unname();
            temp_.clear();
        }
        ::close(fd_);
        fd_ = -1;
        ownsFd_ = false;
        mode_ = Mode::Kept;
    }
    return true;
}

bool FileStream::write(const char* data, qint64 size, QString& reason) {
    if (mode_ == Mode::Kept) {
        kept_.append(data, size);
        return true;
    }
    if (mode_ == Mode::Closed) {
        return Fail(reason, EBADF);
    }
    const SizeLimitAsError sizeLimit;
    if (!WriteAll(fd_, data, size, 0, false)) {
        return Fail(reason, errno);
    }
    // A new file's pages start for the disk as they come, so that the sync
    // of commit() waits for the last of them only. Its failure is commit()'s
    // to find.
    written_ += size;
    constexpr qint64 kWritebackStep = qint64{8} << 20;
    if (mode_ != Mode::Through && written_ - startedOut_ >= kWritebackStep) {
        ::sync_file_range(fd_, startedOut_, written_ - startedOut_, SYNC_FILE_RANGE_WRITE);
        startedOut_ = written_;
    }
    return true;
}

bool FileStream::commit(QString& reason) {
    const Mode mode = std::exchange(mode_, Mode::Closed);
    switch (mode) {
        case Mode::Closed:
            return Fail(reason, EBADF);
        case Mode::Kept:
            return WriteWholeFile(path_, kept_, reason);
        case Mode::Through:
            if (ownsFd_) {
                ownsFd_ = false;
                return ::close(std::exchange(fd_, -1)) == 0 ? true : Fail(reason, errno);
            }
            return true;
        case Mode::Unnamed:
        case Mode::Named:
            break;
    }
    Descriptor fd(std::exchange(fd_, -1));
    ownsFd_ = false;
    auto drop = [this, &reason](int error) {
        if (!temp_.isEmpty()) {
            const EndingSignalsHeld held;
            ::unlink(temp_.constData());
            if (guard_) {
                guard_->unname();
            }
            temp_.clear();
        }
        return Fail(reason, error);
    };
    Reached(file_faults::Step::Written);
    if (Sync(fd.get()) != 0) {
        return drop(errno);
    }
    Reached(file_faults::Step::Synced);
    if (mode == Mode::Unnamed) {
        // The same naming as a whole file's, which no SIGKILL can leave
        // half done; no /proc to name it by is as if the folder refused it.
        const Naming naming = NameOver(fd.get(), target_, temp_);
        temp_.clear();
        if (naming.linkError != 0 || naming.renameError != 0) {
            return Fail(reason, naming.linkError != 0 ? naming.linkError : naming.renameError);
        }
    } else {
        if (!fd.close()) {
            return drop(errno);
        }
        const EndingSignalsHeld held;
        Reached(file_faults::Step::Named);
        if (::rename(temp_.constData(), target_.constData()) != 0) {
            return drop(errno);
        }
        guard_->unname();
        temp_.clear();
    }
    // The rename itself reaches the disk with the folder.
    Descriptor folder(
        ::open(SplitName(target_).first.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid()) {
        ::fsync(folder.get());
    }
    return true;
}

}  // namespace hydrolark

#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

// Every file this program reads whole or writes: a project, a PDF. One
// place decides how a file is replaced, written in place or written through,
// so that no writer can lose the file that was there.
namespace hydrolark {

// A path as the system names it.
QByteArray PathBytes(const QString& path);

// A file name given as bytes (on a command line) as a path that names the
// same file. Nothing when the bytes are not UTF-8 text: a text of this
// program would name another file.
std::optional<QString> PathText(const QByteArray& bytes);
// Why such a name is refused.
inline constexpr char kNameNotUtf8[] = "The file name is not UTF-8 text";

// The system's reason for an error number, as one phrase: "No such file or
// directory".
QString SystemReason(int error);

// Reads at most `limit` bytes of a regular file. A folder, a pipe, a device
// or a socket is refused without reading from it or waiting on it. On
// failure `bytes` is kept and `reason` says why in one phrase.
bool ReadRegularFile(const QString& path, qint64 limit, QByteArray& bytes, QString& reason);

// Makes `bytes` the whole content of `path`, or leaves the file that was
// there byte for byte as it was:
// - no file, or a regular file (through a link, the file linked to): a new
//   file is written beside it, synced and renamed over it, with the old
//   file's owner, group and mode. It has no name until it is whole, where
//   the file system allows: however the process ends, no file is left
//   beside the old one (elsewhere SIGINT, SIGTERM and SIGHUP remove it). Where the folder refuses
//   the new file or the owner cannot be given (an ordinary user saving another's file), the old
//   file is written over in place: only once the whole length is reserved, and with its old bytes
//   put back should the write still fail.
// - a pipe or a character device (a terminal, /dev/null) is written
//   through and stays what it is; a pipe nobody reads is refused at once.
// - a folder, a disk or a socket is refused.
// A file-size limit is an error here, not the end of the process. On
// failure `reason` says why in one phrase.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString& reason);

// WriteWholeFile for bytes that come a piece at a time, more of them than
// are kept in memory (a batch's rows): the same files are written the same
// ways. The pieces go to an unnamed new file in the target's folder, named
// and renamed over the target by commit(); or through a pipe or a character
// device as they come. Where the folder refuses a new file or the owner
// cannot be given, the pieces are kept and commit() hands them to
// WriteWholeFile. A stream not committed leaves the old file byte for byte
// as it was (what went through a pipe has gone through).
namespace file_detail {
class RemovedOnSignal;
}

class FileStream {
  public:
    FileStream();
    ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // False, with `reason`, when `path` cannot be written at all.
    bool open(const QString& path, QString& reason);
    // Written through `fd` (standard output), which stays open.
    void openDescriptor(int fd);
    bool write(const char* data, qint64 size, QString& reason);
    bool commit(QString& reason);

  private:
    enum class Mode { Closed, Through, Unnamed, Named, Kept };
    Mode mode_ = Mode::Closed;
    int fd_ = -1;
    bool ownsFd_ = false;
    QString path_;
    // The file replaced (links followed), and the new file's name while it has one.
    QByteArray target_;
    QByteArray temp_;
    QByteArray kept_;
    // The bytes written to a new file, and how many of them were sent on
    // for the disk.
    qint64 written_ = 0;
    qint64 startedOut_ = 0;
    // With a named new file: its name is removed should a signal end the
    // process.
    std::unique_ptr<file_detail::RemovedOnSignal> guard_;
};

}  // namespace hydrolark

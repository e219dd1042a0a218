#pragma once

#include <QByteArray>
#include <QString>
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

}  // namespace hydrolark

#pragma once

#include <QByteArray>
#include <QFile>
#include <QTextStream>

// "-" in place of a file: standard input for what a command reads,
// standard output for what it writes.
namespace hydrolark::script {

// The name that stands for standard input or standard output.
inline constexpr char kStandardStream[] = "-";
inline bool IsStandardStream(const QString& name) {
    return name == QLatin1String(kStandardStream);
}

enum class BoundedRead { Ok, Unreadable, TooLarge };

// Reads the whole of an open `file`, at most `limit` bytes: its size is not
// asked, since pipes and devices report none, and one byte past the limit
// is enough to refuse it without reading the rest. `bytes` is set only when
// the result is Ok.
BoundedRead ReadAtMost(QFile& file, qint64 limit, QByteArray& bytes);

// Opens standard input for ReadAtMost.
bool OpenStandardInput(QFile& file);

// Puts `bytes` on the stream's device as they are (a PDF is no text), after
// what the stream already holds; a failed write marks the stream, whose
// status the program checks before it ends.
void WriteBytes(QTextStream& out, const char* data, qint64 size);

}  // namespace hydrolark::script

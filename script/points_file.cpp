/*
 * Turns the text of a points file into the point table of a project's field texts. The bytes come
 * from a named source or standard input, or from a regular file only; both ways cap the size and
 * leave the contents unjudged. ParsePoints then fills a local grid with texts in the user's
 * regional form, has CheckTable judge it and stores it last. A returned Failure carries the exit
 * code and message; an empty optional means success.
 */
#include "script/points_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "core/check_table.h"
#include "core/file_access.h"
#include "script/cli_args.h"
#include "script/standard_streams.h"

namespace hydrolark::script {

namespace {

Failure BadInput(const QString& message) {
    return Failure{kExitBadInput, message};
}

// How messages name the source: the file's name in quotes, or standard input.
QString SourceName(const QString& source) {
    return IsStandardStream(source) ? QStringLiteral("standard input") : u'"' + source + u'"';
}

// A line of a file quoted in a message: control characters (a binary file
// given by mistake) as "?", and no more than a terminal line's worth.
QString Printable(const QString& text) {
    constexpr qsizetype kMaxShown = 40;
    QString shown;
    for (QChar c : text.left(kMaxShown)) {
        shown.append(c.isPrint() ? c : QChar(u'?'));
    }
    return text.size() > kMaxShown ? shown + QStringLiteral("...") : shown;
}

// The one line beyond kMaxEditorPoints is the header's.
Failure TooLarge(const QString& source) {
    return BadInput(QStringLiteral("--points: %1 holds more than %2 bytes; a points file "
                                   "has at most %3 lines of station,elevation[,n]")
                        .arg(SourceName(source))
                        .arg(kMaxPointsBytes)
                        .arg(kMaxEditorPoints + 1));
}

}  // namespace

std::optional<Failure> ReadPointsFile(const QString& path, QByteArray& bytes) {
    QString reason;
    QByteArray read;
    // The bound is one byte past the limit, so that a file just over it can reach the size check
    // below and get the message about size.
    if (!ReadRegularFile(path, kMaxPointsBytes + 1, read, reason)) {
        // In solve's words, but for what solve would read and a batch does not.
        const QFileInfo info(path);
        // The reason is added only for something that exists but is neither file nor folder, such
        // as a pipe. A missing file, a folder or an unreadable file gets the same words as in
        // ReadPointsSource.
        return info.exists() && !info.isFile() && !info.isDir()
                   ? BadInput(QStringLiteral("--points: cannot read %1: %2")
                                  .arg(SourceName(path), reason))
                   : BadInput(QStringLiteral("--points: cannot read %1").arg(SourceName(path)));
    }
    if (read.size() > kMaxPointsBytes) {
        return TooLarge(path);
    }
    bytes = std::move(read);
    return std::nullopt;
}

std::optional<Failure> ReadPointsSource(const QString& source, QByteArray& bytes) {
    QFile file;
    bool opened = false;
    if (IsStandardStream(source)) {
        opened = OpenStandardInput(file);
    } else {
        file.setFileName(source);
        opened = file.open(QIODevice::ReadOnly);
    }
    const Failure unreadable =
        BadInput(QStringLiteral("--points: cannot read %1").arg(SourceName(source)));
    if (!opened) {
        return unreadable;
    }
    // Only TooLarge leaves the switch; the other results return from inside it.
    switch (ReadAtMost(file, kMaxPointsBytes, bytes)) {
        case BoundedRead::Ok:
            return std::nullopt;
        case BoundedRead::Unreadable:
            return unreadable;
        case BoundedRead::TooLarge:
            break;
    }
    return TooLarge(source);
}

std::optional<Failure> ParsePoints(const QByteArray& bytes, const QString& source,
                                   const NumberTexts& numbers, FieldTexts& texts) {
    const QString name = SourceName(source);
    QString text = QString::fromUtf8(bytes);
    // A spreadsheet's byte-order mark would make the first point a header.
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    const QStringList lines = text.split(u'\n');
    IrregTextTable grid{};
    int fileLine[kMaxEditorPoints + 1] = {};
    int row = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty()) {
            continue;
        }
        const QStringList cells = line.split(u',');
        // Only the file's very first line can be a header, and its first cell alone decides. It is
        // skipped before the cell count, so a header may have any number of columns.
        if (row == 0 && i == 0 && !ParseCliNumber(cells[0])) {
            continue;  // header
        }
        // Empty cells count: "0,10," has three cells and passes with a blank n.
        if (cells.size() < 2 || cells.size() > 3) {
            return BadInput(QStringLiteral("--points: line %1 of %2 must be "
                                           "station,elevation[,n], got \"%3\"")
                                .arg(i + 1)
                                .arg(name, Printable(line)));
        }
        // Tested before the row is added, so the row index stays within fileLine, and blank lines
        // after the last allowed point do no harm.
        if (row == kMaxEditorPoints) {
            return BadInput(QStringLiteral("--points: %1 has more than %2 points")
                                .arg(name)
                                .arg(kMaxEditorPoints));
        }
        ++row;
        fileLine[row] = static_cast<int>(i + 1);
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const QString cell = cells[c].trimmed();
            const std::optional<double> x = ParseCliNumber(cell);
            // A number in the user's regional form ("1'500") would read as
            // another number than the file's form gives it.
            if (!x && numbers.read(cell)) {
                return BadInput(QStringLiteral("--points: line %1 of %2: \"%3\" is not a number "
                                               "with the period as the decimal point")
                                    .arg(i + 1)
                                    .arg(name, Printable(cell)));
            }
            // CheckTable reads the grid by the same `numbers`, so a number goes in as regional
            // text. Text that is no number stays as typed for that check to judge. Rows and
            // columns count from 1.
            grid[row][c + 1] = x ? RegionalText(cell, *x, numbers) : cell;
        }
    }
    if (const std::optional<TableFailure> f = CheckTable(grid, numbers)) {
        // A fault past the last point read, as when there are too few, has no file line to name;
        // the message then gives the number of points instead.
        if (f->row <= row) {
            return BadInput(QStringLiteral("--points: %1 (line %2 of %3)")
                                .arg(f->message)
                                .arg(fileLine[f->row])
                                .arg(name));
        }
        return BadInput(QStringLiteral("--points: %1 (%2 has %3 point%4)")
                            .arg(f->message, name)
                            .arg(row)
                            .arg(row == 1 ? QString() : QStringLiteral("s")));
    }
    LoadArray(grid, texts);
    return std::nullopt;
}

std::optional<Failure> LoadPoints(const QString& source, const NumberTexts& numbers,
                                  FieldTexts& texts) {
    QByteArray bytes;
    if (std::optional<Failure> f = ReadPointsSource(source, bytes)) {
        return f;
    }
    return ParsePoints(bytes, source, numbers, texts);
}

}  // namespace hydrolark::script

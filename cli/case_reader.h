#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The cases of a batch: one a row of a CSV file whose header names the
// options (as the command line spells them, with underscores), or one a
// JSON object a line. Read as a stream, a block at a time.
namespace hydrolark::cli {

// The columns a case may give, in the order the batch writes them back.
enum CaseColumn : int {
    kCaseProject,
    kCasePoints,
    kCaseName,
    kCaseChannel,
    kCaseSolveFor,
    kCaseUnits,
    kCaseSigDigits,
    kCaseDecDigits,
    kCaseSlope,
    kCaseN,
    kCaseDiameter,
    kCaseBaseWidth,
    kCaseLeftSlope,
    kCaseRightSlope,
    kCaseFlow,
    kCaseDepth,
    // A pipe design's y / D in percent; after the given flow and depth, as
    // it is no result column of the rows.
    kCaseDepthRatio,
    kCaseColumns,
};

// "base_width" for kCaseBaseWidth.
const char* CaseColumnName(int column);
// The option the column stands for ("base-width").
QString CaseOptionName(int column);
// The column of a header word or JSON key; -1 for none.
int CaseColumnOf(const QString& name);

// One case as given: a cell that is empty or missing is not given.
struct CaseCells {
    // A cell read as bytes of plain ASCII (`plain`) gets its text only when
    // it is asked for (`made`): most cells are numbers, read from their bytes.
    mutable std::array<QString, kCaseColumns> cells;
    // Why the row is no case (a cell too many, a JSON line that does not
    // read); empty when it is one.
    QString fault;
    // The line of the file the case starts on, from 1.
    qint64 line = 0;
    // Each CSV cell's bytes as read: a row read over the last one keeps
    // the texts of the cells that did not change.
    std::array<std::string, kCaseColumns> read;
    // Whether each cell's bytes are no UTF-8 text.
    std::array<bool, kCaseColumns> notUtf8{};
    // Whether each cell is its bytes alone: printable ASCII once trimmed,
    // which is its text byte for byte.
    std::array<bool, kCaseColumns> plain{};
    // Whether a plain cell's text has been made.
    mutable std::array<bool, kCaseColumns> made{};
    // Where a plain cell's text lies in its bytes: the first byte, the length.
    std::array<std::pair<std::uint32_t, std::uint32_t>, kCaseColumns> trimmed{};

    bool given(int column) const {
        const auto c = static_cast<std::size_t>(column);
        return plain[c] ? !bytes(column).empty() : !cells[c].isEmpty();
    }
    const QString& operator[](int column) const {
        const auto c = static_cast<std::size_t>(column);
        if (plain[c] && !made[c]) {
            const std::string_view b = bytes(column);
            cells[c] = QString::fromLatin1(b.data(), static_cast<qsizetype>(b.size()));
            made[c] = true;
        }
        return cells[c];
    }
    // Whether the cell is its bytes alone (see `plain`).
    bool isPlain(int column) const { return plain[static_cast<std::size_t>(column)]; }
    // A plain cell's text: its bytes without the blanks around them.
    std::string_view bytes(int column) const {
        const auto c = static_cast<std::size_t>(column);
        return std::string_view(read[c]).substr(trimmed[c].first, trimmed[c].second);
    }
};

// One case's line (or lines, for a CSV cell with a line break in quotes)
// as read, before its cells are split.
struct CaseRecord {
    std::string text;
    qint64 line = 0;
};

class CaseReader {
  public:
    // Reads from `device`, which must stay open while the reader lives.
    explicit CaseReader(QIODevice& device);

    // Reads the first line: the CSV header, or the first JSON case. False,
    // with `error` set, when the file cannot be read as cases (no header,
    // a column that is no option, a column given twice).
    bool start(QString& error);
    // The next case's record; false at the end of the file, or when it
    // cannot be read further (`error` then says why). Blank lines are
    // passed over.
    bool next(CaseRecord& record, QString& error);
    // The cells of a record. Reads nothing that changes: any thread may
    // split records while the reader goes on.
    void cells(const CaseRecord& record, CaseCells& row) const;
    void cells(std::string_view text, qint64 line, CaseCells& row) const;
    // Whole lines straight from the file, up to about `most` bytes of them,
    // when each of them is a record (no quote, no NUL, no line too long):
    // any thread may then cut them into records, the first of them on line
    // `firstLine`. False, nothing taken, when next() must take the records
    // one by one.
    bool nextLines(std::string& lines, qint64& firstLine, std::size_t most);
    // The bytes of the file taken so far as records.
    qint64 consumed() const { return device_.pos() - static_cast<qint64>(buffer_.size() - at_); }

  private:
    // The next line of the file (a CSV record may span lines inside
    // quotes), without its line end; false at the end.
    bool readRecord(std::string& record, bool csv);
    bool fill();
    // False, the reading stopped, for a record that is no text.
    bool checked(const std::string& record);
    // The first line that is not blank, without a byte-order mark; false
    // when there is none.
    bool readFirstLine(std::string& first);
    // The CSV header's columns into columns_; false, with `error`, for a
    // word that is no column or a column given twice.
    bool readHeader(const std::string& first, QString& error);
    void splitCsv(const std::string& record, QStringList& cells) const;
    void readCsvRow(std::string_view record, CaseCells& row) const;
    void readJsonRow(std::string_view record, CaseCells& row) const;

    QIODevice& device_;
    std::string buffer_;
    std::size_t at_ = 0;
    bool ended_ = false;
    bool failed_ = false;
    // Why the file could not be read further: "line 12 is longer than 1 MiB".
    QString fault_;
    bool json_ = false;
    qint64 line_ = 0;
    qint64 recordLine_ = 0;
    // The column each CSV cell fills; -1 none.
    std::vector<int> columns_;
    // A JSON first line is a case as well as the sign of the format.
    std::optional<std::string> pending_;
};

}  // namespace hydrolark::cli

/*
 * Turns a project's texts and settings into the bytes of a project file and back, and joins both
 * directions to the disk. Writing puts the texts into the file's form, builds the lines, adds the
 * checksum and then reads its own result back, so the two directions have to change together.
 * Reading checks the checksum first, then takes the fixed lines, whose point count says where the
 * point rows end and a design line may begin. Results are built in local objects and handed over
 * at the end, so a failure leaves the caller's texts and settings as they were.
 */
#include "core/project_file.h"

#include <QStringList>
#include <string>
#include <vector>

#include "core/file_access.h"
#include "core/project_file_items.h"
#include "model/solve_mode.h"

#if !defined(HYDROLARK_VERSION_MAJOR) || !defined(HYDROLARK_VERSION_MINOR) || \
    !defined(HYDROLARK_VERSION_PATCH)
#error "The build defines HYDROLARK_VERSION_MAJOR, _MINOR and _PATCH."
#endif

namespace hydrolark {

// A marked file carries this text unquoted, so it has to read as one number: 2, 0 and 2 give 2.02,
// while a second period would spoil it.
QString VersionText() {
    return QStringLiteral("%1.%2%3")
        .arg(HYDROLARK_VERSION_MAJOR)
        .arg(HYDROLARK_VERSION_MINOR)
        .arg(HYDROLARK_VERSION_PATCH);
}

ProjectSettings SettingsOf(const ChannelState& state) {
    return {state.ChanType,  state.SolveForFlow && !state.Design,
            state.UnitsEorM, state.SigDigs,
            state.EngDigs,   state.Design};
}

void ApplySettings(const ProjectSettings& settings, ChannelState& state) {
    state.ChanType = settings.ChanType;
    state.SolveForFlow = settings.SolveForFlow;
    state.UnitsEorM = settings.UnitsEorM;
    state.SigDigs = settings.SigDigs;
    state.EngDigs = settings.EngDigs;
    // Assigned even when empty, so that opening a file without a design ends the design mode the
    // state was in.
    state.Design = settings.Design;
    // Design and solving for flow exclude each other, and the design wins, as in SettingsOf; this
    // also covers settings built with both set.
    if (settings.Design) {
        state.SolveForFlow = false;
    }
}

// The limits are typed out in the messages, so a change of the item or point limit has to be
// repeated here. The switch has no default label, which lets a compiler warn when a new status has
// no sentence.
const char* FileStatusText(FileStatus status) {
    switch (status) {
        case FileStatus::Ok:
            return "The project file was read or written.";
        case FileStatus::Unreadable:
            return "The file cannot be read as a project file.";
        case FileStatus::TooManyItems:
            return "The file holds more than 600 items.";
        case FileStatus::ChecksumMismatch:
            return "The file's checksum does not match its contents.";
        case FileStatus::BadItem:
            return "An item of the file does not fit its place.";
        case FileStatus::BadPointCount:
            return "The file's point count is outside 0 to 101.";
        case FileStatus::WriteFailed:
            return "The file could not be written; the file that was there is unchanged.";
    }
    return "Unknown file status.";
}

using namespace file_items;

// Decodes, splits and adds with the same functions as ChecksummedItems. The reader compares the
// two sums exactly, so a different split or order of addition on one side could make good files
// fail.
std::optional<double> BodyChecksum(const QByteArray& body) {
    if (body.size() > kMaxFileBytes) {
        return std::nullopt;
    }
    std::vector<Item> items;
    // One item less than the reader allows, since the checksum line still has to fit: with a limit
    // of 600, a body of 599 items passes and one of 600 does not.
    if (SplitItems(DecodeFileText(body), items, kMaxFileItems - 1) != Split::Ok) {
        return std::nullopt;
    }
    return SumOfItems(items, items.size());
}

namespace {

// The texts as the file stores them: marked when every number text can be
// written in the file's own form, else unmarked and as they are.
FieldTexts StoredTexts(const FieldTexts& input, const NumberTexts& numbers, bool& marked) {
    FieldTexts texts = input;
    marked = true;
    ForEachNumberText(texts, [&numbers, &marked](QString& text) {
        if (const std::optional<QString> t = FileFormText(text, numbers)) {
            text = *t;
        } else {
            marked = false;
        }
    });
    // One text without a file form sends back the whole untouched input, because the mark speaks
    // for all numbers of the file and a mixture could not be read correctly.
    if (!marked) {
        return input;
    }
    // The depth ratio is converted apart from the other numbers and only once the file is sure to
    // be marked, as ReadProjectBytes turns it back only in a marked file.
    if (const std::optional<QString> t = FileFormText(texts.tbDepthRatio, numbers)) {
        texts.tbDepthRatio = *t;
    }
    return texts;
}

// Lines 1 to 18 and the point rows, without the checksum line.
QByteArray BodyLines(const FieldTexts& texts, const ProjectSettings& settings, bool marked) {
    QStringList lines = {
        QuotedText(QString::fromLatin1(kPublisherText)),
        QuotedText(QString::fromLatin1(kApplicationTitle)),
        marked ? VersionText() : QuotedText(VersionText()),
        QuotedText(texts.tbFlow),
        QuotedText(texts.tbDepth),
        QuotedText(texts.tbMann),
        QuotedText(texts.tbSlope),
        QuotedText(texts.tbDiameter),
        QuotedText(texts.tbBaseWidth),
        QuotedText(texts.tbSSR),
        QuotedText(texts.tbSSL),
        QuotedText(ChannelTypeName(settings.ChanType)),
        settings.SolveForFlow ? QStringLiteral("#TRUE#") : QStringLiteral("#FALSE#"),
        QString::number(settings.UnitsEorM),
        QuotedText(texts.tbProjName),
        QString::number(NearestDigits(settings.SigDigs)),
        QString::number(NearestDigits(settings.EngDigs)),
        QString::number(texts.IrregCount),
    };
    // Rows and columns count from 1. The count is used as an index without a test here, so
    // WriteProjectBytes checks it before calling.
    for (int i = 1; i <= texts.IrregCount; ++i) {
        const auto& row = texts.IrregTable[i];
        lines.append(PointCell(row[1]) + u',' + PointCell(row[2]) + u',' + PointCell(row[3]));
    }
    if (settings.Design) {
        SolveMode mode = SolveMode::Depth;
        // The table is searched by design here and by mode in ReadDesign, so a new design mode
        // needs its entry there to survive a save and an open.
        for (const SolveModeInfo& info : SolveModes()) {
            if (info.design == settings.Design) {
                mode = info.mode;
            }
        }
        QString line = QuotedText(QString::fromLatin1(SolveModeWord(mode)));
        if (mode == SolveMode::Diameter) {
            line += u',' + QuotedText(texts.tbDepthRatio);
        }
        lines.append(line);
    }
    // The last line gets its line end too, so the checksum line can be appended directly.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// Whatever the texts hold, no file leaves here that would not open again
// to the same numbers.
FileStatus ReadsBackTheSame(const QByteArray& file, const FieldTexts& input,
                            const NumberTexts& numbers) {
    FieldTexts readBack;
    ProjectSettings settingsBack;
    const FileStatus status = ReadProjectBytes(file, readBack, settingsBack, numbers);
    if (status != FileStatus::Ok) {
        return status;
    }
    // Texts that are no number are kept as empty values and must come back as no number too.
    // Numbers are compared rather than texts, since the spelling may change on the way.
    std::vector<std::optional<double>> values;
    ForEachNumberText(input, [&](const QString& text) { values.push_back(numbers.read(text)); });
    std::size_t next = 0;
    bool same = true;
    ForEachNumberText(readBack, [&](const QString& text) {
        same = same && next < values.size() && numbers.read(text) == values[next++];
    });
    // The count is compared as well: if fewer numbers came back than were written, next would stop
    // short of the end although each pair matched.
    return same && next == values.size() ? FileStatus::Ok : FileStatus::BadItem;
}

}  // namespace

FileStatus WriteProjectBytes(const FieldTexts& input, const ProjectSettings& settings,
                             const NumberTexts& numbers, QByteArray& bytes) {
    // Has to come before BodyLines, which uses the count to index the point table.
    if (input.IrregCount < 0 || input.IrregCount > kMaxFilePoints) {
        return FileStatus::BadPointCount;
    }
    // A file with another unit code would open as metric and convert again.
    if (settings.UnitsEorM != kEnglish && settings.UnitsEorM != kMetric) {
        return FileStatus::BadItem;
    }
    // Only the 16-bit range is refused: 40000 fails, while a 9 passes and BodyLines writes the
    // nearest allowed digit count.
    for (const int setting : {settings.SigDigs, settings.EngDigs}) {
        if (!FitsInt16(setting)) {
            return FileStatus::BadItem;
        }
    }
    bool marked = true;
    const FieldTexts texts = StoredTexts(input, numbers, marked);
    QByteArray body = BodyLines(texts, settings, marked);

    // The sum over the items exactly as the reader will split and read them.
    const std::optional<double> sum = BodyChecksum(body);
    if (!sum) {
        return body.size() > kMaxFileBytes ? FileStatus::Unreadable : FileStatus::TooManyItems;
    }
    body += ChecksumText(*sum).toLatin1() + "\r\n";
    // Runs on the complete bytes, so it also proves that the checksum's text reads back as exactly
    // the sum it was made from.
    if (const FileStatus status = ReadsBackTheSame(body, input, numbers);
        status != FileStatus::Ok) {
        return status;
    }
    bytes = std::move(body);
    return FileStatus::Ok;
}

namespace {

// The items of a file whose checksum line matches, that line taken off.
FileStatus ChecksummedItems(const QByteArray& bytes, std::vector<Item>& items) {
    // Tested before decoding, so an oversized file costs no further work; FileOpen reads one byte
    // past the limit to make this test fail for it.
    if (bytes.size() > kMaxFileBytes) {
        return FileStatus::Unreadable;
    }
    switch (SplitItems(DecodeFileText(bytes), items, kMaxFileItems)) {
        case Split::Ok:
            break;
        case Split::Malformed:
            return FileStatus::Unreadable;
        case Split::TooMany:
            return FileStatus::TooManyItems;
    }
    // Without this test back() and pop_back() would run on an empty vector, which is undefined.
    if (items.empty()) {
        return FileStatus::ChecksumMismatch;
    }
    // The value is taken before the item is removed, and the sum then covers the remaining items
    // only, as it did when the file was written.
    const std::optional<double> checksum = ChecksumValue(items.back());
    items.pop_back();
    if (!checksum || *checksum != SumOfItems(items, items.size())) {
        return FileStatus::ChecksumMismatch;
    }
    return FileStatus::Ok;
}

// The items by index and by line; items missing at the end of a short file
// read as empty.
class FileLines {
  public:
    // Keeps a reference, so the vector must outlive this object and keep its items while it is in
    // use.
    explicit FileLines(const std::vector<Item>& items) : items_(items) {}
    const Item& at(std::size_t index) const {
        // Callers can therefore ask for a line or a design item that a short file does not have
        // without testing the size first.
        return index < items_.size() ? items_[index] : empty_;
    }
    const Item& line(int number) const { return at(static_cast<std::size_t>(number - 1)); }
    // Column 1 to 3 of point row 1 to 101.
    const Item& point(int row, int col) const {
        // Row 2, column 3 lies 3 * 1 + 2 = 5 items after the first point cell.
        return at(kFixedItems + 3 * static_cast<std::size_t>(row - 1) +
                  static_cast<std::size_t>(col - 1));
    }
    // Item `i` of the design line after the point rows.
    const Item& design(std::size_t i) const {
        return at(kFixedItems + 3 * static_cast<std::size_t>(pointCount_) + i);
    }
    // Must be called before design(), whose position moves with the count: with 4 points the
    // design line starts 12 items after the fixed lines.
    void setPointCount(int count) { pointCount_ = count; }

  private:
    const std::vector<Item>& items_;
    const Item empty_;
    int pointCount_ = 0;
};

// Lines 4 to 18: the field texts, the settings and the point count. Lines 1
// to 3 (publisher, title, version) are not read.
FileStatus ReadFixedLines(const FileLines& lines, const NumberTexts& numbers, FieldTexts& read,
                          ProjectSettings& settings) {
    read.tbFlow = ItemText(lines.line(4), numbers);
    read.tbDepth = ItemText(lines.line(5), numbers);
    read.tbMann = ItemText(lines.line(6), numbers);
    read.tbSlope = ItemText(lines.line(7), numbers);
    read.tbDiameter = ItemText(lines.line(8), numbers);
    read.tbBaseWidth = ItemText(lines.line(9), numbers);
    read.tbSSR = ItemText(lines.line(10), numbers);
    read.tbSSL = ItemText(lines.line(11), numbers);

    // The bytes need a name of their own because the string view points into them during the call.
    const QByteArray typeBytes = ItemText(lines.line(12), numbers).toUtf8();
    if (!ParseChannelType(std::string_view(typeBytes.constData(), typeBytes.size()),
                          settings.ChanType)) {
        return FileStatus::BadItem;
    }
    const std::optional<bool> solveForFlow = ItemBool(lines.line(13), numbers);
    const std::optional<int> units = ItemInt16(lines.line(14), numbers);
    read.tbProjName = ItemText(lines.line(15), numbers);
    const std::optional<int> sigDigs = ItemInt16(lines.line(16), numbers);
    const std::optional<int> engDigs = ItemInt16(lines.line(17), numbers);
    const std::optional<int> count = ItemInt16(lines.line(18), numbers);
    if (!solveForFlow || !units || !sigDigs || !engDigs || !count) {
        return FileStatus::BadItem;
    }
    // ReadPoints and ToRegionalForm use the count as their loop bound on the point table, so it is
    // checked before it is stored.
    if (*count < 0 || *count > kMaxFilePoints) {
        return FileStatus::BadPointCount;
    }
    if (*units != kEnglish && *units != kMetric) {
        return FileStatus::BadItem;
    }
    settings.SolveForFlow = *solveForFlow;
    settings.UnitsEorM = *units;
    settings.SigDigs = NearestDigits(*sigDigs);
    settings.EngDigs = NearestDigits(*engDigs);
    read.IrregCount = *count;
    return FileStatus::Ok;
}

// The point rows of a file; those after the count come back empty.
void ReadPoints(const FileLines& lines, const NumberTexts& numbers, FieldTexts& read) {
    for (int i = 1; i <= read.IrregCount; ++i) {
        for (int col = 1; col <= 3; ++col) {
            read.IrregTable[i][col] = ItemText(lines.point(i, col), numbers);
        }
    }
}

// The design line after the points, when there is one; a word this program
// does not know leaves the file a depth solve, as an older reader opens it.
void ReadDesign(const FileLines& lines, const NumberTexts& numbers, FieldTexts& read,
                ProjectSettings& settings) {
    const Item& word = lines.design(0);
    if (!word.quoted || settings.SolveForFlow) {
        return;
    }
    const QByteArray bytes = word.content.toUtf8();
    const std::optional<SolveMode> mode = SolveModeOfWord(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!mode) {
        return;
    }
    for (const SolveModeInfo& info : SolveModes()) {
        // A known word whose mode has no design changes nothing.
        if (info.mode == *mode && info.design) {
            settings.Design = info.design;
        }
    }
    if (mode == SolveMode::Diameter) {
        read.tbDepthRatio = ItemText(lines.design(1), numbers);
    }
}

// In a marked file, the numbers of quoted texts in the reader's form; a bare
// number already became the reader's text.
void ToRegionalForm(const FileLines& lines, const NumberTexts& numbers, FieldTexts& read) {
    // The flags must stand in the order in which ForEachNumberText visits the texts, the eight
    // fields and then the points row by row, because the lookup below goes by position and has no
    // bounds check.
    std::vector<bool> quoted;
    for (const int number : {4, 5, 6, 7, 8, 9, 10, 11}) {
        quoted.push_back(lines.line(number).quoted);
    }
    for (int i = 1; i <= read.IrregCount; ++i) {
        for (int col = 1; col <= 3; ++col) {
            quoted.push_back(lines.point(i, col).quoted);
        }
    }
    std::size_t next = 0;
    ForEachNumberText(read, [&](QString& text) {
        // Converting a bare number twice could change it: 1.5 is already "1,5" for a reader with a
        // decimal comma, and in the file's form that comma is a grouping symbol.
        if (quoted[next++]) {
            text = RegionalFormText(text, numbers);
        }
    });
}

}  // namespace

FileStatus ReadProjectBytes(const QByteArray& bytes, FieldTexts& texts, ProjectSettings& settings,
                            const NumberTexts& numbers) {
    std::vector<Item> items;
    if (const FileStatus status = ChecksummedItems(bytes, items); status != FileStatus::Ok) {
        return status;
    }
    FileLines lines(items);
    FieldTexts read;
    ProjectSettings readSettings;
    if (const FileStatus status = ReadFixedLines(lines, numbers, read, readSettings);
        status != FileStatus::Ok) {
        return status;
    }
    ReadPoints(lines, numbers, read);
    // The count is known only after the fixed lines are read, and ReadDesign needs it to find its
    // line.
    lines.setPointCount(read.IrregCount);
    ReadDesign(lines, numbers, read, readSettings);
    if (IsMarked(items)) {
        ToRegionalForm(lines, numbers, read);
        // The depth ratio is not among the texts ToRegionalForm converts, so it gets the same
        // treatment here, again only when it was quoted.
        if (lines.design(1).quoted) {
            read.tbDepthRatio = RegionalFormText(read.tbDepthRatio, numbers);
        }
    }
    texts = std::move(read);
    settings = readSettings;
    return FileStatus::Ok;
}

FileStatus FileSave(const QString& path, const FieldTexts& texts, const ChannelState& state,
                    const NumberTexts& numbers, QString* reason) {
    QByteArray bytes;
    // Any failure to build the bytes becomes WriteFailed with the reason left alone, before the
    // disk is touched; only a refusal by the disk fills the reason.
    if (WriteProjectBytes(texts, SettingsOf(state), numbers, bytes) != FileStatus::Ok) {
        return FileStatus::WriteFailed;
    }
    // The text was built and checked above; what is left is the disk's.
    QString why;
    if (!WriteWholeFile(path, bytes, why)) {
        if (reason != nullptr) {
            *reason = why;
        }
        return FileStatus::WriteFailed;
    }
    return FileStatus::Ok;
}

FileStatus FileOpen(const QString& path, FieldTexts& texts, ChannelState& state,
                    const NumberTexts& numbers, QString* reason) {
    // One byte past the limit tells a file that is too large from one that
    // just fits, without reading the rest of it.
    QByteArray bytes;
    QString why;
    if (!ReadRegularFile(path, kMaxFileBytes + 1, bytes, why)) {
        if (reason != nullptr) {
            *reason = why;
        }
        return FileStatus::Unreadable;
    }
    FieldTexts read;
    ProjectSettings settings;
    // Faults in the contents keep their own status and set no reason, which is how
    // OpenFailureMessage comes to show the plain sentence for them.
    const FileStatus status = ReadProjectBytes(bytes, read, settings, numbers);
    if (status != FileStatus::Ok) {
        return status;
    }
    texts = std::move(read);
    ApplySettings(settings, state);
    return FileStatus::Ok;
}

QString OpenFailureMessage(const QString& reason) {
    const QString message = QStringLiteral("Cannot open entire file.");
    // A reason of "Permission denied" gives "Cannot open entire file. (Permission denied)". Both
    // arguments go in with one arg call, so a percent sign and digit inside the reason is not
    // taken for a place marker.
    return reason.isEmpty() ? message : QStringLiteral("%1 (%2)").arg(message, reason);
}

}  // namespace hydrolark

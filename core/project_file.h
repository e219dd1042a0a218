#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "core/field_texts.h"
#include "core/leading_value.h"
#include "core/number_texts.h"
#include "core/project_format.h"
#include "engine/channel_state.h"

// The ".hyk" project file: one item per line (three on a point line),
// quoted texts, bare numbers, #TRUE#/#FALSE#, CR LF line ends, and a last
// line with the checksum, the sum of LeadingValue over every item's content.
namespace hydrolark {

// Major "." minor revision, with no period between the last two: "2.02".
QString VersionText();

// What a project file holds besides the field texts.
struct ProjectSettings {
    ProjectSettings() = default;
    // The five settings of every file, and a design where there is one.
    ProjectSettings(ChannelType type, bool solveForFlow, int units, int sigDigs, int engDigs,
                    std::optional<DesignFor> design = std::nullopt)
        : ChanType(type),
          SolveForFlow(solveForFlow),
          UnitsEorM(units),
          SigDigs(sigDigs),
          EngDigs(engDigs),
          Design(design) {}

    ChannelType ChanType = ChannelType::Circular;
    bool SolveForFlow = false;
    int UnitsEorM = kEnglish;
    int SigDigs = 3;
    int EngDigs = 3;
    // A design mode: written after the point rows (see WriteProjectBytes).
    std::optional<DesignFor> Design;
};

ProjectSettings SettingsOf(const ChannelState& state);
void ApplySettings(const ProjectSettings& settings, ChannelState& state);

enum class FileStatus {
    Ok,
    Unreadable,        // cannot be opened or read, too large, or not split into items
    TooManyItems,      // more than 600 items
    ChecksumMismatch,  // the last item is not a number equal to the sum
    BadItem,           // an item cannot be converted to its target
    BadPointCount,     // a point count below 0 or above 101
    WriteFailed,       // the file could not be written; the old one is untouched
};

// One sentence for a status, for the command line and tests.
const char* FileStatusText(FileStatus status);

// The checksum of a file's lines before its checksum line, counted as the
// reader counts them: the sum in file order of LeadingValue over the
// content of every item. Nothing when the lines cannot be split into items
// or hold 600 or more (no room left for the checksum).
std::optional<double> BodyChecksum(const QByteArray& body);

// The complete bytes of a project file, checksum line included. A double
// quote in a text is written as an apostrophe, since the format cannot hold
// it. Fails for a point count outside 0..101 (BadPointCount), a unit system
// other than 0 or 1 or a setting outside 16 bits (BadItem) or a file larger
// than kMaxFileBytes (Unreadable), which no reader could take back; digits
// are written as the reader takes them (within kMinDigits..kMaxDigits). The
// bytes are read back before they are handed out, so every file written
// here opens. On failure `bytes` is kept.
//
// Files travel between regional settings: the numbers among the field texts
// and point cells, read by `numbers`, are written in the file's own form
// (period as decimal point, comma as grouping symbol, "-" as sign) and the
// file is marked as holding that form by writing the version of line 3 as a
// bare number instead of a quoted text, which every reader of the format
// ignores (lines 1 to 3 are not read back) and which leaves line 3 the same
// version and the checksum the same sum. The one exception: when a text
// that `numbers` does not read as a number would read as one in the file's
// form ("1.5" under German settings), the file is written unmarked with the
// texts as they are, so that it never opens to another number.
//
// A design mode adds one line after the point rows: the mode's word as a
// quoted text ("slope", "n", "base-width"; "diameter" with the depth ratio's
// text as a second item). Line 13 then says #FALSE# and the solved value
// stands in its field, so a reader that knows no design, which reads only
// the fixed lines and the counted points, opens the file as a depth solve
// of the same channel; the checksum counts the line like any other. A Flow
// or Depth file has no such line.
FileStatus WriteProjectBytes(const FieldTexts& texts, const ProjectSettings& settings,
                             const NumberTexts& numbers, QByteArray& bytes);

// Reads a project file's bytes: UTF-8, or Windows-1252 where they are not
// valid UTF-8. All or nothing: `texts` and `settings` are assigned only when
// every item reads and converts; point rows after the count come back empty.
// A number where a text is expected becomes the text `numbers` shows for it,
// so that the regional reading takes it back as the same number. In a marked
// file (see WriteProjectBytes) a field text or point cell that is a number in
// the file's form becomes the same number in the form of `numbers`, digits
// and grouping kept; other files are read by `numbers` as they stand.
// A unit system other than 0 or 1 fails (BadItem); digits outside
// kMinDigits..kMaxDigits read as the nearest of them.
FileStatus ReadProjectBytes(const QByteArray& bytes, FieldTexts& texts, ProjectSettings& settings,
                            const NumberTexts& numbers);

// Saves to `path` without ever destroying the file that is there: the whole
// file is built and checked first, then written by WriteWholeFile (a new
// file renamed over the old one with its owner and mode, the safe in-place
// write, or through a pipe or a character device; a folder, a disk or a
// socket refused). On any failure nothing changes, the result is
// WriteFailed and `reason`, when given, says why when the disk refused it.
FileStatus FileSave(const QString& path, const FieldTexts& texts, const ChannelState& state,
                    const NumberTexts& numbers, QString* reason = nullptr);

// Opens `path` into the texts and the state's settings; on any failure
// nothing changes. The project's path, title and unsaved flag are the
// caller's (the document's) business. What is not a regular file is refused
// unread and without waiting on it; a file that cannot be read is
// Unreadable with the system's reason in `reason`, which stays empty when
// the contents are at fault.
FileStatus FileOpen(const QString& path, FieldTexts& texts, ChannelState& state,
                    const NumberTexts& numbers, QString* reason = nullptr);

// The message of a failed Open: "Cannot open entire file.", followed by the
// system's reason when the file could not be read at all.
QString OpenFailureMessage(const QString& reason);

}  // namespace hydrolark

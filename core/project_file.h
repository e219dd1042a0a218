#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "core/field_texts.h"
#include "core/leading_value.h"
#include "core/number_texts.h"
#include "engine/channel_state.h"

// The ".hyk" project file: one item per line (three on a point line),
// quoted texts, bare numbers, #TRUE#/#FALSE#, CR LF line ends, and a last
// line with the checksum, the sum of LeadingValue over every item's content.
namespace hydrolark {

inline constexpr int kMaxFileItems = 600;
// A file larger than this is refused unread: 600 items of any sane length
// fit many times over, and a bound keeps a wrong or hostile file from
// taking the memory of the program.
inline constexpr qint64 kMaxFileBytes = qint64{1} << 20;
// Line 1 of every file this program writes; not read back.
inline constexpr char kPublisherText[] = "Hydrolark Developers";
// Line 2.
inline constexpr char kApplicationTitle[] = "Hydrolark";

// Major "." minor revision, with no period between the last two: "2.02".
QString VersionText();

// What a project file holds besides the field texts.
struct ProjectSettings {
    ChannelType ChanType = ChannelType::Circular;
    bool SolveForFlow = false;
    int UnitsEorM = kEnglish;
    int SigDigs = 3;
    int EngDigs = 3;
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
// it. Fails for a point count outside 0..101 (BadPointCount), a setting
// outside 16 bits (BadItem) or a file larger than kMaxFileBytes (Unreadable),
// which no reader could take back; the bytes are read back before they are
// handed out, so every file written here opens. On failure `bytes` is kept.
FileStatus WriteProjectBytes(const FieldTexts& texts, const ProjectSettings& settings,
                             QByteArray& bytes);

// Reads a project file's bytes: UTF-8, or Windows-1252 where they are not
// valid UTF-8. All or nothing: `texts` and `settings` are assigned only when
// every item reads and converts; point rows after the count come back empty.
// A number where a text is expected becomes the text `numbers` shows for it,
// so that the regional reading takes it back as the same number.
FileStatus ReadProjectBytes(const QByteArray& bytes, FieldTexts& texts, ProjectSettings& settings,
                            const NumberTexts& numbers);

// Saves to `path` without ever destroying the file that is there: the new
// file is written beside it, flushed, and renamed over it only when complete.
// On success DataChanged becomes false; on any failure nothing changes and
// the result is WriteFailed.
FileStatus FileSave(const QString& path, const FieldTexts& texts, ChannelState& state);

// Opens `path` into the texts and the state's settings; on any failure
// nothing changes. On success DataChanged becomes false. FilePath and the
// other path fields are the caller's (the Open command's) business.
FileStatus FileOpen(const QString& path, FieldTexts& texts, ChannelState& state,
                    const NumberTexts& numbers);

}  // namespace hydrolark

#pragma once

#include <QByteArray>
#include <QString>

#include "app/field_texts.h"
#include "engine/channel_state.h"

// The ".hyk" project file: one item per line (three on a point line),
// quoted texts, bare numbers, #TRUE#/#FALSE#, CR LF line ends, and a last
// line with the checksum, the sum of LeadingValue over every item's content.
namespace hydrolark {

inline constexpr int kMaxFileItems = 600;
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
    Unreadable,        // the file cannot be opened or read
    TooManyItems,      // more than 600 items
    ChecksumMismatch,  // the last item is not a number equal to the sum
    BadItem,           // an item cannot be converted to its target
    BadPointCount,     // a point count below 0 or above 101
    WriteFailed,       // the file could not be written; the old one is untouched
};

// One sentence for a status, for the command line and tests.
const char* FileStatusText(FileStatus status);

// The complete bytes of a project file, checksum line included. Fails only
// when the items would exceed the 600-item limit.
FileStatus WriteProjectBytes(const FieldTexts& texts, const ProjectSettings& settings,
                             QByteArray& bytes);

// Reads a project file's bytes. All or nothing: `texts` and `settings` are
// assigned only when every item reads and converts.
FileStatus ReadProjectBytes(const QByteArray& bytes, FieldTexts& texts, ProjectSettings& settings);

// Saves to `path` without ever destroying the file that is there: the new
// file is written beside it, flushed, and renamed over it only when complete.
// On success DataChanged becomes false; on failure nothing changes.
FileStatus FileSave(const QString& path, const FieldTexts& texts, ChannelState& state);

// Opens `path` into the texts and the state's settings; on any failure
// nothing changes. On success DataChanged becomes false. FilePath and the
// other path fields are the caller's (the Open command's) business.
FileStatus FileOpen(const QString& path, FieldTexts& texts, ChannelState& state);

}  // namespace hydrolark

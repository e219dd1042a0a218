#pragma once

#include <QString>
#include <optional>

// Where the help file is, and the checks made before it is shown.
namespace hydrolark::help {

inline constexpr char kHelpFileName[] = "hydrolark.chm";
// The caption of every message box about the help file.
inline constexpr char kHelpMessageCaption[] = "HTML Help Class";
// The topic of the licence agreement.
inline constexpr int kLicenceTopicId = 2000;

// The help file for a program in `programDir`: beside the program (a build
// tree keeps it in build/bin/) or in the installed data folder
// ../share/hydrolark/. When neither holds it, the path it is expected at:
// the installed one where that folder exists, else the one beside the
// program, so that the missing-file message names a useful place.
QString FindHelpFile(const QString& programDir);

// A path without a folder is taken as a file in `programDir`; any other
// path stays as it is.
QString CompleteHelpPath(const QString& path, const QString& programDir);

// The message the help box shows before anything is displayed, or nothing
// when the file may be shown: a name not ending in "chm" (in any case), then
// a file that does not exist. Between the two a name without a folder is
// completed with `programDir`, and the completed path stays in `path`.
std::optional<QString> HelpFileProblem(QString& path, const QString& programDir);

}  // namespace hydrolark::help

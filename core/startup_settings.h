#pragma once

#include <QSettings>
#include <QString>

#include "engine/channel_state.h"

// The preferences kept between runs: channel type, solve-for mode, units,
// the two digit counts and the folder last used for projects, under
// "Startup". Read once at start-up, written once at a confirmed close.
namespace hydrolark {

// The folder the file dialogs offer when none is kept: the user's documents
// folder, or the home folder where that does not exist (a dialog given a
// missing folder would open wherever the program was started).
QString DocumentsFolder();

// Sets each preference of `state`, and the project folder `userPath`, from
// `store`: a stored value that is missing or not accepted gives its default
// (circular, solve for depth, English, 3 and 3 digits, and `documentsFolder`,
// which also stands in for a stored folder that no longer exists). Folders
// end with "/".
void LoadSettings(QSettings& store, ChannelState& state, QString& userPath,
                  const QString& documentsFolder);

// Writes the five preferences of `state` and the project folder.
void SaveSettings(QSettings& store, const ChannelState& state, const QString& userPath);

}  // namespace hydrolark

#pragma once

#include <QString>

// Texts from files and options on their way to a terminal.
namespace hydrolark::script {

// `text` with every character that steers a terminal instead of showing
// shown as "?": control characters (escape sequences retitle the window,
// a carriage return or line feed starts a fake line), the marks that turn
// the writing direction (but not a mark just before a sign or a digit, as
// regional number texts have it), and halves of broken surrogate pairs.
// Line feeds stay when `keepLineFeeds`, for a text of whole lines.
QString TerminalText(const QString& text, bool keepLineFeeds = false);

}  // namespace hydrolark::script

#pragma once

#include <QString>
#include <QStringList>

#include "core/sweep.h"

class QCoreApplication;
class QLocale;

namespace hydrolark::ui {

// The windows in the user's language: the program's own translation for
// `locale`, built into the program, and Qt's for its standard dialogs and
// buttons where the system has them. English is the program's own text and
// needs neither. Returns whether the program's translation was found.
bool InstallTranslations(QCoreApplication& app, const QLocale& locale);

// A caption the core makes (a channel type, a result's name), as the
// windows show it: in the user's language where the translation has it,
// else as the core wrote it. The command line, the report and the files
// keep the core's own text.
QString ShownCaption(const QString& coreText);
QStringList ShownCaptions(const QStringList& coreTexts);

// A column header of a run ("Vel., ft/s") as the windows show it: its name
// translated, its unit as it is.
QString ShownHeader(const QString& coreHeader);
// Every column header of a run so.
hydrolark::ColumnTexts ShownHeaders(hydrolark::ColumnTexts coreHeaders);

}  // namespace hydrolark::ui

/*
 * Carries the user's startup choices between runs through a QSettings store. Loading reads each
 * value as text from the "Startup" group and replaces a missing or unacceptable one with a
 * default, so it reports no errors. Saving writes the same keys from the channel state, and the
 * two must agree on key names and spellings.
 */
#include "core/startup_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/field_texts.h"
#include "model/solve_mode.h"

namespace hydrolark {

namespace {

// A key that was never stored gives an empty string, which each caller turns into its own default.
QString Stored(QSettings& store, const char* key) {
    return store.value(QStringLiteral("Startup/") + QLatin1String(key)).toString();
}

// 1..5 as stored; anything else (7, "x", "") is not accepted.
int DigitsOr(const QString& text, int fallback) {
    bool ok = false;
    const int d = text.trimmed().toInt(&ok);
    return ok && d >= 1 && d <= 5 ? d : fallback;
}

// Adds the slash only where it is lacking: "C:/Work" becomes "C:/Work/", while "C:/" stays as it
// is.
QString WithSeparator(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

}  // namespace

QString DocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() || !QFileInfo(documents).isDir() ? QDir::homePath() : documents;
}

void LoadSettings(QSettings& store, ChannelState& state, QString& userPath,
                  const QString& documentsFolder) {
    const QString folder = Stored(store, "UserPath");
    // A remembered folder that no longer exists gives way to documentsFolder.
    userPath =
        WithSeparator(!folder.isEmpty() && QFileInfo(folder).isDir() ? folder : documentsFolder);

    // The bytes need a named variable because the string_view below only points into them.
    const QByteArray type = Stored(store, "ChanType").toUtf8();
    if (!ParseChannelType(std::string_view(type.constData(), type.size()), state.ChanType)) {
        state.ChanType = ChannelType::Circular;
    }

    const QString flow = Stored(store, "SolveForFlow").trimmed();
    state.SolveForFlow = flow.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
    // A design is kept beside the flow-or-depth choice, which a design
    // leaves at depth; one the channel type cannot take starts as depth.
    const QByteArray design = Stored(store, "Design").trimmed().toUtf8();
    const std::optional<SolveMode> mode =
        SolveModeOfWord(std::string_view(design.constData(), design.size()));
    // Needs ChanType and SolveForFlow settled above; a stored "True" for the flow choice overrules
    // any stored design.
    if (!state.SolveForFlow && mode && ModeTakes(*mode, state.ChanType)) {
        SetMode(state, *mode);
    }

    const QString units = Stored(store, "UnitsEorM").trimmed();
    state.UnitsEorM = units == QStringLiteral("1") ? kMetric : kEnglish;

    state.SigDigs = DigitsOr(Stored(store, "SigDigs"), 3);
    state.EngDigs = DigitsOr(Stored(store, "EngDigs"), 3);
}

void SaveSettings(QSettings& store, const ChannelState& state, const QString& userPath) {
    store.beginGroup(QStringLiteral("Startup"));
    store.setValue(QStringLiteral("ChanType"), ChannelTypeName(state.ChanType));
    store.setValue(QStringLiteral("SolveForFlow"),
                   state.SolveForFlow ? QStringLiteral("True") : QStringLiteral("False"));
    if (state.Design) {
        store.setValue(QStringLiteral("Design"), QString::fromLatin1(SolveModeWord(ModeOf(state))));
    } else {
        // Without the removal, a design saved earlier would come back at the next load.
        store.remove(QStringLiteral("Design"));
    }
    store.setValue(QStringLiteral("UnitsEorM"), QString::number(state.UnitsEorM));
    store.setValue(QStringLiteral("SigDigs"), QString::number(state.SigDigs));
    store.setValue(QStringLiteral("EngDigs"), QString::number(state.EngDigs));
    store.setValue(QStringLiteral("UserPath"), userPath);
    store.endGroup();
    // Writes the changes out now instead of leaving that to QSettings' own later sync.
    store.sync();
}

}  // namespace hydrolark

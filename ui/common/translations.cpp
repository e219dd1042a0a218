/*
 * Puts the windows into the user's language and translates, at the moment of display, text that
 * the core makes in English. Up to two translators are installed, one for Qt's own texts and one
 * for the program's; after that each lookup uses the English text itself as its key. The two
 * tables are not read at run time: they hold the core's texts as literals for the translation
 * tools to collect, under one context for captions and another for column headers. A text looked
 * up before InstallTranslations has run comes back as the core wrote it.
 */
#include "ui/common/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace hydrolark::ui {

namespace {

// The contexts of the captions and column headers the core makes, for the
// translation tools.
const char kCoreCaption[] = "CoreCaption";
// Both context names must equal the literals used in the tables below, since the tools read the
// literals and the lookups use these constants. Headers have a context of their own because the
// same English word can stand in both tables: "Flow", "Slope" and "Area" can so have one
// translation as a caption and another, perhaps shorter, over a column.
const char kCoreHeader[] = "CoreHeader";

// The core's captions that the windows show, listed here for the
// translation tools; the core itself stays free of them. A caption missing
// here shows in English.
[[maybe_unused]] const char* const kCoreCaptions[] = {
    // The channel types.
    QT_TRANSLATE_NOOP("CoreCaption", "Circular Channel"),
    QT_TRANSLATE_NOOP("CoreCaption", "Irregular Section"),
    QT_TRANSLATE_NOOP("CoreCaption", "Rectangular Channel"),
    QT_TRANSLATE_NOOP("CoreCaption", "Trapezoidal Channel"),
    QT_TRANSLATE_NOOP("CoreCaption", "Triangular Channel"),
    // The depth's captions by channel type.
    QT_TRANSLATE_NOOP("CoreCaption", "Depth"),
    QT_TRANSLATE_NOOP("CoreCaption", "WSElev"),
    QT_TRANSLATE_NOOP("CoreCaption", "Critical Depth"),
    QT_TRANSLATE_NOOP("CoreCaption", "Critical WSElev"),
    // The further results.
    QT_TRANSLATE_NOOP("CoreCaption", "Specific Energy"),
    QT_TRANSLATE_NOOP("CoreCaption", "Energy Grade Elev."),
    QT_TRANSLATE_NOOP("CoreCaption", "Hydraulic Depth"),
    QT_TRANSLATE_NOOP("CoreCaption", "Flow Regime"),
    QT_TRANSLATE_NOOP("CoreCaption", "Average Shear"),
    QT_TRANSLATE_NOOP("CoreCaption", "Max. Bed Shear"),
    QT_TRANSLATE_NOOP("CoreCaption", "Full-Flow Capacity"),
    QT_TRANSLATE_NOOP("CoreCaption", "Full-Flow Velocity"),
    QT_TRANSLATE_NOOP("CoreCaption", "Q / Qfull"),
    QT_TRANSLATE_NOOP("CoreCaption", "y / D"),
    QT_TRANSLATE_NOOP("CoreCaption", "Other Normal Depth"),
    QT_TRANSLATE_NOOP("CoreCaption", "Alternate Depth"),
    QT_TRANSLATE_NOOP("CoreCaption", "Alternate WSElev"),
    QT_TRANSLATE_NOOP("CoreCaption", "Sequent Depth"),
    QT_TRANSLATE_NOOP("CoreCaption", "Sequent WSElev"),
    QT_TRANSLATE_NOOP("CoreCaption", "Critical"),
    QT_TRANSLATE_NOOP("CoreCaption", "Subcritical"),
    QT_TRANSLATE_NOOP("CoreCaption", "Supercritical"),
    QT_TRANSLATE_NOOP("CoreCaption", "Critical (unstable)"),
    QT_TRANSLATE_NOOP("CoreCaption", "Subcritical (unstable)"),
    QT_TRANSLATE_NOOP("CoreCaption", "Supercritical (unstable)"),
    // The roughness picker's list.
    QT_TRANSLATE_NOOP("CoreCaption", "0.011   Plastic or Welded Steel Surface"),
    QT_TRANSLATE_NOOP("CoreCaption", "0.013   Concrete Channel or Pipe"),
    QT_TRANSLATE_NOOP("CoreCaption", "0.024   Corrugated Metal"),
    QT_TRANSLATE_NOOP("CoreCaption", "0.025   Excavated Gravel Channel"),
    QT_TRANSLATE_NOOP("CoreCaption", "0.030   Natural Stream (Clean)"),
    QT_TRANSLATE_NOOP("CoreCaption", "0.035   Natural Stream (Small Stones)"),
    QT_TRANSLATE_NOOP("CoreCaption", "0.050   Natural Stream (Mountain)"),
    QT_TRANSLATE_NOOP("CoreCaption", "0.100   Natural Stream (Floodway)"),
    // A pipe design's next standard size.
    QT_TRANSLATE_NOOP("CoreCaption", "Next Standard Size"),
    QT_TRANSLATE_NOOP("CoreCaption", "Its Normal Depth"),
    QT_TRANSLATE_NOOP("CoreCaption", "Its y / D"),
    QT_TRANSLATE_NOOP("CoreCaption", "Its Q / Qfull"),
    // Why a design has no answer (core/calculation.h, DesignFaultLine).
    QT_TRANSLATE_NOOP("CoreCaption", "The channel cannot be solved with these inputs."),
    QT_TRANSLATE_NOOP("CoreCaption", "The flow must be above 0."),
    QT_TRANSLATE_NOOP("CoreCaption",
                      "No base width: the side slopes alone carry %1 at this depth."),
    QT_TRANSLATE_NOOP("CoreCaption", "The depth ratio must be above 0 % and at most 100 %."),
    QT_TRANSLATE_NOOP("CoreCaption",
                      "The section's points carry more than one n: n cannot be solved for."),
    QT_TRANSLATE_NOOP("CoreCaption", "No answer within the program's limits (999 ft)."),
    QT_TRANSLATE_NOOP("CoreCaption", "This channel type has no such design."),
    QT_TRANSLATE_NOOP("CoreCaption", "The depth is above the pipe's crown."),
    // The run settings: their titles, what may vary and what is shown.
    QT_TRANSLATE_NOOP("CoreCaption", "Table Settings"),
    QT_TRANSLATE_NOOP("CoreCaption", "Graph Settings"),
    QT_TRANSLATE_NOOP("CoreCaption", "Solve for Flow"),
    QT_TRANSLATE_NOOP("CoreCaption", "Solve for Depth"),
    QT_TRANSLATE_NOOP("CoreCaption", "Solve for Slope"),
    QT_TRANSLATE_NOOP("CoreCaption", "Solve for Manning's n"),
    QT_TRANSLATE_NOOP("CoreCaption", "Solve for Base Width"),
    QT_TRANSLATE_NOOP("CoreCaption", "Solve for Diameter"),
    QT_TRANSLATE_NOOP("CoreCaption", "Flow"),
    QT_TRANSLATE_NOOP("CoreCaption", "Slope"),
    QT_TRANSLATE_NOOP("CoreCaption", "Mannings n"),
    QT_TRANSLATE_NOOP("CoreCaption", "Base Width"),
    QT_TRANSLATE_NOOP("CoreCaption", "Diameter"),
    QT_TRANSLATE_NOOP("CoreCaption", "Velocity"),
    QT_TRANSLATE_NOOP("CoreCaption", "Velocity Head"),
    QT_TRANSLATE_NOOP("CoreCaption", "Area"),
    QT_TRANSLATE_NOOP("CoreCaption", "Wetted Perimeter"),
    QT_TRANSLATE_NOOP("CoreCaption", "Hydraulic Radius"),
    QT_TRANSLATE_NOOP("CoreCaption", "Top Width"),
    QT_TRANSLATE_NOOP("CoreCaption", "Froude No."),
    QT_TRANSLATE_NOOP("CoreCaption", "(none)"),
    // Copy Results: the main window's captions the core writes.
    QT_TRANSLATE_NOOP("CoreCaption", "Project Name"),
    QT_TRANSLATE_NOOP("CoreCaption", "Channel Type"),
    QT_TRANSLATE_NOOP("CoreCaption", "Manning's n"),
    QT_TRANSLATE_NOOP("CoreCaption", "Side Slope Lt. (H:1)"),
    QT_TRANSLATE_NOOP("CoreCaption", "Side Slope Rt.(H:1)"),
    QT_TRANSLATE_NOOP("CoreCaption", "Flow Area"),
    QT_TRANSLATE_NOOP("CoreCaption", "Critical Slope"),
    // The graph's design point.
    QT_TRANSLATE_NOOP("CoreCaption", "Design point"),
    // The views' export file kinds.
    QT_TRANSLATE_NOOP("CoreCaption", "PNG picture (*.png)"),
    QT_TRANSLATE_NOOP("CoreCaption", "SVG picture (*.svg)"),
    QT_TRANSLATE_NOOP("CoreCaption", "PDF document (*.pdf)"),
    QT_TRANSLATE_NOOP("CoreCaption", "CSV data (*.csv)"),
    QT_TRANSLATE_NOOP("CoreCaption", "CSV table (*.csv)"),
    QT_TRANSLATE_NOOP("CoreCaption", "JSON table (*.json)"),
    QT_TRANSLATE_NOOP("CoreCaption", "CSV for other programs, plain numbers (*.csv)"),
    // The section editor's checks.
    QT_TRANSLATE_NOOP("CoreCaption", "Must have at least two rows of data."),
    QT_TRANSLATE_NOOP("CoreCaption", "All data must be numeric."),
    QT_TRANSLATE_NOOP("CoreCaption", "Must have at least one Manning's n."),
    QT_TRANSLATE_NOOP("CoreCaption", "Stations need to be in ascending order."),
    QT_TRANSLATE_NOOP("CoreCaption", "Remove gaps in the data."),
    QT_TRANSLATE_NOOP("CoreCaption", "Each station must have a corresponding elevation."),
};

// The names of a run's column headers, before their units.
[[maybe_unused]] const char* const kCoreHeaders[] = {
    QT_TRANSLATE_NOOP("CoreHeader", "Flow"),
    QT_TRANSLATE_NOOP("CoreHeader", "Depth"),
    QT_TRANSLATE_NOOP("CoreHeader", "WSEL"),
    QT_TRANSLATE_NOOP("CoreHeader", "Slope"),
    QT_TRANSLATE_NOOP("CoreHeader", "n"),
    QT_TRANSLATE_NOOP("CoreHeader", "Irr.Geom."),
    QT_TRANSLATE_NOOP("CoreHeader", "Dia."),
    QT_TRANSLATE_NOOP("CoreHeader", "B.Width"),
    QT_TRANSLATE_NOOP("CoreHeader", "Vel."),
    QT_TRANSLATE_NOOP("CoreHeader", "Vel.H."),
    QT_TRANSLATE_NOOP("CoreHeader", "Area"),
    QT_TRANSLATE_NOOP("CoreHeader", "WP"),
    QT_TRANSLATE_NOOP("CoreHeader", "H.Rad."),
    QT_TRANSLATE_NOOP("CoreHeader", "Top W."),
    QT_TRANSLATE_NOOP("CoreHeader", "Froude#"),
    QT_TRANSLATE_NOOP("CoreHeader", "Crit.D."),
    QT_TRANSLATE_NOOP("CoreHeader", "Crit.S."),
    // The cross-section's axis titles.
    QT_TRANSLATE_NOOP("CoreHeader", "Station"),
    QT_TRANSLATE_NOOP("CoreHeader", "Elevation"),
};

}  // namespace

// Each translator is a child of the application, so an installed one lives as long as the lookups
// need it, and one that finds no file is deleted at once. The result speaks for the program's
// translation only: Qt's may be installed when this returns false and missing when it returns
// true. A text already fetched is a plain string that a later translator does not change, so this
// has to run before the windows are built.
bool InstallTranslations(QCoreApplication& app, const QLocale& locale) {
    // Qt's own first, so that the program's texts win where both have one.
    auto* qt = new QTranslator(&app);
    // The search goes from the locale's closest name to the more general one, so Austrian German
    // can end at qtbase_de when there is no qtbase_de_AT.
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
    } else {
        // A missing Qt translation does not end the function: the program's own is still tried and
        // alone decides the result.
        delete qt;
    }
    auto* own = new QTranslator(&app);
    // The ":/" path is a resource compiled into the program, so this search does not depend on
    // installed files. False is no error for an English locale, whose texts need no translation.
    if (!own->load(locale, QStringLiteral("hydrolark"), QStringLiteral("_"),
                   QStringLiteral(":/i18n"))) {
        delete own;
        return false;
    }
    QCoreApplication::installTranslator(own);
    return true;
}

// The whole text is the key, so it must match its table entry to the letter, down to the three
// spaces after "0.011" in the roughness list. A text with a place holder, such as "carry %1 at
// this depth", has to be looked up with the %1 still in it and filled in afterwards; once filled
// in, it matches no entry and stays English.
QString ShownCaption(const QString& coreText) {
    return QCoreApplication::translate(kCoreCaption, coreText.toUtf8().constData());
}

// Only the name is looked up, so one translation serves a header whatever unit follows it. In
// "Vel., ft/s" the separator is found at 4: the name is "Vel." and ", ft/s" is put back behind its
// translation. "Irr.Geom." has no separator, gives -1 and is looked up whole.
QString ShownHeader(const QString& coreHeader) {
    const qsizetype unit = coreHeader.indexOf(QLatin1String(", "));
    const QString name = unit < 0 ? coreHeader : coreHeader.left(unit);
    const QString shown = QCoreApplication::translate(kCoreHeader, name.toUtf8().constData());
    return unit < 0 ? shown : shown + coreHeader.mid(unit);
}

// Columns are numbered from 1 up to and including kSweepColumns; entry 0 is passed on as it came.
// The set is taken by value, so the caller's headers keep the core's text for the uses that need
// it.
hydrolark::ColumnTexts ShownHeaders(hydrolark::ColumnTexts coreHeaders) {
    for (int c = 1; c <= hydrolark::kSweepColumns; ++c) {
        coreHeaders[c] = ShownHeader(coreHeaders[c]);
    }
    return coreHeaders;
}

// Entry i of the result is the shown form of entry i of the input, with order and duplicates kept,
// so a position chosen in the shown list also finds the core's own text.
QStringList ShownCaptions(const QStringList& coreTexts) {
    QStringList shown;
    shown.reserve(coreTexts.size());
    for (const QString& text : coreTexts) {
        shown.append(ShownCaption(text));
    }
    return shown;
}

}  // namespace hydrolark::ui

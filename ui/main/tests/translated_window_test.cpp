#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>
#include <clocale>
#include <cstring>
#include <memory>
#include <optional>

#include "core/project_document.h"
#include "core/run_definition.h"
#include "help/chm_file.h"
#include "output/section_geometry.h"
#include "ui/common/translations.h"
#include "ui/help/help_window.h"
#include "ui/main/main_window.h"
#include "ui/main/prompts.h"
#include "ui/parametric/graph_view.h"
#include "ui/parametric/table_view.h"
#include "ui/section/section_view.h"

using hydrolark::NumberTexts;
using hydrolark::ProjectDocument;
using hydrolark::ui::Answer;
using hydrolark::ui::MainWindow;
using hydrolark::ui::Prompts;

namespace {

// Keeps what the window asked for, and chooses `fileName` (none unless set).
class RecordingPrompts : public Prompts {
  public:
    void warn(QWidget*, const QString&, const QString& text) override { warning = text; }
    Answer askYesNoCancel(QWidget*, const QString&, const QString& text) override {
        question = text;
        return Answer::Cancel;
    }
    QString openFileName(QWidget*, const QString& title, const QString&,
                         const QString& filter) override {
        this->title = title;
        this->filter = filter;
        return fileName;
    }
    QString saveFileName(QWidget*, const QString& title, const QString&, const QString&,
                         const QString& filter) override {
        this->title = title;
        this->filter = filter;
        return fileName;
    }

    QString title;
    QString filter;
    QString question;
    QString warning;
    QString fileName;
};

// hydrolark-cli run as under English settings, in `folder`; its standard
// output, or nothing when it failed.
std::optional<QByteArray> EnglishCli(const QString& folder, const QStringList& words) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(HYDROLARK_CLI_PATH), words);
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("hydrolark-cli %s: %s", qPrintable(words.join(u' ')),
                 p.readAllStandardError().constData());
        return std::nullopt;
    }
    return p.readAllStandardOutput();
}

// What a person reads on a control: an action's or a menu's caption, a
// label's text, a frame's title, a button's caption.
QString ShownText(const QObject* o) {
    if (const auto* a = qobject_cast<const QAction*>(o)) {
        return a->text();
    }
    if (const auto* m = qobject_cast<const QMenu*>(o)) {
        return m->title();
    }
    if (const auto* l = qobject_cast<const QLabel*>(o)) {
        return l->text();
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(o)) {
        return g->title();
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(o)) {
        return b->text();
    }
    return {};
}

// Every access key chosen twice in one menu (or the menu bar) of `bar`: such
// a key would reach only one of its items.
QStringList RepeatedAccessKeys(const QMenuBar* bar) {
    std::vector<std::pair<QString, QList<QAction*>>> menus{
        {QStringLiteral("menu bar"), bar->actions()}};
    for (QAction* a : bar->actions()) {
        if (a->menu() != nullptr) {
            menus.emplace_back(a->menu()->title(), a->menu()->actions());
        }
    }
    QStringList repeated;
    for (const auto& [title, actions] : menus) {
        QMap<QString, QString> taken;
        for (const QAction* a : actions) {
            const QKeySequence key = QKeySequence::mnemonic(a->text());
            if (a->isSeparator() || key.isEmpty()) {
                continue;
            }
            const QString k = key.toString();
            if (taken.contains(k)) {
                repeated.append(
                    QStringLiteral("%1: \"%2\" and \"%3\"").arg(title, taken.value(k), a->text()));
            }
            taken.insert(k, a->text());
        }
    }
    return repeated;
}

}  // namespace

// The main window in German: the program run with LANG=de_DE.UTF-8 (this
// test's environment) loads the German translation built into it. The
// other window tests install none, and so keep the English texts.
class TranslatedWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProjectDocument> document;
    RecordingPrompts prompts;
    std::unique_ptr<MainWindow> window;

    // A trapezoid solved for its flow, typed as a German user types it.
    void typeTrapezoid() {
        window->findChild<QAction*>(QStringLiteral("mnuTrapezoidal"))->trigger();
        window->findChild<QAction*>(QStringLiteral("mnuSolveForFlow"))->trigger();
        const std::pair<const char*, const char*> inputs[] = {
            {"tbDepth", "2"},      {"tbSlope", "0,001"}, {"tbMann", "0,013"},
            {"tbBaseWidth", "10"}, {"tbSSL", "2"},       {"tbSSR", "2"},
        };
        for (const auto& [name, text] : inputs) {
            QTest::keyClicks(window->findChild<QLineEdit*>(QString::fromLatin1(name)),
                             QString::fromLatin1(text));
        }
    }

  private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QCOMPARE(QLocale().language(), QLocale::German);
        QVERIFY(hydrolark::ui::InstallTranslations(*QCoreApplication::instance(), QLocale()));
    }

    void init() {
        document = std::make_unique<ProjectDocument>(NumberTexts(QLocale()));
        window = std::make_unique<MainWindow>(*document, prompts);
    }

    void cleanup() {
        window.reset();
        document.reset();
    }

    // The window's own captions, and a caption the core makes (the channel
    // type), which the window shows translated.
    void captionsAreGerman_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("german");
        const std::pair<const char*, const char*> rows[] = {
            {"mnuFile", "&Datei"},
            {"mnuEdit", "&Bearbeiten"},
            {"mnuOptions", "&Optionen"},
            {"mnuOutput", "&Ausgabe"},
            {"mnuHelp", "&Hilfe"},
            {"mnuOpen", "Ö&ffnen..."},
            {"mnuSaveAs", "Speichern &unter..."},
            {"mnuExit", "&Beenden"},
            {"mnuPaste", "&Einfügen"},
            {"lblVelocity", "Fließgeschwindigkeit"},
            {"lblWP", "Benetzter Umfang"},
            {"lblHRad", "Hydraulischer Radius"},
            {"lblFroude", "Froude-Zahl"},
            {"lblCritS", "Grenzgefälle"},
            {"fraDetails", "Ergebnisse"},
            {"lblChanType", "Trapezgerinne"},
            {"lblCritD", "Grenztiefe"},
            {"mnuCopyResults", "E&rgebnisse kopieren"},
            {"fraMoreResults", "Weitere Ergebnisse"},
            {"lblMore_specific_energy", "Spezifische Energie"},
            {"lblMore_flow_regime", "Fließzustand"},
            // gamma R S is the shear averaged over the wetted perimeter, the
            // walls with the bed; the bed's own is the greatest, gamma y S.
            {"lblMore_average_shear", "Mittlere Wandschubspannung"},
            {"lblMore_max_bed_shear", "Maximale Sohlschubspannung"},
            {"lblMore_depth_ratio", "Füllungsgrad (h / D)"},
            // Konjugiert is the jump's pair of depths, not the pair of equal
            // energy.
            {"lblMore_alternate_depth", "Alternative Fließtiefe (gleiche Energie)"},
            {"lblMore_sequent_depth", "Konjugierte Fließtiefe (Wechselsprung)"},
            {"lblMore_second_depth", "Andere Normaltiefe (gleicher Abfluss)"},
            // The depth is the Fließtiefe wherever it is named.
            {"lblDepth", "Fließtiefe"},
            {"lblArea", "Fließquerschnitt"},
        };
        for (const auto& [name, german] : rows) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(german);
        }
    }
    void captionsAreGerman() {
        QFETCH(QString, name);
        QFETCH(QString, german);
        window->findChild<QAction*>(QStringLiteral("mnuTrapezoidal"))->trigger();
        const QObject* control = window->findChild<QObject*>(name);
        QVERIFY2(control != nullptr, qPrintable(name));
        QCOMPARE(ShownText(control), german);
    }

    // A field's tip names its quantity by the term its caption uses.
    void toolTipsUseTheCaptionsTerms_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tip");
        QTest::newRow("depth") << "tbDepth" << QStringLiteral("Fließtiefe im Gerinne");
        QTest::newRow("slope") << "tbSlope" << QStringLiteral("Gefälle der Gerinnesohle");
        QTest::newRow("flow") << "tbFlow" << QStringLiteral("Abfluss im Gerinne");
    }
    void toolTipsUseTheCaptionsTerms() {
        QFETCH(QString, name);
        QFETCH(QString, tip);
        QCOMPARE(window->findChild<QLineEdit*>(name)->toolTip(), tip);
    }

    // An access key chosen twice in one menu (or the menu bar) would reach
    // only one of its items.
    void accessKeysAreUniqueInEachMenu() {
        QCOMPARE(RepeatedAccessKeys(window->menuBar()), QStringList());
    }

    // A new project's title names it in German.
    void untitledTitleIsGerman() {
        QCOMPARE(window->windowTitle(), QStringLiteral("Hydrolark - Unbenannt[*]"));
    }

    // The question before a changed project is closed.
    void saveQuestionIsGerman() {
        auto* slope = window->findChild<QLineEdit*>(QStringLiteral("tbSlope"));
        QVERIFY(slope != nullptr);
        QTest::keyClicks(slope, QStringLiteral("0,001"));
        QVERIFY(document->isChanged());
        window->findChild<QAction*>(QStringLiteral("mnuNew"))->trigger();
        QCOMPARE(prompts.question, QStringLiteral("Änderungen an Unbenannt speichern?"));
    }

    // The cross-section view's menus, each access key once in its menu.
    void sectionViewIsGerman_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("german");
        const std::pair<const char*, const char*> rows[] = {
            {"mnuSectionFile", "&Datei"},
            {"mnuSectionPrint", "&Drucken..."},
            {"mnuSectionExport", "&Exportieren..."},
            {"mnuSectionClose", "&Schließen"},
            {"mnuSectionEdit", "&Bearbeiten"},
            {"mnuSectionCopy", "&Kopieren"},
            {"mnuSectionView", "&Ansicht"},
            {"mnuTrueShape", "&Maßstabsgetreue Form"},
        };
        for (const auto& [name, german] : rows) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(german);
        }
    }
    void sectionViewIsGerman() {
        QFETCH(QString, name);
        QFETCH(QString, german);
        hydrolark::ui::SectionView view(hydrolark::TrapezoidSection(10, 1, 1, 2));
        const QObject* control = view.findChild<QObject*>(name);
        QVERIFY2(control != nullptr, qPrintable(name));
        QCOMPARE(ShownText(control), german);
        QCOMPARE(RepeatedAccessKeys(view.findChild<QMenuBar*>()), QStringList());
    }

    // The graph's export items sit beside Print and Exit in its File menu.
    void graphViewExportsAreGerman() {
        window->findChild<QAction*>(QStringLiteral("mnuTrapezoidal"))->trigger();
        hydrolark::ui::GraphView view(nullptr, document->state(), document->run(),
                                      document->numbers());
        QCOMPARE(view.findChild<QAction*>(QStringLiteral("mnuExportPicture"))->text(),
                 QStringLiteral("Bild e&xportieren..."));
        QCOMPARE(view.findChild<QAction*>(QStringLiteral("mnuExportData"))->text(),
                 QStringLiteral("D&aten exportieren..."));
        QCOMPARE(RepeatedAccessKeys(view.findChild<QMenuBar*>()), QStringList());
    }

    // The design point's label and a point's text under the pointer: their
    // headings and names in German, their units and numbers kept.
    void graphLabelsAreGerman() {
        typeTrapezoid();
        hydrolark::RunDefinition run = document->run();
        hydrolark::StartRun(document->state(), run, hydrolark::RunKind::Graph);
        // The velocity on a second axis, so that a legend names the lines.
        run.SecondY = hydrolark::SecondYOfItem(2, true);
        hydrolark::ui::GraphView view(nullptr, document->state(), run, document->numbers());
        view.resize(800, 600);
        view.show();
        QCoreApplication::processEvents();
        const QString label = view.designLabel()->text();
        QVERIFY2(label.startsWith(
                     QStringLiteral("Bemessungspunkt\nFließtiefe, ft: 2,000\nAbfluss, cfs: ")),
                 qPrintable(label));
        QChart* chart = view.chartView()->chart();
        auto* line = qobject_cast<QLineSeries*>(chart->series().front());
        QVERIFY(line != nullptr && !line->points().isEmpty());
        const QPointF at = chart->mapToPosition(line->points().front(), line);
        const QString hover =
            view.chartView()->hoverTextAt(view.chartView()->mapFromScene(at + QPointF(1, 0)));
        QVERIFY2(hover.startsWith(QStringLiteral("Fließtiefe, ft: ")), qPrintable(hover));
        QVERIFY2(hover.contains(QStringLiteral("\nAbfluss, cfs: ")), qPrintable(hover));
        // The legend names each line as its axis is titled.
        QStringList titles;
        for (const QAbstractAxis* axis : chart->axes()) {
            titles.append(axis->titleText());
        }
        int lines = 0;
        for (const QAbstractSeries* series : chart->series()) {
            if (qobject_cast<const QLineSeries*>(series) != nullptr) {
                ++lines;
                QVERIFY2(titles.contains(series->name()),
                         qPrintable(series->name() + QStringLiteral(" | ") + titles.join(u'|')));
            }
        }
        QCOMPARE(lines, 2);
    }

    // The cross-section's titles and water label: the names in German, the
    // numbers and units kept.
    void sectionDrawingIsGerman() {
        hydrolark::SectionDrawing irregular;
        irregular.xTitle = QStringLiteral("Station, m");
        irregular.yTitle = QStringLiteral("Elevation, m");
        irregular.waterLabel = {QStringLiteral("WSElev 101,50 m")};
        irregular = hydrolark::ui::ShownSectionDrawing(irregular);
        QCOMPARE(irregular.xTitle, QStringLiteral("Station, m"));
        QCOMPARE(irregular.yTitle, QStringLiteral("Höhe, m"));
        QCOMPARE(irregular.waterLabel, QStringList{QStringLiteral("Wasserspiegelhöhe 101,50 m")});

        typeTrapezoid();
        const hydrolark::SectionDrawing trapezoid =
            hydrolark::ui::ShownSectionDrawing(hydrolark::DrawSection(
                document->texts(), document->state(), document->numbers(),
                hydrolark::ShownTopWidth(document->state(), document->numbers()), false));
        QCOMPARE(trapezoid.xTitle, QStringLiteral("ft"));
        QCOMPARE(trapezoid.waterLabel,
                 (QStringList{QStringLiteral("Fließtiefe 2 ft"),
                              QStringLiteral("Wasserspiegelbreite 18,0 ft")}));
    }

    // The table's export asks in German, its filters' patterns kept: the
    // chosen filter's suffix is what a name without one gets.
    void tableExportFiltersKeepThePattern() {
        window->findChild<QAction*>(QStringLiteral("mnuTrapezoidal"))->trigger();
        QString title;
        QString filters;
        hydrolark::ui::ViewPrintHooks hooks;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        hooks.exports.saveFileName = [&](QWidget*, const QString& t, const QString& f,
                                         QString& chosen) {
            title = t;
            filters = f;
            chosen = QStringLiteral("JSON-Tabelle (*.json)");
            return dir.filePath(QStringLiteral("table"));
        };
        hydrolark::ui::TableView view(nullptr, document->state(), document->run(),
                                      document->numbers(), hooks);
        QCOMPARE(view.findChild<QAction*>(QStringLiteral("mnuExport"))->text(),
                 QStringLiteral("&Exportieren..."));
        QCOMPARE(view.exportTable(), dir.filePath(QStringLiteral("table.json")));
        QCOMPARE(title, QStringLiteral("Tabelle exportieren"));
        QCOMPARE(filters, QStringLiteral("CSV-Tabelle (*.csv);;JSON-Tabelle (*.json);;CSV für "
                                         "andere Programme, einfache Zahlen (*.csv)"));
    }

    // The views' CSV as the German window shows the run: its headers and
    // numbers; for other programs the plain numbers and the core's headers,
    // the same whatever the language.
    void exportedCsvIsWhatTheViewShows_data() {
        QTest::addColumn<bool>("graph");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("cells");  // of the last row, from its start
        QTest::newRow("table") << false << QStringLiteral("CSV-Tabelle (*.csv)")
                               << QStringLiteral("\"Abfluss, cfs\",\"Fließtiefe, ft\",")
                               << QStringLiteral("3.370,\"10,000\",\"0,00100\",");
        QTest::newRow("table, plain")
            << false << QStringLiteral("CSV für andere Programme, einfache Zahlen (*.csv)")
            << QStringLiteral("\"Flow, cfs\",\"Depth, ft\",")
            << QStringLiteral("3370,10.000,0.00100,");
        QTest::newRow("graph") << true << QStringLiteral("CSV-Daten (*.csv)")
                               << QStringLiteral("\"Fließtiefe, ft\",\"Abfluss, cfs\"\r\n")
                               << QStringLiteral("\"10,000\",3.370\r\n");
        QTest::newRow("graph, plain")
            << true << QStringLiteral("CSV für andere Programme, einfache Zahlen (*.csv)")
            << QStringLiteral("\"Depth, ft\",\"Flow, cfs\"\r\n")
            << QStringLiteral("10.000,3370\r\n");
    }
    void exportedCsvIsWhatTheViewShows() {
        QFETCH(bool, graph);
        QFETCH(QString, filter);
        QFETCH(QString, head);
        QFETCH(QString, cells);
        typeTrapezoid();
        hydrolark::RunDefinition run = document->run();
        hydrolark::StartRun(document->state(), run,
                            graph ? hydrolark::RunKind::Graph : hydrolark::RunKind::Table);
        run.VaryMin = 0.0;
        run.VaryMax = 10.0;
        run.VaryIncrement = 0.5;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString offered;
        hydrolark::ui::ViewPrintHooks hooks;
        hooks.exports.saveFileName = [&](QWidget*, const QString&, const QString& f,
                                         QString& chosen) {
            offered = f;
            chosen = filter;
            return dir.filePath(QStringLiteral("data"));
        };
        QString written;
        if (graph) {
            hydrolark::ui::GraphView view(nullptr, document->state(), run, document->numbers(),
                                          hooks);
            written = view.exportData();
        } else {
            hydrolark::ui::TableView view(nullptr, document->state(), run, document->numbers(),
                                          hooks);
            written = view.exportTable();
        }
        QVERIFY2(offered.contains(filter), qPrintable(offered));
        QCOMPARE(written, dir.filePath(QStringLiteral("data.csv")));
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString csv = QString::fromUtf8(file.readAll());
        QVERIFY2(csv.startsWith(head), qPrintable(csv.left(200)));
        const qsizetype last = csv.lastIndexOf(QStringLiteral("\r\n"), csv.size() - 3) + 2;
        QVERIFY2(csv.mid(last).startsWith(cells), qPrintable(csv.mid(last)));
    }

    // A run's view: its menus, its title with the channel type and its column
    // headers (the name translated, the unit kept).
    void tableViewIsGerman() {
        window->findChild<QAction*>(QStringLiteral("mnuTrapezoidal"))->trigger();
        hydrolark::ui::TableView view(nullptr, document->state(), document->run(),
                                      document->numbers());
        QCOMPARE(view.windowTitle(), QStringLiteral("Hydrolark - Trapezgerinne"));
        QCOMPARE(view.findChild<QMenu*>(QStringLiteral("mnuEdit"))->title(),
                 QStringLiteral("&Bearbeiten"));
        QCOMPARE(view.findChild<QAction*>(QStringLiteral("mnuEditSettings"))->text(),
                 QStringLiteral("&Einstellungen"));
        // It closes the view, not the program, as the main window's Beenden does.
        QCOMPARE(view.findChild<QAction*>(QStringLiteral("mnuFileExit"))->text(),
                 QStringLiteral("&Schließen"));
        QCOMPARE(RepeatedAccessKeys(view.findChild<QMenuBar*>()), QStringList());
        QStringList headers;
        for (int c = 0; c < view.model().columnCount(); ++c) {
            headers.append(view.model().headerData(c, Qt::Horizontal).toString());
        }
        QVERIFY2(headers.contains(QStringLiteral("Geschw., fps")), qPrintable(headers.join(u'|')));
        QVERIFY2(headers.contains(QStringLiteral("Fließtiefe, ft")),
                 qPrintable(headers.join(u'|')));
        QVERIFY2(headers.contains(QStringLiteral("Fließquerschnitt, sf")),
                 qPrintable(headers.join(u'|')));
    }

    // The help window of the program's own help file: its title (the file
    // names itself in English), before and after a topic is shown, and its
    // Close button.
    void helpWindowIsGerman() {
        const auto file = hydrolark::help::ChmFile::Open(QStringLiteral(HYDROLARK_HELP_CHM));
        QVERIFY(file != nullptr);
        QCOMPARE(file->title(), QStringLiteral("Hydrolark Help"));
        hydrolark::ui::HelpWindow help(*file);
        QCOMPARE(help.windowTitle(), QStringLiteral("Hydrolark-Hilfe"));
        help.showTopic(file->defaultTopic());
        QVERIFY2(help.windowTitle().startsWith(QStringLiteral("Hydrolark-Hilfe - ")),
                 qPrintable(help.windowTitle()));
        QCOMPARE(help.findChild<QPushButton*>(QStringLiteral("cmdClose"))->text(),
                 QStringLiteral("Schließen"));
    }

    // Copy Results as the German window shows it: its captions, the
    // channel type, the regime and the numbers in German, and the More
    // Results frame's rows while it is shown, in the text and the HTML.
    void copyResultsIsWhatTheWindowShows() {
        typeTrapezoid();
        window->setMoreResultsShown(true);
        window->findChild<QAction*>(QStringLiteral("mnuCopyResults"))->trigger();
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        QVERIFY(mime != nullptr);
        QStringList lines = mime->text().split(u'\n');
        QCOMPARE(lines.takeLast(), QString());
        QCOMPARE(lines[0], QStringLiteral("Projektname\t"));
        QCOMPARE(lines[1], QStringLiteral("Gerinneform\tTrapezgerinne"));
        // Each field in sight, the inputs' and results' and then the more
        // results' that show, as its caption, text and unit label read.
        QStringList shown;
        const auto row = [&](const QString& caption, const QString& text, const QString& unit) {
            shown.append(QString(caption).remove(u'&') + u'\t' + text + u'\t' + unit);
        };
        for (const char* name :
             {"Flow", "Depth", "Slope", "Mann", "BaseWidth", "SSL", "SSR", "Velocity", "VelHead",
              "Area", "WP", "HRad", "TopW", "Froude", "CritD", "CritS"}) {
            const QString n = QString::fromLatin1(name);
            const auto* units =
                window->findChild<QLabel*>(QStringLiteral("lbl") + n + QStringLiteral("Units"));
            row(window->findChild<QLabel*>(QStringLiteral("lbl") + n)->text(),
                window->findChild<QLineEdit*>(QStringLiteral("tb") + n)->text(),
                units != nullptr ? units->text() : QString());
        }
        for (const QLineEdit* e :
             window->findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^tbMore_")))) {
            if (e->isVisibleTo(window.get())) {
                const QString key = e->objectName().mid(7);
                row(window->findChild<QLabel*>(QStringLiteral("lblMore_") + key)->text(), e->text(),
                    window->findChild<QLabel*>(QStringLiteral("lblMoreUnits_") + key)->text());
            }
        }
        QCOMPARE(lines.mid(2), shown);
        QCOMPARE(lines[2].section(u'\t', 0, 0), QStringLiteral("Abfluss"));
        QCOMPARE(lines[4], QStringLiteral("Gefälle\t0,001\tft/ft"));
        const QStringList regime = lines.filter(QStringLiteral("Fließzustand\t"));
        QCOMPARE(regime.size(), 1);
        QVERIFY2(!regime[0].contains(QStringLiteral("critical")), qPrintable(regime[0]));
        const QString html = mime->html();
        QVERIFY2(html.contains(QStringLiteral(">Grenzgefälle</th>")), qPrintable(html));
        QVERIFY2(
            html.contains(QStringLiteral(">Gerinneform</th><td align=\"right\">Trapezgerinne<")),
            qPrintable(html));
        QVERIFY(!html.contains(QStringLiteral(">Flow<")));
    }

    // Project files cross between the German window and the command line
    // under English settings, both ways: the C library reads and writes its
    // numbers with a decimal comma here, and no file may depend on it.
    void projectFilesCrossWithTheCommandLine() {
        QVERIFY2(std::strcmp(std::localeconv()->decimal_point, ",") == 0,
                 "the C library's numbers are not German: de_DE.UTF-8 is not generated "
                 "(scripts/setup.sh --tests generates it)");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QStringList channel{QStringLiteral("--channel"),     QStringLiteral("trapezoidal"),
                                  QStringLiteral("--solve-for"),   QStringLiteral("flow"),
                                  QStringLiteral("--depth"),       QStringLiteral("2.5"),
                                  QStringLiteral("--slope"),       QStringLiteral("0.001"),
                                  QStringLiteral("--n"),           QStringLiteral("0.013"),
                                  QStringLiteral("--base-width"),  QStringLiteral("10.5"),
                                  QStringLiteral("--left-slope"),  QStringLiteral("2"),
                                  QStringLiteral("--right-slope"), QStringLiteral("1.5")};
        QVERIFY(EnglishCli(
            dir.path(), QStringList{QStringLiteral("save"), QStringLiteral("cli.hyk")} + channel));

        prompts = RecordingPrompts();
        prompts.fileName = dir.filePath(QStringLiteral("cli.hyk"));
        window->findChild<QAction*>(QStringLiteral("mnuOpen"))->trigger();
        QCOMPARE(prompts.warning, QString());
        QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("tbBaseWidth"))->text(),
                 QStringLiteral("10,5"));
        QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("tbFlow"))->text(),
                 QStringLiteral("199"));

        prompts.fileName = dir.filePath(QStringLiteral("window.hyk"));
        window->findChild<QAction*>(QStringLiteral("mnuSaveAs"))->trigger();
        QCOMPARE(prompts.warning, QString());
        const QStringList solve{QStringLiteral("solve"), QStringLiteral("--format"),
                                QStringLiteral("json")};
        const std::optional<QByteArray> fromCli =
            EnglishCli(dir.path(), solve + QStringList{QStringLiteral("cli.hyk")});
        const std::optional<QByteArray> fromWindow =
            EnglishCli(dir.path(), solve + QStringList{QStringLiteral("window.hyk")});
        QVERIFY(fromCli && fromWindow);
        QCOMPARE(*fromWindow, *fromCli);
    }

    // The file dialogs' filter is translated with its pattern kept: the save
    // dialog knows the project filter by "(*.hyk)" and adds the suffix.
    void fileFilterKeepsThePattern_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("title");
        QTest::newRow("open") << QStringLiteral("mnuOpen") << QStringLiteral("Datei öffnen");
        QTest::newRow("save as") << QStringLiteral("mnuSaveAs")
                                 << QStringLiteral("Datei speichern unter");
    }
    void fileFilterKeepsThePattern() {
        QFETCH(QString, action);
        QFETCH(QString, title);
        prompts = RecordingPrompts();
        window->findChild<QAction*>(action)->trigger();
        QCOMPARE(prompts.title, title);
        QVERIFY2(prompts.filter.startsWith(QStringLiteral("Hydrolark-Projekte (*.hyk);;")),
                 qPrintable(prompts.filter));
    }
};

QTEST_MAIN(TranslatedWindowTest)
#include "translated_window_test.moc"

/*
 * Tests the print commands from the dialog to the words and page sizes in the written PDF. Real
 * dialogs are modal and block the test, so ModalAnswers answers them from a timer that runs inside
 * their event loop; where no real dialog is wanted, Answered supplies hooks that return at once.
 * Most of the output goes to files in one temporary folder, so that printing needs no device, and
 * results are read back with ReadPdf. A ModalAnswers object has to be created before the call that
 * opens the window, and its handler has to close that window.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <deque>

#include "core/project_document.h"
#include "core/tests/edit_document.h"
#include "core/tests/sample_projects.h"
#include "output/tests/pdf_words.h"
#include "ui/main/main_window.h"
#include "ui/print/print_commands.h"
#include "ui/print/view_print_hooks_for.h"

using hydrolark::ChannelState;
using hydrolark::ChannelType;
using hydrolark::FieldTexts;
using hydrolark::NumberTexts;
using hydrolark::ShownResults;
using hydrolark::SweepPoint;
using hydrolark::Value;
using hydrolark::output::testing::ReadPdf;
using namespace hydrolark::ui;

namespace {

// A fixed locale keeps number texts the same whatever the machine's own locale is.
const NumberTexts kNumbers{QLocale(QLocale::English, QLocale::UnitedStates)};

// Answers the modal windows a command opens, one handler each, in order:
// a handler gets the active modal widget and returns once it closed it.
class ModalAnswers {
  public:
    using Handler = std::function<void(QWidget*)>;
    // The timer's slot captures `this`, and the timer is a member, so the connection ends together
    // with the object.
    explicit ModalAnswers(std::deque<Handler> handlers) : handlers_(std::move(handlers)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // The same window can still be active on a later tick; comparing with `last_` keeps it
            // from using up the handler meant for the next window.
            if (modal == nullptr || modal == last_ || handlers_.empty()) {
                return;
            }
            last_ = modal;
            // Taken off the queue before the call, so each handler runs at most once, even if it
            // returns early on a failed check.
            Handler h = std::move(handlers_.front());
            handlers_.pop_front();
            h(modal);
        });
        // The ticks are delivered by whichever event loop is running, which during a command is
        // the modal window's own.
        timer_.start(20);
    }
    // True once every handler has been started, which shows that all the expected windows did
    // open.
    bool done() const { return handlers_.empty(); }

  private:
    std::deque<Handler> handlers_;
    QTimer timer_;
    // A QPointer turns null when its widget is deleted, so a later window at the same address is
    // not mistaken for the one already answered.
    QPointer<QWidget> last_;
};

// Null when the dialog has no button box or the box lacks that button.
QAbstractButton* StandardButton(QWidget* dialog, QDialogButtonBox::StandardButton which) {
    auto* box = dialog->findChild<QDialogButtonBox*>();
    return box ? box->button(which) : nullptr;
}

using Window = hydrolark::SolvedSample;

// Solved anew on each call from the same sample, so the tests work on equal inputs without sharing
// an object.
Window Trapezoid() {
    return hydrolark::SolveSample(hydrolark::MillRaceSample(), kNumbers);
}

// Fills row r with r + 1 in every column from 1 to kSweepColumns, so Rows(3) holds 1, 2 and 3 down
// each column. Column 0 is not written. `count` must not be negative, because it is cast to an
// unsigned size.
std::vector<SweepPoint> Rows(int count) {
    std::vector<SweepPoint> rows(static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r) {
        for (int c = 1; c <= hydrolark::kSweepColumns; ++c) {
            rows[static_cast<std::size_t>(r)][c] = Value(r + 1.0);
        }
    }
    return rows;
}

// Dialogs that answer at once and note what they were asked.
struct Answered {
    // Read at the moment the dialog is asked, so a test may change it after calling dialogs().
    PrintChoice choice = PrintChoice::Print;
    QStringList failures;
    QStringList wrongBoxes;  // failures not told by a warning titled "Hydrolark"
    int previews = 0;
    // The hooks capture `this`, so the object must outlive the returned dialogs.
    // chooseReportPrinter is left unset, which sends a report through choosePrinter.
    PrintDialogs dialogs() {
        PrintDialogs d;
        d.choosePrinter = [this](QWidget*, QPrinter&) { return choice; };
        // Only counts the request; the painter is not run.
        d.preview = [this](QWidget*, QPrinter&, const PagePainter&) { ++previews; };
        d.reportFailure = [this](QWidget*, hydrolark::ui::MessageIcon icon, const QString& title,
                                 const QString& m) {
            failures.append(m);
            // A wrong icon with the right title is recorded too, so the list is empty only if both
            // were right each time.
            if (icon != hydrolark::ui::MessageIcon::Warning ||
                title != QStringLiteral("Hydrolark")) {
                wrongBoxes.append(title);
            }
        };
        return d;
    }
};

}  // namespace

class PrintCommandsTest : public QObject {
    Q_OBJECT

  private:
    // Shared by all the tests and deleted with the test object, so each test uses file names of
    // its own.
    QTemporaryDir dir_;
    QString pdfPath(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    // With a .pdf path, PaintOnPrinter takes its PDF branch, and the test needs no installed
    // printer.
    static void toFile(QPrinter& printer, const QString& path) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    }

  private Q_SLOTS:
    // Test mode points QStandardPaths at separate locations, away from the user's own settings and
    // data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The real printer dialog: titled "Print", with a preview button; its
    // Cancel prints nothing and reports nothing.
    void printerDialogCancelPrintsNothing() {
        QPrinter printer(QPrinter::HighResolution);
        const QString path = pdfPath("cancelled.pdf");
        toFile(printer, path);
        Answered answered;
        PrintDialogs dialogs = StandardPrintDialogs();
        // Only the failure hook is replaced; the printer dialog stays the real one, and a message
        // would be recorded instead of blocking the test.
        dialogs.reportFailure = answered.dialogs().reportFailure;
        QString title;
        bool hasPreview = false;
        // The checks on the title and the button are made after the dialog has closed; the handler
        // just notes what it saw.
        ModalAnswers answers({[&](QWidget* d) {
            title = d->windowTitle();
            hasPreview = d->findChild<QPushButton*>(QStringLiteral("cmdPreview")) != nullptr;
            QAbstractButton* cancel = StandardButton(d, QDialogButtonBox::Cancel);
            QVERIFY(cancel);
            cancel->click();
        }});
        const Window w = Trapezoid();
        const PrintOutcome outcome =
            PrintReport(nullptr, PrintJob{printer, dialogs}, w.texts, w.state, w.shown, kNumbers);
        QCOMPARE(outcome, PrintOutcome::Cancelled);
        QCOMPARE(title, QStringLiteral("Print"));
        QVERIFY(hasPreview);
        // A file here would mean that painting started in spite of the cancel.
        QVERIFY(!QFile::exists(path));
        QCOMPARE(answered.failures, QStringList());
    }

    // The main window's File > Print... opens the printer dialog.
    void mainWindowPrintOpensThePrinterDialog() {
        hydrolark::ProjectDocument document(kNumbers);
        hydrolark::ui::DialogPrompts prompts;
        MainWindow window(document, prompts);
        document.setChannelType(ChannelType::Trapezoidal);
        document.setSolveForFlow(true);
        const Window w = Trapezoid();
        // The solved sample's texts give the document something to print; refresh() then brings
        // the window up to date before the action is checked.
        document.startFrom(w.texts, document.state());
        window.refresh();
        window.show();
        auto* print = window.findChild<QAction*>(QStringLiteral("mnuPrint"));
        QVERIFY(print);
        QVERIFY(print->isEnabled());
        QString title;
        ModalAnswers answers({[&](QWidget* d) {
            title = d->windowTitle();
            qobject_cast<QDialog*>(d)->reject();
        }});
        // trigger() returns only after the handler has rejected the dialog, so `title` is filled
        // by the next line.
        print->trigger();
        QCOMPARE(title, QStringLiteral("Print"));
    }

    // The main window's report dialog offers "Include section drawing",
    // off at first, named by its caption.
    void reportDialogOffersTheSectionDrawingUnchecked() {
        hydrolark::ProjectDocument document(kNumbers);
        hydrolark::ui::DialogPrompts prompts;
        MainWindow window(document, prompts);
        document.setChannelType(ChannelType::Trapezoidal);
        document.setSolveForFlow(true);
        document.startFrom(Trapezoid().texts, document.state());
        window.refresh();
        window.show();
        bool found = false;
        // Starts as true, the opposite of what is expected, so a checkbox that was never found
        // cannot pass for an unchecked one.
        bool checked = true;
        QString name;
        QString caption;
        ModalAnswers answers({[&](QWidget* d) {
            auto* box = d->findChild<QCheckBox*>(QStringLiteral("chkIncludeSection"));
            // Visibility is checked as well, because a checkbox left out of the dialog's layout
            // could exist without being usable.
            found = box != nullptr && box->isVisible();
            if (box) {
                checked = box->isChecked();
                name = box->accessibleName();
                // The caption carries an ampersand for its keyboard shortcut; it is removed so
                // that the text can be compared with the accessible name.
                caption = box->text().remove(u'&');
            }
            qobject_cast<QDialog*>(d)->reject();
        }});
        window.findChild<QAction*>(QStringLiteral("mnuPrint"))->trigger();
        QVERIFY(found);
        QVERIFY(!checked);
        QCOMPARE(caption, QStringLiteral("Include section drawing"));
        QCOMPARE(name, caption);
    }

    // Checked in the real dialog, the drawing lies between the results and
    // the footer; left off, the page has nothing there.
    void includeSectionDrawingPutsTheDrawingAboveTheFooter() {
        for (const bool include : {true, false}) {
            qInfo("include: %d", include);
            QPrinter printer(QPrinter::HighResolution);
            const QString path = pdfPath(include ? "with.pdf" : "without.pdf");
            toFile(printer, path);
            ModalAnswers answers({[include](QWidget* d) {
                auto* box = d->findChild<QCheckBox*>(QStringLiteral("chkIncludeSection"));
                QVERIFY(box);
                if (include) {
                    // A real mouse click near the left edge, at half height, lands on the check
                    // indicator; this also proves that the box can be reached by the user, which
                    // setChecked would not.
                    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
                }
                // Confirms that the click took effect or, in the second round, that the box is off
                // without one.
                QCOMPARE(box->isChecked(), include);
                StandardButton(d, QDialogButtonBox::Ok)->click();
            }});
            const Window w = Trapezoid();
            const PrintOutcome outcome =
                PrintReport(nullptr, PrintJob{printer, StandardReportDialogs()}, w.texts, w.state,
                            w.shown, kNumbers);
            QCOMPARE(outcome, PrintOutcome::Printed);
            const auto pages = ReadPdf(path);
            QCOMPARE(pages.size(), std::size_t{1});
            const auto results = pages[0].lineStarting(QStringLiteral("Critical Slope"));
            QVERIFY(results);
            // The printer's page has margins: the footer rule lies 100 twips
            // (5 pt) above the footer's first line, the one over the title.
            const auto lines = pages[0].lines();
            // Stays 0 if no title line is found, and the check against the results line then
            // fails.
            double rule = 0;
            // Starts at 1 because the line before the title is needed: with that line's top at
            // 700, the rule is at 695.
            for (std::size_t i = 1; i < lines.size(); ++i) {
                if (lines[i].text().startsWith(QStringLiteral("Hydrolark v"))) {
                    rule = lines[i - 1].top - 5.0;
                }
            }
            QVERIFY(rule > results->top);
            QStringList below;
            for (const auto& word : pages[0].words) {
                // The 12 points skip the words of the "Critical Slope" line itself, leaving what
                // starts between the results and the rule.
                if (word.y0 > results->top + 12 && word.y0 < rule) {
                    below.append(word.text);
                    // A word that starts above the rule must also end above it, so the drawing may
                    // not run into the footer.
                    QVERIFY(word.y1 < rule);
                }
            }
            if (include) {
                QVERIFY2(below.contains(QStringLiteral("Depth")), qPrintable(below.join(u' ')));
                QVERIFY(below.contains(QStringLiteral("Width")));
            } else {
                // Without the drawing the gap must be empty, which shows that the words found in
                // the other round come from the drawing.
                QCOMPARE(below, QStringList());
            }
        }
    }

    // The views' hooks open the same printer dialog.
    void viewHooksOpenThePrinterDialog() {
        hydrolark::ProjectDocument document(kNumbers);
        const ViewPrintHooks hooks = PrintHooksFor(document);
        QVERIFY(hooks.printTable);
        QVERIFY(hooks.printGraph);
        QStringList titles;
        // Two handlers, one for each hook, used in the order of the calls below.
        ModalAnswers answers({[&](QWidget* d) {
                                  titles.append(d->windowTitle());
                                  qobject_cast<QDialog*>(d)->reject();
                              },
                              [&](QWidget* d) {
                                  titles.append(d->windowTitle());
                                  qobject_cast<QDialog*>(d)->reject();
                              }});
        hooks.printTable(nullptr, Rows(3));
        // An empty chart painter is enough, since the dialog is rejected before anything is
        // painted.
        hooks.printGraph(nullptr, [](QPainter&, const QRectF&) {});
        QCOMPARE(titles, (QStringList{QStringLiteral("Print"), QStringLiteral("Print")}));
    }

    // OK in the real dialog with print to file: the report as a PDF.
    void printerDialogPrintsTheReportToAFile() {
        QPrinter printer(QPrinter::HighResolution);
        const QString path = pdfPath("report.pdf");
        toFile(printer, path);
        ModalAnswers answers({[](QWidget* d) {
            QAbstractButton* ok = StandardButton(d, QDialogButtonBox::Ok);
            QVERIFY(ok);
            ok->click();
        }});
        Answered answered;
        // These dialogs have no chooseReportPrinter, so this also covers the report's fallback to
        // the plain printer dialog.
        PrintDialogs dialogs = StandardPrintDialogs();
        dialogs.reportFailure = answered.dialogs().reportFailure;
        const Window w = Trapezoid();
        // Set to the opposite of what a report uses, so the portrait page below proves that
        // PrintReport's orientation wins.
        printer.setPageOrientation(QPageLayout::Landscape);
        const PrintOutcome outcome =
            PrintReport(nullptr, PrintJob{printer, dialogs}, w.texts, w.state, w.shown, kNumbers);
        QCOMPARE(outcome, PrintOutcome::Printed);
        QCOMPARE(answered.failures, QStringList());
        const auto pages = ReadPdf(path);
        QCOMPARE(pages.size(), std::size_t{1});
        QVERIFY2(pages[0].height > pages[0].width, "a report is portrait");
        QVERIFY(pages[0].lineStarting(QStringLiteral("Manning's Equation - Trapezoidal")));
    }

    // No printer and a folder that cannot be written: the message box says
    // so, and no file is left.
    void failuresAreReportedInAMessageBox() {
        // `says` is a part of the message that tells the two failures apart: the missing printer
        // in one, the file's path in the other.
        struct Case {
            const char* name;
            QString file;
            const char* says;
        };
        const Case cases[] = {
            {"no printer", QString(), "No printer"},
            {"unwritable folder", pdfPath("none/report.pdf"), "none/report.pdf"},
        };
        for (const Case& c : cases) {
            qInfo("case: %s", c.name);
            QPrinter printer(QPrinter::HighResolution);
            toFile(printer, c.file);
            PrintDialogs dialogs = StandardPrintDialogs();
            // Answers without a window, so the only modal window left for the handler is the real
            // message box.
            dialogs.choosePrinter = [](QWidget*, QPrinter&) { return PrintChoice::Print; };
            QString title, text;
            ModalAnswers answers({[&](QWidget* d) {
                auto* box = qobject_cast<QMessageBox*>(d);
                QVERIFY(box);
                title = box->windowTitle();
                text = box->text();
                QCOMPARE(box->icon(), QMessageBox::Warning);
                box->button(QMessageBox::Ok)->click();
            }});
            const Window w = Trapezoid();
            const PrintOutcome outcome = PrintReport(nullptr, PrintJob{printer, dialogs}, w.texts,
                                                     w.state, w.shown, kNumbers);
            QCOMPARE(outcome, PrintOutcome::Failed);
            QCOMPARE(title, QStringLiteral("Hydrolark"));
            QVERIFY2(text.contains(QString::fromLatin1(c.says)), qPrintable(text));
            // The folder was missing from the start, which is why the write fails; the attempt
            // must not create it.
            QVERIFY(!QDir(dir_.filePath(QStringLiteral("none"))).exists());
        }
    }

    // The table prints landscape and leaves the printer as it was, whether
    // it printed or failed.
    void tableIsLandscapeAndKeepsTheOrientation() {
        // The failing case names a folder that does not exist, so the PDF cannot be written there.
        struct Case {
            const char* name;
            const char* file;
            PrintOutcome outcome;
        };
        const Case cases[] = {
            {"printed", "table.pdf", PrintOutcome::Printed},
            {"failed", "none/table.pdf", PrintOutcome::Failed},
        };
        for (const Case& c : cases) {
            qInfo("case: %s", c.name);
            QPrinter printer(QPrinter::HighResolution);
            toFile(printer, pdfPath(c.file));
            // Starts as portrait, the opposite of the table's orientation, so a missing restore
            // would show as landscape.
            printer.setPageOrientation(QPageLayout::Portrait);
            Answered answered;
            const Window w = Trapezoid();
            const PrintOutcome outcome = PrintTable(nullptr, PrintJob{printer, answered.dialogs()},
                                                    Rows(120), w.texts, w.state, kNumbers);
            QCOMPARE(outcome, c.outcome);
            QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
            // A failure is told exactly once, and a success not at all.
            QCOMPARE(answered.failures.size(), c.outcome == PrintOutcome::Failed ? 1 : 0);
            QCOMPARE(answered.wrongBoxes, QStringList());
            if (c.outcome == PrintOutcome::Printed) {
                const auto pages = ReadPdf(pdfPath(c.file));
                // 120 rows are more than one page holds, so the table has to continue on a second
                // one.
                QVERIFY(pages.size() >= 2);
                QVERIFY2(pages[0].width > pages[0].height, "landscape");
            }
        }
    }

    // The preview from the printer dialog's Preview button shows every page.
    void previewFromThePrinterDialogShowsThePages() {
        QPrinter printer(QPrinter::HighResolution);
        toFile(printer, pdfPath("never.pdf"));
        // No real page count is -1, so the check below fails if the second handler never ran.
        int pages = -1;
        QString previewTitle;
        // The first handler leaves the printer dialog through its Preview button; RunPrint then
        // opens the preview, which the second one answers.
        ModalAnswers answers({[](QWidget* d) {
                                  auto* preview =
                                      d->findChild<QPushButton*>(QStringLiteral("cmdPreview"));
                                  QVERIFY(preview);
                                  preview->click();
                              },
                              [&](QWidget* d) {
                                  previewTitle = d->windowTitle();
                                  auto* widget = d->findChild<QPrintPreviewWidget*>();
                                  QVERIFY(widget);
                                  pages = widget->pageCount();
                                  // Closes the preview without using its Print button, so nothing
                                  // may be written.
                                  qobject_cast<QDialog*>(d)->reject();
                              }});
        const Window w = Trapezoid();
        const PrintOutcome outcome = PrintTable(nullptr, PrintJob{printer, StandardPrintDialogs()},
                                                Rows(120), w.texts, w.state, kNumbers);
        QCOMPARE(outcome, PrintOutcome::Previewed);
        QVERIFY(answers.done());
        QCOMPARE(previewTitle, QStringLiteral("Print Preview"));
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        // The preview paints on its own pages, so the file set on the printer must not appear.
        QVERIFY(!QFile::exists(pdfPath("never.pdf")));
    }

    // A chart view rendered straight onto the page: the clipboard is left
    // alone and the picture keeps the view's proportions.
    void graphLeavesTheClipboardAlone() {
        // A known text to compare with afterwards; copying the chart through the clipboard would
        // replace it.
        QApplication::clipboard()->setText(QStringLiteral("the user's text"));
        auto* series = new QLineSeries;
        series->append(0, 1);
        series->append(10, 5);
        // The graph view: a window whose chart view is not its own shape.
        QWidget window;
        window.resize(900, 900);
        // The window is the parent, so it deletes the view, and PrintGraph can find the view as
        // its child. The series passes to the chart in addSeries.
        auto* view = new QChartView(&window);
        view->chart()->addSeries(series);
        view->chart()->createDefaultAxes();
        view->resize(600, 300);
        QRectF given;
        // Keeps the rectangle that the page gave the chart, so its proportions can be checked
        // after printing.
        auto chart = [&](QPainter& p, const QRectF& r) {
            given = r;
            static_cast<QGraphicsView*>(view)->render(&p, r, QRect(), Qt::KeepAspectRatio);
        };
        QPrinter printer(QPrinter::HighResolution);
        toFile(printer, pdfPath("graph.pdf"));
        Answered answered;
        const Window w = Trapezoid();
        // The empty size makes PrintGraph look for a chart view inside the window, which need not
        // be shown for that.
        const PrintOutcome outcome = PrintGraph(&window, PrintJob{printer, answered.dialogs()},
                                                chart, QSizeF(), w.texts, w.state, kNumbers);
        QCOMPARE(outcome, PrintOutcome::Printed);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("the user's text"));
        QVERIFY(!given.isEmpty());
        // 600 / 300 gives 2.0, while the window's own 900 / 900 would give 1.0, so the ratio tells
        // which size was used.
        QVERIFY2(qAbs(given.width() / given.height() - 2.0) < 1e-6,
                 "the proportions of the chart view, 600 by 300");
        QCOMPARE(ReadPdf(pdfPath("graph.pdf")).size(), std::size_t{1});
    }
};

// Supplies main(), which creates the application object and runs the private slots as tests. The
// class is declared in a .cpp file, so its moc output has to be included below.
QTEST_MAIN(PrintCommandsTest)
#include "print_commands_test.moc"

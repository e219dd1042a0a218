/*
 * Takes a print job from the printer dialog to finished pages. Each print function wraps its
 * drawing in a PagePainter and passes it to RunPrint, which asks the job's dialogs for a choice
 * and then cancels, previews or paints through PaintOnPrinter. The painters capture the caller's
 * locals by reference, so a dialog hook must not keep one after it returns. The job's printer is
 * shared state: the orientation is set on it before and after the dialog, and the output format
 * chosen there decides between a PDF and a device.
 */
#include "ui/print/print_commands.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QWidget>
#include <QtCharts/QChartView>

#include "output/graph_printout.h"
#include "output/pdf_file.h"
#include "output/report.h"
#include "output/table_printout.h"

namespace hydrolark::ui {

namespace {

// A null `choices` gives the plain dialog; otherwise the section checkbox starts from the choices
// and is written back only when the dialog is accepted.
PrintChoice ShowPrinterDialog(QWidget* parent, QPrinter& printer, ReportChoices* choices) {
    QPrintDialog dialog(&printer, parent);
    QCheckBox* section = nullptr;
    if (choices != nullptr) {
        // The dialog owns the checkbox and lives on this stack frame, so its state has to be read
        // before the function returns.
        section = new QCheckBox(
            QCoreApplication::translate("PrintCommands", "Include &section drawing"), &dialog);
        section->setObjectName(QStringLiteral("chkIncludeSection"));
        section->setAccessibleName(
            QCoreApplication::translate("PrintCommands", "Include section drawing"));
        section->setChecked(choices->includeSection);
    }
    dialog.setWindowTitle(QCoreApplication::translate("PrintCommands", "Print"));
    bool preview = false;
    // The preview is one more way out of the printer dialog, so every Print
    // command offers it without a command of its own.
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    if (section != nullptr) {
        // Above the dialog's buttons, where its layout allows, else among them.
        auto* box = qobject_cast<QBoxLayout*>(dialog.layout());
        // indexOf looks only at the layout's direct items, so it gives -1 when the button box sits
        // in a nested layout; the checkbox then goes among the buttons.
        const int at = box != nullptr && buttons != nullptr ? box->indexOf(buttons) : -1;
        if (at >= 0) {
            box->insertWidget(at, section);
        } else if (buttons != nullptr) {
            buttons->addButton(section, QDialogButtonBox::ActionRole);
        } else if (dialog.layout() != nullptr) {
            dialog.layout()->addWidget(section);
        }
    }
    if (buttons != nullptr) {
        QPushButton* button =
            buttons->addButton(QCoreApplication::translate("PrintCommands", "Pre&view..."),
                               QDialogButtonBox::ActionRole);
        button->setObjectName(QStringLiteral("cmdPreview"));
        button->setAccessibleName(QCoreApplication::translate("PrintCommands", "Preview..."));
        // Both ways out end as Accepted, so the flag is what tells Preview from Print. The
        // captured locals outlive the connection because exec() blocks below.
        QObject::connect(button, &QPushButton::clicked, &dialog, [&] {
            preview = true;
            dialog.accept();
        });
    }
    if (dialog.exec() != QDialog::Accepted) {
        return PrintChoice::Cancel;
    }
    // Read for Print and Preview alike, so a preview also shows the section drawing when it is
    // ticked.
    if (section != nullptr) {
        choices->includeSection = section->isChecked();
    }
    return preview ? PrintChoice::Preview : PrintChoice::Print;
}

// An unset hook drops the message silently; the caller still gets its failure result.
void ReportFailure(const ShowMessage& show, QWidget* parent, const QString& message) {
    if (show) {
        show(parent, MessageIcon::Warning, QStringLiteral("Hydrolark"), message);
    }
}

void ShowPreview(QWidget* parent, QPrinter& printer, const PagePainter& paint,
                 const ShowMessage& reportFailure) {
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QCoreApplication::translate("PrintCommands", "Print Preview"));
    // The signal can come many times, for instance when the user changes the page setup, so
    // `paint` must draw the whole printout afresh on each call.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* p) {
        // The preview paints on its printer itself, for the screen or, from
        // its Print button, for the printer or file chosen there.
        QPainter painter;
        bool ok = painter.begin(p);
        if (ok) {
            ok = paint(painter);
            if (!ok) {
                p->abort();
            }
            // end() stands first so that it runs even after a failed paint; with the operands
            // swapped, a false `ok` would skip it.
            ok = painter.end() && ok;
        }
        if (!ok) {
            // The preview dialog is the parent, so the message appears over it and not behind it.
            ReportFailure(reportFailure, &dialog,
                          QCoreApplication::translate("PrintCommands",
                                                      "The printout failed; nothing was printed."));
        }
    });
    dialog.exec();
}

// The body every Print command shares: the dialog, then the pages.
PrintOutcome RunPrint(QWidget* parent, const PrintJob& job, const QString& title,
                      std::optional<QPageLayout::Orientation> orientation, const PagePainter& paint,
                      ReportChoices* choices = nullptr) {
    QPrinter& printer = job.printer;
    // Set before the dialog opens, so that the dialog starts out with the printout's orientation.
    if (orientation) {
        printer.setPageOrientation(*orientation);
    }
    // With neither hook set, the job prints at once without asking.
    PrintChoice choice = PrintChoice::Print;
    // Only the report passes choices. A job without chooseReportPrinter falls through to the plain
    // dialog, and the choices stay as given.
    if (choices != nullptr && job.dialogs.chooseReportPrinter) {
        choice = job.dialogs.chooseReportPrinter(parent, printer, *choices);
    } else if (job.dialogs.choosePrinter) {
        choice = job.dialogs.choosePrinter(parent, printer);
    }
    // The orientation set above stays on the printer after a cancel; a caller that wants the old
    // one back has to restore it, as PrintTable does.
    if (choice == PrintChoice::Cancel) {
        return PrintOutcome::Cancelled;
    }
    // The printout's own orientation wins over the dialog's.
    if (orientation) {
        printer.setPageOrientation(*orientation);
    }
    if (choice == PrintChoice::Preview) {
        if (job.dialogs.preview) {
            job.dialogs.preview(parent, printer, paint);
        }
        // Previewed tells only that the preview was the choice, not whether the user printed from
        // it or whether painting there succeeded.
        return PrintOutcome::Previewed;
    }
    QString message;
    if (!PaintOnPrinter(printer, title, paint, message)) {
        ReportFailure(job.dialogs.reportFailure, parent, message);
        return PrintOutcome::Failed;
    }
    return PrintOutcome::Printed;
}

// Keeps the printer's orientation through a printout that sets its own.
class OrientationKept {
  public:
    // Records the orientation at construction, so the object must exist before RunPrint changes
    // the printer, and the printer must outlive it.
    explicit OrientationKept(QPrinter& printer)
        : printer_(printer), orientation_(printer.pageLayout().orientation()) {}
    // Runs on every way out of the scope, so a cancelled, previewed or failed printout restores
    // the orientation as well.
    ~OrientationKept() { printer_.setPageOrientation(orientation_); }
    OrientationKept(const OrientationKept&) = delete;
    OrientationKept& operator=(const OrientationKept&) = delete;

  private:
    QPrinter& printer_;
    QPageLayout::Orientation orientation_;
};

// The date and file title come from the job and not from the clock here, which lets a caller fix
// them.
output::PrintSource SourceOf(const PrintJob& job, const FieldTexts& texts,
                             const ChannelState& state, const NumberTexts& numbers) {
    return output::PrintSource{texts, state, numbers, job.date, job.fileTitle};
}

// The chart's size on screen: as given, else that of the parent's chart
// view (the graph view's), else the parent's own.
QSizeF ChartSizeOr(QSizeF chartSize, QWidget* parent) {
    // isEmpty() holds when either side is zero or less, so a default QSizeF counts as not given.
    // Without a parent there is nothing to measure, and the empty size is passed on.
    if (!chartSize.isEmpty() || parent == nullptr) {
        return chartSize;
    }
    // findChild searches nested children too. In a 900 by 900 window holding a 600 by 300 chart
    // view the result is 600 by 300.
    if (const auto* view = parent->findChild<QChartView*>()) {
        return QSizeF(view->size());
    }
    return QSizeF(parent->size());
}

}  // namespace

// chooseReportPrinter stays unset, so a report run with these dialogs gets the printer dialog
// without the checkbox.
PrintDialogs StandardPrintDialogs() {
    PrintDialogs d;
    d.choosePrinter = [](QWidget* parent, QPrinter& printer) {
        return ShowPrinterDialog(parent, printer, nullptr);
    };
    d.reportFailure = &ShowMessageBox;
    d.preview = [](QWidget* parent, QPrinter& printer, const PagePainter& paint) {
        ShowPreview(parent, printer, paint, &ShowMessageBox);
    };
    return d;
}

// choosePrinter stays set as well, but RunPrint tries chooseReportPrinter first for a report.
PrintDialogs StandardReportDialogs() {
    PrintDialogs d = StandardPrintDialogs();
    d.chooseReportPrinter = [](QWidget* parent, QPrinter& printer, ReportChoices& choices) {
        return ShowPrinterDialog(parent, printer, &choices);
    };
    return d;
}

bool PaintOnPrinter(QPrinter& printer, const QString& title, const PagePainter& paint,
                    QString& message) {
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const QString path = printer.outputFileName();
        // QPrinter falls back to PDF output when the system has no printer, so a PDF without a
        // file name is reported as a missing printer.
        if (path.isEmpty()) {
            message = QCoreApplication::translate("PrintCommands",
                                                  "No printer is available; nothing was printed.");
            return false;
        }
        QString error;
        // The printer supplies only the path and page layout here; WritePdf runs the painter. The
        // user's message names the path and leaves out the detail in `error`.
        if (!output::WritePdf(path, printer.pageLayout(), title, paint, error)) {
            message =
                QCoreApplication::translate(
                    "PrintCommands", "The file \"%1\" could not be written; nothing was printed.")
                    .arg(path);
            return false;
        }
        return true;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        message = QCoreApplication::translate(
                      "PrintCommands", "The printer \"%1\" cannot print; nothing was printed.")
                      .arg(printer.printerName());
        return false;
    }
    bool ok = paint(painter);
    if (!ok) {
        // Nothing of a half-drawn printout reaches the paper.
        printer.abort();
    }
    // end() comes first so that it runs after a failed paint too, and its own failure counts even
    // when the painting went well.
    ok = painter.end() && ok;
    if (!ok) {
        message = QCoreApplication::translate(
                      "PrintCommands", "The printer \"%1\" failed; the printout was cancelled.")
                      .arg(printer.printerName());
    }
    return ok;
}

// `choices` is this function's own copy: the dialog changes it, and the caller's value stays as it
// was.
PrintOutcome PrintReport(QWidget* parent, const PrintJob& job, const FieldTexts& texts,
                         const ChannelState& state, const ShownResults& shown,
                         const NumberTexts& numbers, const MoreShown* more, ReportChoices choices) {
    const output::PrintSource source = SourceOf(job, texts, state, numbers);
    return RunPrint(
        parent, job, texts.tbProjName, QPageLayout::Portrait,
        [&](QPainter& p) {
            output::TwipsPage page(p);
            // Read when the page is painted, after the dialog wrote it. Captured by value, it
            // would keep the state from before the dialog: false, even with the box ticked.
            output::PrintReport(page, source, shown, more,
                                output::ReportOptions{choices.includeSection});
            return true;
        },
        &choices);
}

PrintOutcome PrintSection(QWidget* parent, const PrintJob& job, const SectionDrawing& drawing,
                          QSizeF size, const FieldTexts& texts, const ChannelState& state,
                          const NumberTexts& numbers) {
    const output::PrintSource source = SourceOf(job, texts, state, numbers);
    // The orientation is the one chosen in the dialog.
    return RunPrint(parent, job, texts.tbProjName, std::nullopt, [&](QPainter& p) {
        output::TwipsPage page(p);
        output::PrintSectionPage(page, source, drawing, size);
        return true;
    });
}

PrintOutcome PrintTable(QWidget* parent, const PrintJob& job, const std::vector<SweepPoint>& points,
                        const FieldTexts& texts, const ChannelState& state,
                        const NumberTexts& numbers, const VariedDecimals& varied) {
    // Must come before RunPrint, which switches the printer to landscape; its destructor puts the
    // old orientation back after the outcome is known.
    const OrientationKept kept(job.printer);
    const output::PrintSource source = SourceOf(job, texts, state, numbers);
    return RunPrint(parent, job, texts.tbProjName, QPageLayout::Landscape, [&](QPainter& p) {
        output::TwipsPage page(p);
        // The table's own result is passed on, so a false stops the printout through abort() when
        // painting on a device.
        return output::PrintTable(page, source, points, varied);
    });
}

PrintOutcome PrintGraph(QWidget* parent, const PrintJob& job,
                        const std::function<void(QPainter&, const QRectF&)>& chart,
                        QSizeF chartSize, const FieldTexts& texts, const ChannelState& state,
                        const NumberTexts& numbers) {
    const output::PrintSource source = SourceOf(job, texts, state, numbers);
    // Settled before the dialog opens, so repeated preview paints keep the same proportions.
    const QSizeF size = ChartSizeOr(chartSize, parent);
    // The orientation is the one chosen in the dialog.
    return RunPrint(parent, job, texts.tbProjName, std::nullopt, [&](QPainter& p) {
        output::TwipsPage page(p);
        output::PrintGraph(page, source, size, chart);
        return true;
    });
}

void PrintReportCommand(QWidget* parent, const FieldTexts& texts, const ChannelState& state,
                        const ShownResults& shown, const NumberTexts& numbers,
                        const QString& fileTitle, const MoreShown* more) {
    QPrinter printer(QPrinter::HighResolution);
    // The printer is new for each command, so no settings carry over. The outcome can be dropped
    // because the dialogs have already reported a failure.
    PrintReport(parent, PrintJob{printer, StandardReportDialogs(), QDate::currentDate(), fileTitle},
                texts, state, shown, numbers, more);
}

void PrintTableCommand(QWidget* parent, const std::vector<SweepPoint>& points,
                       const FieldTexts& texts, const ChannelState& state,
                       const NumberTexts& numbers, const QString& fileTitle,
                       const VariedDecimals& varied) {
    QPrinter printer(QPrinter::HighResolution);
    // The standard dialogs suffice, since a table has no report choices to ask for.
    PrintTable(parent, PrintJob{printer, StandardPrintDialogs(), QDate::currentDate(), fileTitle},
               points, texts, state, numbers, varied);
}

void PrintGraphCommand(QWidget* parent, const std::function<void(QPainter&, const QRectF&)>& chart,
                       const FieldTexts& texts, const ChannelState& state,
                       const NumberTexts& numbers, const QString& fileTitle, QSizeF chartSize) {
    QPrinter printer(QPrinter::HighResolution);
    // The graph view should be `parent`: with an empty `chartSize`, PrintGraph takes the chart's
    // size from it.
    PrintGraph(parent, PrintJob{printer, StandardPrintDialogs(), QDate::currentDate(), fileTitle},
               chart, chartSize, texts, state, numbers);
}

}  // namespace hydrolark::ui

#pragma once

#include <QDate>
#include <QPageLayout>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <vector>

#include "core/calculation.h"
#include "core/field_texts.h"
#include "core/more_shown.h"
#include "core/number_texts.h"
#include "core/sweep.h"
#include "engine/channel_state.h"
#include "output/section_geometry.h"
#include "ui/common/message_box.h"

class QPrinter;
class QWidget;

// The Print commands: the main window's report, and the table and graph
// views' printouts. Each shows the printer dialog titled "Print" (with a
// Preview button for the print preview); the printer dialog's print-to-file
// writes a PDF. Cancel prints nothing; a failure says so in a message box.
namespace hydrolark::ui {

// File > Print... and the Print button of the main window.
// `fileTitle` is the project's file name, which the footers show; with
// `more`, the report's more-results block (More Results shown).
void PrintReportCommand(QWidget* parent, const FieldTexts& texts, const ChannelState& state,
                        const ShownResults& shown, const NumberTexts& numbers,
                        const QString& fileTitle, const MoreShown* more = nullptr);

// File > Print of the table view: the rows of its sweep, landscape.
void PrintTableCommand(QWidget* parent, const std::vector<SweepPoint>& points,
                       const FieldTexts& texts, const ChannelState& state,
                       const NumberTexts& numbers, const QString& fileTitle,
                       const VariedDecimals& varied = {});

// File > Print of the graph view. `chart` paints the chart into a rectangle
// of the page, in the painter's units; `chartSize` is the chart's size on
// screen, whose proportions the picture keeps (empty: that of the parent's
// chart view, or of the parent).
void PrintGraphCommand(QWidget* parent, const std::function<void(QPainter&, const QRectF&)>& chart,
                       const FieldTexts& texts, const ChannelState& state,
                       const NumberTexts& numbers, const QString& fileTitle,
                       QSizeF chartSize = QSizeF());

// The same commands on a printer the caller keeps (so its settings carry
// over) and with dialogs a test can answer.

enum class PrintChoice { Print, Preview, Cancel };
enum class PrintOutcome { Printed, Previewed, Cancelled, Failed };

// What the report's printer dialog asks beyond the printer.
struct ReportChoices {
    bool includeSection = false;  // "Include section drawing", off at first
};

// Draws the pages on an active painter; false when the device failed.
using PagePainter = std::function<bool(QPainter&)>;

struct PrintDialogs {
    // The printer dialog, which sets up `printer`.
    std::function<PrintChoice(QWidget* parent, QPrinter& printer)> choosePrinter;
    // The report's printer dialog, with its choices; when not set, the
    // report uses `choosePrinter` and leaves the choices as they are.
    std::function<PrintChoice(QWidget* parent, QPrinter& printer, ReportChoices& choices)>
        chooseReportPrinter;
    // The print preview of `paint` on `printer`, from which the user may print.
    std::function<void(QWidget* parent, QPrinter& printer, const PagePainter& paint)> preview;
    // Tells the user that nothing was printed, and why (a warning titled "Hydrolark").
    ShowMessage reportFailure;
};

// QPrintDialog, QPrintPreviewDialog and the platform's message box.
PrintDialogs StandardPrintDialogs();
// The same, and the report's printer dialog with "Include section drawing".
PrintDialogs StandardReportDialogs();

// The footer's date and file name come with the job.
struct PrintJob {
    QPrinter& printer;
    PrintDialogs dialogs;
    QDate date = QDate::currentDate();
    QString fileTitle = QStringLiteral("Untitled");
};

// `choices` start as given (all off by default) and end as the dialog left them.
PrintOutcome PrintReport(QWidget* parent, const PrintJob& job, const FieldTexts& texts,
                         const ChannelState& state, const ShownResults& shown,
                         const NumberTexts& numbers, const MoreShown* more = nullptr,
                         ReportChoices choices = {});
// The section view's File > Print: the page header, `drawing` with the
// proportions of `size` (the view's), the footer; one page.
PrintOutcome PrintSection(QWidget* parent, const PrintJob& job, const SectionDrawing& drawing,
                          QSizeF size, const FieldTexts& texts, const ChannelState& state,
                          const NumberTexts& numbers);
// Landscape; the printer's orientation is as it was afterwards, failed or not.
PrintOutcome PrintTable(QWidget* parent, const PrintJob& job, const std::vector<SweepPoint>& points,
                        const FieldTexts& texts, const ChannelState& state,
                        const NumberTexts& numbers, const VariedDecimals& varied = {});
PrintOutcome PrintGraph(QWidget* parent, const PrintJob& job,
                        const std::function<void(QPainter&, const QRectF&)>& chart,
                        QSizeF chartSize, const FieldTexts& texts, const ChannelState& state,
                        const NumberTexts& numbers);

// Paints onto `printer`: a PDF (print to file) through a temporary file
// that replaces the target only when complete, a printer directly. False,
// with the message for the user, when it failed.
bool PaintOnPrinter(QPrinter& printer, const QString& title, const PagePainter& paint,
                    QString& message);

}  // namespace hydrolark::ui

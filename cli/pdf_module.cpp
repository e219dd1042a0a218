/*
 * Draws the report and the table printout as PDF pages and hands both commands out through one C
 * entry point. WriteReport builds and checks its own project, while WriteTable receives a project
 * and its points ready made. Both read the paper size first, then pass a drawing callback to
 * WritePages, which starts the GUI application, lays out the page and sends the document to a file
 * or to standard output. Errors go to `err` as one line, and the return value is the process's
 * exit code.
 */
#include "script/pdf_module.h"

#include <QDate>
#include <QGuiApplication>
#include <cstdio>

#include "core/calculation.h"
#include "output/pdf_file.h"
#include "output/report.h"
#include "output/table_printout.h"
#include "script/standard_streams.h"

namespace hydrolark::cli {

// The command line runs on the scripting layer's projects and options.
using namespace hydrolark::script;

namespace {

// Fonts and PDF pages need a QGuiApplication. Only the PDF commands start
// one, on the offscreen platform (no display needed), so the others start
// as fast as before.
class PageGui {
  public:
    PageGui() {
        // Qt allows one application object per process, so one that already exists is left alone
        // and app_ stays empty; ready() then tells whether it can draw.
        if (QCoreApplication::instance() == nullptr) {
            // Starting the platform asks for the runtime folder, which a
            // batch job often lacks; its warning is no concern of the PDF.
            previous_ = qInstallMessageHandler(&QuietStart);
            // QGuiApplication takes argc by reference, keeps using argv and removes the options it
            // understands, so both must be writable and outlive it. As members declared before
            // app_ they are destroyed after it.
            app_.emplace(argc_, argv_);
            // The quiet handler covers only the start: later messages go to the earlier handler
            // again.
            qInstallMessageHandler(previous_);
        }
    }
    bool ready() const {
        // The cast fails for a plain QCoreApplication, which has no fonts to draw with.
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    }

  private:
    static void QuietStart(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
        if (message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR"))) {
            return;
        }
        // Every other message is passed on, or printed in Qt's own format when there is no earlier
        // handler.
        if (previous_ != nullptr) {
            previous_(type, context, message);
        } else {
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        }
    }

    // Static because a Qt message handler is a plain function with no object to read it from.
    static inline QtMessageHandler previous_ = nullptr;
    // Counts the three strings in argv_ without the closing nullptr.
    int argc_ = 3;
    char name_[14] = "hydrolark-cli";
    char platform_[10] = "-platform";
    char offscreen_[10] = "offscreen";
    char* argv_[4] = {name_, platform_, offscreen_, nullptr};
    std::optional<QGuiApplication> app_;
};

std::optional<output::Paper> ReadPaper(const Args& args, const NumberTexts& numbers,
                                       QString& error) {
    // The fallback is an index into the list given to ReadChoice, 0 for letter and 1 for a4, so
    // the list's order, this line and the last return must change together.
    const int fallback = output::DefaultPaper(numbers.locale()) == output::Paper::Letter ? 0 : 1;
    const std::optional<int> choice =
        ReadChoice(args, QStringLiteral("paper"), {QStringLiteral("letter"), QStringLiteral("a4")},
                   fallback, error);
    if (!choice) {
        return std::nullopt;
    }
    return *choice == 0 ? output::Paper::Letter : output::Paper::A4;
}

int WritePages(const QString& path, output::Paper paper, QPageLayout::Orientation orientation,
               const Project& project, QTextStream& out, QTextStream& err,
               const std::function<bool(output::TwipsPage&)>& draw) {
    // Lives until the function returns, so the application exists for the layout, the painting and
    // the writing.
    PageGui gui;
    if (!gui.ready()) {
        err << "hydrolark-cli: cannot draw pages without a GUI application\n";
        return kExitOpenFailed;
    }
    QString error;
    const QPageLayout layout = output::PdfPageLayout(paper, orientation);
    const auto pages = [&](QPainter& painter) {
        output::TwipsPage page(painter);
        return draw(page);
    };
    bool written = false;
    if (IsStandardStream(path)) {
        // The document is built whole in memory and written only on success, so a failed drawing
        // leaves no partial PDF in a pipe.
        QByteArray document;
        written = output::PdfDocument(layout, project.texts.tbProjName, pages,
                                      QStringLiteral("standard output"), document, error);
        if (written) {
            WriteBytes(out, document.constData(), document.size());
        }
    } else {
        written = output::WritePdf(path, layout, project.texts.tbProjName, pages, error);
    }
    if (!written) {
        err << "hydrolark-cli: " << error << '\n';
        return kExitOpenFailed;
    }
    return kExitOk;
}

int WriteReport(const Args& args, QTextStream& out, QTextStream& err, const NumberTexts& numbers) {
    QString error;
    // Paper and --pdf are checked before the project is built, so a usage error is reported ahead
    // of any fault in the inputs.
    const std::optional<output::Paper> paper = ReadPaper(args, numbers, error);
    if (!paper) {
        err << "hydrolark-cli: " << error << '\n';
        return kExitBadInput;
    }
    const std::optional<QString> pdf = args.value(QStringLiteral("pdf"));
    if (!pdf || pdf->isEmpty()) {
        err << "hydrolark-cli: report needs --pdf OUT.pdf, the file to write\n";
        return kExitBadInput;
    }
    Project project(numbers);
    if (const std::optional<Failure> f =
            BuildCheckedProject(args, QStringLiteral("report"), numbers, project)) {
        return ReportFailure(*f, err);
    }
    // The window's Print is there once a calculation has run, an "Overflow"
    // answer included.
    const ShownResults& shown = project.document.shown();
    if (!shown.printEnabled()) {
        err << "hydrolark-cli: cannot solve: " << CannotSolveText(shown) << '\n';
        return kExitCannotSolve;
    }
    const output::PrintSource source{project.texts, project.state, numbers, QDate::currentDate(),
                                     project.document.fileTitle()};
    // Stays empty without the option, and PrintReport then gets a null pointer. It is declared
    // outside the callback, which borrows it by reference while WritePages runs.
    std::optional<MoreShown> more;
    if (args.has(QLatin1String(kMoreOption))) {
        more = ShowMoreResults(project.state, shown, numbers);
    }
    const output::ReportOptions options{args.has(QLatin1String(kWithSectionOption))};
    return WritePages(
        *pdf, *paper, QPageLayout::Portrait, project, out, err, [&](output::TwipsPage& page) {
            output::PrintReport(page, source, shown, more ? &*more : nullptr, options);
            return true;
        });
}

int WriteTable(const Args& args, const Project& project, const std::vector<SweepPoint>& points,
               const VariedDecimals& varied, QTextStream& out, QTextStream& err,
               const NumberTexts& numbers) {
    QString error;
    const std::optional<output::Paper> paper = ReadPaper(args, numbers, error);
    if (!paper) {
        err << "hydrolark-cli: " << error << '\n';
        return kExitBadInput;
    }
    const output::PrintSource source{project.texts, project.state, numbers, QDate::currentDate(),
                                     project.document.fileTitle()};
    // The caller must have made sure that --output is given, since its value is dereferenced
    // without a test. The result of PrintTable becomes the callback's, whereas the report's
    // callback returns true.
    return WritePages(
        *args.value(QStringLiteral("output")), *paper, QPageLayout::Landscape, project, out, err,
        [&](output::TwipsPage& page) { return output::PrintTable(page, source, points, varied); });
}

}  // namespace

}  // namespace hydrolark::cli

extern "C" const hydrolark::script::PdfCommands* hydrolark_cli_pdf_commands() {
    // WriteReport and WriteTable have internal linkage, so other code reaches them through these
    // pointers. The table is static, so the returned address stays valid after the call and the
    // caller must not free it.
    static const hydrolark::script::PdfCommands commands{&hydrolark::cli::WriteReport,
                                                         &hydrolark::cli::WriteTable};
    return &commands;
}

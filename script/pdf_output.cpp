#include "script/pdf_output.h"

#include <unistd.h>

#include <QFile>
#include <QLibrary>
#include <string>

#include "core/file_access.h"
#include "script/module_path.h"
#include "script/pdf_module.h"

namespace hydrolark::script {

namespace {

// The module's commands, or nullptr with the reason on `err`.
const PdfCommands* LoadPdfCommands(QTextStream& err) {
    QString reason;
    for (const std::string& candidate : ModuleCandidates(HYDROLARK_PDF_MODULE_NAME)) {
        const QString path = QFile::decodeName(candidate.c_str());
        if (::access(candidate.c_str(), F_OK) != 0) {
            // Only its absence is "not installed": a folder this user may
            // not enter says so.
            if (errno != ENOENT) {
                reason = QStringLiteral("cannot reach %1: %2").arg(path, SystemReason(errno));
            }
            continue;
        }
        // Never unloaded: the module's fonts and platform stay until the
        // process ends.
        QLibrary module(path);
        module.setLoadHints(QLibrary::PreventUnloadHint);
        using Entry = const PdfCommands* (*)();
        if (const auto entry =
                reinterpret_cast<Entry>(module.resolve("hydrolark_cli_pdf_commands"))) {
            return entry();
        }
        reason = module.errorString();
    }
    err << "hydrolark-cli: cannot write PDF files: "
        << (reason.isEmpty() ? QStringLiteral("the PDF module %1 is not installed")
                                   .arg(QStringLiteral(HYDROLARK_PDF_MODULE_NAME))
                             : reason)
        << '\n';
    return nullptr;
}

}  // namespace

int ReportCommand(const Args& args, QTextStream& out, QTextStream& err,
                  const NumberTexts& numbers) {
    const PdfCommands* pdf = LoadPdfCommands(err);
    return pdf != nullptr ? pdf->report(args, out, err, numbers) : kExitOpenFailed;
}

bool CheckTablePdfOptions(const Args& args, QString& error) {
    const std::optional<QString> target = args.value(QStringLiteral("output"));
    if (!target || target->isEmpty()) {
        error = QStringLiteral(
            "--format pdf needs --output OUT.pdf, the file to write (- for "
            "standard output)");
        return false;
    }
    // Only whether --paper is a known word: the locale's own paper is the
    // module's concern.
    return ReadChoice(args, QStringLiteral("paper"),
                      {QStringLiteral("letter"), QStringLiteral("a4")}, 0, error)
        .has_value();
}

int WriteTablePdf(const Args& args, const Project& project, const std::vector<SweepPoint>& points,
                  const VariedDecimals& varied, QTextStream& out, QTextStream& err,
                  const NumberTexts& numbers) {
    const PdfCommands* pdf = LoadPdfCommands(err);
    return pdf != nullptr ? pdf->table(args, project, points, varied, out, err, numbers)
                          : kExitOpenFailed;
}

}  // namespace hydrolark::script

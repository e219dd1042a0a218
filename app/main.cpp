#include <QApplication>
#include <QSettings>

#include <cstdio>

#include "core/project_document.h"
#include "core/startup_settings.h"
#include "core/view_settings.h"
#include "core/window_command_line.h"
#include "ui/common/translations.h"
#include "ui/common/window_geometry.h"
#include "ui/main/main_window.h"
#include "ui/main/prompts.h"

// Start-up: the stored preferences shape the first, untitled project; a
// project named on the command line opens as File > Open would open it.
// The preferences are written back only when the user confirms the close.
int main(int argc, char* argv[]) {
    // Read before the application object, which needs a display: --help and
    // --version answer on any terminal.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    const hydrolark::WindowCommandLine command = hydrolark::ParseWindowCommandLine(arguments);
    if (command.action == hydrolark::WindowCommandLine::Action::Exit) {
        std::fputs(command.output.toLocal8Bit().constData(), stdout);
        std::fputs(command.error.toLocal8Bit().constData(), stderr);
        return command.exitCode;
    }

    // The project by the bytes it was given: the name is checked there, and
    // the application object below takes its own options out of argv.
    const QByteArray projectName =
        command.fileIndex >= 0 ? QByteArray(argv[command.fileIndex]) : QByteArray();

    QApplication app(argc, argv);
    // The windows speak the user's language where the program has it.
    hydrolark::ui::InstallTranslations(app, QLocale());
    QApplication::setApplicationName(QStringLiteral("Hydrolark"));
    QApplication::setOrganizationName(QStringLiteral("Hydrolark"));
    // Installed, the desktop entry and the theme's icon name the program;
    // in a build tree the bundled picture stands in.
    QApplication::setDesktopFileName(QStringLiteral("io.github.hydrolark.Hydrolark"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("io.github.hydrolark.Hydrolark"),
                                                 QIcon(QStringLiteral(":/icons/section.png"))));

    hydrolark::ProjectDocument document(hydrolark::NumberTexts::System());
    QSettings settings;
    QString userPath;
    hydrolark::ChannelState stored = document.state();
    hydrolark::LoadSettings(settings, stored, userPath, hydrolark::DocumentsFolder());
    document.restoreSettings(stored);
    document.setUserPath(userPath);

    // Where the main window and the views were left, each put back as it
    // opens.
    const hydrolark::ui::WindowGeometryKeeper geometry(settings, hydrolark::ui::KeptWindows());

    hydrolark::ui::DialogPrompts prompts;
    hydrolark::ui::MainWindow window(document, prompts);
    window.setMoreResultsShown(hydrolark::LoadMoreResultsShown(settings));
    window.keepRecentFiles(settings);
    QObject::connect(&window, &hydrolark::ui::MainWindow::closeConfirmed, &window, [&] {
        hydrolark::SaveSettings(settings, document.state(), document.userPath());
        hydrolark::SaveMoreResultsShown(settings, window.moreResultsShown());
    });
    window.show();

    if (!projectName.isEmpty()) {
        window.openNamedProject(projectName);
    }
    return QApplication::exec();
}

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include "core/project_document.h"
#include "core/startup_settings.h"
#include "core/view_settings.h"
#include "ui/main/main_window.h"
#include "ui/main/prompts.h"

// Start-up: the stored preferences shape the first, untitled project; a
// project named on the command line opens as File > Open would open it.
// The preferences are written back only when the user confirms the close.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Hydrolark"));
    QApplication::setOrganizationName(QStringLiteral("Hydrolark"));
    // Installed, the desktop entry and the theme's icon name the program;
    // in a build tree the bundled picture stands in.
    QApplication::setDesktopFileName(QStringLiteral("io.github.hydrolark.Hydrolark"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("io.github.hydrolark.Hydrolark"),
                                                 QIcon(QStringLiteral(":/icons/section.png"))));

    hydrolark::ProjectDocument document(hydrolark::NumberTexts::System());
    QSettings settings;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    hydrolark::LoadSettings(settings, document.state(),
                            documents.isEmpty() ? QDir::homePath() : documents);

    hydrolark::ui::DialogPrompts prompts;
    hydrolark::ui::MainWindow window(document, prompts);
    window.setMoreResultsShown(hydrolark::LoadMoreResultsShown(settings));
    QObject::connect(&window, &hydrolark::ui::MainWindow::closeConfirmed, &window, [&] {
        hydrolark::SaveSettings(settings, document.state());
        hydrolark::SaveMoreResultsShown(settings, window.moreResultsShown());
    });
    window.show();

    const QStringList args = QApplication::arguments();
    if (args.size() > 1) {
        window.openProject(args.at(1));
    }
    return QApplication::exec();
}

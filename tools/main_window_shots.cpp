// Shows the main window as the program shows it and saves a picture of it,
// for the README: main_window_shots german|dark FILE.png. Run under Xvfb.
// "german" is the window in German (de_DE), a trapezoid in metric units
// solved for normal depth, with More Results shown; "dark" the same kind of
// channel in English units under a dark palette (Fusion).
#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "core/project_document.h"
#include "engine/units.h"
#include "tools/showcase.h"
#include "ui/common/translations.h"
#include "ui/main/main_window.h"
#include "ui/main/prompts.h"

using namespace hydrolark;
using namespace hydrolark::ui;

namespace {

struct Picture {
    int units;
    const char* name;
    double flow;
    double slope;
    double n;
    double baseWidth;
    bool moreResults;
};

}  // namespace

int main(int argc, char** argv) {
    const bool german = argc == 3 && std::string_view(argv[1]) == "german";
    const bool dark = argc == 3 && std::string_view(argv[1]) == "dark";
    if (!german && !dark) {
        std::fprintf(stderr, "usage: main_window_shots german|dark FILE.png\n");
        return 2;
    }
    if (german) {
        // The user's settings, as a German desktop gives them, before the
        // application object reads them.
        unsetenv("LC_ALL");
        unsetenv("LANGUAGE");
        setenv("LANG", "de_DE.UTF-8", 1);
    }
    QApplication app(argc, argv);
    if (dark) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(showcase::DarkPalette());
    }
    InstallTranslations(app, QLocale());
    const QString file = QString::fromLocal8Bit(argv[2]);

    const Picture picture =
        german ? Picture{kMetric, "Zulaufgerinne Nord", 25.0, 0.0015, 0.015, 4.0, true}
               : Picture{kEnglish, "Main drain, reach 4", 200.0, 0.001, 0.013, 10.0, false};
    ProjectDocument document(NumberTexts::System());
    document.setChannelType(ChannelType::Trapezoidal);
    document.setSolveForFlow(false);
    document.setUnits(picture.units);
    // Each input as the user types it, in the regional numbers.
    const QLocale numbers = document.numbers().locale();
    for (const auto& [field, value] :
         {std::pair{InputField::Flow, picture.flow}, std::pair{InputField::Slope, picture.slope},
          std::pair{InputField::Mann, picture.n},
          std::pair{InputField::BaseWidth, picture.baseWidth}, std::pair{InputField::SSL, 2.0},
          std::pair{InputField::SSR, 2.0}}) {
        document.setInputText(field, numbers.toString(value, 'g', 15));
    }
    document.setProjectName(QString::fromUtf8(picture.name));
    // The window begins, like every start, with an empty project, and opens
    // this one as a project named on the command line.
    const QTemporaryDir folder;
    const QString project = folder.filePath(QStringLiteral("picture.hyk"));
    if (document.saveAs(project) != FileStatus::Ok) {
        std::fprintf(stderr, "main_window_shots: cannot write %s\n", qPrintable(project));
        return 1;
    }

    DialogPrompts prompts;
    MainWindow window(document, prompts);
    window.setMoreResultsShown(picture.moreResults);
    window.openNamedProject(QFile::encodeName(project));
    window.move(0, 0);
    window.show();
    QTimer::singleShot(700, &window, [&window, file] {
        if (!window.grab().save(file)) {
            std::fprintf(stderr, "main_window_shots: cannot write %s\n", qPrintable(file));
        }
        QApplication::quit();
    });
    return app.exec();
}

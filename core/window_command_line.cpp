/*
 * Reads the argument list into a WindowCommandLine without printing or exiting itself; `action`,
 * `exitCode` and the texts tell the caller what to do. The options, the toolkit's included, are
 * registered before the parse, since an unregistered one is an error. The outcomes are then tested
 * in a fixed order: parse error, help, version, too many files, and last the optional project
 * name. An unknown option beside --help therefore still fails with code 2.
 */
#include "core/window_command_line.h"

#include <QCommandLineParser>

#include "core/project_file.h"

namespace hydrolark {

namespace {

// The toolkit's start-up options that take a value, and those that do not;
// the application object reads them after this parser has let them pass.
const char* const kToolkitValueOptions[] = {"platform",
                                            "platformpluginpath",
                                            "platformtheme",
                                            "plugin",
                                            "qwindowgeometry",
                                            "qwindowicon",
                                            "qwindowtitle",
                                            "display",
                                            "geometry",
                                            "style",
                                            "stylesheet",
                                            "session",
                                            "name",
                                            "title",
                                            "visual",
                                            "dialogs",
                                            "fontengine",
                                            "qmljsdebugger"};
const char* const kToolkitFlags[] = {"reverse", "widgetcount", "nograb",
                                     "dograb",  "sync",        "qwindowgeometry-ignore"};

void AddToolkitOptions(QCommandLineParser& parser) {
    for (const char* name : kToolkitValueOptions) {
        // The value name makes the option consume the next argument; without it the "offscreen" of
        // "-platform offscreen" would count as a project file.
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kToolkitFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

QString Usage(const QString& program) {
    return QStringLiteral(
               "Usage: %1 [options] [PROJECT.hyk]\n"
               "Hydrolark: uniform flow in open channels and part-full pipes by Manning's "
               "equation.\n\n"
               "Options:\n"
               "  -h, --help     Show this help and exit.\n"
               "  -v, --version  Show the version and exit.\n\n"
               "Arguments:\n"
               "  PROJECT.hyk    A project to open at start-up, as File > Open would.\n")
        .arg(program);
}

}  // namespace

WindowCommandLine ParseWindowCommandLine(const QStringList& arguments) {
    WindowCommandLine result;
    const QString program = QStringLiteral("hydrolark");
    QCommandLineParser parser;
    // The toolkit's options are single-dash words ("-platform offscreen").
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // In this mode a single-dash word is one long option, so "-hv" is an unknown option, not -h
    // with -v.
    const QCommandLineOption help(
        QStringList{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    AddToolkitOptions(parser);
    // This serves the parser's own help text; positional arguments are collected with or without
    // it, and their number is checked below.
    parser.addPositionalArgument(QStringLiteral("project"), QString());

    // Fills `result` through the captured reference and returns a copy of it; the line break is
    // added here, so callers pass a bare line.
    auto fail = [&](const QString& line) {
        result.action = WindowCommandLine::Action::Exit;
        result.exitCode = 2;
        result.error = program + QStringLiteral(": ") + line + QStringLiteral("\n");
        return result;
    };
    // parse reports failure by its return value, where process would print the error and end the
    // program.
    if (!parser.parse(arguments)) {
        return fail(parser.errorText() + QStringLiteral(" (see --help)"));
    }
    // The exit code stays 0 here and for the version. With both options given, help wins; surplus
    // file names beside either are not counted.
    if (parser.isSet(help)) {
        result.action = WindowCommandLine::Action::Exit;
        result.output = Usage(program);
        return result;
    }
    if (parser.isSet(version)) {
        result.action = WindowCommandLine::Action::Exit;
        result.output = QStringLiteral("Hydrolark ") + VersionText() + QStringLiteral("\n");
        return result;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        return fail(QStringLiteral("one project file at most, got %1").arg(files.size()));
    }
    // With no name given, `file` stays empty, `fileIndex` stays -1 and the action stays Run.
    if (files.size() == 1) {
        result.file = files.front();
        // The last argument equal to the name is the one the parser took:
        // options and their values come before it or are told apart by "--".
        result.fileIndex = static_cast<int>(arguments.lastIndexOf(result.file));
    }
    return result;
}

}  // namespace hydrolark

/*
 * Builds a project from a command's arguments and puts what goes wrong into words. BuildProject
 * opens a file, reads standard input or starts a new project, then applies the choices of channel,
 * mode, units and digits, then the field texts, and last the name and points. That order matters,
 * because the solve mode decides which field options are allowed. Changes go through the
 * ProjectDocument, whose state and texts the later steps read back. BuildCheckedProject adds the
 * checks on the finished project, and the first Failure met ends the work.
 */
#include "script/project_options.h"

#include "core/table_file.h"

#include <QFile>
#include <QFileInfo>

#include "core/project_file.h"
#include "script/points_file.h"
#include "script/standard_streams.h"
#include "script/terminal_text.h"

namespace hydrolark::script {

QString OptionOf(InputField field) {
    return QStringLiteral("--") + QString::fromLatin1(InputOf(field).option);
}

// Returns the text to store in the field, or nothing with `problem` set. A number in the period
// form is rewritten in the regional form, because the project's texts are read by `numbers` later.
// The result need not be a number: "abc" comes back unchanged.
std::optional<QString> OptionNumberText(const QString& name, const QString& typed,
                                        const NumberTexts& numbers, QString& problem) {
    if (const std::optional<double> x = ParseCliNumber(typed)) {
        return RegionalText(typed.trimmed(), *x, numbers);
    }
    // "1,500" is fifteen hundred in one locale and one and a half in the
    // next; a script must mean the same number wherever it runs.
    if (typed.contains(u',') || numbers.read(typed)) {
        problem = QStringLiteral(
                      "--%1 takes a number with the period as the decimal point and "
                      "no digit grouping, got \"%2\"")
                      .arg(name, typed);
        return std::nullopt;
    }
    // A text that is no number is kept as typed; the checks then name it.
    return typed;
}

namespace {

Failure BadInput(const QString& message) {
    return Failure{kExitBadInput, message};
}

}  // namespace

QString ChannelOptionWord(ChannelType type) {
    return QString::fromLatin1(ChannelWordText(type));
}

namespace {

// Opens the project file a command names. A file that cannot be read at all
// says the system's reason; only one that was read blames its contents.
std::optional<Failure> OpenProjectFile(const QString& path, ProjectDocument& document) {
    QString reason;
    const FileStatus status = document.open(path, &reason);
    if (status == FileStatus::Ok) {
        return std::nullopt;
    }
    return Failure{
        kExitOpenFailed,
        QStringLiteral("Cannot open entire file. (%1: %2)")
            .arg(path, reason.isEmpty() ? QString::fromUtf8(FileStatusText(status)) : reason)};
}

// Without the option `digits` keeps its value, so the caller must set it beforehand. Only whole
// numbers pass: "3" is taken, while "0", "6" and "3.0" are refused.
std::optional<Failure> ReadDigits(const Args& args, const QString& name, int& digits) {
    const std::optional<QString> v = args.value(name);
    if (!v) {
        return std::nullopt;
    }
    bool ok = false;
    const int d = v->trimmed().toInt(&ok);
    if (!ok || d < 1 || d > 5) {
        return BadInput(
            QStringLiteral("--%1 must be a whole number from 1 to 5, got \"%2\"").arg(name, *v));
    }
    digits = d;
    return std::nullopt;
}

}  // namespace

// The inner call takes a ProjectDocument and so picks the overload above; this is no recursion.
std::optional<Failure> OpenProjectFile(const QString& projectPath, Project& project) {
    if (std::optional<Failure> f = OpenProjectFile(projectPath, project.document)) {
        return f;
    }
    return std::nullopt;
}

// Fills `choices` with indexes into the word lists, without touching the project. The lists must
// keep the order of ChannelWords and SolveModes, since ApplyProjectChoices uses the indexes on
// those tables.
std::optional<Failure> ReadProjectChoices(const Args& args, const ChannelState& state,
                                          ProjectChoices& choices) {
    QStringList channelWords;
    for (const char* w : ChannelWords()) {
        channelWords.append(QString::fromLatin1(w));
    }
    QStringList unitsWords;
    for (const char* w : UnitsWords()) {
        unitsWords.append(QString::fromLatin1(w));
    }
    QStringList modeWords;
    for (const SolveModeInfo& m : SolveModes()) {
        modeWords.append(QString::fromLatin1(m.word));
    }
    // The first option that is off is the one reported.
    const struct {
        const char* name;
        QStringList words;
        // A reference into `choices`, so the loop below writes the result straight there even
        // though it walks the rows as const.
        int& index;
    } words[] = {
        {"channel", channelWords, choices.channel},
        {"solve-for", modeWords, choices.solveFor},
        {"units", unitsWords, choices.units},
    };
    for (const auto& c : words) {
        QString error;
        // The fallback -1 stands for an option that was not given; the later steps act only on an
        // index of 0 or more.
        const std::optional<int> index =
            ReadChoice(args, QString::fromLatin1(c.name), c.words, -1, error);
        if (!index) {
            return BadInput(error);
        }
        c.index = *index;
    }
    // The project's own digits go in first, so an option left out keeps them and
    // ApplyProjectChoices sees no difference to apply.
    choices.sigDigs = state.SigDigs;
    choices.engDigs = state.EngDigs;
    if (auto f = ReadDigits(args, QStringLiteral("sig-digits"), choices.sigDigs)) {
        return f;
    }
    return ReadDigits(args, QStringLiteral("dec-digits"), choices.engDigs);
}

void ApplyProjectChoices(const ProjectChoices& choices, bool fromFile, ProjectDocument& document) {
    const ChannelState& state = document.state();
    // A new project starts with a first start's settings (circular, solve
    // for depth, English); the options then switch it as the commands do.
    // Its units come first, as if stored at the last run: a triangle's fixed
    // base width "0" is then not converted into "0.000".
    if (!fromFile) {
        document.newProject();
        if (choices.units >= 0) {
            document.setUnits(choices.units == 1 ? kMetric : kEnglish);
        }
    }
    if (choices.channel >= 0) {
        const std::optional<ChannelType> type =
            ChannelOfWord(ChannelWords()[static_cast<std::size_t>(choices.channel)]);
        // Naming the type the project already has issues no command.
        if (type && *type != state.ChanType) {
            document.setChannelType(*type);
        }
    }
    if (choices.solveFor >= 0) {
        // Set after the channel, because not every mode fits every channel. The result is not
        // tested here: ApplyDesignChoices compares the document's mode with the one asked for.
        document.setSolveMode(SolveModes()[static_cast<std::size_t>(choices.solveFor)].mode);
    }
    if (choices.units >= 0) {
        // For a project from a file this is the one change of units, made after the channel and
        // mode are settled. For a new project it repeats the units set above.
        document.setUnits(choices.units == 1 ? kMetric : kEnglish);
    }
    if (choices.sigDigs != state.SigDigs || choices.engDigs != state.EngDigs) {
        document.setDigits(choices.sigDigs, choices.engDigs);
    }
}

// Slot i belongs to row i of InputTable, here and in ReadFieldOptions and FieldOfOption; the three
// must go by the same order.
FieldOptionValues FieldOptionValuesOf(const Args& args) {
    FieldOptionValues values;
    for (std::size_t i = 0; i < kFieldOptionCount; ++i) {
        values[i] = args.value(FieldOptionName(i));
    }
    return values;
}

// `state` must already hold the chosen channel and mode, since they decide which field is
// computed. An option not given leaves its slot empty, which tells BuildProject to keep the
// project's text.
std::optional<Failure> ReadFieldOptions(const FieldOptionValues& values, const ChannelState& state,
                                        const NumberTexts& numbers, FieldOptionTexts& texts) {
    const SolveMode mode = ModeOf(state);
    for (std::size_t i = 0; i < kFieldOptionCount; ++i) {
        texts[i].reset();
        const std::optional<QString>& v = values[i];
        if (!v) {
            continue;
        }
        const InputInfo& o = InputTable()[i];
        // A value for the computed field would be at odds with the calculation's own result, so it
        // is refused. The message suggests the depth mode when the flow is solved for, and the
        // flow mode in every other case.
        if (IsComputedField(mode, o.field)) {
            return BadInput(
                QStringLiteral("--%1 is what the calculation solves for; leave it out "
                               "or give --solve-for %2")
                    .arg(QString::fromLatin1(o.option),
                         QString::fromLatin1(SolveModeWord(
                             mode == SolveMode::Flow ? SolveMode::Depth : SolveMode::Flow))));
        }
        QString problem;
        texts[i] = OptionNumberText(QString::fromLatin1(o.option), *v, numbers, problem);
        if (!texts[i]) {
            return BadInput(problem);
        }
    }
    return std::nullopt;
}

InputField FieldOfOption(std::size_t index) {
    return InputTable()[index].field;
}

QString FieldOptionName(std::size_t index) {
    return QString::fromLatin1(InputTable()[index].option);
}

std::optional<Failure> ApplyNameAndPoints(const Args& args, const NumberTexts& numbers,
                                          Project& project) {
    if (const std::optional<QString> name = args.value(QStringLiteral("name"))) {
        project.document.setProjectName(*name);
    }
    if (const std::optional<QString> points = args.value(QStringLiteral("points"))) {
        // The points are read into a copy, and only the finished table and its count go to the
        // document through its own command. A points file that fails leaves the project's section
        // as it was.
        FieldTexts texts = project.texts;
        if (std::optional<Failure> f = LoadPoints(*points, numbers, texts)) {
            return f;
        }
        project.document.setSection(texts.IrregTable, texts.IrregCount);
    }
    return std::nullopt;
}

namespace {

// The project file on standard input, read as Open reads a file: all or
// nothing, then recalculated and tidied. The project stays untitled.
std::optional<Failure> OpenStandardProject(const NumberTexts& numbers, Project& project) {
    const auto cannotOpen = [](const QString& why) {
        return Failure{kExitOpenFailed,
                       QStringLiteral("Cannot open entire file. (standard input: %1)").arg(why)};
    };
    QFile input;
    QByteArray bytes;
    // A failed open counts as unreadable too, so both cases share one message with the stream's
    // error.
    const BoundedRead read = OpenStandardInput(input) ? ReadAtMost(input, kMaxFileBytes, bytes)
                                                      : BoundedRead::Unreadable;
    // Too much input is reported as bad input, with a different exit code from the failures to
    // open or read the project.
    if (read == BoundedRead::TooLarge) {
        return BadInput(QStringLiteral("standard input holds more than %1 bytes, more than a "
                                       "project file can")
                            .arg(kMaxFileBytes));
    }
    if (read == BoundedRead::Unreadable) {
        return cannotOpen(input.errorString());
    }
    // Read into locals first and handed over only when the status is Ok, so a bad file leaves the
    // project unchanged.
    FieldTexts texts;
    ProjectSettings settings;
    const FileStatus status = ReadProjectBytes(bytes, texts, settings, numbers);
    if (status != FileStatus::Ok) {
        return cannotOpen(QString::fromUtf8(FileStatusText(status)));
    }
    project.document.takeProject(std::move(texts), settings);
    return std::nullopt;
}

}  // namespace

// Must run after ApplyProjectChoices: it judges the mode the document ended up with, not just the
// words of the options.
std::optional<Failure> ApplyDesignChoices(const Args& args, const ProjectChoices& choices,
                                          const NumberTexts& numbers, Project& project) {
    ProjectDocument& document = project.document;
    if (choices.solveFor >= 0) {
        const SolveMode asked = SolveModes()[static_cast<std::size_t>(choices.solveFor)].mode;
        // A mode that differs from the one asked for means the document did not take it for this
        // channel.
        if (document.solveMode() != asked) {
            return BadInput(QStringLiteral("--solve-for %1 is not for a %2 channel")
                                .arg(QString::fromLatin1(SolveModeWord(asked)),
                                     ChannelOptionWord(project.state.ChanType)));
        }
    }
    const std::optional<QString> ratio = args.value(QStringLiteral("depth-ratio"));
    if (!ratio) {
        return std::nullopt;
    }
    // The document's mode is tested rather than --solve-for, so a project already in the diameter
    // mode needs no such option.
    if (document.solveMode() != SolveMode::Diameter) {
        return BadInput(QStringLiteral("--depth-ratio is for --solve-for %1")
                            .arg(QString::fromLatin1(SolveModeWord(SolveMode::Diameter))));
    }
    QString problem;
    const std::optional<QString> text =
        OptionNumberText(QStringLiteral("depth-ratio"), *ratio, numbers, problem);
    if (!text) {
        return BadInput(problem);
    }
    document.setDepthRatioText(*text);
    return std::nullopt;
}

std::optional<Failure> BuildProject(const Args& args, const QString& projectPath,
                                    const NumberTexts& numbers, Project& project) {
    // The commands below calculate once, at the end, as the window would
    // have left the project after them one by one.
    const ProjectDocument::OneCalculation once(project.document);
    // "-" is not empty and so counts as a file too; otherwise ApplyProjectChoices would start a
    // new project over the one just read from standard input.
    const bool fromFile = !projectPath.isEmpty();
    if (IsStandardStream(projectPath)) {
        // Checked before anything is read, since the project would use up the input and leave no
        // points.
        if (args.value(QStringLiteral("points")) == QLatin1String(kStandardStream)) {
            return BadInput(QStringLiteral(
                "standard input is read once: give the project or --points as -, not both"));
        }
        if (auto f = OpenStandardProject(numbers, project)) {
            return f;
        }
    } else if (fromFile) {
        if (auto f = OpenProjectFile(projectPath, project)) {
            return f;
        }
    }
    ProjectChoices choices;
    // Comes after the opening, so that the digits not given are those of the opened project.
    if (auto f = ReadProjectChoices(args, project.state, choices)) {
        return f;
    }
    ApplyProjectChoices(choices, fromFile, project.document);
    if (auto f = ApplyDesignChoices(args, choices, numbers, project)) {
        return f;
    }
    FieldOptionTexts texts;
    if (auto f = ReadFieldOptions(FieldOptionValuesOf(args), project.state, numbers, texts)) {
        return f;
    }
    // Runs only once every field option has been accepted, so one bad option keeps all of them out
    // of the project.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i]) {
            project.document.setInputText(FieldOfOption(i), *texts[i]);
        }
    }
    return ApplyNameAndPoints(args, numbers, project);
}

namespace {

// The caller must have checked that the bound has a value; it is dereferenced here untested.
QString BoundText(const Bound& b, bool lower, const NumberTexts& numbers) {
    const QString v = numbers.exactText(*b.value);
    if (lower) {
        return b.inclusive ? QStringLiteral("at least %1").arg(v)
                           : QStringLiteral("greater than %1").arg(v);
    }
    return b.inclusive ? QStringLiteral("at most %1").arg(v)
                       : QStringLiteral("less than %1").arg(v);
}

}  // namespace

QString RangeRuleText(const RangeRule& rule) {
    // The C locale writes the limits with the period, the form the options themselves take. A
    // minimum of 0 not included and a maximum of 100 included give "a number greater than 0 and at
    // most 100".
    const NumberTexts c(QLocale::c());
    QStringList parts;
    if (rule.min.value) {
        parts.append(BoundText(rule.min, true, c));
    }
    if (rule.max.value) {
        parts.append(BoundText(rule.max, false, c));
    }
    return QStringLiteral("a number ") + parts.join(QStringLiteral(" and "));
}

QString CheckFailureMessage(const CheckFailure& failure, const Project& project) {
    switch (failure.kind) {
        case CheckFailure::Kind::FirstStationBlank:
            return QStringLiteral("an irregular section needs its points: give --points FILE");
        case CheckFailure::Kind::WaterSurfaceTooLow:
            return QStringLiteral(
                       "--depth (the water-surface elevation) must be a number above the "
                       "elevation of at least one point, got \"%1\"")
                .arg(TerminalText(project.texts.tbDepth));
        case CheckFailure::Kind::Range:
            break;
    }
    const RangeRule& rule = failure.rule;
    const QString rangeText = RangeRuleText(rule);
    // The text comes from the project, not from the arguments, so it may be one the file held, and
    // a number shows in its regional form.
    const QString text = TerminalText(FieldText(project.texts, rule.field));
    if (text.isEmpty()) {
        return QStringLiteral("%1 is required: %2").arg(OptionOf(rule.field), rangeText);
    }
    return QStringLiteral("%1 must be %2, got \"%3\"").arg(OptionOf(rule.field), rangeText, text);
}

std::optional<Failure> BuildCheckedProject(const Args& args, const QString& command,
                                           const NumberTexts& numbers, Project& project) {
    if (args.positional.size() > 1) {
        return BadInput(QStringLiteral("%1 takes at most one project file").arg(command));
    }
    // An empty path makes BuildProject start a new project.
    const QString path = args.positional.isEmpty() ? QString() : args.positional.front();
    if (std::optional<Failure> f = BuildProject(args, path, numbers, project)) {
        return f;
    }
    // Read only after BuildProject has returned, because its single calculation is held back until
    // the end of that function.
    if (const std::optional<CheckFailure>& f = project.document.shown().failure) {
        return BadInput(CheckFailureMessage(*f, project));
    }
    // The ratio matters only in the diameter mode and has its own check here. A text such as "abc"
    // passes OptionNumberText and is stored, so this is where it gets named.
    if (project.document.solveMode() == SolveMode::Diameter &&
        !numbers.read(project.texts.tbDepthRatio)) {
        return BadInput(QStringLiteral("--depth-ratio must be a number (percent), got \"%1\"")
                            .arg(TerminalText(project.texts.tbDepthRatio)));
    }
    return std::nullopt;
}

QString CannotSolveText(const ShownResults& shown) {
    if (!shown.faultLine.isEmpty()) {
        // The function passed in returns its line as it is, so the fault's wording is not altered.
        // Without a fault line the text of the status is used.
        return FaultLineOf(shown, [](const QString& line) { return line; });
    }
    return QString::fromUtf8(SolveStatusText(shown.status));
}

// Returns the failure's exit code, so a command can print the message and end in one statement.
int ReportFailure(const Failure& failure, QTextStream& err) {
    err << "hydrolark-cli: " << failure.message << '\n';
    return failure.code;
}

}  // namespace hydrolark::script

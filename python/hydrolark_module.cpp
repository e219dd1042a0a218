// The engine in Python: "import hydrolark". Cases come as numbers or numpy
// arrays, solved on all cores without the interpreter's lock, with the
// numbers the command line gives for the same texts. The calls build their
// projects from their keywords directly, never through the command line's
// parser: a path is a path, whatever its first character.
#include <fcntl.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <sys/stat.h>
#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <unistd.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/calculation.h"
#include "core/field_texts.h"
#include "core/project_file.h"
#include "engine/manning_trap.h"
#include "engine/solve.h"
#include "model/solve_answer.h"
#include "model/solve_mode.h"
#include "script/number_case.h"
#include "script/project_options.h"
#include "script/solve_output.h"
#include "script/standard_streams.h"
#include "script/table_command.h"

namespace py = pybind11;

namespace hydrolark::python {
namespace {

using script::Args;
using script::Failure;
using script::Project;

// The errors of the module, made once at import.
struct Errors {
    py::object input;     // hydrolark.InputError, a ValueError
    py::object unsolved;  // hydrolark.SolveError, a RuntimeError
};
// Both objects are null until the module's init code fills them, so Raise() depends on that code
// having run first.
Errors& ModuleErrors() {
    static Errors errors;
    return errors;
}

// The command line's options in a message ("--base-width") as this
// module's keywords ("base_width"): the keyword is the option's name with
// underscores.
QString PythonWords(QString message) {
    static const QRegularExpression option(QStringLiteral("--([a-z][a-z-]*)"));
    const std::set<QString>& known = script::TableOptionNames();
    QString out;
    qsizetype from = 0;
    for (auto it = option.globalMatch(message); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += message.mid(from, m.capturedStart() - from);
        const QString name = m.captured(1);
        out += known.count(name) > 0 ? QString(name).replace(u'-', u'_') : m.captured();
        from = m.capturedEnd();
    }
    return out + message.mid(from);
}

[[noreturn]] void RaiseMessage(int code, const QString& message) {
    const std::string text = message.toStdString();
    if (code == script::kExitCannotSolve) {
        PyErr_SetString(ModuleErrors().unsolved.ptr(), text.c_str());
    } else if (code == script::kExitOpenFailed) {
        PyErr_SetString(PyExc_OSError, text.c_str());
    } else {
        PyErr_SetString(ModuleErrors().input.ptr(), text.c_str());
    }
    throw py::error_already_set();
}

[[noreturn]] void Raise(const Failure& f) {
    RaiseMessage(f.code, PythonWords(f.message));
}

// A path argument (str, bytes or os.PathLike) as its text.
QString PathOf(const py::handle& path) {
    const py::module_ os = py::module_::import("os");
    const py::object text = os.attr("fsdecode")(os.attr("fspath")(path));
    return QString::fromStdString(text.cast<std::string>());
}

// The name the core takes for `path`: "-" is the file of that name in the
// current folder, as Python's open() has it, not standard input.
QString CorePath(const QString& path) {
    return script::IsStandardStream(path) ? QStringLiteral("./") + path : path;
}

// What a look at a file found: the system's error, or a file that is
// no regular one.
struct FileCheck {
    int error = 0;
    bool regular = true;
};

// A file a call reads: opened without waiting (a FIFO with no writer would
// block a plain open for good), then asked what it is.
FileCheck CheckReadable(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return {errno, true};
    }
    FileCheck check;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        check.error = errno;
    } else if (S_ISDIR(st.st_mode)) {
        check.error = EISDIR;
    } else {
        check.regular = S_ISREG(st.st_mode);
    }
    ::close(fd);
    return check;
}

// A file a call writes: a regular file or none yet. A FIFO or a device
// would block the write or take it somewhere else.
FileCheck CheckWritable(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        return {};
    }
    if (S_ISDIR(st.st_mode)) {
        return {EISDIR, true};
    }
    return {0, S_ISREG(st.st_mode)};
}

// Raises the OSError of a check (FileNotFoundError, IsADirectoryError, ...
// by the system's error) naming the file and what it is for.
void RaiseIfBad(const FileCheck& check, const char* role, const QString& path) {
    const py::str name(path.toStdString());
    // A project file is named as the Open command names one it cannot read.
    const QString what = role == std::string_view("project")
                             ? QStringLiteral("Cannot open entire file. (%1)")
                             : QString::fromLatin1(role) + QStringLiteral(": %1");
    if (check.error != 0) {
        // OSError(errno, text, name) is the subclass of that errno.
        const py::object error = py::reinterpret_borrow<py::object>(PyExc_OSError)(
            check.error, what.arg(QString::fromLocal8Bit(std::strerror(check.error))).toStdString(),
            name);
        PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
        throw py::error_already_set();
    }
    if (!check.regular) {
        RaiseMessage(script::kExitOpenFailed, what.arg(QStringLiteral("Not a regular file")) +
                                                  QStringLiteral(": '%1'").arg(path));
    }
}

// A number as a script would type it on the command line: the shortest
// text that reads back as the same double.
QString TypedText(double x) {
    // 0.1 becomes "0.1" and not "0.10000000000000001". QString::number ignores the locale, so the
    // decimal sign is a point.
    return QString::number(x, 'g', QLocale::FloatingPointShortest);
}

// The number inputs: the command line's field options in their order, then
// the depth ratio of a diameter design; the quantity of their units
// (kCodeNone: a ratio of no unit) and, for a field a design solves for, its
// value in the state.
constexpr int kCodePercent = -1;
struct NumberInput {
    const char* name;
    int unitCode;
    const char* meaning;
    Value ChannelState::*member;
};
constexpr std::size_t kNumberInputCount = script::kFieldOptionCount + 1;
constexpr std::size_t kDepthRatioInput = script::kFieldOptionCount;
// What each number keyword means, in the input table's order, then the
// depth ratio's.
constexpr const char* kMeanings[kNumberInputCount] = {
    "the flow, given unless solving for flow",
    "the depth, given unless solving for depth or diameter; for an irregular section the "
    "water-surface elevation",
    "the bed slope",
    "Manning's n (an irregular section takes it from its points)",
    "the pipe's diameter",
    "the base width of a rectangle or trapezoid",
    "the left side slope, horizontal per 1 vertical",
    "the right side slope, horizontal per 1 vertical",
    "solving for the diameter: the depth as a share of it (y/D), 100 flowing full (default "
    "the project's)",
};

// The number keywords: the command line's option words with "_" for "-",
// their units and members from the input table.
std::array<NumberInput, kNumberInputCount> MakeNumberInputs() {
    static const std::array<std::string, kNumberInputCount> names = [] {
        std::array<std::string, kNumberInputCount> n;
        for (std::size_t i = 0; i < kInputCount; ++i) {
            n[i] = InputTable()[i].option;
            std::replace(n[i].begin(), n[i].end(), '-', '_');
        }
        n[kDepthRatioInput] = "depth_ratio";
        return n;
    }();
    std::array<NumberInput, kNumberInputCount> inputs{};
    for (std::size_t i = 0; i < kInputCount; ++i) {
        const InputInfo& info = InputTable()[i];
        inputs[i] = {names[i].c_str(), info.unitCode, kMeanings[i], info.member};
    }
    inputs[kDepthRatioInput] = {names[kDepthRatioInput].c_str(), kCodePercent,
                                kMeanings[kDepthRatioInput], nullptr};
    return inputs;
}
const std::array<NumberInput, kNumberInputCount> kNumberInputs = MakeNumberInputs();
using CaseHas = std::array<bool, kNumberInputCount>;

// The eleven results, as "solve" shows them.
constexpr std::size_t kResults = kAnswerRows;

// The keywords of the calls besides the numbers, in the order of their
// signatures, with their defaults as Python writes them.
struct Keyword {
    const char* name;
    const char* defaultText;
};
constexpr Keyword kChoiceKeywords[] = {
    {"channel", "None"}, {"solve_for", "None"}, {"units", "None"}};
constexpr Keyword kFileKeywords[] = {{"points", "None"}, {"project", "None"}};
constexpr Keyword kShownKeywords[] = {
    {"sig_digits", "None"}, {"dec_digits", "None"}, {"name", "None"}};
constexpr Keyword kSolveKeywords[] = {{"texts", "False"}, {"errors", "'raise'"}};
constexpr Keyword kTableKeywords[] = {
    {"vary", "None"}, {"min", "None"}, {"max", "None"}, {"increment", "None"}};

// Every keyword a call takes, in the order of its signature.
std::vector<Keyword> KeywordsOf(std::initializer_list<std::pair<const Keyword*, std::size_t>> own) {
    std::vector<Keyword> all(std::begin(kChoiceKeywords), std::end(kChoiceKeywords));
    for (const NumberInput& n : kNumberInputs) {
        all.push_back({n.name, "None"});
    }
    all.insert(all.end(), std::begin(kFileKeywords), std::end(kFileKeywords));
    all.insert(all.end(), std::begin(kShownKeywords), std::end(kShownKeywords));
    for (const auto& [first, count] : own) {
        all.insert(all.end(), first, first + count);
    }
    return all;
}
const std::vector<Keyword>& SolveKeywords() {
    static const std::vector<Keyword> k = KeywordsOf({{kSolveKeywords, std::size(kSolveKeywords)}});
    return k;
}
const std::vector<Keyword>& TableKeywords() {
    static const std::vector<Keyword> k = KeywordsOf({{kTableKeywords, std::size(kTableKeywords)}});
    return k;
}
const std::vector<Keyword>& ProjectKeywords() {
    static const std::vector<Keyword> k = KeywordsOf({});
    return k;
}

// The keywords given (not None), refusing any the call does not take as
// Python itself does.
std::map<std::string, py::object> GivenKeywords(const char* function, const py::kwargs& kwargs,
                                                const std::vector<Keyword>& takes) {
    std::map<std::string, py::object> given;
    for (const auto& [key, value] : kwargs) {
        const std::string name = py::str(key);
        bool known = false;
        for (const Keyword& k : takes) {
            known = known || name == k.name;
        }
        if (!known) {
            throw py::type_error(std::string(function) + "() got an unexpected keyword argument '" +
                                 name + "'");
        }
        if (!value.is_none()) {
            given.emplace(name, py::reinterpret_borrow<py::object>(value));
        }
    }
    return given;
}

// The option of a keyword, as the core's project options name it.
QString OptionName(const std::string& keyword) {
    return QString::fromStdString(keyword).replace(u'_', u'-');
}

// The text of an option's value: a float by its shortest text, anything
// else by str().
QString OptionText(const py::handle& value) {
    if (py::isinstance<py::float_>(value)) {
        return TypedText(value.cast<double>());
    }
    return QString::fromStdString(py::str(value));
}

// The project options of the keywords given (the numbers too, unless they
// come as arrays): the files checked to be regular ones and named for the
// core, the project file apart.
struct ProjectOptions {
    Args args;
    QString projectPath;
};
ProjectOptions ProjectOptionsOf(const std::map<std::string, py::object>& given, bool withNumbers,
                                std::initializer_list<const char*> more) {
    ProjectOptions o;
    auto take = [&](const char* name) {
        if (auto it = given.find(name); it != given.end()) {
            o.args.options.emplace(OptionName(name), OptionText(it->second));
        }
    };
    for (const Keyword& k : kChoiceKeywords) {
        take(k.name);
    }
    // A mode by its key as the inputs have it ("base_width") or by its word.
    if (auto it = o.args.options.find(QStringLiteral("solve-for")); it != o.args.options.end()) {
        it->second.replace(u'_', u'-');
    }
    for (const Keyword& k : kShownKeywords) {
        take(k.name);
    }
    if (withNumbers) {
        for (const NumberInput& n : kNumberInputs) {
            take(n.name);
        }
    }
    for (const char* m : more) {
        take(m);
    }
    for (const Keyword& k : kFileKeywords) {
        if (auto it = given.find(k.name); it != given.end()) {
            const QString path = PathOf(it->second);
            FileCheck check;
            {
                py::gil_scoped_release free;
                check = CheckReadable(path);
            }
            RaiseIfBad(check, k.name, path);
            if (std::string(k.name) == "project") {
                o.projectPath = CorePath(path);
            } else {
                o.args.options.emplace(OptionName(k.name), CorePath(path));
            }
        }
    }
    return o;
}

// The project of the options, as the command line builds it; the files are
// read without the interpreter's lock.
void BuildCallProject(const ProjectOptions& o, const NumberTexts& numbers, Project& project) {
    std::optional<Failure> failure;
    {
        py::gil_scoped_release free;
        failure = script::BuildProject(o.args, o.projectPath, numbers, project);
    }
    if (failure) {
        Raise(*failure);
    }
}

// The project every case of a call shares: the command line's project of the
// choices and points, before its numbers.
struct CallTemplate {
    explicit CallTemplate(const NumberTexts& numbers) : project(numbers) {}
    Project project;
    script::NumberCaseTemplate byNumbers;
};

using CaseNumberValues = std::array<double, kNumberInputCount>;

// How a case ended: the values of the "status" array, a byte a case (a
// million cases solve in tens of milliseconds; an array of words would
// add half as much again), and the module's names of them.
enum class CaseStatus : std::uint8_t { Solved, Overflow, Invalid, Unsolved };
constexpr const char* kStatusNames[] = {"SOLVED", "OVERFLOW", "INVALID", "UNSOLVED"};

// Why a case did not solve: its number input `input` (-1: none) and what
// is said of it, worded in full when the call ends.
struct CaseError {
    enum class Kind : std::uint8_t {
        None,
        Given,        // input's value breaks its rule: "must be ..."
        Required,     // input not given and not in the project
        FromProject,  // the project's text of input breaks its rule
        Other,        // the whole message
        Unsolved,     // the solver's fault: the whole message
    };
    Kind kind = Kind::None;
    int input = -1;
    QString detail;
};

struct CaseOutcome {
    std::array<double, kResults> values{};
    std::array<QString, kResults> texts;
    // A design's answer, its input in display units, and its text.
    double solved = std::numeric_limits<double>::quiet_NaN();
    QString solvedText;
    CaseStatus status = CaseStatus::Solved;
    CaseError error;
};

// Whether the solved-for result of `s` is "Overflow".
bool Overflowed(const ChannelState& s) {
    return (s.SolveForFlow ? s.Flow : s.Depth).isOverflow();
}

int InputOfField(InputField field) {
    for (std::size_t i = 0; i < script::kFieldOptionCount; ++i) {
        if (script::FieldOfOption(i) == field) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The failed check of a case in this module's words.
CaseError ErrorOfCheck(const CheckFailure& f, const Project& project, const CaseHas& has) {
    CaseError e;
    switch (f.kind) {
        case CheckFailure::Kind::FirstStationBlank:
            e.kind = CaseError::Kind::Other;
            e.detail = QStringLiteral("an irregular section needs its points: give points=FILE");
            return e;
        case CheckFailure::Kind::WaterSurfaceTooLow:
            e.input = InputOfField(InputField::Depth);
            e.kind = has[e.input] ? CaseError::Kind::Given : CaseError::Kind::Other;
            e.detail = has[e.input]
                           ? QStringLiteral(
                                 "must be a water-surface elevation above the elevation of "
                                 "at least one point")
                           : PythonWords(script::CheckFailureMessage(f, project));
            return e;
        case CheckFailure::Kind::Range:
            break;
    }
    e.input = InputOfField(f.rule.field);
    const QString text = FieldText(project.texts, f.rule.field);
    if (e.input < 0) {
        e.kind = CaseError::Kind::Other;
        e.detail = PythonWords(script::CheckFailureMessage(f, project));
    } else if (has[e.input]) {
        e.kind = CaseError::Kind::Given;
        e.detail = QStringLiteral("must be ") + script::RangeRuleText(f.rule);
    } else if (text.isEmpty()) {
        e.kind = CaseError::Kind::Required;
        e.detail = script::RangeRuleText(f.rule);
    } else {
        e.kind = CaseError::Kind::FromProject;
        e.detail =
            QStringLiteral("must be %1, got \"%2\"").arg(script::RangeRuleText(f.rule), text);
    }
    return e;
}

// A result without a number becomes NaN, since a float64 array has no other way to show a blank.
double NumberOf(const Value& v) {
    return v.isNumeric() ? v.number() : std::numeric_limits<double>::quiet_NaN();
}

// A thread's own project for the cases it solves by their texts.
class TextSolver {
  public:
    TextSolver(const CallTemplate& t, const NumberTexts& numbers)
        : numbers_(numbers.detached()), project_(numbers_) {
        texts_ = t.project.texts;
        state_ = t.project.state;
    }

    // The case as "solve" takes it: its numbers typed as options.
    void solve(const CaseNumberValues& given, const CaseHas& has, CaseOutcome& outcome) {
        project_.document.startFrom(texts_, state_);
        script::FieldOptionValues values;
        for (std::size_t i = 0; i < script::kFieldOptionCount; ++i) {
            if (has[i]) {
                values[i] = TypedText(given[i]);
            }
        }
        script::FieldOptionTexts texts;
        if (std::optional<Failure> f =
                script::ReadFieldOptions(values, project_.state, numbers_, texts)) {
            outcome.error = {CaseError::Kind::Other, -1, PythonWords(f->message)};
            blank(outcome);
            return;
        }
        std::optional<QString> ratio;
        if (has[kDepthRatioInput]) {
            QString problem;
            ratio = script::OptionNumberText(QStringLiteral("depth-ratio"),
                                             TypedText(given[kDepthRatioInput]), numbers_, problem);
            if (!ratio) {
                outcome.error = {CaseError::Kind::Other, -1, PythonWords(problem)};
                blank(outcome);
                return;
            }
        }
        // The case's texts typed in, then one calculation.
        const ProjectDocument::OneCalculation once(project_.document);
        for (std::size_t i = 0; i < script::kFieldOptionCount; ++i) {
            if (texts[i]) {
                project_.document.setInputText(script::FieldOfOption(i), *texts[i]);
            }
        }
        if (ratio) {
            project_.document.setDepthRatioText(*ratio);
        }
        const ShownResults& shown = project_.document.recalculate();
        if (const std::optional<CheckFailure>& f = shown.failure) {
            outcome.error = ErrorOfCheck(*f, project_, has);
            blank(outcome);
            return;
        }
        const SolveMode mode = ModeOf(project_.state);
        if (mode == SolveMode::Diameter && !numbers_.read(project_.texts.tbDepthRatio)) {
            const bool given = has[kDepthRatioInput];
            outcome.error = {given ? CaseError::Kind::Given : CaseError::Kind::FromProject,
                             static_cast<int>(kDepthRatioInput),
                             given ? QStringLiteral("must be a number (percent)")
                                   : QStringLiteral("must be a number (percent), got \"%1\"")
                                         .arg(project_.texts.tbDepthRatio)};
            blank(outcome);
            return;
        }
        if (shown.outcome != ShownResults::Outcome::Solved) {
            outcome.status = CaseStatus::Unsolved;
            outcome.error = {CaseError::Kind::Unsolved, -1,
                             QStringLiteral("cannot solve: ") + script::CannotSolveText(shown)};
        } else if (Overflowed(project_.state)) {
            outcome.status = CaseStatus::Overflow;
        }
        const std::vector<script::SolveResult> rows =
            script::SolveResults(project_, shown, numbers_);
        for (std::size_t r = 0; r < kResults && r < rows.size(); ++r) {
            outcome.texts[r] = rows[r].text;
            outcome.values[r] = rows[r].value.isDouble() ? rows[r].value.toDouble()
                                                         : std::numeric_limits<double>::quiet_NaN();
        }
        if (project_.state.Design) {
            const InputField field = SolvedField(mode);
            const NumberInput& input = kNumberInputs[InputOfField(field)];
            const Value& v = project_.state.*input.member;
            outcome.solvedText = FieldText(project_.texts, field);
            outcome.solved = shown.outcome != ShownResults::Outcome::Solved
                                 ? std::numeric_limits<double>::quiet_NaN()
                             : input.unitCode == kCodeNone
                                 ? NumberOf(v)
                                 : NumberOf(project_.state.displayed(v, input.unitCode));
        }
    }

  private:
    static void blank(CaseOutcome& outcome) {
        outcome.status = CaseStatus::Invalid;
        outcome.values.fill(std::numeric_limits<double>::quiet_NaN());
    }

    NumberTexts numbers_;
    Project project_;
    FieldTexts texts_;
    ChannelState state_;
};

// The results of a case solved by its numbers, as "solve" gives them: the
// given flow or depth as given.
void ResultsByNumbers(const CallTemplate& t, const script::CaseNumbers& given,
                      const ChannelState& s, std::array<double, kResults>& out) {
    for (std::size_t r = 0; r < kResults; ++r) {
        const AnswerRowInfo& info = kAnswerRowInfo[r];
        out[r] = NumberOf(info.unitCode == kCodeNone ? s.*info.member
                                                     : s.displayed(s.*info.member, info.unitCode));
    }
    // The given one of flow and depth is the number given.
    const std::size_t givenRow = t.project.state.SolveForFlow ? 1 : 0;
    out[givenRow] = t.byNumbers.shown(given, givenRow).value_or(0.0);
}

// The number inputs broadcast against each other: case k's value of the
// a-th given input is data[a][k * step[a]].
struct BroadcastInputs {
    std::vector<py::array_t<double, py::array::c_style | py::array::forcecast>> arrays;
    std::vector<std::vector<py::ssize_t>> ownShape;
    std::vector<std::size_t> inputOf;
    CaseHas has{};
    std::vector<py::ssize_t> shape;
    std::size_t count = 1;
    std::vector<const double*> data;
    // 0 for a single number, so that k * 0 reads the same element for all cases, and 1 for an
    // array spread to the full shape.
    std::vector<std::size_t> step;
};

// Every number input broadcast against the others, as numpy does; a
// single number is not spread out into an array of its own.
BroadcastInputs Broadcast(const py::module_& np, const std::map<std::string, py::object>& given) {
    BroadcastInputs b;
    py::list shapes;
    for (std::size_t i = 0; i < kNumberInputCount; ++i) {
        const auto it = given.find(kNumberInputs[i].name);
        if (it == given.end()) {
            continue;
        }
        try {
            b.arrays.emplace_back(np.attr("asarray")(it->second, py::arg("dtype") = "float64"));
        } catch (py::error_already_set& e) {
            if (!e.matches(PyExc_ValueError) && !e.matches(PyExc_TypeError)) {
                throw;
            }
            RaiseMessage(script::kExitBadInput,
                         QStringLiteral("%1: must be a number or an array "
                                        "of numbers (%2)")
                             .arg(QString::fromLatin1(kNumberInputs[i].name),
                                  QString::fromStdString(py::str(e.value()))));
        }
        shapes.append(b.arrays.back().attr("shape"));
        b.ownShape.emplace_back(b.arrays.back().shape(),
                                b.arrays.back().shape() + b.arrays.back().ndim());
        b.inputOf.push_back(i);
    }
    py::tuple shapeTuple;
    try {
        shapeTuple = shapes.empty() ? py::tuple(py::make_tuple(1))
                                    : py::tuple(np.attr("broadcast_shapes")(*shapes));
    } catch (py::error_already_set& e) {
        if (!e.matches(PyExc_ValueError)) {
            throw;
        }
        RaiseMessage(script::kExitBadInput, QString::fromStdString(py::str(e.value())));
    }
    for (const py::handle d : shapeTuple) {
        b.shape.push_back(d.cast<py::ssize_t>());
        b.count *= static_cast<std::size_t>(b.shape.back());
    }
    for (auto& a : b.arrays) {
        if (a.size() != 1) {
            a = np.attr("ascontiguousarray")(np.attr("broadcast_to")(a, shapeTuple));
        }
        b.data.push_back(a.data());
        b.step.push_back(a.size() == 1 ? 0 : 1);
    }
    for (const std::size_t i : b.inputOf) {
        b.has[i] = true;
    }
    return b;
}

// The answers of every case: one array a result, and a case's status, its
// error and its shown texts.
struct CallOutputs {
    CallOutputs(const BroadcastInputs& in, bool wantTexts, bool design)
        : statusCodes(in.shape),
          status(statusCodes.mutable_data()),
          shownTexts(wantTexts ? in.count : 0),
          solvedTexts(wantTexts && design ? in.count : 0) {
        for (std::size_t r = 0; r < kResults; ++r) {
            results.emplace_back(in.shape);
            out.push_back(results.back().mutable_data());
        }
        if (design) {
            solved = py::array_t<double>(in.shape);
            solvedOut = solved.mutable_data();
        }
    }
    std::vector<py::array_t<double>> results;
    std::vector<double*> out;
    // A design's answers (none else).
    py::array_t<double> solved;
    double* solvedOut = nullptr;
    py::array_t<std::uint8_t> statusCodes;
    std::uint8_t* status;
    // The errors of the cases that failed, by case, in order.
    std::vector<std::pair<std::size_t, CaseError>> errors;
    std::vector<std::array<QString, kResults>> shownTexts;
    std::vector<QString> solvedTexts;
};

// The arena every call's cases are solved in.
tbb::task_arena& SolveArena() {
    static tbb::task_arena arena;
    return arena;
}

// Solves cases 0 to count - 1 by `solveRange`, on all cores when they are
// many, without the interpreter's lock; sets `stop` when the interpreter
// has a signal to raise.
template <typename SolveRange>
void SolveCasesOf(std::size_t count, const SolveRange& solveRange, std::atomic<bool>& stop) {
    constexpr std::size_t kSerialBelow = 2048;
    if (count < kSerialBelow) {
        py::gil_scoped_release free;
        solveRange(tbb::blocked_range<std::size_t>(0, count));
        return;
    }
    // The cases are solved on a thread of their own while this one, which
    // holds the interpreter, waits and looks at its signals every so often:
    // a Ctrl+C cancels the cases not yet begun.
    std::mutex mutex;
    std::condition_variable finishedSignal;
    bool finished = false;
    std::exception_ptr failure;
    tbb::task_group_context context;
    std::thread solver([&] {
        try {
            // In one arena kept from call to call: a thread of its own for
            // each call would otherwise bring an arena of its own, and
            // oneTBB's workers take milliseconds to come over to it.
            SolveArena().execute([&] {
                tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count, 256), solveRange,
                                  tbb::auto_partitioner(), context);
            });
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(mutex);
        finished = true;
        finishedSignal.notify_one();
    });
    bool interrupted = false;
    for (;;) {
        {
            py::gil_scoped_release free;
            std::unique_lock<std::mutex> lock(mutex);
            if (finishedSignal.wait_for(lock, std::chrono::milliseconds(50),
                                        [&] { return finished; })) {
                break;
            }
        }
        if (!interrupted && PyErr_CheckSignals() != 0) {
            interrupted = true;
            stop = true;
            context.cancel_group_execution();
        }
    }
    solver.join();
    if (interrupted) {
        throw py::error_already_set();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// The cases searched side by side at a time.
constexpr std::size_t kSearchGroup = 16;

// The cases of `range` in groups of 16, each by `one(k, ahead, j)`. With
// `lanes`, the trapezoid family's depth searches of a group are worked out
// side by side first, as a table's rows are (the same bits, a fraction of
// the time): `search(k, j, c)` readies case k's search in `c`, the group's
// j-th, false where the case takes none; `one` gets the same j with the
// search, -1 without.
template <typename Search, typename One>
void SolveInGroups(const tbb::blocked_range<std::size_t>& range, bool lanes,
                   const std::atomic<bool>& stop, Search search, One one) {
    std::array<TrapSearch, kSearchGroup> searches;
    std::array<std::ptrdiff_t, kSearchGroup> searchOf{};
    for (std::size_t begin = range.begin(); begin < range.end(); begin += kSearchGroup) {
        if (stop.load(std::memory_order_relaxed)) {
            return;
        }
        const std::size_t end = std::min(begin + kSearchGroup, range.end());
        std::size_t searched = 0;
        for (std::size_t k = begin; lanes && k < end; ++k) {
            const bool ready = search(k, searched, searches[searched]);
            searchOf[k - begin] = ready ? static_cast<std::ptrdiff_t>(searched++) : -1;
        }
        TrapSearchDepths(searches.data(), searched);
        for (std::size_t k = begin; k < end; ++k) {
            const std::ptrdiff_t j = lanes ? searchOf[k - begin] : -1;
            one(k, j >= 0 ? &searches[static_cast<std::size_t>(j)] : nullptr, j);
        }
    }
}

// Solves every case on all cores, without the interpreter's lock: by its
// numbers where it can, else by its texts as "solve" takes them.
void SolveAll(const CallTemplate& t, const NumberTexts& numbers, const BroadcastInputs& in,
              bool wantTexts, CallOutputs& o) {
    tbb::enumerable_thread_specific<std::unique_ptr<TextSolver>> textSolvers;
    tbb::enumerable_thread_specific<ChannelState> states(t.project.state);
    // A group's cases searched ahead, each on the state its search was
    // readied from: it is solved there as it stands, not prepared again.
    using GroupStates = std::array<ChannelState, kSearchGroup>;
    tbb::enumerable_thread_specific<std::unique_ptr<GroupStates>> groupStates;
    tbb::enumerable_thread_specific<std::vector<std::pair<std::size_t, CaseError>>> errorLists;
    // Set on Ctrl+C: the cases under way end with the one they are at.
    std::atomic<bool> stop{false};
    auto solveRange = [&](const tbb::blocked_range<std::size_t>& range) {
        ChannelState& s = states.local();
        std::unique_ptr<TextSolver>& texts = textSolvers.local();
        std::vector<std::pair<std::size_t, CaseError>>& errors = errorLists.local();
        script::CaseNumbers numbersOf;
        std::copy_n(in.has.begin(), script::kFieldOptionCount, numbersOf.given.begin());
        CaseNumberValues values{};
        CaseOutcome outcome;
        auto fill = [&](std::size_t k) {
            for (std::size_t a = 0; a < in.inputOf.size(); ++a) {
                values[in.inputOf[a]] = in.data[a][k * in.step[a]];
            }
            std::copy_n(values.begin(), script::kFieldOptionCount, numbersOf.value.begin());
        };
        const bool lanes = !wantTexts && !o.solvedOut && t.byNumbers.searchesAhead();
        std::unique_ptr<GroupStates>& group = groupStates.local();
        if (lanes && !group) {
            group = std::make_unique<GroupStates>();
            group->fill(t.project.state);
        }
        auto one = [&](std::size_t k, const TrapSearch* ahead, std::ptrdiff_t j) {
            fill(k);
            // A case searched ahead was prepared into its own state and is
            // solved there.
            ChannelState& solved = ahead ? (*group)[static_cast<std::size_t>(j)] : s;
            // A design goes by its texts: the number path knows flow and depth only.
            if (ahead ? t.byNumbers.solvePrepared(solved, *ahead)
                      : !wantTexts && !o.solvedOut && t.byNumbers.solve(numbersOf, s)) {
                std::array<double, kResults> results{};
                ResultsByNumbers(t, numbersOf, solved, results);
                for (std::size_t r = 0; r < kResults; ++r) {
                    o.out[r][k] = results[r];
                }
                o.status[k] = static_cast<std::uint8_t>(Overflowed(solved) ? CaseStatus::Overflow
                                                                           : CaseStatus::Solved);
                return;
            }
            if (!texts) {
                texts = std::make_unique<TextSolver>(t, numbers);
            }
            outcome = CaseOutcome{};
            texts->solve(values, in.has, outcome);
            for (std::size_t r = 0; r < kResults; ++r) {
                o.out[r][k] = outcome.values[r];
            }
            if (o.solvedOut) {
                o.solvedOut[k] = outcome.solved;
            }
            o.status[k] = static_cast<std::uint8_t>(outcome.status);
            if (outcome.error.kind != CaseError::Kind::None) {
                errors.emplace_back(k, std::move(outcome.error));
            }
            if (wantTexts) {
                o.shownTexts[k] = outcome.texts;
                if (o.solvedOut) {
                    o.solvedTexts[k] = outcome.solvedText;
                }
            }
        };
        SolveInGroups(
            range, lanes, stop,
            [&](std::size_t k, std::size_t j, TrapSearch& search) {
                fill(k);
                ChannelState& prepared = (*group)[j];
                return t.byNumbers.prepare(numbersOf, prepared) && TrapSearchFor(prepared, search);
            },
            one);
    };
    SolveCasesOf(in.count, solveRange, stop);
    for (auto& list : errorLists) {
        o.errors.insert(o.errors.end(), std::make_move_iterator(list.begin()),
                        std::make_move_iterator(list.end()));
    }
    std::sort(o.errors.begin(), o.errors.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
}

// Case k's place in an array of `shape` as numpy prints an index: "[3, 1]"
// ("" for a single number). `of` is the shape of all cases, which `shape`
// broadcasts to.
QString IndexText(std::size_t k, const std::vector<py::ssize_t>& of,
                  const std::vector<py::ssize_t>& shape) {
    if (shape.empty()) {
        return QString();
    }
    std::vector<py::ssize_t> index(of.size());
    for (std::size_t d = of.size(); d-- > 0;) {
        index[d] = static_cast<py::ssize_t>(k % static_cast<std::size_t>(of[d]));
        k /= static_cast<std::size_t>(of[d]);
    }
    QStringList parts;
    const std::size_t skip = of.size() - shape.size();
    for (std::size_t d = 0; d < shape.size(); ++d) {
        parts << QString::number(shape[d] == 1 ? 0 : index[skip + d]);
    }
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

// The message of case k's error: the input and its element, or the case,
// and what is wrong.
QString ErrorMessage(const BroadcastInputs& in, std::size_t k, const CaseError& e) {
    const QString name =
        e.input >= 0 ? QString::fromLatin1(kNumberInputs[e.input].name) : QString();
    switch (e.kind) {
        case CaseError::Kind::None:
            return QString();
        case CaseError::Kind::Given: {
            std::size_t a = 0;
            while (in.inputOf[a] != static_cast<std::size_t>(e.input)) {
                ++a;
            }
            const double x = in.data[a][k * in.step[a]];
            return name + IndexText(k, in.shape, in.ownShape[a]) + QStringLiteral(": ") + e.detail +
                   QStringLiteral(", got ") + QString::fromStdString(py::repr(py::float_(x)));
        }
        case CaseError::Kind::Required:
            return name + QStringLiteral(" is required: ") + e.detail;
        case CaseError::Kind::FromProject:
            return name + QStringLiteral(" of the project: ") + e.detail;
        case CaseError::Kind::Other:
        case CaseError::Kind::Unsolved:
            break;
    }
    const QString where = IndexText(k, in.shape, in.shape);
    return where.isEmpty() ? e.detail
                           : QStringLiteral("case ") + where + QStringLiteral(": ") + e.detail;
}

// The first case's error, raised as its type.
void RaiseFirstError(const BroadcastInputs& in, const CallOutputs& o) {
    if (!o.errors.empty()) {
        const auto& [k, e] = o.errors.front();
        RaiseMessage(e.kind == CaseError::Kind::Unsolved ? int(script::kExitCannotSolve)
                                                         : int(script::kExitBadInput),
                     ErrorMessage(in, k, e));
    }
}

std::string UnitLabel(const ChannelState& s, int code) {
    return code == kCodeNone ? std::string() : UnitLabelText(s, code).toStdString();
}

// The input a design solves for (none for flow and depth).
const NumberInput* DesignedInput(const ChannelState& s) {
    return s.Design ? &kNumberInputs[InputOfField(SolvedField(ModeOf(s)))] : nullptr;
}

// The unit of each result in the project's system ("" for none), and of a
// design's answer.
py::dict ResultUnits(const ChannelState& s) {
    py::dict units;
    for (const AnswerRowInfo& info : kAnswerRowInfo) {
        units[info.key] = UnitLabel(s, info.unitCode);
    }
    if (const NumberInput* designed = DesignedInput(s)) {
        units[designed->name] = UnitLabel(s, designed->unitCode);
    }
    return units;
}

// The dict solve() returns: the result arrays, their units and the cases'
// status, and the errors and shown texts when asked for, as arrays of the
// cases' shape.
py::dict Answer(const py::module_& np, const BroadcastInputs& in, const CallOutputs& o,
                const ChannelState& state, bool raise, bool wantTexts) {
    py::dict answer;
    for (std::size_t r = 0; r < kResults; ++r) {
        answer[kAnswerRowInfo[r].key] = o.results[r];
    }
    const NumberInput* designed = DesignedInput(state);
    if (designed) {
        answer[designed->name] = o.solved;
    }
    answer["status"] = o.statusCodes;
    answer["units"] = ResultUnits(state);
    auto textArray = [&](auto textOf) -> py::object {
        py::list items;
        for (std::size_t k = 0; k < in.count; ++k) {
            items.append(textOf(k).toStdString());
        }
        return np.attr("array")(items, py::arg("dtype") = "object").attr("reshape")(in.shape);
    };
    if (!raise) {
        auto next = o.errors.begin();
        answer["error"] = textArray([&](std::size_t k) {
            if (next == o.errors.end() || next->first != k) {
                return QString();
            }
            return ErrorMessage(in, k, (next++)->second);
        });
    }
    if (wantTexts) {
        py::dict texts;
        for (std::size_t r = 0; r < kResults; ++r) {
            texts[kAnswerRowInfo[r].key] =
                textArray([&](std::size_t k) { return o.shownTexts[k][r]; });
        }
        if (designed) {
            texts[designed->name] = textArray([&](std::size_t k) { return o.solvedTexts[k]; });
        }
        answer["texts"] = texts;
    }
    return answer;
}

py::dict SolveCases(const py::kwargs& kwargs) {
    const std::map<std::string, py::object> given = GivenKeywords("solve", kwargs, SolveKeywords());
    bool wantTexts = false;
    bool raise = true;
    if (auto it = given.find("texts"); it != given.end()) {
        wantTexts = it->second.cast<bool>();
    }
    if (auto it = given.find("errors"); it != given.end()) {
        const std::string how = py::str(it->second);
        if (how != "raise" && how != "blank") {
            RaiseMessage(script::kExitBadInput,
                         QStringLiteral("errors must be 'raise' or 'blank', got %1")
                             .arg(QString::fromStdString(py::repr(it->second))));
        }
        raise = how == "raise";
    }
    const NumberTexts numbers = NumberTexts::System();
    CallTemplate t(numbers);
    ProjectOptions options = ProjectOptionsOf(given, false, {});
    if (given.count(kNumberInputs[kDepthRatioInput].name) > 0) {
        // A stand-in the cases' own ratios replace, given so that the
        // project's choices refuse a ratio where the mode takes none.
        options.args.options.emplace(OptionName(kNumberInputs[kDepthRatioInput].name),
                                     QStringLiteral("100"));
    }
    BuildCallProject(options, numbers, t.project);
    t.byNumbers = script::NumberCaseTemplate(t.project, numbers);
    py::module_ np = py::module_::import("numpy");
    const BroadcastInputs in = Broadcast(np, given);
    // Giving the solved-for quantity is a mistake of the call, not of a case.
    const SolveMode mode = ModeOf(t.project.state);
    for (std::size_t i = 0; i < script::kFieldOptionCount; ++i) {
        if (in.has[i] && IsComputedField(mode, script::FieldOfOption(i))) {
            const SolveMode other = mode == SolveMode::Flow ? SolveMode::Depth : SolveMode::Flow;
            RaiseMessage(script::kExitBadInput,
                         QStringLiteral("%1 is what the calculation solves for; leave it out or "
                                        "give solve_for='%2'")
                             .arg(QString::fromLatin1(kNumberInputs[i].name),
                                  QString::fromLatin1(SolveModeWord(other))));
        }
    }
    CallOutputs o(in, wantTexts, t.project.state.Design.has_value());
    SolveAll(t, numbers, in, wantTexts, o);
    if (raise) {
        RaiseFirstError(in, o);
    }
    return Answer(np, in, o, t.project.state, raise, wantTexts);
}

// The type of what table() returns: a dict of the columns by their keys,
// with the table's units, headers and varied column beside it.
py::object TableType() {
    static py::object type = [] {
        py::dict members;
        members["__doc__"] =
            "A rating table: a dict of its columns (float64 arrays) by their fixed keys, the "
            "keys of solve() and 'slope', 'n', 'diameter' or 'base_width'. Its attributes: "
            "units (key -> unit label in the table's unit system, '' for none), headers (key "
            "-> the column's header as the window shows it) and vary (the key of the column "
            "that steps).";
        members["__module__"] = "hydrolark";
        members["__slots__"] = py::make_tuple("units", "headers", "vary");
        return py::reinterpret_borrow<py::object>(reinterpret_cast<PyObject*>(&PyType_Type))(
            "Table",
            py::make_tuple(
                py::reinterpret_borrow<py::object>(reinterpret_cast<PyObject*>(&PyDict_Type))),
            members);
    }();
    return type;
}

// The unit of a column as its header shows it: "Flow, cfs" is in cfs.
std::string HeaderUnit(const QString& header) {
    const qsizetype comma = header.lastIndexOf(QStringLiteral(", "));
    return comma < 0 ? std::string() : header.mid(comma + 2).toStdString();
}

py::object Table(const py::kwargs& kwargs) {
    const std::map<std::string, py::object> given = GivenKeywords("table", kwargs, TableKeywords());
    ProjectOptions o = ProjectOptionsOf(given, true, {"vary", "min", "max", "increment"});
    // The quantity to vary by its key, as the columns have it ("base_width").
    if (auto it = o.args.options.find(QStringLiteral("vary")); it != o.args.options.end()) {
        it->second.replace(u'_', u'-');
    }
    o.args.command = QStringLiteral("table");
    if (!o.projectPath.isEmpty()) {
        o.args.positional << o.projectPath;
    }
    o.args.options.emplace(QStringLiteral("format"), QStringLiteral("json"));
    QString outText;
    QString errText;
    int code = 0;
    {
        py::gil_scoped_release free;
        QTextStream out(&outText);
        QTextStream err(&errText);
        code = script::TableCommand(o.args, out, err, NumberTexts::System());
        out.flush();
        err.flush();
    }
    if (code != script::kExitOk) {
        QString message = errText.trimmed().section(u'\n', 0, 0);
        message.remove(QStringLiteral("hydrolark-cli: "));
        RaiseMessage(code == script::kExitCannotSolve  ? int(script::kExitCannotSolve)
                     : code == script::kExitOpenFailed ? int(script::kExitOpenFailed)
                                                       : int(script::kExitBadInput),
                     PythonWords(message));
    }
    const QJsonObject table = QJsonDocument::fromJson(outText.toUtf8()).object();
    const QJsonArray keys = table.value(QStringLiteral("columns")).toArray();
    const QJsonArray headers = table.value(QStringLiteral("headers")).toArray();
    const QJsonArray rows = table.value(QStringLiteral("rows")).toArray();
    py::object columns = TableType()();
    py::dict units;
    py::dict headerOf;
    for (qsizetype c = 0; c < keys.size(); ++c) {
        const std::string key = keys[c].toString().toStdString();
        py::array_t<double> column(static_cast<py::ssize_t>(rows.size()));
        double* values = column.mutable_data();
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const QJsonValue cell = rows[r].toArray()[c];
            values[r] =
                cell.isDouble() ? cell.toDouble() : std::numeric_limits<double>::quiet_NaN();
        }
        columns[py::str(key)] = column;
        const QString header = headers[c].toString();
        units[py::str(key)] = HeaderUnit(header);
        headerOf[py::str(key)] = header.toStdString();
    }
    columns.attr("units") = units;
    columns.attr("headers") = headerOf;
    columns.attr("vary") = table.value(QStringLiteral("vary")).toString().toStdString();
    return columns;
}

// A blank or unreadable text gives None, which solve() takes as a number input not given.
py::object NumberOrNone(const NumberTexts& numbers, const QString& text) {
    const std::optional<double> x = numbers.read(text);
    return x ? py::object(py::float_(*x)) : py::object(py::none());
}

py::dict ReadProject(const py::object& pathObject) {
    const QString path = PathOf(pathObject);
    const NumberTexts numbers = NumberTexts::System();
    Project project(numbers);
    std::optional<Failure> failure;
    FileCheck check;
    {
        py::gil_scoped_release free;
        check = CheckReadable(path);
        if (check.error == 0 && check.regular) {
            failure = script::OpenProjectFile(CorePath(path), project);
        }
    }
    RaiseIfBad(check, "project", path);
    if (failure) {
        Raise(*failure);
    }
    const FieldTexts& t = project.texts;
    const ChannelState& s = project.state;
    py::dict d;
    d["channel"] = script::ChannelOptionWord(s.ChanType).toStdString();
    d["solve_for"] = SolveModeWord(ModeOf(s));
    d["units"] = UnitsWord(s.UnitsEorM);
    d["name"] = t.tbProjName.toStdString();
    d["sig_digits"] = s.SigDigs;
    d["dec_digits"] = s.EngDigs;
    for (std::size_t i = 0; i < script::kFieldOptionCount; ++i) {
        d[kNumberInputs[i].name] = NumberOrNone(numbers, FieldText(t, script::FieldOfOption(i)));
    }
    // A design's answer is the window's as saved; the ratio only where it counts.
    d[kNumberInputs[kDepthRatioInput].name] =
        ModeOf(s) == SolveMode::Diameter ? NumberOrNone(numbers, t.tbDepthRatio) : py::none();
    py::list points;
    for (int p = 1; p <= t.IrregCount; ++p) {
        points.append(py::make_tuple(NumberOrNone(numbers, t.IrregTable[p][1]),
                                     NumberOrNone(numbers, t.IrregTable[p][2]),
                                     NumberOrNone(numbers, t.IrregTable[p][3])));
    }
    d["points"] = points;
    return d;
}

void WriteProject(const py::object& pathObject, const py::kwargs& kwargs) {
    const QString target = PathOf(pathObject);
    const std::map<std::string, py::object> given =
        GivenKeywords("write_project", kwargs, ProjectKeywords());
    const ProjectOptions o = ProjectOptionsOf(given, true, {});
    const NumberTexts numbers = NumberTexts::System();
    Project project(numbers);
    BuildCallProject(o, numbers, project);
    FileCheck check;
    QString reason;
    FileStatus status = FileStatus::Ok;
    {
        py::gil_scoped_release free;
        check = CheckWritable(target);
        if (check.error == 0 && check.regular) {
            // The window saves what it shows, the computed field included.
            project.document.recalculate();
            status = project.document.saveAs(target, &reason);
        }
    }
    RaiseIfBad(check, "write_project", target);
    if (status != FileStatus::Ok) {
        RaiseMessage(script::kExitOpenFailed,
                     QStringLiteral("File not saved; data corrupted. (%1: %2)")
                         .arg(target, reason.isEmpty() ? QString::fromUtf8(FileStatusText(status))
                                                       : reason));
    }
}

// The units of a quantity in both systems: "cfs; metric m^3/s".
QString UnitsText(int code) {
    if (code == kCodeNone) {
        return QStringLiteral("no unit");
    }
    if (code == kCodePercent) {
        return QStringLiteral("in percent");
    }
    return QStringLiteral("in %1 (english) or %2 (metric)")
        .arg(QString::fromStdString(UnitLabelOf(kEnglish, code)),
             QString::fromStdString(UnitLabelOf(kMetric, code)));
}

// The signature Python's inspect reads from a docstring's first line.
std::string TextSignature(const char* function, const std::vector<Keyword>& keywords,
                          bool withPath) {
    std::string s = std::string(function) + (withPath ? "(path, *" : "(*");
    for (const Keyword& k : keywords) {
        s += std::string(", ") + k.name + "=" + k.defaultText;
    }
    return s + ")\n--\n\n";
}

// The modes' words as a docstring lists choices: "'flow', 'depth', ...".
QString ModeChoices() {
    QStringList words;
    for (const SolveModeInfo& m : SolveModes()) {
        words << QStringLiteral("'%1'").arg(QString::fromLatin1(m.word));
    }
    return words.join(QStringLiteral(", "));
}

QString ChannelChoices() {
    QStringList words;
    for (const char* w : ChannelWords()) {
        words << QStringLiteral("'%1'").arg(QString::fromLatin1(w));
    }
    return words.join(QStringLiteral(", "));
}

// The docstrings, made once: the units come from the engine's unit tables.
const std::string& SolveDoc() {
    static const std::string doc = [] {
        QString d = QString::fromStdString(TextSignature("solve", SolveKeywords(), false));
        d +=
            QStringLiteral(
                "Solve one channel, or many at once, as `hydrolark-cli solve` does.\n\n"
                "Every number input may be a number or an array; they broadcast against each other "
                "as numpy does, and the cases are solved on all cores without the interpreter's "
                "lock.\n\n"
                "Parameters\n----------\n"
                "channel : {%2}, "
                "optional\n    The channel type (default 'circular', or the project's).\n"
                "solve_for : {%1}, optional\n    The quantity computed (default 'depth'); "
                "the others are design: the input that carries the given flow at the given depth "
                "(a pipe's diameter at depth_ratio), returned under its key ('base_width').\n"
                "units : {'english', 'metric'}, optional\n    The unit system of every number in "
                "and out (default 'english').\n")
                .arg(ModeChoices(), ChannelChoices());
        for (const NumberInput& n : kNumberInputs) {
            QString meaning = QString::fromLatin1(n.meaning);
            meaning[0] = meaning[0].toUpper();
            d += QStringLiteral("%1 : float or array_like, optional\n    %2; %3.\n")
                     .arg(QString::fromLatin1(n.name), meaning, UnitsText(n.unitCode));
        }
        d += QStringLiteral(
            "points : str or os.PathLike, optional\n    An irregular section's points file: one "
            "point a line, station,elevation[,n] (lengths in the units above). A path is a "
            "path: '-' is the file of that name.\n"
            "project : str or os.PathLike, optional\n    A .hyk project file; the other "
            "keywords override its values.\n"
            "sig_digits, dec_digits : int, optional\n    Significant digits of the results and "
            "decimals of depths in `texts` (1 to 5).\n"
            "name : str, optional\n    The project's name.\n"
            "texts : bool, default False\n    Also return the results as the window shows "
            "them.\n"
            "errors : {'raise', 'blank'}, default 'raise'\n    'raise': the first case that "
            "fails raises InputError (a ValueError) naming the input and its element, or "
            "SolveError for a fault of the solver. 'blank': such cases get NaN, status "
            "INVALID or UNSOLVED, and their reason in 'error'. A NaN or infinite input "
            "fails like any other bad number.\n\n"
            "Returns\n-------\n"
            "dict\n    Float64 arrays of the cases' shape, NaN where blank:\n\n");
        for (const AnswerRowInfo& info : kAnswerRowInfo) {
            d += QStringLiteral("    %1 : %2, %3\n")
                     .arg(QString::fromLatin1(info.key), QString::fromLatin1(info.caption),
                          UnitsText(info.unitCode));
        }
        d += QStringLiteral(
            "\n    and besides them:\n\n"
            "    status : uint8 array, hydrolark.SOLVED, OVERFLOW (the solved-for quantity is "
            "beyond the search range: NaN, shown as \"Overflow\"), INVALID (an input fails "
            "its check) or UNSOLVED (a fault of the solver); hydrolark.STATUS[code] is its "
            "word\n"
            "    units : dict, each result's unit label in the call's system ('' for none)\n"
            "    error : object array of str, with errors='blank': '' or why the case "
            "failed\n"
            "    texts : dict of object arrays of str, with texts=True: the results as "
            "shown\n");
        return d.toStdString();
    }();
    return doc;
}

const std::string& TableDoc() {
    static const std::string doc =
        TextSignature("table", TableKeywords(), false) +
        "A rating table, as `hydrolark-cli table` makes it.\n\n"
        "Parameters\n----------\n"
        "channel, solve_for, units, flow, depth, slope, n, diameter, base_width, left_slope, "
        "right_slope, depth_ratio, points, project, sig_digits, dec_digits, name\n"
        "    As for solve(), each a single value.\n"
        "vary : {'depth', 'flow', 'slope', 'n', 'diameter', 'base_width'}, optional\n"
        "    The input that steps (default the given depth or flow).\n"
        "min, max, increment : float, optional\n"
        "    Its range, in the units of that input (defaults as the Table command's).\n\n"
        "Returns\n-------\n"
        "Table\n    A dict of float64 arrays by the columns' fixed keys, whatever the unit "
        "system: 'flow', 'depth', 'slope', 'n', 'diameter' or 'base_width', 'velocity', "
        "'velocity_head', 'area', 'wetted_perimeter', 'hydraulic_radius', 'top_width', "
        "'froude', 'critical_depth', 'critical_slope' (NaN where blank, and an irregular "
        "section's n, size and critical slope). Its attributes units, headers and vary give "
        "each column's unit, its header as shown, and the key of the column that steps.\n";
    return doc;
}

const std::string& WriteProjectDoc() {
    static const std::string doc =
        TextSignature("write_project", ProjectKeywords(), true) +
        "Save a .hyk project file as the Save command does.\n\n"
        "path is a path, whatever its first character ('-' and '--help' are files of those "
        "names); an existing file there is replaced only once the new one is complete, and "
        "a FIFO or device is refused. The keywords are solve()'s, each a single value. "
        "Raises OSError when the file cannot be written, InputError for a bad input.\n";
    return doc;
}

const std::string& ReadProjectDoc() {
    static const std::string doc =
        "read_project(path)\n--\n\n"
        "The inputs of a .hyk project file as a dict: channel, solve_for, units, name, "
        "sig_digits, dec_digits, the nine numbers (None where blank; depth_ratio but for a "
        "diameter design) and points (a list of "
        "(station, elevation, n)). Raises OSError for a file that cannot be read.\n";
    return doc;
}

}  // namespace
}  // namespace hydrolark::python

PYBIND11_MODULE(hydrolark, m) {
    using namespace hydrolark::python;
    // The docstrings carry their own signatures, which inspect reads.
    py::options options;
    options.disable_function_signatures();
    m.doc() = "Steady uniform flow in open channels and part-full pipes by Manning's equation.";
    m.attr("__version__") = hydrolark::VersionText().toStdString();
    ModuleErrors().input = py::reinterpret_steal<py::object>(
        PyErr_NewException("hydrolark.InputError", PyExc_ValueError, nullptr));
    ModuleErrors().unsolved = py::reinterpret_steal<py::object>(
        PyErr_NewException("hydrolark.SolveError", PyExc_RuntimeError, nullptr));
    m.attr("InputError") = ModuleErrors().input;
    m.attr("SolveError") = ModuleErrors().unsolved;
    m.attr("Table") = TableType();
    py::list statusWords;
    for (std::size_t i = 0; i < std::size(kStatusNames); ++i) {
        m.attr(kStatusNames[i]) = i;
        statusWords.append(QString::fromLatin1(kStatusNames[i]).toLower().toStdString());
    }
    m.attr("STATUS") = py::tuple(statusWords);
    m.def("solve", &SolveCases, SolveDoc().c_str());
    m.def("table", &Table, TableDoc().c_str());
    m.def("read_project", &ReadProject, py::arg("path"), ReadProjectDoc().c_str());
    m.def("write_project", &WriteProject, py::arg("path"), WriteProjectDoc().c_str());
}

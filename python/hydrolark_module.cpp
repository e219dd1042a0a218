// The engine in Python: "import hydrolark". Cases come as numbers or numpy
// arrays, solved on all cores without the interpreter's lock, with the
// numbers the command line gives for the same texts.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>

#include <QLocale>
#include <QTextStream>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "cli/number_case.h"
#include "cli/project_options.h"
#include "cli/solve_output.h"
#include "core/calculation.h"
#include "core/project_file.h"
#include "engine/solve.h"

namespace py = pybind11;

namespace hydrolark::python {
namespace {

using cli::Args;
using cli::Failure;
using cli::Project;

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

// Picks the Python type by exit code: cannot solve gives SolveError, a file that does not open
// gives OSError, the rest gives InputError. It sets the interpreter's error state, so the caller
// must hold the interpreter's lock; the solving threads therefore only store texts.
[[noreturn]] void Raise(const Failure& f) {
    if (f.code == cli::kExitCannotSolve) {
        PyErr_SetString(ModuleErrors().unsolved.ptr(), f.message.toStdString().c_str());
    } else if (f.code == cli::kExitOpenFailed) {
        PyErr_SetString(PyExc_OSError, f.message.toStdString().c_str());
    } else {
        PyErr_SetString(ModuleErrors().input.ptr(), f.message.toStdString().c_str());
    }
    // The exception picks up the error set above, and pybind11 passes it on to Python at the
    // boundary of the call.
    throw py::error_already_set();
}

// A number as a script would type it on the command line: the shortest
// text that reads back as the same double.
QString TypedText(double x) {
    // 0.1 becomes "0.1" and not "0.10000000000000001". QString::number ignores the locale, so the
    // decimal sign is a point.
    return QString::number(x, 'g', QLocale::FloatingPointShortest);
}

// The number inputs, in the order of the command line's field options.
constexpr const char* kNumberInputs[cli::kFieldOptionCount] = {
    "flow", "depth", "slope", "n", "diameter", "base_width", "left_slope", "right_slope"};

// The results, in the order "solve" shows them.
constexpr const char* kResultKeys[] = {
    "flow",     "depth",         "area",   "wetted_perimeter", "hydraulic_radius", "top_width",
    "velocity", "velocity_head", "froude", "critical_depth",   "critical_slope"};
// A result is known by its index in this list in the output arrays, in ResultsByNumbers and in the
// rows of SolveResults, so a new key needs the same place in all of them.
constexpr std::size_t kResults = std::size(kResultKeys);

// A result without a number becomes NaN, since a float64 array has no other way to show a blank.
double NumberOf(const Value& v) {
    return v.isNumeric() ? v.number() : std::numeric_limits<double>::quiet_NaN();
}

// The project every case of a call shares: the command line's project of the
// choices and points, before its numbers.
struct CallTemplate {
    explicit CallTemplate(const NumberTexts& numbers) : project(numbers) {}
    Project project;
    // Made from the finished project, so it is assigned last, in BuildCallTemplate. The solving
    // threads share it read-only.
    cli::NumberCaseTemplate byNumbers;
};

using CaseNumberValues = std::array<double, cli::kFieldOptionCount>;

struct CaseOutcome {
    std::array<double, kResults> values{};
    std::array<QString, kResults> texts;
    // Empty means the case went through; RaiseFirstError relies on this.
    QString error;
};

// A thread's own project for the cases it solves by their texts.
class TextSolver {
  public:
    // The thread gets its own detached number formatter, and project_ is built on that member and
    // not on the argument. Members are initialised in the order of their declaration, so numbers_
    // must stay declared before project_.
    TextSolver(const CallTemplate& t, const NumberTexts& numbers)
        : numbers_(numbers.detached()), project_(numbers_) {
        project_.texts = t.project.texts;
        project_.state = t.project.state;
        // Clean copies that solve() goes back to before each case.
        texts_ = t.project.texts;
        state_ = t.project.state;
    }

    // The case as "solve" takes it: its numbers typed as options.
    void solve(const CaseNumberValues& given, const std::array<bool, cli::kFieldOptionCount>& has,
               CaseOutcome& outcome) {
        // The previous case wrote its numbers into the project. Without this reset they would
        // still be there for an input the next case does not set.
        project_.texts = texts_;
        project_.state = state_;
        cli::FieldOptionValues values;
        for (std::size_t i = 0; i < cli::kFieldOptionCount; ++i) {
            if (has[i]) {
                values[i] = TypedText(given[i]);
            }
        }
        cli::FieldOptionTexts texts;
        // A case passes through reading, checking and solving. A failure in the first two ends it
        // with a message and NaN results.
        if (std::optional<Failure> f =
                cli::ReadFieldOptions(values, project_.state, numbers_, texts)) {
            outcome.error = f->message;
            blank(outcome);
            return;
        }
        for (std::size_t i = 0; i < cli::kFieldOptionCount; ++i) {
            // Only inputs given in the call replace a text, so values of a project file stay in
            // force for the others.
            if (texts[i]) {
                FieldText(project_.texts, cli::FieldOfOption(i)) = *texts[i];
            }
        }
        if (const std::optional<CheckFailure> f =
                FirstFailedCheck(project_.texts, project_.state, numbers_)) {
            outcome.error = cli::CheckFailureMessage(*f, project_);
            blank(outcome);
            return;
        }
        const ShownResults shown = ValidateAndSolve(project_.texts, project_.state, numbers_);
        // Does not return: the rows are still read, so what SolveResults gives for an unsolved
        // case is kept. RaiseFirstError recognises the opening words "cannot solve" and picks the
        // error type by them, so the two must change together.
        if (shown.outcome != ShownResults::Outcome::Solved) {
            outcome.error = QStringLiteral("cannot solve: ") + SolveStatusText(shown.status);
        }
        const std::vector<cli::SolveResult> rows = cli::SolveResults(project_, shown, numbers_);
        for (std::size_t r = 0; r < kResults && r < rows.size(); ++r) {
            outcome.texts[r] = rows[r].text;
            outcome.values[r] = rows[r].value.isDouble() ? rows[r].value.toDouble()
                                                         : std::numeric_limits<double>::quiet_NaN();
        }
    }

  private:
    // Only the values need blanking, because SolveAll passes in a fresh outcome whose texts are
    // still empty.
    static void blank(CaseOutcome& outcome) {
        outcome.values.fill(std::numeric_limits<double>::quiet_NaN());
    }

    NumberTexts numbers_;
    Project project_;
    FieldTexts texts_;
    ChannelState state_;
};

// The results of a case solved by its numbers, as "solve" gives them: the
// given flow or depth as given.
void ResultsByNumbers(const CallTemplate& t, const cli::CaseNumbers& given, const ChannelState& s,
                      std::array<double, kResults>& out) {
    // The unknown is taken from the solved state, the other one from the input. Index 0 is flow
    // and 1 is depth, as in kNumberInputs, so when solving for depth the flow comes back as it was
    // given.
    const bool forFlow = t.project.state.SolveForFlow;
    const Value flow =
        forFlow ? s.displayed(s.Flow, kCodeFlow) : Value(t.byNumbers.shown(given, 0).value_or(0.0));
    const Value depth = forFlow ? Value(t.byNumbers.shown(given, 1).value_or(0.0))
                                : s.displayed(s.Depth, kCodeLength);
    // The order must be that of kResultKeys, because SolveAll copies by index. The Froude number
    // has no unit, so it skips the conversion the others get.
    out = {NumberOf(flow),
           NumberOf(depth),
           NumberOf(s.displayed(s.Area, kCodeArea)),
           NumberOf(s.displayed(s.WP, kCodeLength)),
           NumberOf(s.displayed(s.HRad, kCodeLength)),
           NumberOf(s.displayed(s.TopW, kCodeLength)),
           NumberOf(s.displayed(s.Velocity, kCodeVelocity)),
           NumberOf(s.displayed(s.VelHead, kCodeLength)),
           NumberOf(s.Froude),
           NumberOf(s.displayed(s.CritD, kCodeLength)),
           NumberOf(s.displayed(s.CritS, kCodeSlope))};
}

// The options of the choices, as the command line takes them.
Args ChoiceArgs(const py::kwargs& choices) {
    // Values pass through Python's str(), and underscores become hyphens: sig_digits=4 turns into
    // the option "sig-digits" with the text "4".
    Args args;
    for (const auto& [key, value] : choices) {
        QString name = QString::fromStdString(py::str(key)).replace(u'_', u'-');
        args.options.emplace(name, QString::fromStdString(py::str(value)));
    }
    return args;
}

// ReadCallInputs turns away names found neither here nor among the number inputs, "texts" and
// "errors", so a new choice has to be listed here to reach the command line's code.
const char* const kChoiceNames[] = {"channel",    "solve_for",  "units", "points",
                                    "sig_digits", "dec_digits", "name",  "project"};

// What a call to solve() asks for: its choices, its number inputs by
// field option (unset when not given), and how it answers.
struct CallInputs {
    py::kwargs choices;
    // An entry not given is a null object. Broadcast tests for that before it asks whether the
    // object is None.
    std::vector<py::object> numbers = std::vector<py::object>(cli::kFieldOptionCount);
    bool wantTexts = false;
    // Covers failures of single cases only; an unknown input or a bad choice raises even with
    // errors="blank".
    bool raise = true;
};

CallInputs ReadCallInputs(const py::kwargs& kwargs) {
    CallInputs call;
    for (const auto& [key, value] : kwargs) {
        const std::string name = py::str(key);
        bool known = false;
        for (std::size_t i = 0; i < cli::kFieldOptionCount; ++i) {
            if (name == kNumberInputs[i]) {
                // The loop only borrows the value from the dict, so a reference of its own is
                // taken to keep it alive in `call`.
                call.numbers[i] = py::reinterpret_borrow<py::object>(value);
                known = true;
            }
        }
        for (const char* c : kChoiceNames) {
            if (name == c && !value.is_none()) {
                call.choices[key] = value;
                known = true;
            }
        }
        if (name == "texts") {
            call.wantTexts = value.cast<bool>();
            known = true;
        } else if (name == "errors") {
            const std::string how = py::str(value);
            if (how != "raise" && how != "blank") {
                Raise(Failure{cli::kExitBadInput,
                              QStringLiteral("errors must be \"raise\" or \"blank\"")});
            }
            call.raise = how == "raise";
            known = true;
        }
        // A misspelt name such as "dept" stops the call here, where ignoring it would solve the
        // case without that input.
        if (!known) {
            Raise(Failure{cli::kExitBadInput, QStringLiteral("solve() got an unknown input \"%1\"")
                                                  .arg(QString::fromStdString(name))});
        }
    }
    return call;
}

// The project of the choices, as the command line builds it.
void BuildCallTemplate(const py::kwargs& choices, const NumberTexts& numbers, CallTemplate& t) {
    Args args = ChoiceArgs(choices);
    QString path;
    // BuildProject takes the project's path as an argument of its own, so it is moved out of the
    // options first. The path stays empty when none was given.
    if (auto it = args.options.find(QStringLiteral("project")); it != args.options.end()) {
        path = it->second;
        args.options.erase(it);
    }
    if (std::optional<Failure> f = cli::BuildProject(args, path, numbers, t.project)) {
        Raise(*f);
    }
    // Has to follow BuildProject, since it is derived from the project's final choices and texts.
    t.byNumbers = cli::NumberCaseTemplate(t.project, numbers);
}

// The number inputs broadcast against each other: case k's value of the
// a-th given input is data[a][k * step[a]].
struct BroadcastInputs {
    // Keeps alive the buffers that `data` points into, so the arrays must last as long as the
    // pointers are used.
    std::vector<py::array_t<double, py::array::c_style | py::array::forcecast>> arrays;
    // Maps an array back to its field option: with only depth and n given it holds 1 and 3.
    std::vector<std::size_t> inputOf;
    std::array<bool, cli::kFieldOptionCount> has{};
    std::vector<py::ssize_t> shape;
    std::size_t count = 1;
    std::vector<const double*> data;
    // 0 for a single number, so that k * 0 reads the same element for all cases, and 1 for an
    // array spread to the full shape.
    std::vector<std::size_t> step;
};

// Every number input broadcast against the others, as numpy does; a
// single number is not spread out into an array of its own.
BroadcastInputs Broadcast(const py::module_& np, const std::vector<py::object>& inputs) {
    BroadcastInputs b;
    py::list shapes;
    for (std::size_t i = 0; i < cli::kFieldOptionCount; ++i) {
        if (inputs[i] && !inputs[i].is_none()) {
            b.arrays.emplace_back(np.attr("asarray")(inputs[i], py::arg("dtype") = "float64"));
            shapes.append(b.arrays.back().attr("shape"));
            b.inputOf.push_back(i);
        }
    }
    // With no number input at all the shape is (1), so a call with just a project solves that
    // project once.
    const py::tuple shapeTuple = shapes.empty() ? py::tuple(py::make_tuple(1))
                                                : py::tuple(np.attr("broadcast_shapes")(*shapes));
    // Shapes (3, 1) and (4) give (3, 4) and 12 cases. Single numbers alone give an empty shape,
    // which leaves the count at 1, and a dimension of 0 leaves no case to solve.
    for (const py::handle d : shapeTuple) {
        b.shape.push_back(d.cast<py::ssize_t>());
        b.count *= static_cast<std::size_t>(b.shape.back());
    }
    for (auto& a : b.arrays) {
        // broadcast_to returns a view that repeats elements through its strides, which plain
        // indexing by k would read wrongly, so it is copied into contiguous memory. The pointer
        // below is taken only after this replacement.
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

// The answers of every case: one array a result, and a case's error and
// shown texts.
struct CallOutputs {
    // Allocates the numpy arrays while the interpreter's lock is held and keeps raw pointers to
    // their data, which the threads can then fill without it. shownTexts has no entries unless
    // texts were asked for.
    CallOutputs(const BroadcastInputs& in, bool wantTexts)
        : errorTexts(in.count), shownTexts(wantTexts ? in.count : 0) {
        for (std::size_t r = 0; r < kResults; ++r) {
            results.emplace_back(in.shape);
            out.push_back(results.back().mutable_data());
        }
    }
    std::vector<py::array_t<double>> results;
    std::vector<double*> out;
    std::vector<QString> errorTexts;
    std::vector<std::array<QString, kResults>> shownTexts;
};

// Solves every case on all cores, without the interpreter's lock: by its
// numbers where it can, else by its texts as "solve" takes them.
void SolveAll(const CallTemplate& t, const NumberTexts& numbers, const BroadcastInputs& in,
              bool wantTexts, CallOutputs& o) {
    // From here to the end of the function no Python object may be touched; the loop uses plain
    // pointers and Qt strings. The lock is taken back on leaving, also when an exception passes
    // through.
    py::gil_scoped_release free;
    // A thread's solver is built when its first case needs one, so a call solved wholly by numbers
    // copies no project texts.
    tbb::enumerable_thread_specific<std::unique_ptr<TextSolver>> textSolvers;
    tbb::enumerable_thread_specific<ChannelState> states(t.project.state);
    auto solveRange = [&](const tbb::blocked_range<std::size_t>& range) {
        ChannelState& s = states.local();
        std::unique_ptr<TextSolver>& texts = textSolvers.local();
        cli::CaseNumbers numbersOf;
        // Which inputs are given is the same for the whole call; only their values change from
        // case to case.
        numbersOf.given = in.has;
        CaseOutcome outcome;
        for (std::size_t k = range.begin(); k != range.end(); ++k) {
            for (std::size_t a = 0; a < in.inputOf.size(); ++a) {
                numbersOf.value[in.inputOf[a]] = in.data[a][k * in.step[a]];
            }
            std::array<double, kResults> values{};
            // The route by numbers yields no texts, so it is skipped when they are wanted. When it
            // returns false, the case is solved again from its texts, which also supplies the
            // error message.
            if (!wantTexts && t.byNumbers.solve(numbersOf, s)) {
                ResultsByNumbers(t, numbersOf, s, values);
                for (std::size_t r = 0; r < kResults; ++r) {
                    o.out[r][k] = values[r];
                }
                continue;
            }
            if (!texts) {
                texts = std::make_unique<TextSolver>(t, numbers);
            }
            // The object is reused within the range; without this an error from one case would
            // stick to the next.
            outcome = CaseOutcome{};
            texts->solve(numbersOf.value, in.has, outcome);
            for (std::size_t r = 0; r < kResults; ++r) {
                // A case writes only to its own index k, so the threads share the output without a
                // lock.
                o.out[r][k] = outcome.values[r];
            }
            o.errorTexts[k] = outcome.error;
            if (wantTexts) {
                o.shownTexts[k] = outcome.texts;
            }
        }
    };
    // Up to 2047 cases run on the calling thread. From 2048 on TBB splits the work, and a range of
    // 256 cases or fewer is not split further.
    constexpr std::size_t kSerialBelow = 2048;
    if (in.count < kSerialBelow) {
        solveRange(tbb::blocked_range<std::size_t>(0, in.count));
    } else {
        tbb::parallel_for(tbb::blocked_range<std::size_t>(0, in.count, 256), solveRange);
    }
}

// The first case's error, raised as its type, naming the case when there
// are several.
void RaiseFirstError(const std::vector<QString>& errorTexts) {
    // Goes by case index and not by which thread failed first, so the same call names the same
    // case each time. The index starts at 0 and runs along the last dimension first: in shape (3,
    // 4), case 5 is element [1, 1].
    const std::size_t count = errorTexts.size();
    for (std::size_t k = 0; k < count; ++k) {
        if (!errorTexts[k].isEmpty()) {
            const QString where = count > 1 ? QStringLiteral("case %1: ").arg(k) : QString();
            // The prefix is tested on the stored text, before "case 5: " is put in front of it.
            Raise(Failure{errorTexts[k].startsWith(QStringLiteral("cannot solve"))
                              ? int(cli::kExitCannotSolve)
                              : int(cli::kExitBadInput),
                          where + errorTexts[k]});
        }
    }
}

// The dict solve() returns: the result arrays, and the errors and shown
// texts when asked for, as object arrays of the cases' shape.
py::dict Answer(const py::module_& np, const BroadcastInputs& in, const CallOutputs& o,
                const CallInputs& call) {
    py::dict answer;
    for (std::size_t r = 0; r < kResults; ++r) {
        answer[kResultKeys[r]] = o.results[r];
    }
    // Builds a flat list in the order of k and then reshapes it, so a text stands at the same
    // position as its numbers.
    auto textArray = [&](auto textOf) -> py::object {
        py::list items;
        for (std::size_t k = 0; k < in.count; ++k) {
            items.append(textOf(k).toStdString());
        }
        return np.attr("array")(items, py::arg("dtype") = "object").attr("reshape")(in.shape);
    };
    // The key is present only with errors="blank", where a case that went through has an empty
    // string. Otherwise a failed case has raised before this point.
    if (!call.raise) {
        answer["error"] = textArray([&](std::size_t k) { return o.errorTexts[k]; });
    }
    if (call.wantTexts) {
        py::dict texts;
        for (std::size_t r = 0; r < kResults; ++r) {
            texts[kResultKeys[r]] = textArray([&](std::size_t k) { return o.shownTexts[k][r]; });
        }
        answer["texts"] = texts;
    }
    return answer;
}

py::dict SolveCases(const py::kwargs& kwargs) {
    const NumberTexts numbers = NumberTexts::System();
    // The order matters: inputs are read and arrays allocated under the interpreter's lock,
    // SolveAll drops it and takes it back, and only then may an error be raised or the dict be
    // built.
    const CallInputs call = ReadCallInputs(kwargs);
    CallTemplate t(numbers);
    BuildCallTemplate(call.choices, numbers, t);
    py::module_ np = py::module_::import("numpy");
    const BroadcastInputs in = Broadcast(np, call.numbers);
    CallOutputs o(in, call.wantTexts);
    SolveAll(t, numbers, in, call.wantTexts, o);
    if (call.raise) {
        RaiseFirstError(o.errorTexts);
    }
    return Answer(np, in, o, call);
}

// The command line's words of the options in `kwargs`.
QStringList OptionWords(const py::kwargs& kwargs, QString* project) {
    QStringList words;
    for (const auto& [key, value] : kwargs) {
        const QString name = QString::fromStdString(py::str(key));
        if (value.is_none()) {
            continue;
        }
        QString text;
        // A float is written so that it reads back exactly; numpy's float64 is a subclass of float
        // and comes this way too. Integers and strings go through str().
        if (py::isinstance<py::float_>(value)) {
            text = TypedText(value.cast<double>());
        } else {
            text = QString::fromStdString(py::str(value));
        }
        // The commands take the project as a plain word, so it is handed back for the caller to
        // put in its place and not written as an option.
        if (name == QLatin1String("project") && project != nullptr) {
            *project = text;
            continue;
        }
        // base_width=2.5 becomes the words "--base-width" and "2.5".
        words << QStringLiteral("--") + QString(name).replace(u'_', u'-') << text;
    }
    return words;
}

// Runs a command of the command line in this process; its exit code and
// its output, or the typed error of its message.
QByteArray RunCommand(const QStringList& words) {
    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    const int code = cli::RunCli(words, out, err, NumberTexts::System());
    out.flush();
    err.flush();
    if (code != cli::kExitOk) {
        // Only the first line of the error output is kept, without the program's name, so that it
        // reads as a Python message.
        QString message = errText.trimmed().section(u'\n', 0, 0);
        message.remove(QStringLiteral("hydrolark-cli: "));
        // Exit codes other than these two end up as InputError.
        Raise(Failure{code == cli::kExitCannotSolve  ? int(cli::kExitCannotSolve)
                      : code == cli::kExitOpenFailed ? int(cli::kExitOpenFailed)
                                                     : int(cli::kExitBadInput),
                      message});
    }
    return outText.toUtf8();
}

py::dict Table(const py::kwargs& kwargs) {
    QString project;
    QStringList words{QStringLiteral("table")};
    words += OptionWords(kwargs, &project);
    if (!project.isEmpty()) {
        // Index 1 is right after the command's name and ahead of the options.
        words.insert(1, project);
    }
    // JSON brings the table back as headers and rows of typed cells, so no numbers have to be
    // picked out of formatted text.
    words << QStringLiteral("--format") << QStringLiteral("json");
    const QByteArray json = RunCommand(words);
    py::module_ np = py::module_::import("numpy");
    const py::object table =
        py::module_::import("json").attr("loads")(py::bytes(json.toStdString()));
    const py::list headers = table["headers"];
    const py::list rows = table["rows"];
    py::dict columns;
    for (std::size_t c = 0; c < headers.size(); ++c) {
        py::array_t<double> column(static_cast<py::ssize_t>(rows.size()));
        double* values = column.mutable_data();
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // The rows are turned into columns here. A cell that is not a number, such as a text
            // or null, becomes NaN so that the column can stay float64.
            const py::handle cell = rows[r].cast<py::list>()[c];
            values[r] = py::isinstance<py::float_>(cell) || py::isinstance<py::int_>(cell)
                            ? cell.cast<double>()
                            : std::numeric_limits<double>::quiet_NaN();
        }
        columns[headers[c]] = column;
    }
    return columns;
}

// A blank or unreadable text gives None, which solve() takes as a number input not given.
py::object NumberOrNone(const NumberTexts& numbers, const QString& text) {
    const std::optional<double> x = numbers.read(text);
    return x ? py::object(py::float_(*x)) : py::object(py::none());
}

py::dict ReadProject(const std::string& path) {
    const NumberTexts numbers = NumberTexts::System();
    Project project(numbers);
    if (std::optional<Failure> f = cli::OpenProjectFile(QString::fromStdString(path), project)) {
        Raise(*f);
    }
    const FieldTexts& t = project.texts;
    const ChannelState& s = project.state;
    // Indexed by the value of ChanType, so the words must stand in the order of that enum.
    static const char* const kChannelWords[] = {"circular", "irregular", "rectangular",
                                                "trapezoidal", "triangular"};
    py::dict d;
    // The keys of this dict are input names that solve() knows.
    d["channel"] = kChannelWords[static_cast<int>(s.ChanType)];
    d["solve_for"] = s.SolveForFlow ? "flow" : "depth";
    d["units"] = s.UnitsEorM == kEnglish ? "english" : "metric";
    d["name"] = t.tbProjName.toStdString();
    d["sig_digits"] = s.SigDigs;
    d["dec_digits"] = s.EngDigs;
    for (std::size_t i = 0; i < cli::kFieldOptionCount; ++i) {
        d[kNumberInputs[i]] = NumberOrNone(numbers, FieldText(t, cli::FieldOfOption(i)));
    }
    py::list points;
    // The point table counts rows and columns from 1, so row 0 and column 0 are left out.
    for (int p = 1; p <= t.IrregCount; ++p) {
        points.append(py::make_tuple(NumberOrNone(numbers, t.IrregTable[p][1]),
                                     NumberOrNone(numbers, t.IrregTable[p][2]),
                                     NumberOrNone(numbers, t.IrregTable[p][3])));
    }
    d["points"] = points;
    return d;
}

void WriteProject(const std::string& path, const py::kwargs& kwargs) {
    QString project;
    QStringList words{QStringLiteral("save"), QString::fromStdString(path)};
    words += OptionWords(kwargs, &project);
    if (!project.isEmpty()) {
        // The file to write comes first and the project to start from second: save, target,
        // project, then the options.
        words.insert(2, project);
    }
    // The command's output is dropped, but a failure still raises from inside RunCommand.
    RunCommand(words);
}

}  // namespace
}  // namespace hydrolark::python

// The name given here must be that of the built module file, since Python looks up the init
// function by it.
PYBIND11_MODULE(hydrolark, m) {
    using namespace hydrolark::python;
    m.doc() = "Steady uniform flow in open channels and part-full pipes by Manning's equation.";
    // The classes are stored before a function can be called from Python, so Raise() finds them
    // set.
    ModuleErrors().input = py::reinterpret_borrow<py::object>(
        PyErr_NewException("hydrolark.InputError", PyExc_ValueError, nullptr));
    ModuleErrors().unsolved = py::reinterpret_borrow<py::object>(
        PyErr_NewException("hydrolark.SolveError", PyExc_RuntimeError, nullptr));
    // Published as attributes so that scripts can write "except hydrolark.InputError".
    m.attr("InputError") = ModuleErrors().input;
    m.attr("SolveError") = ModuleErrors().unsolved;
    // SolveCases takes keyword arguments only, so pybind11 refuses a positional one with a
    // TypeError before the code here runs.
    m.def("solve", &SolveCases,
          "solve(channel=..., solve_for=..., units=..., flow=..., depth=..., slope=..., n=..., "
          "diameter=..., base_width=..., left_slope=..., right_slope=..., points=..., "
          "project=..., sig_digits=..., dec_digits=..., texts=False, errors='raise')\n\n"
          "Every number input may be a number or a numpy array; they broadcast as numpy does. "
          "Returns a dict of float64 arrays of the eleven results (NaN where blank); with "
          "texts=True also 'texts', the results as shown; with errors='blank' a case that "
          "fails gets NaN and its reason in 'error' instead of raising InputError.");
    m.def("table", &Table,
          "table(..., vary=..., min=..., max=..., increment=...): the rating table's columns "
          "by header, as numpy arrays at full precision.");
    m.def("read_project", &ReadProject, py::arg("path"),
          "The inputs of a .hyk project file as a dict.");
    // The path may be given by position or by name; the remaining keywords go on as options of the
    // save command.
    m.def("write_project", &WriteProject, py::arg("path"),
          "write_project(path, channel=..., ...): saves a .hyk project as the Save command does.");
}

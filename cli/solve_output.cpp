/*
 * Turns a project and its shown results into the output of a solve, as JSON or as text.
 * SolveResults makes the basic rows, with values in display units beside the texts the window
 * shows. SolveJsonLine writes those rows out directly, while SolveJson and SolveText first gather
 * everything in a SolveAnswer through AnswerOf and leave the layout to the shared writers. Texts
 * come from the project and the shown results but computed values from the channel state, so all
 * of them must belong to the same calculation.
 */
#include "cli/solve_output.h"

#include "cli/terminal_text.h"
#include "core/json_text.h"
#include "core/more_shown.h"

#include <QStringList>

namespace hydrolark::cli {

namespace {

// Reads the number back from the field's text, so the value is what the user entered and not a
// converted internal one. A text that does not read as a number gives null.
QJsonValue GivenValue(const QString& text, const NumberTexts& numbers) {
    const std::optional<double> x = numbers.read(text);
    return x ? QJsonValue(*x) : QJsonValue(QJsonValue::Null);
}

}  // namespace

std::vector<SolveResult> SolveResults(const Project& p, const ShownResults& shown,
                                      const NumberTexts& numbers) {
    const ChannelState& s = p.state;
    const bool solved = shown.outcome == ShownResults::Outcome::Solved;
    // The texts of the rows in the order of kAnswerRowInfo after flow and depth.
    const QString* const shownTexts[] = {&shown.tbArea,   &shown.tbWP,       &shown.tbHRad,
                                         &shown.tbTopW,   &shown.tbVelocity, &shown.tbVelHead,
                                         &shown.tbFroude, &shown.tbCritD,    &shown.tbCritS};
    // Flow and depth come from the project's fields, hence the 2. The assertion catches a missing
    // or extra text but not a wrong order, which would pair a text with another row's key and
    // value.
    static_assert(std::size(shownTexts) + 2 == kAnswerRows);
    std::vector<SolveResult> rows;
    rows.reserve(kAnswerRows);
    for (int i = 0; i < kAnswerRows; ++i) {
        const AnswerRowInfo& info = kAnswerRowInfo[i];
        // The flow and the depth the mode does not compute are given (in a
        // design both are, but for a pipe design's depth).
        const bool given =
            i < 2 && !IsComputedField(ModeOf(s), i == 0 ? InputField::Flow : InputField::Depth);
        // Row 2 is the first after flow and depth and takes shownTexts[0], the area; the last row,
        // 10, takes shownTexts[8], the critical slope.
        const QString& text = i == 0   ? p.texts.tbFlow
                              : i == 1 ? p.texts.tbDepth
                                       : *shownTexts[i - 2];
        // Null remains for a computed row when the solve did not succeed. Its text is still passed
        // on, and a given flow or depth keeps its number.
        QJsonValue value(QJsonValue::Null);
        if (given) {
            value = GivenValue(text, numbers);
        } else if (solved) {
            // The Froude number has no unit, and a full pipe's false reads 0.
            value = info.unitCode == kCodeNone
                        ? JsonValueOf(s.*info.member)
                        : JsonValueOf(s.displayed(s.*info.member, info.unitCode));
        }
        rows.push_back({info.key, QString::fromLatin1(AnswerCaption(info, s.ChanType)), text,
                        info.unitCode == kCodeNone ? QString() : UnitLabelText(s, info.unitCode),
                        value});
    }
    return rows;
}

namespace {

// Brings a row's JSON value back to a Value: a number stays a number, any string counts as an
// overflow, and null or anything else becomes blank.
Value ValueOf(const QJsonValue& v) {
    if (v.isDouble()) {
        return v.toDouble();
    }
    return v.isString() ? Value::Overflow() : Value::Blank();
}

// A design's answer as a row: its field's text, its value in display units.
template <typename Text>
AnswerRow SolvedRow(const Project& project, const ShownResults& shown, const NumberTexts& numbers,
                    Text text) {
    const ChannelState& s = project.state;
    const SolveMode mode = ModeOf(s);
    const InputField field = SolvedField(mode);
    // The starting values serve the field without a case below, Mann, which has no unit. A further
    // solvable field needs its own case, or its row would carry the value of Mann.
    int code = kCodeNone;
    const Value* internal = &s.Mann;
    switch (field) {
        case InputField::Slope:
            code = kCodeSlope;
            internal = &s.Slope;
            break;
        case InputField::BaseWidth:
            code = kCodeLength;
            internal = &s.BaseWidth;
            break;
        case InputField::Diameter:
            code = kCodeDiameter;
            internal = &s.Diameter;
            break;
        default:
            break;
    }
    AnswerRow row;
    row.key = SolveModeWord(mode);
    row.label = SolveModePhrase(mode);
    // `text` is the caller's conversion to UTF-8, so the same row can be made fit for a terminal
    // or left exact for JSON.
    row.text = text(FieldText(project.texts, field));
    row.unit = code == kCodeNone ? std::string() : text(UnitLabelText(s, code));
    const bool solved = shown.outcome == ShownResults::Outcome::Solved;
    // Only a solved outcome has a value to trust in the state; otherwise the value is blank while
    // the text still shows what the field holds. A value with a unit is converted from internal to
    // display units.
    row.value = !solved             ? Value::Blank()
                : code == kCodeNone ? *internal
                                    : s.displayed(*internal, code);
    static_cast<void>(numbers);
    return row;
}

// The answer as the quick solve fills it. For the text form every text is
// made fit for a terminal: a project name or field text from a file must not
// steer it. JSON escapes what it must itself.
SolveAnswer AnswerOf(const Project& project, const ShownResults& shown, const NumberTexts& numbers,
                     bool forTerminal) {
    const auto Utf8 = [forTerminal](const QString& text) {
        return (forTerminal ? TerminalText(text) : text).toStdString();
    };
    const ChannelState& s = project.state;
    const FieldTexts& t = project.texts;
    SolveAnswer a;
    a.type = s.ChanType;
    a.solveForFlow = s.SolveForFlow;
    a.design = s.Design;
    a.units = s.UnitsEorM;
    a.name = Utf8(t.tbProjName);
    // The texts are matched by position: slope, Mann, diameter, base width, then the left and
    // right side slopes. Swapping two would compile and mislabel the inputs.
    a.inputs = AnswerInputs(s, {Utf8(t.tbSlope), Utf8(t.tbMann), Utf8(t.tbDiameter),
                                Utf8(t.tbBaseWidth), Utf8(t.tbSSL), Utf8(t.tbSSR), t.IrregCount});
    // The rows pass through SolveResults so that this answer and SolveJsonLine cannot disagree on
    // a value or a text.
    for (const SolveResult& r : SolveResults(project, shown, numbers)) {
        AnswerRow row;
        row.key = r.key;
        row.label = Utf8(r.label);
        row.text = Utf8(r.text);
        row.unit = Utf8(r.unit);
        row.value = ValueOf(r.value);
        a.results.push_back(std::move(row));
    }
    // The list stays empty when the channel is not a design.
    if (s.Design) {
        a.solved.push_back(SolvedRow(project, shown, numbers, Utf8));
    }
    // These rows are built for both forms, whether or not the text will show them. A value that is
    // not numeric becomes blank here, and the row's text carries what is to be read.
    for (const MoreShownRow& r : ShowMoreResults(s, shown, numbers).rows) {
        AnswerRow row;
        row.key = r.key;
        row.label = Utf8(r.caption);
        row.text = Utf8(r.text);
        row.unit = Utf8(r.unit);
        row.value = r.value.isNumeric() ? Value(r.value.number()) : Value::Blank();
        row.applies = r.applies;
        a.more.push_back(std::move(row));
    }
    return a;
}

}  // namespace

QByteArray SolveJsonLine(const Project& project, const ShownResults& shown,
                         const NumberTexts& numbers) {
    // The result is a run of members without the enclosing braces or a line end, so the caller has
    // to supply them and can add members of its own.
    QByteArray out;
    for (const auto& [key, value] : JsonHeadMembers(project.state)) {
        // The value is inserted as it stands and must already be valid JSON. A key k with the
        // value 3 gives "k":3, and the trailing comma is right because "results" always follows.
        out += '"' + QByteArray(key) + "\":" + QByteArray::fromStdString(value) + ',';
    }
    // A design's answer, as "solve" gives it.
    if (project.state.Design) {
        // The texts are only converted to UTF-8 here, because JsonText does the quoting below.
        const AnswerRow row = SolvedRow(project, shown, numbers,
                                        [](const QString& text) { return text.toStdString(); });
        out += "\"solved\":{\"" + QByteArray(row.key) +
               "\":{\"value\":" + JsonText(JsonValueOf(row.value)) +
               ",\"text\":" + JsonText(QString::fromStdString(row.text)) +
               ",\"unit\":" + JsonText(QString::fromStdString(row.unit)) + "}},";
    }
    out += "\"results\":{";
    const std::vector<SolveResult> rows = SolveResults(project, shown, numbers);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SolveResult& r = rows[i];
        // The comma goes before every row but the first, so none is left hanging before the
        // closing brace.
        out += (i > 0 ? ",\"" : "\"") + QByteArray(r.key) + "\":{\"value\":" + JsonText(r.value) +
               ",\"text\":" + JsonText(r.text) + ",\"unit\":" + JsonText(r.unit) + "}";
    }
    out += '}';
    return out;
}

QByteArray SolveJson(const Project& project, const ShownResults& shown,
                     const NumberTexts& numbers) {
    return QByteArray::fromStdString(SolveAnswerJson(AnswerOf(project, shown, numbers, false)));
}

QString SolveText(const Project& project, const ShownResults& shown, const NumberTexts& numbers,
                  bool withMore) {
    // `true` asks for texts fit for a terminal; withMore reaches only the writer, after the
    // further rows are built.
    return QString::fromStdString(
        SolveAnswerText(AnswerOf(project, shown, numbers, true), withMore));
}

}  // namespace hydrolark::cli

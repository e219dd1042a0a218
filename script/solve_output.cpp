/*
 * Turns a project's last calculation into the output of "solve", as JSON or as text. AnswerOf
 * gathers the state, the field texts and the parsed inputs into one SolveAnswer, and
 * AnswerWithMore appends the more results; SolveJson and SolveText hand that to the shared
 * writers. SolveJsonLine puts its line together here from the plain answer, so the more results do
 * not appear in it. Nothing is kept between calls: each one builds the answer again from the
 * project and the shown results.
 */
#include "script/solve_output.h"

#include "core/json_text.h"
#include "core/more_shown.h"
#include "script/terminal_text.h"

#include <QStringList>

namespace hydrolark::script {

namespace {

// A text as UTF-8, made fit for a terminal for the text form.
std::string Utf8(const QString& text, bool forTerminal) {
    return (forTerminal ? TerminalText(text) : text).toStdString();
}

// The answer of the project's last calculation. For the text form every
// text is made fit for a terminal: a project name or field text from a file
// must not steer it. JSON escapes what it must itself.
SolveAnswer AnswerOf(const Project& project, const ShownResults& shown, const NumberTexts& numbers,
                     bool forTerminal) {
    const FieldTexts& t = project.texts;
    AnswerTexts texts;
    texts.name = Utf8(t.tbProjName, forTerminal);
    const auto table = InputTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Slot i follows the order of InputTable(), not the number of the field's enum.
        texts.fields[i] = Utf8(FieldText(t, table[i].field), forTerminal);
    }
    texts.points = t.IrregCount;
    // The inputs are parsed from the field texts as they stand, not from the copies made for the
    // terminal, so that cleaning cannot change a value.
    return SolveAnswerOf(project.state, shown.outcome == ShownResults::Outcome::Solved,
                         ReadInputs(t, numbers), texts, numbers);
}

// With the more results as the window's frame shows them.
SolveAnswer AnswerWithMore(const Project& project, const ShownResults& shown,
                           const NumberTexts& numbers, bool forTerminal) {
    SolveAnswer a = AnswerOf(project, shown, numbers, forTerminal);
    for (const MoreShownRow& r : ShowMoreResults(project.state, shown, numbers).rows) {
        AnswerRow row;
        row.key = r.key;
        row.label = Utf8(r.caption, forTerminal);
        row.text = Utf8(r.text, forTerminal);
        row.unit = Utf8(r.unit, forTerminal);
        // Whatever is not numeric becomes Blank here; row.text still carries what was shown for
        // it.
        row.value = r.value.isNumeric() ? Value(r.value.number()) : Value::Blank();
        row.applies = r.applies;
        a.more.push_back(std::move(row));
    }
    return a;
}

}  // namespace

std::vector<SolveResult> SolveResults(const Project& p, const ShownResults& shown,
                                      const NumberTexts& numbers) {
    std::vector<SolveResult> rows;
    rows.reserve(kAnswerRows);
    // The loop keeps the temporary answer alive through its member, but it is gone on return: the
    // texts are copied, while `key` stays a bare pointer and must point to storage that outlives
    // the answer.
    for (const AnswerRow& r : AnswerOf(p, shown, numbers, false).results) {
        rows.push_back({r.key, QString::fromStdString(r.label), QString::fromStdString(r.text),
                        QString::fromStdString(r.unit), JsonValueOf(r.value)});
    }
    return rows;
}

QByteArray SolveJsonLine(const Project& project, const ShownResults& shown,
                         const NumberTexts& numbers) {
    QByteArray out;
    for (const auto& [key, value] : JsonHeadMembers(project.state)) {
        // The value goes in without quotes, so it has to be JSON text already. The comma after it
        // is right even for the last pair, since "results" follows in any case.
        out += '"' + QByteArray(key) + "\":" + QByteArray::fromStdString(value) + ',';
    }
    // A design's answer, as "solve" gives it.
    if (project.state.Design) {
        // Taken by value because the answer it comes from ends with this statement. front() needs
        // a solved row to be there whenever Design is set.
        const AnswerRow row = AnswerOf(project, shown, numbers, false).solved.front();
        out += "\"solved\":{\"" + QByteArray(row.key) +
               "\":{\"value\":" + JsonText(JsonValueOf(row.value)) +
               ",\"text\":" + JsonText(QString::fromStdString(row.text)) +
               ",\"unit\":" + JsonText(QString::fromStdString(row.unit)) + "}},";
    }
    out += "\"results\":{";
    const std::vector<SolveResult> rows = SolveResults(project, shown, numbers);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SolveResult& r = rows[i];
        out += (i > 0 ? ",\"" : "\"") + QByteArray(r.key) + "\":{\"value\":" + JsonText(r.value) +
               ",\"text\":" + JsonText(r.text) + ",\"unit\":" + JsonText(r.unit) + "}";
    }
    // Closes "results" only; the braces round the whole line are left to the caller.
    out += '}';
    return out;
}

QByteArray SolveJson(const Project& project, const ShownResults& shown,
                     const NumberTexts& numbers) {
    return QByteArray::fromStdString(
        SolveAnswerJson(AnswerWithMore(project, shown, numbers, false)));
}

QString SolveText(const Project& project, const ShownResults& shown, const NumberTexts& numbers,
                  bool withMore) {
    // The more results are worked out either way; `withMore` only tells the writer whether to
    // print them.
    return QString::fromStdString(
        SolveAnswerText(AnswerWithMore(project, shown, numbers, true), withMore));
}

}  // namespace hydrolark::script

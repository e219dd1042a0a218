/*
 * Wraps the Qt-free texts of the more results in QStrings. The overload taking ShownResults
 * computes the results, or leaves them blank when the outcome is NotValid, then hands them to the
 * other overload, which copies the rows from MoreAnswerRows.
 */
#include "core/more_shown.h"

#include "core/field_texts.h"
#include "core/plain/solve_answer.h"

namespace hydrolark {

QString ShearUnitText(int system) {
    return QString::fromLatin1(ShearUnit(system));
}

QString FlowRegimeText(const Value& froude, const NumberTexts& numbers, int sigDigs) {
    std::string text;
    AppendRegime(text, froude, numbers, sigDigs);
    // Latin-1 is enough: AppendRegime appends only ASCII words, never the number's own text.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

MoreShown ShowMoreResults(const ChannelState& state, const ShownResults& shown,
                          const NumberTexts& numbers) {
    // Once the checks have passed the state holds the inputs, and a pipe's
    // full flow needs only those, whether or not the rest could be solved.
    const MoreResults more = shown.outcome != ShownResults::Outcome::NotValid
                                 ? ComputeMoreResults(state)
                                 : MoreResults{};
    return ShowMoreResults(state, more, numbers);
}

MoreShown ShowMoreResults(const ChannelState& state, const MoreResults& more,
                          const NumberTexts& numbers) {
    MoreShown out;
    out.rows.reserve(kMoreRows);
    int i = 0;
    for (const AnswerRow& a : MoreAnswerRows(state, more, numbers)) {
        MoreShownRow r;
        // Rows are numbered by position, and MoreShown::operator[] indexes by that number, so the
        // order from MoreAnswerRows must be MoreRow order.
        r.row = static_cast<MoreRow>(i++);
        r.key = a.key;
        r.caption = QString::fromStdString(a.label);
        r.text = QString::fromStdString(a.text);
        r.unit = QString::fromStdString(a.unit);
        r.value = a.value;
        r.applies = a.applies;
        out.rows.push_back(r);
    }
    return out;
}

}  // namespace hydrolark

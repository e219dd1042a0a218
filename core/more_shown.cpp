#include "core/more_shown.h"

#include "core/field_texts.h"

namespace hydrolark {

QString ShearUnitText(int system) {
    return QString::fromLatin1(ShearUnit(system));
}

QString FlowRegimeText(const Value& froude, const NumberTexts& numbers, int sigDigs) {
    std::string text;
    AppendRegime(text, froude, numbers, sigDigs);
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
    for (int i = 0; i < kMoreRows; ++i) {
        const auto row = static_cast<MoreRow>(i);
        MoreShownRow r;
        r.row = row;
        r.key = MoreRowKey(row);
        r.caption = QString::fromLatin1(MoreRowCaption(row, state.ChanType));
        r.applies = MoreRowApplies(row, state.ChanType);
        r.unit = QString::fromStdString(MoreRowUnit(row, state));
        r.value = MoreValue(row, state, more);
        std::string text;
        AppendMoreText(text, row, state, more, numbers);
        r.text = QString::fromStdString(text);
        out.rows.push_back(r);
    }
    return out;
}

}  // namespace hydrolark

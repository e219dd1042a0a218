/*
 * Turns a calculation into display rows, each with a key, caption, text, unit and value. The
 * overload taking ShownResults decides whether there is anything to compute, then hands the
 * MoreResults to the other overload, which copies one row per answer. A solved pipe design gets
 * further rows after those, from a second solve on a copy of the state. Row order matters
 * throughout, because MoreShown looks rows up by position.
 */
#include "core/more_shown.h"

#include "core/field_texts.h"
#include "engine/design.h"
#include "engine/manning_circular.h"
#include "engine/solve.h"
#include "model/solve_answer.h"

namespace hydrolark {

QString ShearUnitText(int system) {
    return QString::fromLatin1(ShearUnit(system));
}

QString FlowRegimeText(const Value& froude, const NumberTexts& numbers, int sigDigs) {
    std::string text;
    AppendRegime(text, froude, numbers, sigDigs);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

namespace {

struct StandardRow {
    const char* key;
    const char* caption;
};
constexpr StandardRow kStandardRows[kStandardSizeRows] = {
    {"standard_diameter", "Next Standard Size"},
    {"standard_depth", "Its Normal Depth"},
    {"standard_depth_ratio", "Its y / D"},
    {"standard_flow_ratio", "Its Q / Qfull"},
};

// The next standard size of a solved pipe design, solved for its depth at
// the given flow; blank rows above the largest size.
void AppendStandardSize(MoreShown& out, const ChannelState& state, const NumberTexts& numbers) {
    // The trial solve runs on a copy, so the caller keeps its designed diameter and depth. With
    // Design reset and SolveForFlow false, the diameter counts as given and the depth is the
    // unknown.
    ChannelState t = state;
    t.Design.reset();
    t.SolveForFlow = false;
    t.Diameter = NextStandardDiameter(state.Diameter.number(), state.UnitsEorM);
    Value depthRatio = Value::Blank();
    Value flowRatio = Value::Blank();
    // Without a larger size, Solve is not run at all. The depth is blanked because the copy still
    // holds the designed pipe's depth, which does not belong to this size.
    if (!t.Diameter.isNumeric() || Solve(t) != SolveStatus::Ok) {
        t.Depth = Value::Blank();
    } else if (t.Depth.isNumeric()) {
        const double D = t.Diameter.number();
        // Both ratios are percentages: a depth of 1.5 in a diameter of 2 gives 75.
        depthRatio = 100.0 * t.Depth.number() / D;
        flowRatio = 100.0 * state.Flow.number() /
                    CircCapacity(D, state.Slope.number(), state.Mann.number());
    }
    const int dec = state.EngDigs;
    const int sig = state.SigDigs;
    const QString percent = QStringLiteral("%");
    // The text is formatted from the unconverted value times 1 / factor, the value by displayed().
    // The ratios are percentages already, hence their scale of 1.
    const struct {
        Value value;  // display units
        QString text;
        QString unit;
    } rows[kStandardSizeRows] = {
        {state.displayed(t.Diameter, kCodeDiameter),
         numbers.FormatDec(t.Diameter, 1.0 / state.factor(kCodeDiameter), dec),
         UnitLabelText(state, kCodeDiameter)},
        {state.displayed(t.Depth, kCodeLength),
         numbers.FormatDec(t.Depth, 1.0 / state.factor(kCodeLength), dec),
         UnitLabelText(state, kCodeLength)},
        {depthRatio, numbers.FormatSig(depthRatio, 1.0, sig), percent},
        {flowRatio, numbers.FormatSig(flowRatio, 1.0, sig), percent},
    };
    for (int i = 0; i < kStandardSizeRows; ++i) {
        MoreShownRow r;
        r.key = kStandardRows[i].key;
        r.caption = QString::fromLatin1(kStandardRows[i].caption);
        r.text = rows[i].text;
        r.unit = rows[i].unit;
        // An overflow keeps its "Overflow" text, but its value is stored as blank.
        r.value = rows[i].value.isNumeric() ? rows[i].value : Value::Blank();
        out.rows.push_back(r);
    }
}

}  // namespace

// The caller keeps i within 0 to kStandardSizeRows - 1, as the table is indexed directly.
const char* StandardSizeKey(int i) {
    return kStandardRows[i].key;
}

const char* StandardSizeCaption(int i) {
    return kStandardRows[i].caption;
}

MoreShown ShowMoreResults(const ChannelState& state, const ShownResults& shown,
                          const NumberTexts& numbers) {
    // Once the checks have passed the state holds the inputs, and a pipe's
    // full flow needs only those, whether or not the rest could be solved.
    const MoreResults more = shown.outcome != ShownResults::Outcome::NotValid
                                 ? ComputeMoreResults(state)
                                 : MoreResults{};
    MoreShown out = ShowMoreResults(state, more, numbers);
    // Solved is required because AppendStandardSize reads the diameter, flow, slope and roughness
    // as numbers.
    if (state.Design == DesignFor::Diameter && shown.outcome == ShownResults::Outcome::Solved) {
        AppendStandardSize(out, state, numbers);
    }
    return out;
}

MoreShown ShowMoreResults(const ChannelState& state, const MoreResults& more,
                          const NumberTexts& numbers) {
    MoreShown out;
    out.rows.reserve(kMoreRows);
    int i = 0;
    for (const AnswerRow& a : MoreAnswerRows(state, more, numbers)) {
        MoreShownRow r;
        // The position becomes the MoreRow, so MoreAnswerRows has to deliver its rows in that
        // enum's order.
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

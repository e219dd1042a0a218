/*
 * Sets up the range of values that a table or graph steps through, and runs the settings in which
 * the user edits it. The free functions map list items to quantity codes and result columns and
 * back, resting on the item order that VaryChoices and GraphYItems fix. RunSettingsModel needs
 * load first, which fills the lists and texts; the choose methods then change the selection,
 * problem judges the texts, and accept stores the range. Each proposed text is kept with the exact
 * value behind it, so a text left alone loses no digits to rounding.
 */
#include "core/run_definition.h"

#include <algorithm>
#include <cmath>

#include "core/field_texts.h"

namespace hydrolark {

// The number of steps, not rounded to a whole one. From -1E308 to 1E308 by 1E307 the span
// overflows, but the halves give 1E308 / 1E307 * 2 = 20. A limit that is itself infinite or NaN
// takes the plain way, and the result shows it.
double RangeSteps(double lo, double hi, double step) {
    const double span = hi - lo;
    if (std::isfinite(span) || !std::isfinite(lo) || !std::isfinite(hi)) {
        return span / step;
    }
    // A span beyond the doubles: its halves are not.
    return (hi / 2.0 - lo / 2.0) / step * 2.0;
}

// The size of one of `parts` equal steps.
double RangePart(double lo, double hi, double parts) {
    const double span = hi - lo;
    if (std::isfinite(span) || !std::isfinite(lo) || !std::isfinite(hi)) {
        return span / parts;
    }
    // Dividing before subtracting keeps an overflowing span in range: -1E308 to 1E308 in 20 parts
    // gives 5E306 + 5E306 = 1E307.
    return hi / parts - lo / parts;
}

// The range a run has before its settings are opened: the depth is varied when the flow is solved,
// else the flow, from the bottom of the range up to the present value. A table to a depth of 2
// from 0 gets the increment 2 / 20 = 0.1.
void StartRun(const ChannelState& state, RunDefinition& run, RunKind kind) {
    if (state.SolveForFlow) {
        run.VaryParam = kCodeLength;
        // Depths of an irregular channel are elevations, so its range begins at the lowest point
        // instead of 0.
        run.VaryMin = state.ChanType == ChannelType::Irregular
                          ? Value(MinElevation(state.IrregTableEng, state.IrregCount))
                          : Value(0.0);
        run.VaryMax = state.Depth;
    } else {
        run.VaryParam = kCodeFlow;
        run.VaryMin = Value(0.0);
        run.VaryMax = state.Flow;
    }
    // The commands run only while valid results are shown, so the maximum is
    // a number; a blank one leaves the increment blank rather than 0.
    const double steps = kind == RunKind::Table ? 20.0 : 100.0;
    run.VaryIncrement = run.VaryMax.isNumeric() && run.VaryMin.isNumeric()
                            ? Value(RangePart(run.VaryMin.number(), run.VaryMax.number(), steps))
                            : Value::Blank();
    run.StepDecimals = 0;
    if (kind == RunKind::Graph) {
        run.GraphY = GraphYOfItem(0, ModeOf(state));
    }
    run.SecondY = 0;
}

namespace {

struct VaryChoice {
    const char* item;
    int code;
};

// The Vary list of a type and mode with each item's quantity code.
std::vector<VaryChoice> VaryChoices(ChannelType type, SolveMode mode) {
    // The order here is the order of the list, and an item's index is its place in it. VaryItems,
    // VaryParamOfItem and VaryItemOfParam must be given the same type and mode to agree on it. A
    // trapezoid solved for its base width gets Flow, Depth, Slope, Mannings n.
    std::vector<VaryChoice> all;
    if (mode == SolveMode::Flow) {
        all.push_back({"Depth", kCodeLength});
    } else {
        all.push_back({"Flow", kCodeFlow});
        if (mode != SolveMode::Depth && mode != SolveMode::Diameter) {
            all.push_back({"Depth", kCodeLength});
        }
    }
    all.push_back({"Slope", kCodeSlope});
    switch (type) {
        case ChannelType::Rectangular:
        case ChannelType::Trapezoidal:
            all.push_back({"Mannings n", kCodeNone});
            all.push_back({"Base Width", kCodeLength2});
            break;
        case ChannelType::Triangular:
            all.push_back({"Mannings n", kCodeNone});
            break;
        case ChannelType::Circular:
            all.push_back({"Mannings n", kCodeNone});
            all.push_back({"Diameter", kCodeDiameter});
            break;
        case ChannelType::Irregular:
            // Its roughness lives in the points, and it has no single size.
            break;
    }
    // The solved input is the run's answer, not one of its steps.
    const SolveMode flowOrDepth = mode == SolveMode::Flow ? SolveMode::Flow : SolveMode::Depth;
    // Flow and Depth are kept out because their own item was already left off above. Without this
    // test they would fall through to the last choice below, and a circular channel would lose its
    // Diameter item.
    if (mode != flowOrDepth) {
        const int solved = mode == SolveMode::Slope       ? kCodeSlope
                           : mode == SolveMode::Roughness ? kCodeNone
                           : mode == SolveMode::BaseWidth ? kCodeLength2
                                                          : kCodeDiameter;
        std::erase_if(all, [solved](const VaryChoice& c) { return c.code == solved; });
    }
    return all;
}

SolveMode ModeOfFlag(bool solveForFlow) {
    return solveForFlow ? SolveMode::Flow : SolveMode::Depth;
}

}  // namespace

QStringList VaryItems(ChannelType type, SolveMode mode) {
    QStringList items;
    for (const VaryChoice& c : VaryChoices(type, mode)) {
        items.append(QString::fromLatin1(c.item));
    }
    return items;
}

int VaryParamOfItem(int item, ChannelType type, SolveMode mode) {
    const std::vector<VaryChoice> choices = VaryChoices(type, mode);
    // The 0 for an index outside the list is what chooseVary takes as no choice.
    if (item < 0 || item >= static_cast<int>(choices.size())) {
        return 0;
    }
    return choices[static_cast<std::size_t>(item)].code;
}

int VaryItemOfParam(int varyParam, ChannelType type, SolveMode mode) {
    const std::vector<VaryChoice> choices = VaryChoices(type, mode);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (choices[i].code == varyParam) {
            return static_cast<int>(i);
        }
    }
    // The list of this type and mode does not offer the code; load then opens on the first item.
    return -1;
}

QStringList VaryItems(ChannelType type, bool solveForFlow) {
    return VaryItems(type, ModeOfFlag(solveForFlow));
}

int VaryParamOfItem(int item, ChannelType type, bool solveForFlow) {
    return VaryParamOfItem(item, type, ModeOfFlag(solveForFlow));
}

// Places in the plain order of flow or depth, slope, n, size, without regard to the mode. Where a
// list offers both flow and depth the true index differs, so a selection needs the overload with
// type and mode; accept uses just the sign, to refuse an unknown code.
int VaryItemOfParam(int varyParam) {
    switch (varyParam) {
        case kCodeLength:
        case kCodeFlow:
            return 0;
        case kCodeSlope:
            return 1;
        case kCodeNone:
            return 2;
        case kCodeDiameter:
        case kCodeLength2:
            return 3;
        default:
            return -1;
    }
}

QStringList SecondYItems(bool solveForFlow) {
    return SecondYItems(ModeOfFlag(solveForFlow));
}

int SecondYOfItem(int item, bool solveForFlow) {
    return SecondYOfItem(item, ModeOfFlag(solveForFlow));
}

// "(none)" in front moves every Y item down by one, which the next two functions undo and redo.
QStringList SecondYItems(SolveMode mode) {
    return QStringList{QStringLiteral("(none)")} + GraphYItems(mode);
}

// Item 3 is Y item 2, Velocity Head, and gives column 2 + 6 - 1 = 7. Column 0 means no second
// curve.
int SecondYOfItem(int item, SolveMode mode) {
    return item <= 0 ? 0 : GraphYOfItem(item - 1, mode);
}

int SecondYItemOfColumn(int column) {
    const int item = GraphYItemOfColumn(column);
    return item < 0 ? 0 : item + 1;
}

namespace {

// The solved quantity: its Y item and its result column (1 flow, 2 depth,
// 3 slope, 4 n, 5 the size).
struct SolvedColumn {
    const char* item;
    int column;
};
// Base width and diameter share column 5, since a channel has one size at most. Depth leaves the
// switch for the final return, which also serves a value outside the enumeration.
SolvedColumn SolvedColumnOf(SolveMode mode) {
    switch (mode) {
        case SolveMode::Flow:
            return {"Flow", 1};
        case SolveMode::Depth:
            break;
        case SolveMode::Slope:
            return {"Slope", 3};
        case SolveMode::Roughness:
            return {"Mannings n", 4};
        case SolveMode::BaseWidth:
            return {"Base Width", 5};
        case SolveMode::Diameter:
            return {"Diameter", 5};
    }
    return {"Depth", 2};
}

}  // namespace

QStringList GraphYItems(bool solveForFlow) {
    return GraphYItems(ModeOfFlag(solveForFlow));
}

// Item 0 changes with the mode; the others stand in the order of the result columns from 6 on, so
// an item can't be moved or added without its column and kYItems.
QStringList GraphYItems(SolveMode mode) {
    return {QString::fromLatin1(SolvedColumnOf(mode).item),
            QStringLiteral("Velocity"),
            QStringLiteral("Velocity Head"),
            QStringLiteral("Area"),
            QStringLiteral("Wetted Perimeter"),
            QStringLiteral("Hydraulic Radius"),
            QStringLiteral("Top Width"),
            QStringLiteral("Froude No."),
            QStringLiteral("Critical Depth")};
}

// Items 1..8 plot the result columns 6..13.
constexpr int kFirstResultColumn = 6;
// Must equal the length of the list in GraphYItems, the solved quantity included; the last item,
// 8, plots column 13.
constexpr int kYItems = 9;

int GraphYOfItem(int item, bool solveForFlow) {
    return GraphYOfItem(item, ModeOfFlag(solveForFlow));
}

int GraphYOfItem(int item, SolveMode mode) {
    if (item == 0) {
        return SolvedColumnOf(mode).column;
    }
    if (item > 0 && item < kYItems) {
        return item + kFirstResultColumn - 1;
    }
    return 0;
}

// Flow or depth counts as item 0 only when it is what the mode solves. With the depth solved, 2
// gives 0 but 1 gives -1, and load falls back to the first item.
int GraphYItemOfColumn(int graphY, SolveMode mode) {
    if (graphY == SolvedColumnOf(mode).column) {
        return 0;
    }
    return graphY == 1 || graphY == 2 ? -1 : GraphYItemOfColumn(graphY);
}

// Knowing no mode, this takes both the flow and the depth column as the solved item. Column 13
// gives 13 - 6 + 1 = 8.
int GraphYItemOfColumn(int graphY) {
    if (graphY == 1 || graphY == 2) {
        return 0;
    }
    if (graphY >= kFirstResultColumn && graphY < kFirstResultColumn + kYItems - 1) {
        return graphY - kFirstResultColumn + 1;
    }
    return -1;
}

// Points into `state`, so the result lasts no longer than `state` does; null for a code that names
// no input.
Value* VariedField(ChannelState& state, int varyParam) {
    switch (varyParam) {
        case kCodeLength:
            return &state.Depth;
        case kCodeFlow:
            return &state.Flow;
        case kCodeSlope:
            return &state.Slope;
        case kCodeDiameter:
            return &state.Diameter;
        case kCodeLength2:
            return &state.BaseWidth;
        case kCodeNone:
            return &state.Mann;
        default:
            return nullptr;
    }
}

const Value* VariedField(const ChannelState& state, int varyParam) {
    // The cast lets both overloads share one switch; nothing is written, and the result is const
    // again.
    return VariedField(const_cast<ChannelState&>(state), varyParam);
}

// The depth is shown with a fixed number of decimals, the other quantities with significant
// digits.
bool VariedShownByDecimals(int varyParam) {
    return varyParam == kCodeLength;
}

namespace {

// A graph always runs 200 steps.
constexpr double kGraphSteps = 200.0;

// Whether a run from lo to hi by step reaches its values: the sweep adds the
// step again and again, and each sum is rounded to the doubles near the
// larger end, at most half their spacing off. Over every step of the run
// that may add up to no more than a hundredth of a step, so the run has the
// rows asked for at the values asked for.
bool StepsHeld(double lo, double hi, double step) {
    // One step is added because the sum may go past the larger end by up to that much before the
    // run stops.
    const double largest = std::max(std::fabs(lo), std::fabs(hi)) + step;
    const double spacing = std::nextafter(largest, HUGE_VAL) - largest;
    const double steps = std::ceil(RangeSteps(lo, hi, step));
    // From 0 to 2 by 0.1 the spacing near 2.1 is about 4.4E-16, and 20 steps drift by 4.4E-15 at
    // most, far below 0.001. From 1E15 to 1E15 + 1 by 0.05 the spacing is 0.125, more than the
    // step itself, and the run is refused. Where `largest` overflows, the spacing is not finite
    // and the run is refused too.
    return std::isfinite(spacing) && steps * spacing / 2.0 <= step / 100.0;
}

// More decimals than a table's steps are ever written with.
constexpr int kMaxStepDecimals = 15;

// The fewest decimals that write the number of `text` again: 1 for "7.50",
// 3 for "1E-3"; 0 for a text that is no number, or one that needs more.
int NeededDecimals(const NumberTexts& numbers, const QString& text) {
    const std::optional<double> x = numbers.read(text);
    if (!x) {
        return 0;
    }
    for (int d = 0; d <= kMaxStepDecimals; ++d) {
        // Compares the number read back, not the text, so trailing zeros don't count: 7.5 fails
        // with no decimals and matches with one.
        if (numbers.read(numbers.numberText(*x, d)) == *x) {
            return d;
        }
    }
    return 0;
}

}  // namespace

RunSettingsModel::RunSettingsModel(RunKind kind, const ChannelState& channel, RunDefinition& run,
                                   NumberTexts numbers)
    : kind_(kind), state_(channel), run_(run), numbers_(std::move(numbers)) {}

QString RunSettingsModel::caption() const {
    return kind_ == RunKind::Table ? QStringLiteral("Table Settings")
                                   : QStringLiteral("Graph Settings");
}

QString RunSettingsModel::solveForCaption() const {
    return QString::fromLatin1(SolveModeCaption(ModeOf(state_)));
}

// Takes a value as the state stores it, while `formatted` takes one already converted for display.
QString RunSettingsModel::shown(const Value& internal, int varyParam) const {
    return formatted(state_.displayed(internal, varyParam), varyParam);
}

QString RunSettingsModel::formatted(const Value& display, int varyParam) const {
    return VariedShownByDecimals(varyParam) ? numbers_.FormatDec(display, 1.0, state_.EngDigs)
                                            : numbers_.FormatSig(display, 1.0, state_.SigDigs);
}

void RunSettingsModel::load() {
    const SolveMode mode = ModeOf(state_);
    varyItems_ = VaryItems(state_.ChanType, mode);
    yItems_ = kind_ == RunKind::Graph ? GraphYItems(mode) : QStringList();
    secondYItems_ = kind_ == RunKind::Graph ? SecondYItems(mode) : QStringList();
    // Going through the item carries the solved quantity over between flow and depth: a stored
    // flow column 1 opens as depth column 2 when the depth is now solved.
    secondY_ = kind_ == RunKind::Graph ? SecondYOfItem(SecondYItemOfColumn(run_.SecondY), mode) : 0;

    // A code the list does not offer (none stored yet) opens on the first item.
    int item = VaryItemOfParam(run_.VaryParam, state_.ChanType, mode);
    if (item < 0 || item >= varyItems_.size()) {
        item = 0;
    }
    // In run_ this changes only VaryParam, so the stored limits and increment are still there to
    // be proposed below.
    chooseVary(item);
    // The stored range replaces the defaults just written, shown with the
    // quantity code the selection left.
    propose(min_, proposedMin_, run_.VaryMin);
    propose(max_, proposedMax_, run_.VaryMax);
    if (kind_ == RunKind::Table) {
        propose(increment_, proposedIncrement_, run_.VaryIncrement);
    }

    if (kind_ == RunKind::Graph) {
        int y = GraphYItemOfColumn(run_.GraphY, ModeOf(state_));
        if (y < 0) {
            y = 0;
        }
        chooseY(y);
    }
}

// Selects the quantity to vary and replaces the range texts with its defaults, so anything typed
// before is lost. An item outside the list changes nothing.
void RunSettingsModel::chooseVary(int item) {
    const int code = VaryParamOfItem(item, state_.ChanType, ModeOf(state_));
    if (code == 0) {
        return;
    }
    varyIndex_ = item;
    // Must be set before the proposals below, since propose converts and formats by this code.
    run_.VaryParam = code;

    // Defaults taken from the state are proposed at their exact values and
    // shown as the dialog shows that input; the written ones keep their own
    // texts and stand for the numbers they show.
    const double factor = state_.factor(code);
    const Value zero(0.0);
    switch (code) {
        case kCodeLength:
            if (state_.ChanType == ChannelType::Irregular) {
                propose(min_, proposedMin_,
                        Value(MinElevation(state_.IrregTableEng, state_.IrregCount)));
            } else {
                proposeText(min_, proposedMin_, QStringLiteral("0"), zero);
            }
            propose(max_, proposedMax_, state_.Depth);
            break;
        case kCodeFlow:
        case kCodeDiameter:
        case kCodeLength2:
            proposeText(min_, proposedMin_, QStringLiteral("0"), zero);
            // Not null here: the three codes of this case all have a field.
            propose(max_, proposedMax_, *VariedField(state_, code));
            break;
        case kCodeSlope:
            proposeText(min_, proposedMin_, QStringLiteral("0"), zero);
            // The text is in display units, so the factor brings its number to internal ones.
            // While the text is unchanged its value comes from the proposal, so it doesn't matter
            // that the period may not be the region's decimal symbol.
            proposeText(max_, proposedMax_, QStringLiteral("0.20"), Value(0.20 * factor));
            break;
        case kCodeNone:
            proposeText(min_, proposedMin_, numbers_.exactText(0.01), Value(0.01 * factor));
            proposeText(max_, proposedMax_, numbers_.exactText(0.05), Value(0.05 * factor));
            break;
        default:
            break;
    }

    if (kind_ == RunKind::Table) {
        // A twentieth of the range proposed, shown as rounded as the range.
        const Value& lo = proposedMin_.internal;
        const Value& hi = proposedMax_.internal;
        propose(increment_, proposedIncrement_,
                lo.kind() == Value::Kind::Number && hi.kind() == Value::Kind::Number
                    ? Value(RangePart(lo.number(), hi.number(), 20.0))
                    : Value::Blank());
    }
    unitLabel_ = UnitLabelText(state_, code);
}

void RunSettingsModel::propose(QString& text, Proposal& proposal, const Value& internal) {
    proposeText(text, proposal, shown(internal, run_.VaryParam), internal);
}

// Sets the text and its proposal together. Later the two texts are compared to tell whether the
// user has changed the field, so a default must not be written to the text alone.
void RunSettingsModel::proposeText(QString& text, Proposal& proposal, const QString& shownText,
                                   const Value& internal) {
    text = shownText;
    proposal.text = shownText;
    proposal.internal = internal;
}

std::optional<double> RunSettingsModel::displayValue(const QString& text,
                                                     const Proposal& proposal) const {
    // A depth of 1.23456 shown as "1.23" still counts as 1.23456 until the text differs. A
    // proposal that holds no number has nothing to stand for, so its text is read like a typed
    // one.
    if (text == proposal.text && proposal.internal.kind() == Value::Kind::Number) {
        return state_.displayed(proposal.internal, run_.VaryParam).number();
    }
    return numbers_.read(text);
}

// The counterpart of displayValue for storing: an unchanged text gives its internal value
// directly, without a trip through display units, and a typed number is multiplied by the factor
// of the varied quantity.
std::optional<double> RunSettingsModel::internalValue(const QString& text,
                                                      const Proposal& proposal) const {
    if (text == proposal.text && proposal.internal.kind() == Value::Kind::Number) {
        return proposal.internal.number();
    }
    const std::optional<double> typed = numbers_.read(text);
    if (!typed) {
        return std::nullopt;
    }
    return *typed * state_.factor(run_.VaryParam);
}

// Writes the column to run_ at once, unlike chooseSecondY, whose choice waits in secondY_ until
// accept.
void RunSettingsModel::chooseY(int item) {
    if (kind_ != RunKind::Graph) {
        return;
    }
    const int column = GraphYOfItem(item, ModeOf(state_));
    if (column == 0) {
        return;
    }
    yIndex_ = item;
    run_.GraphY = column;
}

void RunSettingsModel::chooseSecondY(int item) {
    // The list is filled by load, so before that any item is refused.
    if (kind_ != RunKind::Graph || item < 0 || item >= secondYItems_.size()) {
        return;
    }
    secondY_ = SecondYOfItem(item, ModeOf(state_));
}

// Returns the first problem found, judged in display units as the user sees them. The texts must
// prove to be numbers before they are compared, and the increment must be positive before the
// range is divided by it.
RangeProblem RunSettingsModel::problem() const {
    const std::optional<double> lo = displayValue(min_, proposedMin_);
    const std::optional<double> hi = displayValue(max_, proposedMax_);
    if (!lo) {
        return RangeProblem::MinNotANumber;
    }
    if (!hi) {
        return RangeProblem::MaxNotANumber;
    }
    if (kind_ == RunKind::Table) {
        const std::optional<double> step = displayValue(increment_, proposedIncrement_);
        if (!step) {
            return RangeProblem::IncrementNotANumber;
        }
        // The comparisons are written negated so that a NaN, which compares false with everything,
        // is refused as well.
        if (!(*step > 0.0)) {
            return RangeProblem::IncrementNotPositive;
        }
        if (!(*hi > *lo)) {
            return RangeProblem::MaxNotAboveMin;
        }
        if (!(RangeSteps(*lo, *hi, *step) <= kMaxTableSteps)) {
            return RangeProblem::TooManySteps;
        }
        return StepsHeld(*lo, *hi, *step) ? RangeProblem::None : RangeProblem::StepsLost;
    }
    if (!(*hi > *lo)) {
        return RangeProblem::MaxNotAboveMin;
    }
    // A graph has no increment field, so its fixed step is tested instead.
    return StepsHeld(*lo, *hi, RangePart(*lo, *hi, kGraphSteps)) ? RangeProblem::None
                                                                 : RangeProblem::StepsLost;
}

// Stores nothing in run_ when it refuses. The values below are dereferenced unchecked, so
// okEnabled must be false while a text is not a number.
bool RunSettingsModel::accept() {
    if (!okEnabled() || VaryItemOfParam(run_.VaryParam) < 0) {
        return false;
    }
    run_.SettingsCancelled = false;
    run_.VaryMin = Value(*internalValue(min_, proposedMin_));
    run_.VaryMax = Value(*internalValue(max_, proposedMax_));
    if (kind_ == RunKind::Table) {
        run_.VaryIncrement = Value(*internalValue(increment_, proposedIncrement_));
        // Each row is the minimum plus whole steps, so both texts count: a minimum of "0.5" and an
        // increment of "0.25" need 1 and 2 decimals, and the rows get 2.
        run_.StepDecimals =
            std::max(NeededDecimals(numbers_, min_), NeededDecimals(numbers_, increment_));
    } else {
        // Uses the limits just stored, so it must follow them; 0 to 10 gives a step of 10 / 200 =
        // 0.05.
        run_.VaryIncrement =
            Value(RangePart(run_.VaryMin.number(), run_.VaryMax.number(), kGraphSteps));
        run_.SecondY = secondY_;
    }
    return true;
}

// Sets the flag alone: VaryParam and GraphY in run_ keep what was last chosen, while the range
// keeps its stored values.
void RunSettingsModel::cancel() {
    run_.SettingsCancelled = true;
}

}  // namespace hydrolark

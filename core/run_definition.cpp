#include "core/run_definition.h"

#include <algorithm>
#include <cmath>

#include "core/field_texts.h"

namespace hydrolark {

double RangeSteps(double lo, double hi, double step) {
    const double span = hi - lo;
    if (std::isfinite(span) || !std::isfinite(lo) || !std::isfinite(hi)) {
        return span / step;
    }
    // A span beyond the doubles: its halves are not.
    return (hi / 2.0 - lo / 2.0) / step * 2.0;
}

double RangePart(double lo, double hi, double parts) {
    const double span = hi - lo;
    if (std::isfinite(span) || !std::isfinite(lo) || !std::isfinite(hi)) {
        return span / parts;
    }
    return hi / parts - lo / parts;
}

void StartRun(const ChannelState& state, RunDefinition& run, RunKind kind) {
    if (state.SolveForFlow) {
        run.VaryParam = kCodeLength;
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
        run.GraphY = state.SolveForFlow ? 1 : 2;
    }
    run.SecondY = 0;
}

QStringList VaryItems(ChannelType type, bool solveForFlow) {
    QStringList items{solveForFlow ? QStringLiteral("Depth") : QStringLiteral("Flow"),
                      QStringLiteral("Slope")};
    switch (type) {
        case ChannelType::Rectangular:
        case ChannelType::Trapezoidal:
            items << QStringLiteral("Mannings n") << QStringLiteral("Base Width");
            break;
        case ChannelType::Triangular:
            items << QStringLiteral("Mannings n");
            break;
        case ChannelType::Circular:
            items << QStringLiteral("Mannings n") << QStringLiteral("Diameter");
            break;
        case ChannelType::Irregular:
            // Its roughness lives in the points, and it has no single size.
            break;
    }
    return items;
}

int VaryParamOfItem(int item, ChannelType type, bool solveForFlow) {
    if (item < 0 || item >= VaryItems(type, solveForFlow).size()) {
        return 0;
    }
    switch (item) {
        case 0:
            return solveForFlow ? kCodeLength : kCodeFlow;
        case 1:
            return kCodeSlope;
        case 2:
            return kCodeNone;
        default:
            return type == ChannelType::Circular ? kCodeDiameter : kCodeLength2;
    }
}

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
    return QStringList{QStringLiteral("(none)")} + GraphYItems(solveForFlow);
}

int SecondYOfItem(int item, bool solveForFlow) {
    return item <= 0 ? 0 : GraphYOfItem(item - 1, solveForFlow);
}

int SecondYItemOfColumn(int column) {
    const int item = GraphYItemOfColumn(column);
    return item < 0 ? 0 : item + 1;
}

QStringList GraphYItems(bool solveForFlow) {
    return {solveForFlow ? QStringLiteral("Flow") : QStringLiteral("Depth"),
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
constexpr int kYItems = 9;

int GraphYOfItem(int item, bool solveForFlow) {
    if (item == 0) {
        return solveForFlow ? 1 : 2;
    }
    if (item > 0 && item < kYItems) {
        return item + kFirstResultColumn - 1;
    }
    return 0;
}

int GraphYItemOfColumn(int graphY) {
    if (graphY == 1 || graphY == 2) {
        return 0;
    }
    if (graphY >= kFirstResultColumn && graphY < kFirstResultColumn + kYItems - 1) {
        return graphY - kFirstResultColumn + 1;
    }
    return -1;
}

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
    return VariedField(const_cast<ChannelState&>(state), varyParam);
}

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
    const double largest = std::max(std::fabs(lo), std::fabs(hi)) + step;
    const double spacing = std::nextafter(largest, HUGE_VAL) - largest;
    const double steps = std::ceil(RangeSteps(lo, hi, step));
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
    return state_.SolveForFlow ? QStringLiteral("Solve for Flow")
                               : QStringLiteral("Solve for Depth");
}

QString RunSettingsModel::shown(const Value& internal, int varyParam) const {
    return formatted(state_.displayed(internal, varyParam), varyParam);
}

QString RunSettingsModel::formatted(const Value& display, int varyParam) const {
    return VariedShownByDecimals(varyParam) ? numbers_.FormatDec(display, 1.0, state_.EngDigs)
                                            : numbers_.FormatSig(display, 1.0, state_.SigDigs);
}

void RunSettingsModel::load() {
    varyItems_ = VaryItems(state_.ChanType, state_.SolveForFlow);
    yItems_ = kind_ == RunKind::Graph ? GraphYItems(state_.SolveForFlow) : QStringList();
    secondYItems_ = kind_ == RunKind::Graph ? SecondYItems(state_.SolveForFlow) : QStringList();
    secondY_ = kind_ == RunKind::Graph
                   ? SecondYOfItem(SecondYItemOfColumn(run_.SecondY), state_.SolveForFlow)
                   : 0;

    // A code the list does not offer (none stored yet) opens on the first item.
    int item = VaryItemOfParam(run_.VaryParam);
    if (item < 0 || item >= varyItems_.size()) {
        item = 0;
    }
    chooseVary(item);
    // The stored range replaces the defaults just written, shown with the
    // quantity code the selection left.
    propose(min_, proposedMin_, run_.VaryMin);
    propose(max_, proposedMax_, run_.VaryMax);
    if (kind_ == RunKind::Table) {
        propose(increment_, proposedIncrement_, run_.VaryIncrement);
    }

    if (kind_ == RunKind::Graph) {
        int y = GraphYItemOfColumn(run_.GraphY);
        if (y < 0) {
            y = 0;
        }
        chooseY(y);
    }
}

void RunSettingsModel::chooseVary(int item) {
    const int code = VaryParamOfItem(item, state_.ChanType, state_.SolveForFlow);
    if (code == 0) {
        return;
    }
    varyIndex_ = item;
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
            propose(max_, proposedMax_, *VariedField(state_, code));
            break;
        case kCodeSlope:
            proposeText(min_, proposedMin_, QStringLiteral("0"), zero);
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

void RunSettingsModel::proposeText(QString& text, Proposal& proposal, const QString& shownText,
                                   const Value& internal) {
    text = shownText;
    proposal.text = shownText;
    proposal.internal = internal;
}

std::optional<double> RunSettingsModel::displayValue(const QString& text,
                                                     const Proposal& proposal) const {
    if (text == proposal.text && proposal.internal.kind() == Value::Kind::Number) {
        return state_.displayed(proposal.internal, run_.VaryParam).number();
    }
    return numbers_.read(text);
}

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

void RunSettingsModel::chooseY(int item) {
    if (kind_ != RunKind::Graph) {
        return;
    }
    const int column = GraphYOfItem(item, state_.SolveForFlow);
    if (column == 0) {
        return;
    }
    yIndex_ = item;
    run_.GraphY = column;
}

void RunSettingsModel::chooseSecondY(int item) {
    if (kind_ != RunKind::Graph || item < 0 || item >= secondYItems_.size()) {
        return;
    }
    secondY_ = SecondYOfItem(item, state_.SolveForFlow);
}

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
    return StepsHeld(*lo, *hi, RangePart(*lo, *hi, kGraphSteps)) ? RangeProblem::None
                                                                 : RangeProblem::StepsLost;
}

bool RunSettingsModel::accept() {
    if (!okEnabled() || VaryItemOfParam(run_.VaryParam) < 0) {
        return false;
    }
    run_.SettingsCancelled = false;
    run_.VaryMin = Value(*internalValue(min_, proposedMin_));
    run_.VaryMax = Value(*internalValue(max_, proposedMax_));
    if (kind_ == RunKind::Table) {
        run_.VaryIncrement = Value(*internalValue(increment_, proposedIncrement_));
        run_.StepDecimals =
            std::max(NeededDecimals(numbers_, min_), NeededDecimals(numbers_, increment_));
    } else {
        run_.VaryIncrement =
            Value(RangePart(run_.VaryMin.number(), run_.VaryMax.number(), kGraphSteps));
        run_.SecondY = secondY_;
    }
    return true;
}

void RunSettingsModel::cancel() {
    run_.SettingsCancelled = true;
}

}  // namespace hydrolark

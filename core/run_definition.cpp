#include "core/run_definition.h"

#include <algorithm>
#include <cmath>

#include "core/field_texts.h"

namespace hydrolark {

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
                            ? Value((run.VaryMax.number() - run.VaryMin.number()) / steps)
                            : Value::Blank();
    if (kind == RunKind::Graph) {
        run.GraphY = state.SolveForFlow ? 1 : 2;
    }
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
    const double steps = std::ceil((hi - lo) / step);
    return std::isfinite(spacing) && steps * spacing / 2.0 <= step / 100.0;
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

    // A code the list does not offer (none stored yet) opens on the first item.
    int item = VaryItemOfParam(run_.VaryParam);
    if (item < 0 || item >= varyItems_.size()) {
        item = 0;
    }
    chooseVary(item);
    // The stored range replaces the defaults just written, shown with the
    // quantity code the selection left.
    min_ = shown(run_.VaryMin, run_.VaryParam);
    max_ = shown(run_.VaryMax, run_.VaryParam);
    if (kind_ == RunKind::Table) {
        increment_ = shown(run_.VaryIncrement, run_.VaryParam);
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

    switch (code) {
        case kCodeLength:
            min_ = state_.ChanType == ChannelType::Irregular
                       ? shown(Value(MinElevation(state_.IrregTableEng, state_.IrregCount)), code)
                       : QStringLiteral("0");
            max_ = shown(state_.Depth, code);
            break;
        case kCodeFlow:
            min_ = QStringLiteral("0");
            max_ = shown(state_.Flow, code);
            break;
        case kCodeSlope:
            min_ = QStringLiteral("0");
            max_ = QStringLiteral("0.20");
            break;
        case kCodeDiameter:
            min_ = QStringLiteral("0");
            max_ = shown(state_.Diameter, code);
            break;
        case kCodeLength2:
            min_ = QStringLiteral("0");
            max_ = shown(state_.BaseWidth, code);
            break;
        case kCodeNone:
            min_ = numbers_.exactText(0.01);
            max_ = numbers_.exactText(0.05);
            break;
        default:
            break;
    }

    if (kind_ == RunKind::Table) {
        // Read back from the texts, so the increment matches what is shown.
        const std::optional<double> lo = numbers_.read(min_);
        const std::optional<double> hi = numbers_.read(max_);
        if (lo && hi) {
            increment_ = formatted(Value((*hi - *lo) / 20.0), code);
        } else {
            increment_.clear();
        }
    }
    unitLabel_ = UnitLabelText(state_, code);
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

RangeProblem RunSettingsModel::problem() const {
    const std::optional<double> lo = numbers_.read(min_);
    const std::optional<double> hi = numbers_.read(max_);
    if (!lo) {
        return RangeProblem::MinNotANumber;
    }
    if (!hi) {
        return RangeProblem::MaxNotANumber;
    }
    if (kind_ == RunKind::Table) {
        const std::optional<double> step = numbers_.read(increment_);
        if (!step) {
            return RangeProblem::IncrementNotANumber;
        }
        if (!(*step > 0.0)) {
            return RangeProblem::IncrementNotPositive;
        }
        if (!(*hi > *lo)) {
            return RangeProblem::MaxNotAboveMin;
        }
        if (!((*hi - *lo) / *step <= kMaxTableSteps)) {
            return RangeProblem::TooManySteps;
        }
        return StepsHeld(*lo, *hi, *step) ? RangeProblem::None : RangeProblem::StepsLost;
    }
    if (!(*hi > *lo)) {
        return RangeProblem::MaxNotAboveMin;
    }
    return StepsHeld(*lo, *hi, (*hi - *lo) / kGraphSteps) ? RangeProblem::None
                                                          : RangeProblem::StepsLost;
}

bool RunSettingsModel::accept() {
    if (!okEnabled() || VaryItemOfParam(run_.VaryParam) < 0) {
        return false;
    }
    const double factor = state_.factor(run_.VaryParam);
    run_.SettingsCancelled = false;
    run_.VaryMin = Value(*numbers_.read(min_) * factor);
    run_.VaryMax = Value(*numbers_.read(max_) * factor);
    if (kind_ == RunKind::Table) {
        run_.VaryIncrement = Value(*numbers_.read(increment_) * factor);
    } else {
        run_.VaryIncrement = Value((run_.VaryMax.number() - run_.VaryMin.number()) / 200.0);
    }
    return true;
}

void RunSettingsModel::cancel() {
    run_.SettingsCancelled = true;
}

}  // namespace hydrolark

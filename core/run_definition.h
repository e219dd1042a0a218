#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/number_texts.h"
#include "engine/channel_state.h"
#include "model/solve_mode.h"

// The run definition of a parametric table or graph: which input steps, over
// which range, and what a graph plots. The settings dialogs and the command
// line bind to exactly this, so every rule of the dialogs lives here.
namespace hydrolark {

enum class RunKind { Table, Graph };

// What a run varies and plots. The range is in internal units.
struct RunDefinition {
    int VaryParam = 0;  // the quantity code of the varied input
    Value VaryMin;
    Value VaryMax;
    Value VaryIncrement;
    // The decimals a table's values are written with: those the texts of its
    // minimum and increment need ("7.5": 1), so that its steps read as taken.
    int StepDecimals = 0;
    int GraphY = 0;   // the result column a graph plots
    int SecondY = 0;  // the column of a graph's second line, on a right-hand axis; 0 for none
    bool SettingsCancelled = false;
};

// The Table and Graph commands reset the definition before showing their
// settings: the given depth (or flow) is varied from 0, or from the lowest
// point of an irregular section, up to its current value, in 20 steps for a
// table and 100 for a graph; a graph plots the solved-for quantity, and one
// line until a second result is chosen.
void StartRun(const ChannelState& channel, RunDefinition& run, RunKind kind);

// The inputs that may be varied, in list order ("Depth" or "Flow" first).
QStringList VaryItems(ChannelType type, bool solveForFlow);
// The quantity code of a Vary item; 0 for an index outside the list.
int VaryParamOfItem(int item, ChannelType type, bool solveForFlow);
// The Vary item of a quantity code; -1 for a code that is never varied.
int VaryItemOfParam(int varyParam);
// The same for every mode: a design varies the flow, the depth and the
// inputs of the type but the solved one (and the depth of a pipe designed
// at a depth ratio).
QStringList VaryItems(ChannelType type, SolveMode mode);
int VaryParamOfItem(int item, ChannelType type, SolveMode mode);
int VaryItemOfParam(int varyParam, ChannelType type, SolveMode mode);

// The Y list of the graph settings, "Flow" or "Depth" first.
QStringList GraphYItems(bool solveForFlow);
// The result column a Y item plots; 0 for an index outside the list.
int GraphYOfItem(int item, bool solveForFlow);
// The same for every mode: a design's first item is its solved input.
QStringList GraphYItems(SolveMode mode);
int GraphYOfItem(int item, SolveMode mode);
// The Y item of a result column in the mode: 0 for its solved quantity's.
int GraphYItemOfColumn(int graphY, SolveMode mode);
QStringList SecondYItems(SolveMode mode);
int SecondYOfItem(int item, SolveMode mode);
// The Y item of a result column; -1 for a column that is never plotted.
int GraphYItemOfColumn(int graphY);

// The Second Y list of the graph settings: "(none)", then the Y list's
// items. The second result is drawn on a right-hand axis.
QStringList SecondYItems(bool solveForFlow);
// The result column of a Second Y item; 0 for "(none)" and for an index
// outside the list.
int SecondYOfItem(int item, bool solveForFlow);
// The Second Y item of a result column: 0 ("(none)") for 0 and for a column
// that is never plotted.
int SecondYItemOfColumn(int column);

// The field of the state that a quantity code varies; nullptr for a code
// that is never varied (0, 5, 6 or anything else).
Value* VariedField(ChannelState& state, int varyParam);
const Value* VariedField(const ChannelState& state, int varyParam);
// Depths (and water-surface elevations) show with EngDigs decimals, every
// other varied input with SigDigs significant digits.
bool VariedShownByDecimals(int varyParam);

// A table may have at most this many steps after its first value.
inline constexpr double kMaxTableSteps = 10000.0;

// (hi - lo) / step, the number of steps of a range, and (hi - lo) / parts,
// one part of it: the span of a range as wide as -1e308..1e308 is beyond
// the doubles, while its halves and its steps are not.
double RangeSteps(double lo, double hi, double step);
double RangePart(double lo, double hi, double parts);

// Why the settings keep OK disabled; the dialogs show no message, the
// command line words it.
enum class RangeProblem {
    None,
    MinNotANumber,
    MaxNotANumber,
    IncrementNotANumber,  // table only
    IncrementNotPositive,
    MaxNotAboveMin,
    TooManySteps,  // more than kMaxTableSteps
    StepsLost,     // the values are too large for their steps: rounding would eat them
};

// The model of the table and graph settings dialogs. It holds the dialog's
// texts and mirrors its handlers; the window copies the texts to and from
// its controls. The Vary and Y choices reach the run the moment they are
// made (so Cancel keeps them); the range is written only by accept().
//
// The minimum, maximum and increment the model proposes (the stored range,
// or the defaults of a Vary choice) are shown rounded, but each keeps the
// exact value behind its text: while a text is left as proposed, the checks
// and OK use that value, so a run proposed up to the current depth ends on
// it rather than on its rounding. A text the user changed is read as typed.
class RunSettingsModel {
  public:
    RunSettingsModel(RunKind kind, const ChannelState& channel, RunDefinition& run,
                     NumberTexts numbers);

    // Fills the lists, selects the stored Vary and Y items and shows the
    // stored range in display units.
    void load();
    // The user chose a Vary item: defaults of that input, an increment of a
    // twentieth of the range, its unit label. An index outside the list is
    // ignored.
    void chooseVary(int item);
    // The user chose a Y item (graph). An index outside the list is ignored.
    void chooseY(int item);
    // The graph's second result as chosen so far, a result column or 0 for
    // none. load() shows the run's; unlike the Y choice it reaches the run
    // only by accept(), so Cancel leaves the graph's second line as it was.
    int secondY() const { return secondY_; }
    // The user chose a Second Y item (graph). An index outside the list is
    // ignored.
    void chooseSecondY(int item);

    void setMinText(const QString& text) { min_ = text; }
    void setMaxText(const QString& text) { max_ = text; }
    void setIncrementText(const QString& text) { increment_ = text; }

    // Whether OK may be pressed: numbers, a range that rises and, for a
    // table, a positive increment of at most 10000 steps; and steps that the
    // numbers of the range can hold (1e15 to 1e15 + 0.1 by 0.01 cannot: a
    // double near 1e15 moves in eighths, and the run would give one row).
    bool okEnabled() const { return problem() == RangeProblem::None; }
    // The first rule the texts break, in the order above.
    RangeProblem problem() const;
    // OK: stores the range in internal units; a graph always gets 200
    // steps. Does nothing and returns false while OK is disabled.
    bool accept();
    // Cancel: only marks the settings as cancelled.
    void cancel();

    RunKind kind() const { return kind_; }
    QString caption() const;          // "Table Settings" / "Graph Settings"
    QString solveForCaption() const;  // "Solve for Flow" / "Solve for Depth"
    const QStringList& varyItems() const { return varyItems_; }
    const QStringList& yItems() const { return yItems_; }
    const QStringList& secondYItems() const { return secondYItems_; }
    int secondYIndex() const { return SecondYItemOfColumn(secondY_); }
    int varyIndex() const { return varyIndex_; }
    int yIndex() const { return yIndex_; }
    const QString& minText() const { return min_; }
    const QString& maxText() const { return max_; }
    const QString& incrementText() const { return increment_; }
    const QString& unitLabel() const { return unitLabel_; }

  private:
    // A text the model proposed and the exact internal value it stands for.
    struct Proposal {
        QString text;
        Value internal = Value::Blank();
    };
    // Proposes `internal` (the varied input's internal units) in `text`.
    void propose(QString& text, Proposal& proposal, const Value& internal);
    // Proposes a default written as `shownText`, standing for `internal`.
    void proposeText(QString& text, Proposal& proposal, const QString& shownText,
                     const Value& internal);
    // The number a text stands for, in display units or internal units: the
    // exact proposed value while the text is as proposed, else the text read.
    std::optional<double> displayValue(const QString& text, const Proposal& proposal) const;
    std::optional<double> internalValue(const QString& text, const Proposal& proposal) const;

    // A value of the varied input shown as the dialog shows it.
    QString shown(const Value& internal, int varyParam) const;
    // A value already in display units, formatted as the dialog shows it.
    QString formatted(const Value& display, int varyParam) const;

    RunKind kind_;
    const ChannelState& state_;
    RunDefinition& run_;
    NumberTexts numbers_;
    QStringList varyItems_;
    QStringList yItems_;
    QStringList secondYItems_;
    int secondY_ = 0;
    int varyIndex_ = -1;
    int yIndex_ = -1;
    QString min_;
    QString max_;
    QString increment_;
    Proposal proposedMin_;
    Proposal proposedMax_;
    Proposal proposedIncrement_;
    QString unitLabel_;
};

}  // namespace hydrolark

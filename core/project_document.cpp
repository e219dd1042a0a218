/*
 * Keeps one project's input texts, solver state, file name and shown results in step. A setter
 * typically changes the texts or state, marks the project as changed where an input text differs,
 * and ends in calculate(). That either solves at once or, while deferred_ is above zero, only
 * notes in pending_ that a calculation is due. A change of solve mode first settles such a waiting
 * calculation under the old mode, because the mode decides which text is computed and which is
 * input. Opening and saving adopt the new file name only after the file operation succeeded.
 */
#include "core/project_document.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace hydrolark {

namespace {

constexpr char kUntitled[] = "Untitled";

// The input texts whose change counts as an edit: the computed field is
// the program's, and the project name is no input.
std::array<QString, 7> InputTextsOf(const FieldTexts& t, bool solveForFlow) {
    // The first entry is whichever of depth and flow is given, so a newly computed result does not
    // count as an edit.
    return {solveForFlow ? t.tbDepth : t.tbFlow,
            t.tbMann,
            t.tbSlope,
            t.tbDiameter,
            t.tbBaseWidth,
            t.tbSSR,
            t.tbSSL};
}

// Rows and columns are compared from 1; index 0 takes no part. The clamp keeps the loop inside the
// table whatever count the texts carry.
bool PointsDiffer(const FieldTexts& a, const FieldTexts& b) {
    if (a.IrregCount != b.IrregCount) {
        return true;
    }
    const int count = std::clamp(a.IrregCount, 0, kMaxFilePoints);
    for (int i = 1; i <= count; ++i) {
        for (int c = 1; c < kIrregCols; ++c) {
            if (a.IrregTable[i][c] != b.IrregTable[i][c]) {
                return true;
            }
        }
    }
    return false;
}

// The folder of `path` with its separator, as the dialogs want it.
QString FolderOf(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    // A file directly under the root has the folder "/", which must not become "//".
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

}  // namespace

ProjectDocument::ProjectDocument(NumberTexts numbers) : numbers_(std::move(numbers)) {
    // An empty project shows blank results: nothing to calculate yet.
    const OneCalculation none(*this);
    // newProject() ends in calculate(), which leaves pending_ set while calculations are held
    // back. Clearing it before `none` goes out of scope drops that request.
    newProject();
    pending_ = false;
}

QString ProjectDocument::filePath() const {
    return filePath_;
}

QString ProjectDocument::fileTitle() const {
    return fileTitle_;
}

QString ProjectDocument::userPath() const {
    return userPath_;
}

void ProjectDocument::setUserPath(const QString& folder) {
    userPath_ = folder;
}

QString ProjectDocument::windowTitle() const {
    return QStringLiteral("Hydrolark - ") + fileTitle();
}

bool ProjectDocument::isUntitled() const {
    return fileTitle_ == QLatin1String(kUntitled);
}

InputField ProjectDocument::computedField() const {
    return SolvedField(ModeOf(state_));
}

bool ProjectDocument::isComputed(InputField field) const {
    return IsComputedField(ModeOf(state_), field);
}

// Runs `edit` once and compares the input texts and section points before and after. An edit that
// alters none of them leaves dataChanged_ as it was. It does not calculate; that is left to the
// caller.
template <typename Edit>
bool ProjectDocument::editInputs(Edit edit) {
    const auto before = InputTextsOf(texts_, state_.SolveForFlow);
    const FieldTexts pointsBefore = texts_;
    edit();
    const bool changed =
        before != InputTextsOf(texts_, state_.SolveForFlow) || PointsDiffer(pointsBefore, texts_);
    if (changed) {
        dataChanged_ = true;
    }
    return changed;
}

bool ProjectDocument::setInputText(InputField field, const QString& text) {
    // A computed field is refused because the next solve would overwrite it. An unchanged text
    // returns early and costs no solve.
    if (isComputed(field) || FieldText(texts_, field) == text) {
        return false;
    }
    FieldText(texts_, field) = text;
    dataChanged_ = true;
    calculate();
    return true;
}

bool ProjectDocument::setProjectName(const QString& name) {
    if (texts_.tbProjName == name) {
        return false;
    }
    texts_.tbProjName = name;
    dataChanged_ = true;
    return true;
}

bool ProjectDocument::tidyInputs() {
    bool changed = editInputs([this] { TidyInputs(texts_, state_, numbers_); });
    // A design's given depth and its depth ratio are inputs too.
    if (state_.Design) {
        // editInputs does not cover these two: unless the flow is solved for, InputTextsOf takes
        // the flow instead of the depth, and it never holds the depth ratio. A null entry marks a
        // text that is not an input in this design.
        for (QString* text :
             {isComputed(InputField::Depth) ? nullptr : &texts_.tbDepth,
              state_.Design == DesignFor::Diameter ? &texts_.tbDepthRatio : nullptr}) {
            if (text == nullptr) {
                continue;
            }
            const QString tidy = LeadingZero(numbers_, *text);
            if (tidy != *text) {
                *text = tidy;
                changed = true;
                dataChanged_ = true;
            }
        }
    }
    if (changed) {
        calculate();
    }
    return changed;
}

void ProjectDocument::newProject() {
    ResetFormTexts(texts_, state_);
    // Path and title get the same word, so saveQuestion() reads "Save changes to Untitled?".
    filePath_ = QLatin1String(kUntitled);
    fileTitle_ = QLatin1String(kUntitled);
    dataChanged_ = false;
    calculate();
}

FileStatus ProjectDocument::open(const QString& path, QString* reason) {
    const FileStatus status = FileOpen(path, texts_, state_, numbers_, reason);
    if (status != FileStatus::Ok) {
        return status;
    }
    takeFileName(path);
    // Cleared before tidyInputs(), so a file whose texts had to be tidied counts as changed right
    // after opening.
    dataChanged_ = false;
    calculate();
    tidyInputs();
    return FileStatus::Ok;
}

void ProjectDocument::setSection(const IrregTextTable& points, int count) {
    texts_.IrregTable = points;
    texts_.IrregCount = count;
    calculate();
}

void ProjectDocument::takeProject(FieldTexts texts, const ProjectSettings& settings) {
    texts_ = std::move(texts);
    // The settings go in before calculate(), since the new texts are read under the state's mode,
    // channel type and units.
    ApplySettings(settings, state_);
    calculate();
    tidyInputs();
}

// Takes the texts and state without calculating; shown_ keeps its earlier results until the next
// calculation.
void ProjectDocument::startFrom(const FieldTexts& texts, const ChannelState& state) {
    texts_ = texts;
    state_ = state;
}

FileStatus ProjectDocument::save(QString* reason) {
    if (saveNeedsName()) {
        return FileStatus::WriteFailed;
    }
    const FileStatus status = FileSave(filePath(), texts_, state_, numbers_, reason);
    // A failed write leaves dataChanged_ set, so checkUnsaved() still asks.
    if (status == FileStatus::Ok) {
        dataChanged_ = false;
    }
    return status;
}

FileStatus ProjectDocument::saveAs(const QString& path, QString* reason) {
    const FileStatus status = FileSave(path, texts_, state_, numbers_, reason);
    if (status != FileStatus::Ok) {
        return status;
    }
    // The name is taken only after a successful write; otherwise a later save() would go to a file
    // that was never written.
    takeFileName(path);
    dataChanged_ = false;
    return FileStatus::Ok;
}

void ProjectDocument::takeFileName(const QString& path) {
    // The full path: the save question names it, and a later Save must not
    // depend on the folder the program was started in.
    const QFileInfo file(path);
    filePath_ = file.absoluteFilePath();
    fileTitle_ = file.fileName();
    userPath_ = FolderOf(path);
}

UnsavedChanges ProjectDocument::checkUnsaved() const {
    return dataChanged_ ? UnsavedChanges::AskToSave : UnsavedChanges::None;
}

QString ProjectDocument::saveQuestion() const {
    return QStringLiteral("Save changes to ") + QDir::toNativeSeparators(filePath()) +
           QStringLiteral("?");
}

void ProjectDocument::setSolveForFlow(bool solveForFlow) {
    setSolveMode(solveForFlow ? SolveMode::Flow : SolveMode::Depth);
}

bool ProjectDocument::setSolveMode(SolveMode mode) {
    if (!ModeTakes(mode, state_.ChanType)) {
        return false;
    }
    // The old mode's computed text may become an input of the new one. If a slope was typed while
    // calculations were held back and the mode goes from depth to flow, the depth must first be
    // solved for that slope, or the flow would start from an outdated depth.
    if (mode != ModeOf(state_)) {
        calculateHeldBack();
    }
    SetMode(state_, mode);
    calculate();
    return true;
}

DesignFault ProjectDocument::modeUnavailable(SolveMode mode) const {
    // Only a section's points as typed can rule a mode out beyond its type.
    if (mode != SolveMode::Roughness || state_.ChanType != ChannelType::Irregular) {
        return ModeUnavailable(mode, state_);
    }
    // The points are read into a copy, because state_ may lag behind the texts while a calculation
    // is held back, and a query must not change it.
    ChannelState typed = state_;
    InputToGlobal(texts_, typed, numbers_);
    return ModeUnavailable(mode, typed);
}

bool ProjectDocument::setDepthRatioText(const QString& text) {
    if (texts_.tbDepthRatio == text) {
        return false;
    }
    texts_.tbDepthRatio = text;
    dataChanged_ = true;
    calculate();
    return true;
}

bool ProjectDocument::setUnits(int system) {
    // Any value other than kEnglish counts as metric.
    const int target = system == kEnglish ? kEnglish : kMetric;
    if (state_.UnitsEorM == target) {
        return false;
    }
    state_.UnitsEorM = target;
    // Going through editInputs marks the project as changed only if the conversion altered an
    // input text.
    editInputs([&] { ConvertInput(texts_, target, numbers_); });
    calculate();
    return true;
}

void ProjectDocument::setChannelType(ChannelType type) {
    // A design the new type has not becomes the depth solve.
    if (!ModeTakes(ModeOf(state_), type)) {
        // As in setSolveMode, the waiting calculation has to finish under the old mode before the
        // depth solve replaces it.
        calculateHeldBack();
        SetMode(state_, SolveMode::Depth);
    }
    editInputs([&] { ChangeChannelType(texts_, state_, type); });
    calculate();
}

void ProjectDocument::setDigits(int sigDigs, int engDigs) {
    // Both counts are held to 1 to 5, so a call with 0 and 9 stores 1 and 5.
    state_.SigDigs = std::clamp(sigDigs, 1, 5);
    state_.EngDigs = std::clamp(engDigs, 1, 5);
    calculate();
}

// Solves at once even while calculations are held back, and clears pending_ because the results
// are then current. The returned reference is to shown_, which the next calculation replaces.
const ShownResults& ProjectDocument::recalculate() {
    pending_ = false;
    shown_ = ValidateAndSolve(texts_, state_, numbers_);
    return shown_;
}

void ProjectDocument::calculate() {
    if (deferred_ > 0) {
        // Any number of requests while held back collapse into this one flag.
        pending_ = true;
    } else {
        recalculate();
    }
}

// Settles a waiting calculation without regard to deferred_, and does nothing if none waits.
// Callers use it before they change the mode.
void ProjectDocument::calculateHeldBack() {
    if (!pending_) {
        return;
    }
    // A calculation that stops at the checks only empties the computed
    // fields: that needs no solve.
    if (const std::optional<ShownResults> failed = ShowFailedChecks(texts_, state_, numbers_)) {
        shown_ = *failed;
        pending_ = false;
    } else {
        recalculate();
    }
}

}  // namespace hydrolark

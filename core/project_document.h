#pragma once

#include <QString>

#include "core/calculation.h"
#include "core/field_texts.h"
#include "core/number_texts.h"
#include "core/project_file.h"
#include "core/run_definition.h"
#include "engine/channel_state.h"

// The one open project: its input texts, the channel, the file it
// belongs to and whether it has unsaved edits, with one function per
// document command. The window and the command line call these same
// functions; the window adds only the questions it asks the user.
namespace hydrolark {

// What the document needs before its edits may be dropped (New, Open, close).
enum class UnsavedChanges {
    None,       // nothing to lose: go on
    AskToSave,  // ask saveQuestion() with Yes, No and Cancel
};

class ProjectDocument {
  public:
    // An empty, untitled project in the state's defaults (circular, solve
    // for depth, English, 3 and 3 digits); `numbers` shows and reads every
    // number of the project.
    explicit ProjectDocument(NumberTexts numbers);

    const FieldTexts& texts() const { return texts_; }
    const ChannelState& state() const { return state_; }
    const NumberTexts& numbers() const { return numbers_; }
    // The definition of the last table or graph run.
    RunDefinition& run() { return run_; }
    const RunDefinition& run() const { return run_; }
    // What the last recalculation shows.
    const ShownResults& shown() const { return shown_; }

    QString filePath() const;
    QString fileTitle() const;
    // The folder the file dialogs start in, ending with the separator.
    QString userPath() const;
    void setUserPath(const QString& folder);
    // "Hydrolark - Untitled", "Hydrolark - river.hyk".
    QString windowTitle() const;
    bool isUntitled() const;
    bool isChanged() const { return dataChanged_; }
    // Edits made outside the field commands (the section editor's OK).
    void markChanged() { dataChanged_ = true; }

    // The field the calculation writes: tbFlow when solving for flow, the
    // solved input in design.
    InputField computedField() const;
    // Whether the program writes `field`: the computed one, and the depth
    // of a pipe designed at a depth ratio.
    bool isComputed(InputField field) const;

    // Typing in an input field: a real change of the text marks the project
    // changed and recalculates; the computed field refuses every change.
    // Returns whether the text changed.
    bool setInputText(InputField field, const QString& text);
    // The project name: a real change marks the project changed (it heads
    // the printed report, so New, Open and closing ask to save it) but does
    // not recalculate. Returns whether the name changed.
    bool setProjectName(const QString& name);
    // Leaving an input field: ".5" becomes "0.5" in every input of the
    // mode; real changes count as edits. Returns whether anything changed.
    bool tidyInputs();

    // New: an empty, untitled project of the current channel type, mode,
    // units and digits, recalculated.
    void newProject();
    // Open: all or nothing. On success the project takes the file's texts,
    // settings, path and title, the dialogs' folder moves to the file's,
    // and it is recalculated and tidied; on failure nothing changes and
    // `reason` says why the file could not be read (see FileOpen).
    FileStatus open(const QString& path, QString* reason = nullptr);
    // Save to the current file; a project still untitled needs a name first
    // (saveNeedsName) and is refused here with WriteFailed.
    bool saveNeedsName() const { return isUntitled(); }
    FileStatus save(QString* reason = nullptr);
    // Save As: writes `path`, then takes it as the project's path and title
    // and its folder as the dialogs' folder. A failed save keeps the old
    // name, path and the unsaved flag; `reason` says why the disk refused it.
    FileStatus saveAs(const QString& path, QString* reason = nullptr);
    // The window's checkAndSave decides by it: it asks, then saves or discards.
    UnsavedChanges checkUnsaved() const;
    // "Save changes to Untitled?"
    QString saveQuestion() const;

    // Solve for Flow (true) or Depth; runs even when the mode is the same.
    void setSolveForFlow(bool solveForFlow);
    // Any mode; one the channel type has not (ModeTakes) is refused.
    // Returns whether the mode was taken.
    bool setSolveMode(SolveMode mode);
    SolveMode solveMode() const { return ModeOf(state_); }
    // Why `mode` cannot be chosen for the channel as typed (ModeUnavailable
    // on the texts as they stand, checked or not); None when it can.
    DesignFault modeUnavailable(SolveMode mode) const;
    // The pipe design's y/D in percent, as typed: a real change marks the
    // project changed and recalculates. Returns whether it changed.
    bool setDepthRatioText(const QString& text);
    // English or Metric: only a real switch converts the texts (once).
    // Returns whether the system changed.
    bool setUnits(int system);
    // A channel type, with the geometry texts that type fixes or frees.
    void setChannelType(ChannelType type);
    // The digits dialog's OK; values outside 1..5 are taken as the nearest.
    void setDigits(int sigDigs, int engDigs);

    // The section editor's OK, or points loaded from a file: the section's
    // points as typed, recalculated. Not an edit by itself: the editor
    // marks the project changed.
    void setSection(const IrregTextTable& points, int count);
    // A project read elsewhere (standard input), taken as Open takes a
    // file's: recalculated and tidied; it stays untitled.
    void takeProject(FieldTexts texts, const ProjectSettings& settings);
    // The settings the last run left (channel type, mode, units, digits),
    // before the window opens.
    void restoreSettings(const ChannelState& settings) { state_ = settings; }
    // Another project's texts and state as they stand, uncalculated: a
    // batch case or a Python call starts from its template's.
    void startFrom(const FieldTexts& texts, const ChannelState& state);

    // ValidateAndSolve: checks, solves and keeps what is to be shown.
    const ShownResults& recalculate();

    // While one is held, the document's commands calculate once, when the
    // last one goes, instead of once each; a calculation that a switch of
    // the mode would see (the computed field becoming an input) still runs
    // before the switch, so the outcome is that of the commands one by one.
    class OneCalculation {
      public:
        explicit OneCalculation(ProjectDocument& document) : document_(document) {
            ++document_.deferred_;
        }
        ~OneCalculation() {
            if (--document_.deferred_ == 0 && document_.pending_) {
                document_.recalculate();
            }
        }
        OneCalculation(const OneCalculation&) = delete;
        OneCalculation& operator=(const OneCalculation&) = delete;

      private:
        ProjectDocument& document_;
    };

  private:
    // A command's calculation: now, or at the end of a OneCalculation.
    void calculate();
    // Before the mode changes: the calculation held back, if any.
    void calculateHeldBack();

    // The project's path and title, and the dialogs' folder, from `path`.
    void takeFileName(const QString& path);
    // Runs `edit` on the texts; a real change of an input field of the
    // mode marks the project changed. Returns whether one changed.
    template <typename Edit>
    bool editInputs(Edit edit);

    NumberTexts numbers_;
    FieldTexts texts_;
    ChannelState state_;
    RunDefinition run_;
    ShownResults shown_;
    // The file the project belongs to, its name, and the folder the file
    // dialogs start in.
    QString filePath_;
    QString fileTitle_;
    QString userPath_;
    bool dataChanged_ = false;
    int deferred_ = 0;
    bool pending_ = false;
};

}  // namespace hydrolark

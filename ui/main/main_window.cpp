#include "ui/main/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <optional>

#include "core/dropped_data.h"
#include "core/file_access.h"
#include "core/results_copy.h"
#include "help/help_file.h"
#include "output/screen_colours.h"
#include "ui/common/translations.h"
#include "ui/irregular/irregular_editor.h"
#include "ui/main/about_dialog.h"
#include "ui/main/digits_dialog.h"
#include "ui/main/more_results_frame.h"
#include "ui/main/roughness_dialog.h"
#include "ui/parametric/parametric_commands.h"
#include "ui/print/print_commands.h"
#include "ui/print/view_print_hooks_for.h"
#include "ui/section/section_view.h"

namespace hydrolark::ui {

namespace {

const char kTitle[] = "Hydrolark";
// The filter keeps its "(*.hyk)" in every language: the save dialog knows
// the project filter by it.
const char kFileFilter[] =
    QT_TRANSLATE_NOOP("hydrolark::ui::MainWindow", "Hydrolark Data (*.hyk);;All Files (*.*)");

// setText moves the cursor to the end and clears the undo history even for an equal text. Skipping
// it lets showDocument run after each keystroke without disturbing the field being typed in.
void SetTextIfDifferent(QLineEdit* e, const QString& text) {
    if (e->text() != text) {
        e->setText(text);
    }
}

// The computed field is pale yellow (deep yellow in a dark palette), bold
// and locked; an input takes the palette's colours. Tab runs through the
// inputs only; a click still reaches the computed field, to select its
// value for copying.
void SetComputed(QLineEdit* e, bool computed, const QPalette& palette) {
    e->setReadOnly(computed);
    e->setFocusPolicy(computed ? Qt::ClickFocus : Qt::StrongFocus);
    QFont f = e->font();
    f.setBold(computed);
    e->setFont(f);
    const FieldColours colours = ComputedFieldColours(palette);
    e->setStyleSheet(computed ? QStringLiteral("QLineEdit { background: %1; color: %2; }")
                                    .arg(colours.background.name(), colours.text.name())
                              : QString());
}

}  // namespace

void MainWindow::connectWindowCommands() {
    // The other windows of the program open from here.
    connect(cmdIrreg_, &QPushButton::clicked, this, [this] {
        FieldTexts texts = document_.texts();
        if (EditIrregularSection(this, texts, document_.state(), document_.numbers())) {
            document_.setSection(texts.IrregTable, texts.IrregCount);
            document_.markChanged();
            refresh();
        }
    });
    // The menu item and its toolbar button share the action.
    connect(actions_.mnuSection, &QAction::triggered, this, [this] {
        ShowSection(this, document_.texts(), document_.state(), document_.numbers());
    });
    // The toolbar's Table and Graph buttons are these same actions; the
    // views' File > Print prints with the project's texts.
    const ViewPrintHooks print = PrintHooksFor(document_);
    connect(actions_.mnuTable, &QAction::triggered, this, [this, print] {
        ShowTable(this, document_.state(), document_.run(), document_.numbers(), print);
    });
    connect(actions_.mnuGraph, &QAction::triggered, this, [this, print] {
        ShowGraph(this, document_.state(), document_.run(), document_.numbers(), print);
    });
    // The More Results frame's rows while it is shown: Print and Copy
    // Results carry what the window shows.
    const auto shownMore = [this] {
        return moreResultsShown() ? std::optional<MoreShown>(ShowMoreResults(
                                        document_.state(), document_.shown(), document_.numbers()))
                                  : std::nullopt;
    };
    connect(actions_.mnuPrint, &QAction::triggered, this, [this, shownMore] {
        const std::optional<MoreShown> more = shownMore();
        PrintReportCommand(this, document_.texts(), document_.state(), document_.shown(),
                           document_.numbers(), document_.fileTitle(), more ? &*more : nullptr);
    });
    // Edit > Copy Results: the whole project as shown, for a report.
    auto* copyResults = new QAction(tr("Copy &Results"), this);
    copyResults->setObjectName(QStringLiteral("mnuCopyResults"));
    copyResults->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    addAction(copyResults);
    if (QMenu* edit = menuBar()->findChild<QMenu*>(QStringLiteral("mnuEdit"))) {
        edit->addSeparator();
        edit->addAction(copyResults);
    }
    connect(copyResults, &QAction::triggered, this, [this, shownMore] {
        const std::optional<MoreShown> more = shownMore();
        const std::vector<ResultsLine> lines =
            ResultsLines(document_.texts(), document_.state(), document_.shown(),
                         more ? &*more : nullptr, [](const QString& t) { return ShownCaption(t); });
        auto* mime = new QMimeData;
        mime->setText(ResultsCopyText(lines, document_.numbers()));
        mime->setHtml(ResultsCopyHtml(lines, document_.numbers()));
        QGuiApplication::clipboard()->setMimeData(mime);
    });
    connect(actions_.mnuContents, &QAction::triggered, this, [this] { help_.showContents(); });
    connect(actions_.mnuIndex, &QAction::triggered, this, [this] { help_.showIndex(); });
    connect(actions_.mnuLicense, &QAction::triggered, this,
            [this] { help_.showTopic(help::kLicenceTopicId); });
}

// Null when no row holds the field. Callers such as toggleControls and solveForCommand use the
// result directly, so each field they name must have a row in inputs_.
QLineEdit* MainWindow::inputEdit(InputField field) const {
    for (const InputRow& row : inputs_) {
        if (row.field == field) {
            return row.edit;
        }
    }
    return nullptr;
}

bool MainWindow::isReactingInput(const QObject* watched) const {
    for (const InputRow& row : inputs_) {
        if (row.edit == watched) {
            return !document_.isComputed(row.field);
        }
    }
    return watched == tbDepthRatio_;
}

void MainWindow::showDocument() {
    showing_ = true;
    const FieldTexts& t = document_.texts();
    for (const InputRow& row : inputs_) {
        SetTextIfDifferent(row.edit, FieldText(t, row.field));
    }
    SetTextIfDifferent(tbProjName_, t.tbProjName);
    SetTextIfDifferent(tbDepthRatio_, t.tbDepthRatio);
    const ShownResults& s = document_.shown();
    // A design with no answer says why: in the status line and on the
    // field that would hold the answer.
    const QString why = FaultLineOf(s, [](const QString& line) { return ShownCaption(line); });
    for (const InputRow& row : inputs_) {
        const bool solved = row.field == document_.computedField();
        row.edit->setToolTip(solved && !why.isEmpty() ? why
                                                      : row.edit->property("inputTip").toString());
    }
    if (why.isEmpty()) {
        statusBar()->clearMessage();
    } else {
        statusBar()->showMessage(why);
    }
    showSolveModes();
    SetTextIfDifferent(tbVelocity_.value, s.tbVelocity);
    SetTextIfDifferent(tbVelHead_.value, s.tbVelHead);
    SetTextIfDifferent(tbArea_.value, s.tbArea);
    SetTextIfDifferent(tbWP_.value, s.tbWP);
    SetTextIfDifferent(tbHRad_.value, s.tbHRad);
    SetTextIfDifferent(tbTopW_.value, s.tbTopW);
    SetTextIfDifferent(tbFroude_.value, s.tbFroude);
    SetTextIfDifferent(tbCritD_.value, s.tbCritD);
    SetTextIfDifferent(tbCritS_.value, s.tbCritS);
    for (QAction* output : {actions_.mnuGraph, actions_.mnuTable, actions_.mnuSection}) {
        output->setEnabled(s.outputsEnabled());
    }
    actions_.mnuPrint->setEnabled(s.printEnabled());
    // Worked out only while the frame shows.
    if (moreResultsShown()) {
        moreResults_->showRows(ShowMoreResults(document_.state(), s, document_.numbers()));
    }
    showTitle();
    showing_ = false;
}

void MainWindow::showTitle() {
    // A new project's name is the window's word, so it is shown translated.
    const QString title = document_.isUntitled() ? QStringLiteral("Hydrolark - ") + tr("Untitled")
                                                 : document_.windowTitle();
    // Qt replaces [*] with its mark for unsaved changes when the window is flagged as modified,
    // and drops it otherwise. Without the placeholder the mark has no place to appear.
    setWindowTitle(title + QStringLiteral("[*]"));
    setWindowModified(document_.isChanged());
}

// The store is kept by pointer, so it must outlive the window's use of it. Without a store the
// recent list is held in memory and not saved.
void MainWindow::keepRecentFiles(QSettings& store) {
    recentStore_ = &store;
    recent_.load(store);
    showRecentFiles();
}

void MainWindow::showRecentFiles() {
    const QStringList& paths = recent_.paths();
    for (int i = 0; i < static_cast<int>(mnuRecent_.size()); ++i) {
        QAction* item = mnuRecent_[static_cast<std::size_t>(i)];
        item->setVisible(i < paths.size());
        if (i < paths.size()) {
            item->setText(recent_.menuText(i));
            item->setStatusTip(paths.at(i));
        }
    }
    recentSeparator_->setVisible(!paths.isEmpty());
}

void MainWindow::projectFileUsed() {
    recent_.add(document_.filePath());
    if (recentStore_ != nullptr) {
        recent_.save(*recentStore_);
    }
    showRecentFiles();
}

void MainWindow::openRecentCommand(int index) {
    // Copied before the save question, because saving goes through projectFileUsed and can change
    // the list under the index. An index past the end gives an empty path.
    const QString path = recent_.paths().value(index);
    if (path.isEmpty() || !checkAndSave()) {
        return;
    }
    // Only a missing file leaves the list. One that exists but cannot be opened stays, so the user
    // can try again.
    if (!openProject(path) && !QFileInfo::exists(path)) {
        recent_.remove(path);
        if (recentStore_ != nullptr) {
            recent_.save(*recentStore_);
        }
        showRecentFiles();
    }
}

// True means the event is dealt with and goes no further. Both event, for the window, and
// eventFilter, for the text fields, call this, so a project dropped on a field is opened and its
// path is not inserted as text.
bool MainWindow::projectDrag(QEvent* e) {
    const QEvent::Type type = e->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
        return false;
    }
    auto* drop = static_cast<QDropEvent*>(e);
    // Dragged text has no URLs and passes on, so it can still be dropped into a field.
    if (!drop->mimeData()->hasUrls()) {
        return false;
    }
    const QString path = DroppedProjectPath(drop->mimeData()->urls());
    if (path.isEmpty()) {
        // Files that yield no project path are refused but still consumed, or a field could take
        // them as text.
        drop->ignore();
        return true;
    }
    drop->acceptProposedAction();
    if (type == QEvent::Drop) {
        // After the drop has ended: a question asked inside it would keep
        // the program the file came from waiting.
        QMetaObject::invokeMethod(
            this, [this, path] { openDroppedProject(path); }, Qt::QueuedConnection);
    }
    return true;
}

void MainWindow::openDroppedProject(const QString& path) {
    if (checkAndSave()) {
        openProject(path);
    }
}

void MainWindow::setMoreResultsShown(bool shown) {
    // The check comes first, because showDocument fills the extra rows only when moreResultsShown
    // reads it as set. The rows are then filled before placeMoreResults measures the frame.
    mnuMoreResults_->setChecked(shown);
    if (shown) {
        showDocument();
        placeMoreResults();
    }
    moreResults_->setVisible(shown);
}

void MainWindow::placeMoreResults() {
    // Long captions (German ones, a large font) make the three frames wider
    // than a small screen: the window would reach past its edge, and the
    // values with it. Below the other two it costs height, which the form
    // has to spare. Measured while hidden: a top-level grows to what its
    // frames need and never shrinks back by itself.
    frames_->removeWidget(moreResults_);
    moreResults_->hide();
    // The frame is out of the grid here, so its width is not counted twice. On a screen 1280
    // pixels wide, 900 + 6 + 400 = 1306 is too wide and the frame goes to row 1 across both
    // columns; 900 + 6 + 300 = 1206 fits and it becomes column 2.
    const int beside = minimumSizeHint().width() + std::max(frames_->horizontalSpacing(), 0) +
                       moreResults_->minimumSizeHint().width();
    const QScreen* shownOn = screen();
    if (shownOn != nullptr && beside > shownOn->availableGeometry().width()) {
        frames_->addWidget(moreResults_, 1, 0, 1, 2);
    } else {
        frames_->addWidget(moreResults_, 0, 2);
    }
}

bool MainWindow::moreResultsShown() const {
    return mnuMoreResults_->isChecked();
}

void MainWindow::toggleControls() {
    const ChannelState& state = document_.state();
    const SolveMode mode = ModeOf(state);
    for (const InputRow& row : inputs_) {
        SetComputed(row.edit, IsComputedField(mode, row.field), palette());
    }
    const bool byRatio = mode == SolveMode::Diameter;
    for (QWidget* w : {static_cast<QWidget*>(lblDepthRatio_), static_cast<QWidget*>(tbDepthRatio_),
                       static_cast<QWidget*>(lblDepthRatioUnits_)}) {
        w->setVisible(byRatio);
    }
    showSolveModes();

    const ChannelType type = state.ChanType;
    lblChanType_->setText(ShownCaption(ChannelTypeName(type)));
    lblDepth_->setText(ShownCaption(DepthCaption(type)));
    inputEdit(InputField::Depth)->setAccessibleName(ShownCaption(DepthCaption(type)));
    tbCritD_.caption->setText(ShownCaption(CritDepthCaption(type)));
    tbCritD_.value->setAccessibleName(ShownCaption(CritDepthCaption(type)));

    const GeometryControls shown = GeometryControlsOf(type);
    for (QWidget* w : {static_cast<QWidget*>(lblSSL_), static_cast<QWidget*>(lblSSR_),
                       static_cast<QWidget*>(inputEdit(InputField::SSL)),
                       static_cast<QWidget*>(inputEdit(InputField::SSR))}) {
        w->setVisible(shown.sideSlopesShown);
        w->setEnabled(shown.sideSlopesEnabled);
    }
    for (QWidget* w : {static_cast<QWidget*>(lblBaseWidth_),
                       static_cast<QWidget*>(inputEdit(InputField::BaseWidth)),
                       static_cast<QWidget*>(lblBaseWidthUnits_)}) {
        w->setVisible(shown.baseWidthShown);
        w->setEnabled(shown.baseWidthEnabled);
    }
    for (QWidget* w : {static_cast<QWidget*>(lblDiameter_),
                       static_cast<QWidget*>(inputEdit(InputField::Diameter)),
                       static_cast<QWidget*>(lblDiameterUnits_)}) {
        w->setVisible(shown.diameterShown);
    }
    cmdIrreg_->setVisible(shown.sectionEditorShown);
    // An irregular section's n, solved for, shows here; the picker is for
    // an n that is typed.
    const bool mannSolved = mode == SolveMode::Roughness;
    for (QWidget* w :
         {static_cast<QWidget*>(lblMann_), static_cast<QWidget*>(inputEdit(InputField::Mann))}) {
        w->setVisible(shown.mannShown || mannSolved);
    }
    cmdMannParams_->setVisible(shown.mannShown && !mannSolved);
    actions_.mnuCircular->setChecked(type == ChannelType::Circular);
    actions_.mnuIrregular->setChecked(type == ChannelType::Irregular);
    actions_.mnuRectangular->setChecked(type == ChannelType::Rectangular);
    actions_.mnuTrapezoidal->setChecked(type == ChannelType::Trapezoidal);
    actions_.mnuTriangular->setChecked(type == ChannelType::Triangular);
}

void MainWindow::setUnitsEorM() {
    const ChannelState& state = document_.state();
    actions_.mnuEnglish->setChecked(state.UnitsEorM == kEnglish);
    actions_.mnuMetric->setChecked(state.UnitsEorM != kEnglish);
    const std::pair<QLabel*, int> labels[] = {
        {lblFlowUnits_, kCodeFlow},        {lblDepthUnits_, kCodeLength},
        {lblSlopeUnits_, kCodeSlope},      {lblDiameterUnits_, kCodeDiameter},
        {lblBaseWidthUnits_, kCodeLength},
    };
    for (const auto& [label, code] : labels) {
        label->setText(UnitLabelText(state, code));
    }
    for (ResultRow* r : {&tbVelocity_, &tbVelHead_, &tbArea_, &tbWP_, &tbHRad_, &tbTopW_,
                         &tbFroude_, &tbCritD_, &tbCritS_}) {
        if (r->units != nullptr) {
            r->units->setText(UnitLabelText(state, r->code));
        }
    }
}

// Recalculates even when no field was edited, for changes made elsewhere, such as in the section
// editor. The results must be new before showDocument copies them.
void MainWindow::refresh() {
    toggleControls();
    setUnitsEorM();
    document_.recalculate();
    showDocument();
}

void MainWindow::inputEdited(InputField field, const QString& text) {
    if (showing_ || document_.isComputed(field)) {
        return;
    }
    document_.setInputText(field, text);
    showDocument();
}

bool MainWindow::event(QEvent* e) {
    if (projectDrag(e)) {
        return true;
    }
    if (e->type() == QEvent::WindowActivate) {
        refresh();
    } else if (e->type() == QEvent::PaletteChange ||
               e->type() == QEvent::ApplicationPaletteChange) {
        // The computed field's colours and the toolbar's pictures follow
        // the palette.
        toggleControls();
        setToolIcons();
    }
    return QMainWindow::event(e);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
    if (qobject_cast<QLineEdit*>(watched) != nullptr && projectDrag(e)) {
        return true;
    }
    if (e->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(e)->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_D)) {
        // A text field would take Ctrl+D as its own delete key (the
        // character after the cursor); it is Edit > Delete, which deletes
        // the selection only.
        return true;
    }
    if (e->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched) != nullptr) {
        // Alt with a key no menu takes would type that key into the field
        // unseen (Alt+U, meant for a menu, puts "u" into the number). Alt
        // Gr, which types "@" and the like, is no Alt here.
        const auto* key = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers mods = key->modifiers();
        if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !key->text().isEmpty() &&
            key->text().front().isPrint()) {
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonPress && (watched == lblFlow_ || watched == lblDepth_)) {
        // Between flow and depth it switches; from a design, the caption
        // clicked is what is solved for.
        const SolveMode mode = document_.solveMode();
        if (mode == SolveMode::Flow || mode == SolveMode::Depth) {
            solveForCommand(mode != SolveMode::Flow);
        } else {
            solveForCommand(watched == lblFlow_);
        }
        return true;
    }
    const bool focusEvent = e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut;
    const Qt::FocusReason reason =
        focusEvent ? static_cast<QFocusEvent*>(e)->reason() : Qt::OtherFocusReason;
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit != nullptr && reason == Qt::MenuBarFocusReason) {
        // The menu bar taking the keyboard (Alt, or a menu's access key) and
        // giving it back is no leaving or entering of the field.
        if (e->type() == QEvent::FocusOut) {
            menuBarSelection_ = {edit, edit->selectionStart(), edit->selectionLength(),
                                 edit->cursorPosition()};
        } else {
            editTarget();
        }
    } else if (e->type() == QEvent::FocusIn && isReactingInput(watched)) {
        // After the mouse press that gave the focus, which would place the cursor.
        QTimer::singleShot(0, edit, [edit] {
            if (edit->hasFocus()) {
                edit->selectAll();
            }
        });
    } else if (e->type() == QEvent::FocusOut && isReactingInput(watched)) {
        // A menu or another window taking the keyboard is no leaving of the field.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (document_.tidyInputs()) {
                showDocument();
            }
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

// True means the caller may replace or close the project: nothing is unsaved, the user chose No,
// or the save succeeded. Cancel, a failed save and a dismissed file dialog all return false, so
// the caller stops and the changes stay in the window.
bool MainWindow::checkAndSave() {
    if (document_.checkUnsaved() == UnsavedChanges::None) {
        return true;
    }
    // The question in the window's language; a saved project keeps its path.
    const QString name =
        document_.isUntitled() ? tr("Untitled") : QDir::toNativeSeparators(document_.filePath());
    switch (prompts_.askYesNoCancel(this, QString::fromLatin1(kTitle),
                                    tr("Save changes to %1?").arg(name))) {
        case Answer::Cancel:
            return false;
        case Answer::No:
            return true;
        case Answer::Yes:
            break;
    }
    return document_.saveNeedsName() ? saveAsDialog() : saveToCurrentFile();
}

bool MainWindow::saveToCurrentFile() {
    if (document_.save() != FileStatus::Ok) {
        prompts_.warn(this, QString::fromLatin1(kTitle), tr("File not saved; data corrupted."));
        return false;
    }
    showDocument();
    projectFileUsed();
    return true;
}

// An empty path means the file dialog was cancelled, which is no error and gets no warning;
// checkAndSave still sees false and stops.
bool MainWindow::saveAsDialog() {
    const QString path = prompts_.saveFileName(this, tr("File SaveAs"), document_.userPath(),
                                               document_.fileTitle(), tr(kFileFilter));
    if (path.isEmpty()) {
        return false;
    }
    if (document_.saveAs(path) != FileStatus::Ok) {
        prompts_.warn(this, QString::fromLatin1(kTitle), tr("File not saved; data corrupted."));
        return false;
    }
    showDocument();
    projectFileUsed();
    return true;
}

void MainWindow::newCommand() {
    if (!checkAndSave()) {
        return;
    }
    document_.newProject();
    showDocument();
}

void MainWindow::openCommand() {
    if (!checkAndSave()) {
        return;
    }
    const QString path =
        prompts_.openFileName(this, tr("File Open"), document_.userPath(), tr(kFileFilter));
    if (!path.isEmpty()) {
        openProject(path);
    }
}

// Asks nothing about unsaved changes, so the menu and drop commands call checkAndSave first. On
// failure it warns and returns before the controls and the recent list are touched.
bool MainWindow::openProject(const QString& path) {
    QString reason;
    if (document_.open(path, &reason) != FileStatus::Ok) {
        prompts_.warn(this, QString::fromLatin1(kTitle), OpenFailureMessage(reason));
        return false;
    }
    // The opened project can bring another channel type, solve mode and unit system, so captions
    // and visible fields are set before the values.
    toggleControls();
    setUnitsEorM();
    showDocument();
    projectFileUsed();
    return true;
}

bool MainWindow::openNamedProject(const QByteArray& name) {
    const std::optional<QString> path = PathText(name);
    if (!path) {
        prompts_.warn(this, QString::fromLatin1(kTitle),
                      OpenFailureMessage(QString::fromLatin1(kNameNotUtf8)));
        return false;
    }
    return openProject(*path);
}

void MainWindow::saveCommand() {
    if (document_.saveNeedsName()) {
        saveAsDialog();
    } else {
        saveToCurrentFile();
    }
}

// Ignoring the event keeps the window open. closeConfirmed is sent once the question is settled,
// so its receivers do not act on a close that the user then cancels.
void MainWindow::closeEvent(QCloseEvent* e) {
    if (!checkAndSave()) {
        e->ignore();
        return;
    }
    Q_EMIT closeConfirmed();
    help_.closeAll();
    e->accept();
}

void MainWindow::showSolveModes() {
    const SolveMode current = document_.solveMode();
    for (const auto& [mode, action] : actions_.solveModes) {
        const DesignFault why = document_.modeUnavailable(mode);
        action->setChecked(mode == current);
        action->setEnabled(why == DesignFault::None);
        action->setToolTip(why == DesignFault::None ? QString()
                                                    : ShownCaption(DesignFaultLine(why)));
    }
}

void MainWindow::solveModeCommand(SolveMode mode) {
    if (!document_.setSolveMode(mode)) {
        showSolveModes();
        return;
    }
    toggleControls();
    showDocument();
    inputEdit(mode == SolveMode::Flow ? InputField::Depth : InputField::Flow)
        ->setFocus(Qt::OtherFocusReason);
}

void MainWindow::solveForCommand(bool solveForFlow) {
    document_.setSolveForFlow(solveForFlow);
    toggleControls();
    showDocument();
    // Focus goes to the field that is now an input: Depth when solving for flow, Flow otherwise.
    // toggleControls has unlocked it by then, and the focus-in branch of eventFilter selects its
    // text for typing over.
    inputEdit(solveForFlow ? InputField::Depth : InputField::Flow)->setFocus(Qt::OtherFocusReason);
}

void MainWindow::unitsCommand(int system) {
    // The checks are set again even when nothing changes: triggering a
    // checked item would otherwise uncheck it.
    if (document_.setUnits(system)) {
        showDocument();
    }
    setUnitsEorM();
}

void MainWindow::channelTypeCommand(ChannelType type) {
    document_.setChannelType(type);
    toggleControls();
    showDocument();
}

void MainWindow::digitsCommand() {
    DigitsDialog dialog(document_.state(), this);
    if (dialog.exec() == QDialog::Accepted) {
        document_.setDigits(dialog.sigDigs(), dialog.engDigs());
    }
    refresh();
}

void MainWindow::roughnessCommand() {
    QLineEdit* tbMann = inputEdit(InputField::Mann);
    RoughnessDialog dialog(tbMann->text(), document_.numbers(), this);
    if (dialog.exec() == QDialog::Accepted) {
        // An ordinary change of the field: it counts as an edit and recalculates.
        tbMann->setText(dialog.chosenText());
    }
    refresh();
}

void MainWindow::aboutCommand() {
    AboutDialog dialog(this);
    dialog.exec();
}

// While the menu bar has the keyboard, no text field has the focus, so the remembered one is the
// target. If the focus is anywhere else, the memory is ignored and a command cannot reach a field
// the user has left.
QLineEdit* MainWindow::editTarget() {
    QWidget* focus = QApplication::focusWidget();
    QLineEdit* held = menuBarSelection_.edit;
    if (held == nullptr || (focus != held && focus != menuBar())) {
        return qobject_cast<QLineEdit*>(focus);
    }
    const MenuBarSelection s = menuBarSelection_;
    // The selection is put back only if the field is as the loss of focus left it: nothing
    // selected and the cursor unmoved.
    if (held->selectionLength() == 0 && held->cursorPosition() == s.cursor) {
        // Put back as the user left it, the cursor at the end it was at.
        if (s.length == 0) {
            held->setCursorPosition(s.cursor);
        } else if (s.cursor == s.start) {
            // A negative length selects backwards and leaves the cursor at the left end. With
            // positions 2 to 5 selected and the cursor at 2, this is setSelection(5, -3).
            held->setSelection(s.start + s.length, -s.length);
        } else {
            held->setSelection(s.start, s.length);
        }
    }
    // Once the field has the focus back, the memory is spent. While the menu bar still has it, a
    // later command needs it.
    if (focus == held) {
        menuBarSelection_ = {};
    }
    return held;
}

void MainWindow::editCommand(Edit which) {
    QLineEdit* edit = editTarget();
    if (edit == nullptr) {
        return;
    }
    QClipboard* clipboard = QApplication::clipboard();
    // Read-only stops the user's typing but not insert, so Cut, Paste and Delete test it
    // themselves. Copy does not, which lets the computed value be copied.
    const bool locked = edit->isReadOnly();
    switch (which) {
        case Edit::Copy:
            if (edit->hasSelectedText()) {
                clipboard->setText(edit->selectedText());
            }
            break;
        case Edit::Cut:
            if (edit->hasSelectedText() && !locked) {
                clipboard->setText(edit->selectedText());
                // Inserting an empty text deletes the selection and, unlike setText, keeps the
                // step undoable.
                edit->insert(QString());
            }
            break;
        case Edit::Paste:
            if (!locked) {
                edit->insert(clipboard->text());
            }
            break;
        case Edit::Delete:
            if (edit->hasSelectedText() && !locked) {
                edit->insert(QString());
            }
            break;
    }
}

}  // namespace hydrolark::ui

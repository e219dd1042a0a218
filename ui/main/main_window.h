#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <vector>

#include "core/calculation.h"
#include "core/project_document.h"
#include "core/recent_files.h"
#include "ui/help/help_controller.h"
#include "ui/main/prompts.h"

class QAction;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
class QToolBar;

namespace hydrolark::ui {
class MoreResultsFrame;
}

// The main window, frmMain: a thin binding of the project document. Every
// text change, switch, New, Open and activation goes to a document command;
// the window then shows what the document holds. The questions it asks go
// through `Prompts`, so tests answer them.
namespace hydrolark::ui {

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    // `document` and `prompts` are the application's and outlive the window.
    // Like every start, the window's load begins an empty, untitled project
    // of the document's channel type, mode, units and digits.
    MainWindow(ProjectDocument& document, Prompts& prompts, QWidget* parent = nullptr);

    ProjectDocument& document() { return document_; }

    // File > Open after its dialog: opens `path`, or shows "Cannot open
    // entire file." (with the system's reason when the file could not be
    // read) and keeps the project as it was. No save question.
    bool openProject(const QString& path);
    // A project named on the command line, as the bytes it was given: opened
    // as File > Open would, or refused with the open failure's message when
    // the name is not UTF-8 text (it would name another file).
    bool openNamedProject(const QByteArray& name);

    // toggleControls, the unit labels, the document's recalculate (its
    // ValidateAndSolve) and showDocument: what every activation does, for
    // callers that changed the document.
    void refresh();

    // Options > More Results: the third frame, kept between runs by the
    // application.
    void setMoreResultsShown(bool shown);
    bool moreResultsShown() const;

    // File's recent projects, read from `store` now and written back to it
    // whenever a project is opened or saved; without a store the list lasts
    // for this window only.
    void keepRecentFiles(QSettings& store);
    const RecentFiles& recentFiles() const { return recent_; }

  Q_SIGNALS:
    // The user confirmed closing the window (the save question, if any, was
    // answered and any save succeeded): the preferences are to be written.
    void closeConfirmed();

  protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    struct InputRow {
        InputField field;
        QLineEdit* edit = nullptr;
    };

    void buildActions();
    // The toolbar's pictures, as they stand out on its palette.
    void setToolIcons();
    // The desktop's usual keys for the file and help commands, beside the
    // program's own.
    void addStandardKeys();
    void buildMenus();
    // The recent projects' items of File, hidden while unused.
    void buildRecentFilesMenu(QMenu* file);
    void buildToolbar();
    QWidget* buildForm();
    // The toolbar's pictures and tips, and each action's command.
    void connectActions();
    // The rows of the two frames, each from a table of its fields; the
    // inputs return the next free row of their grid.
    int buildInputs(QGridLayout* grid);
    void buildResults(QGridLayout* grid);
    QPushButton* makeRoughnessButton();
    // The Graph, Table, Section, Print and Help commands and the section
    // editor's button: their windows are connected here.
    void connectWindowCommands();

    // Shows the document's texts, results, unit labels, enabled states and title.
    void showDocument();
    // "Hydrolark - river.hyk", with the desktop's mark of unsaved changes
    // while the project has any.
    void showTitle();
    // The recent projects into File's items.
    void showRecentFiles();
    // The project's file was opened or saved: first among the recent ones.
    void projectFileUsed();
    // A recent project chosen from File: the save question first, then
    // Open; a file that is gone leaves the list.
    void openRecentCommand(int index);
    // A drag of files over the window or one of its fields: a project file
    // is the window's to open, never a name typed into a field. True when
    // the event was the window's.
    bool projectDrag(QEvent* e);
    // A project file dropped on the window: the save question first, then
    // Open, as File > Open.
    void openDroppedProject(const QString& path);
    // Arranges the window for the channel type and the solve-for mode.
    void toggleControls();
    // The unit labels and the unit menu checks.
    void setUnitsEorM();

    void inputEdited(InputField field, const QString& text);
    void newCommand();
    void openCommand();
    void saveCommand();
    bool saveAsDialog();
    bool saveToCurrentFile();
    // The save question before New, Open and closing (checkUnsaved, then
    // saveAsDialog or saveToCurrentFile): false when the caller must not go on.
    bool checkAndSave();
    void solveForCommand(bool solveForFlow);
    void unitsCommand(int system);
    void channelTypeCommand(ChannelType type);
    void digitsCommand();
    void roughnessCommand();
    void aboutCommand();
    enum class Edit { Cut, Copy, Paste, Delete };
    // The edit commands on the focused text field, through the clipboard.
    void editCommand(Edit which);

    // The field the edit commands act on: the focused one; while the menu
    // bar holds the keyboard, the field it took it from, with its selection
    // put back.
    QLineEdit* editTarget();
    QLineEdit* inputEdit(InputField field) const;
    bool isReactingInput(const QObject* watched) const;

    ProjectDocument& document_;
    Prompts& prompts_;
    bool showing_ = false;  // the window is writing its fields: no edits
    // The field the menu bar took the keyboard from, and what was selected
    // there: the field drops its selection when it loses the focus to the
    // menu bar, and the Edit menu's commands are meant for that selection.
    struct MenuBarSelection {
        QPointer<QLineEdit> edit;
        int start = 0;
        int length = 0;
        int cursor = 0;
    } menuBarSelection_;

    struct Actions {
        QAction* mnuNew = nullptr;
        QAction* mnuOpen = nullptr;
        QAction* mnuSave = nullptr;
        QAction* mnuSaveAs = nullptr;
        QAction* mnuPrint = nullptr;
        QAction* mnuExit = nullptr;
        QAction* mnuCut = nullptr;
        QAction* mnuCopy = nullptr;
        QAction* mnuPaste = nullptr;
        QAction* mnuDelete = nullptr;
        QAction* mnuSolveForFlow = nullptr;
        QAction* mnuSolveForDepth = nullptr;
        QAction* mnuEnglish = nullptr;
        QAction* mnuMetric = nullptr;
        QAction* mnuDigits = nullptr;
        QAction* mnuCircular = nullptr;
        QAction* mnuIrregular = nullptr;
        QAction* mnuRectangular = nullptr;
        QAction* mnuTrapezoidal = nullptr;
        QAction* mnuTriangular = nullptr;
        QAction* mnuGraph = nullptr;
        QAction* mnuTable = nullptr;
        QAction* mnuSection = nullptr;
        QAction* mnuContents = nullptr;
        QAction* mnuIndex = nullptr;
        QAction* mnuLicense = nullptr;
        QAction* mnuAbout = nullptr;
    } actions_;
    QToolBar* toolbar_ = nullptr;
    QAction* mnuMoreResults_ = nullptr;
    RecentFiles recent_;
    QSettings* recentStore_ = nullptr;
    std::vector<QAction*> mnuRecent_;
    QAction* recentSeparator_ = nullptr;
    MoreResultsFrame* moreResults_ = nullptr;
    // The frames: inputs and Details side by side, More Results beside them
    // or, where the three do not fit the screen's width, below them.
    QGridLayout* frames_ = nullptr;
    void placeMoreResults();
    // The help file is opened on the first Help command, not here.
    HelpController help_;

    std::vector<InputRow> inputs_;
    QLineEdit* tbProjName_ = nullptr;
    QLabel* lblChanType_ = nullptr;
    QLabel* lblFlow_ = nullptr;
    QLabel* lblDepth_ = nullptr;
    QLabel* lblFlowUnits_ = nullptr;
    QLabel* lblDepthUnits_ = nullptr;
    QLabel* lblSlopeUnits_ = nullptr;
    QLabel* lblMann_ = nullptr;
    QPushButton* cmdMannParams_ = nullptr;
    QLabel* lblDiameter_ = nullptr;
    QLabel* lblDiameterUnits_ = nullptr;
    QLabel* lblBaseWidth_ = nullptr;
    QLabel* lblBaseWidthUnits_ = nullptr;
    QLabel* lblSSL_ = nullptr;
    QLabel* lblSSR_ = nullptr;
    QPushButton* cmdIrreg_ = nullptr;

    struct ResultRow {
        QLabel* caption = nullptr;
        QLineEdit* value = nullptr;
        QLabel* units = nullptr;
        int code = 0;  // quantity code of the unit label; 0: none
    };
    ResultRow tbVelocity_, tbVelHead_, tbArea_, tbWP_, tbHRad_, tbTopW_, tbFroude_, tbCritD_,
        tbCritS_;
};

}  // namespace hydrolark::ui

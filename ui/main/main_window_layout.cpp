/*
 * Builds the main window's widgets and wires them to its commands. The constructor sets the order:
 * actions first, because the menus, toolbar and signal connections use the pointers kept in
 * actions_; then the form; and last the unit labels and document values, which need the fields to
 * exist. A menu and the toolbar share one action object, so its icon, key and enabled state agree
 * in both. The form's rows come from tables of names, captions and member pointers, and edits
 * leave through textChanged. Labels and fields are made without a parent and get their owner when
 * a layout takes them.
 */
#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "help/help_file.h"
#include "output/screen_colours.h"
#include "ui/common/standard_key.h"
#include "ui/main/main_window.h"
#include "ui/main/more_results_frame.h"

// How the main window is put together: its actions, menus, toolbar and the
// two frames of fields. What the window does is in main_window.cpp.

// The toolbar's own pictures live in this static library; a program that
// links it must register them once.
static void InitIconResources() {
    // The macro declares the resource's init function where it is used, so it has to stand outside
    // any namespace. Inside hydrolark::ui it would name a function that does not exist, and the
    // link would fail.
    Q_INIT_RESOURCE(icons);
}

namespace hydrolark::ui {

namespace {

// The parent owns the action. The name is a fixed object name and is not translated; the caption
// is expected to be translated already by the caller.
QAction* MakeAction(QObject* parent, const char* name, const QString& caption,
                    const QKeySequence& shortcut = {}) {
    auto* a = new QAction(caption, parent);
    a->setObjectName(QString::fromLatin1(name));
    // The default sequence is empty and sets nothing. New and Open, for example, leave here
    // without a key and are handled later by addStandardKeys.
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
    }
    return a;
}

// Returns the action it was given, so that it can wrap MakeAction in one expression. The action
// starts unchecked.
QAction* Checkable(QAction* a) {
    a->setCheckable(true);
    return a;
}

// The label has no parent until a layout takes it. The buddy ties the caption to its field, which
// also lets assistive tools relate the two; it must be created before its caption.
QLabel* Caption(const QString& text, const char* name, QWidget* buddy = nullptr) {
    auto* l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    if (buddy != nullptr) {
        l->setBuddy(buddy);
    }
    return l;
}

// Starts with no text; only its name and least width are set here. The width is measured in the
// label's own font, so it follows the desktop's font size.
QLabel* UnitLabel(const char* name) {
    auto* l = new QLabel;
    l->setObjectName(QString::fromLatin1(name));
    // Wide enough for the longest label ("m^3/s"), so switching units
    // does not shift the fields.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("m^3/s ")));
    return l;
}

// Makes a right-aligned field for numbers, used for inputs and results alike. The caption is given
// as the accessible name because the visible caption is a separate label. An empty tip means no
// tool tip.
QLineEdit* Field(const char* name, const QString& caption, const QString& tip = {}) {
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setAccessibleName(caption);
    e->setToolTip(tip);
    e->setAlignment(Qt::AlignRight);
    // The sample text sets the least width in the field's own font, about enough for a value such
    // as 1,234,567.890; a layout may still stretch the field.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0,000,000.000")));
    return e;
}

// A toolbar picture from the desktop theme, or the program's own, drawn
// for a light toolbar and shown as it stands out on `background`.
// A theme that names the icon but has no picture for it counts as none.
QIcon ToolIcon(const char* theme, const char* bundled, const QColor& background) {
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(theme));
    if (!themed.isNull() && !themed.availableSizes().isEmpty()) {
        return themed;
    }
    // The name is joined to the resource prefix, so "new.png" is read from ":/icons/new.png". That
    // path exists only after InitIconResources has run.
    const QImage picture(QStringLiteral(":/icons/") + QLatin1String(bundled));
    return QIcon(QPixmap::fromImage(PictureOn(picture, background)));
}

}  // namespace

// Prompts is an abstract class, so the window works with the caller's object and not a copy; that
// object has to outlive the window.
MainWindow::MainWindow(ProjectDocument& document, Prompts& prompts, QWidget* parent)
    : QMainWindow(parent),
      document_(document),
      prompts_(prompts),
      help_(this, help::FindHelpFile(QCoreApplication::applicationDirPath())) {
    // Must come before connectActions, which calls setToolIcons and may read the bundled pictures.
    InitIconResources();
    setObjectName(QStringLiteral("frmMain"));
    // Fills actions_; the next four steps read its pointers and would meet unset ones if they ran
    // earlier.
    buildActions();
    addStandardKeys();
    connectActions();
    buildMenus();
    buildToolbar();
    // The main window takes ownership of the form. The fields and labels that the steps below fill
    // in are created in this call.
    setCentralWidget(buildForm());
    connectWindowCommands();
    // A project file dropped on the window opens as File > Open would.
    setAcceptDrops(true);
    // The window's load: unit labels, then an empty, untitled project.
    setUnitsEorM();
    // The new project comes before showDocument, so that the first values shown are those of the
    // empty project.
    document_.newProject();
    toggleControls();
    showDocument();
}

// Sets the pictures on the actions, not on the toolbar's buttons, so they can be chosen before the
// toolbar exists and a button follows when its action changes. Calling it again replaces the
// icons, using the palette of that moment.
void MainWindow::setToolIcons() {
    Actions& a = actions_;
    // The Active group is named outright so that the colour does not depend on whether the window
    // has the focus at the time of the call.
    const QColor toolbar = palette().color(QPalette::Active, QPalette::Window);
    a.mnuNew->setIcon(ToolIcon("document-new", "new.png", toolbar));
    a.mnuOpen->setIcon(ToolIcon("document-open", "open.png", toolbar));
    a.mnuSave->setIcon(ToolIcon("document-save", "save.png", toolbar));
    a.mnuPrint->setIcon(ToolIcon("document-print", "print.png", toolbar));
    a.mnuTable->setIcon(ToolIcon("x-office-spreadsheet", "table.png", toolbar));
    a.mnuGraph->setIcon(ToolIcon("x-office-presentation", "graph.png", toolbar));
    a.mnuSection->setIcon(ToolIcon("x-office-drawing", "section.png", toolbar));
}

// Creates the actions and their groups but connects none of them and checks no choice. The one
// menu choice made elsewhere is More Results, in buildMenus.
void MainWindow::buildActions() {
    Actions& a = actions_;
    a.mnuNew = MakeAction(this, "mnuNew", tr("&New"));
    a.mnuOpen = MakeAction(this, "mnuOpen", tr("&Open..."));
    a.mnuSave = MakeAction(this, "mnuSave", tr("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    a.mnuSaveAs = MakeAction(this, "mnuSaveAs", tr("Save &As..."));
    a.mnuPrint = MakeAction(this, "mnuPrint", tr("&Print..."));
    a.mnuExit = MakeAction(this, "mnuExit", tr("&Exit"));
    a.mnuCut = MakeAction(this, "mnuCut", tr("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X));
    a.mnuCopy = MakeAction(this, "mnuCopy", tr("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    a.mnuPaste = MakeAction(this, "mnuPaste", tr("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
    a.mnuDelete = MakeAction(this, "mnuDelete", tr("&Delete"), QKeySequence(Qt::CTRL | Qt::Key_D));
    // The solve-for choices: the window's caption of each mode.
    const struct {
        SolveMode mode;
        const char* name;
        const char* caption;
    } modeItems[] = {
        {SolveMode::Flow, "mnuSolveForFlow", QT_TR_NOOP("Solve for &Flow")},
        {SolveMode::Depth, "mnuSolveForDepth", QT_TR_NOOP("Solve for &Depth")},
        {SolveMode::Slope, "mnuSolveForSlope", QT_TR_NOOP("Solve for S&lope")},
        {SolveMode::Roughness, "mnuSolveForMann", QT_TR_NOOP("Solve for Manning's &n")},
        {SolveMode::BaseWidth, "mnuSolveForBaseWidth", QT_TR_NOOP("Solve for &Base Width")},
        {SolveMode::Diameter, "mnuSolveForDiameter", QT_TR_NOOP("Solve for D&iameter")},
    };
    // The table's order is kept in solveModes and becomes the order in the Options menu.
    // QT_TR_NOOP only marks the captions for the translators; tr looks them up here.
    for (const auto& item : modeItems) {
        a.solveModes.emplace_back(item.mode,
                                  Checkable(MakeAction(this, item.name, tr(item.caption))));
    }
    // These two shortcuts go by position: element 0 is Flow and element 1 is Depth. A mode put in
    // front of them in the table would make both point at the wrong action.
    a.mnuSolveForFlow = a.solveModes[0].second;
    a.mnuSolveForDepth = a.solveModes[1].second;
    a.mnuEnglish = Checkable(MakeAction(this, "mnuEnglish", tr("&English")));
    a.mnuMetric = Checkable(MakeAction(this, "mnuMetric", tr("&Metric")));
    a.mnuDigits = MakeAction(this, "mnuDigits", tr("&Significant Digits..."));
    a.mnuCircular = Checkable(MakeAction(this, "mnuCircular", tr("&Circular")));
    a.mnuIrregular = Checkable(MakeAction(this, "mnuIrregular", tr("&Irregular")));
    a.mnuRectangular = Checkable(MakeAction(this, "mnuRectangular", tr("&Rectangular")));
    a.mnuTrapezoidal = Checkable(MakeAction(this, "mnuTrapezoidal", tr("&Trapezoidal")));
    a.mnuTriangular = Checkable(MakeAction(this, "mnuTriangular", tr("Tri&angular")));
    // Each of these is one choice of its group, drawn with a radio mark.
    QList<QAction*> solveFor;
    // The group is gathered from solveModes, so a mode added to the table joins the exclusive
    // choices without a change here.
    for (const auto& [mode, action] : a.solveModes) {
        solveFor.append(action);
    }
    for (const auto& group :
         {solveFor,
          QList<QAction*>{a.mnuEnglish, a.mnuMetric},
          {a.mnuCircular, a.mnuIrregular, a.mnuRectangular, a.mnuTrapezoidal, a.mnuTriangular}}) {
        // One group per list keeps the three choices independent: checking Metric unchecks English
        // but leaves the channel type alone. In an exclusive group a click on the checked choice
        // does not uncheck it, though triggered is still sent.
        auto* choices = new QActionGroup(this);
        choices->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
        for (QAction* choice : group) {
            choices->addAction(choice);
        }
    }
    a.mnuGraph = MakeAction(this, "mnuGraph", tr("&Graph..."));
    a.mnuTable = MakeAction(this, "mnuTable", tr("&Table..."));
    a.mnuSection = MakeAction(this, "mnuSection", tr("&Section..."));
    a.mnuContents = MakeAction(this, "mnuContents", tr("&Contents..."));
    a.mnuIndex = MakeAction(this, "mnuIndex", tr("&Index..."));
    a.mnuLicense = MakeAction(this, "mnuLicense", tr("&License Agreement..."));
    a.mnuAbout = MakeAction(this, "mnuAbout", tr("&About Hydrolark..."));
}

// Handles the actions whose key has a platform standard, passing that standard key and an explicit
// one. Save, Cut, Copy, Paste and Delete are not listed because buildActions has already given
// them fixed keys.
void MainWindow::addStandardKeys() {
    const Actions& a = actions_;
    AddStandardKey(a.mnuNew, QKeySequence::New, QKeySequence(Qt::CTRL | Qt::Key_N));
    AddStandardKey(a.mnuOpen, QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O));
    AddStandardKey(a.mnuSaveAs, QKeySequence::SaveAs,
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    AddStandardKey(a.mnuPrint, QKeySequence::Print, QKeySequence(Qt::CTRL | Qt::Key_P));
    AddStandardKey(a.mnuExit, QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q));
    AddStandardKey(a.mnuContents, QKeySequence::HelpContents, QKeySequence(Qt::Key_F1));
}

void MainWindow::connectActions() {
    Actions& a = actions_;
    // The toolbar shows the same actions; its tool tips are the buttons' keys.
    a.mnuNew->setToolTip(tr("New"));
    a.mnuOpen->setToolTip(tr("Open"));
    a.mnuSave->setToolTip(tr("Save"));
    a.mnuPrint->setToolTip(tr("Print"));
    a.mnuTable->setToolTip(tr("Table"));
    a.mnuGraph->setToolTip(tr("Graph"));
    a.mnuSection->setToolTip(tr("Section"));
    // Needs the actions from buildActions. It runs before buildToolbar, so the buttons have their
    // pictures from the start.
    setToolIcons();

    // The commands hang on triggered and not on toggled, because triggered comes from the user's
    // choice while toggled would also fire when code sets a check mark. Showing a document's mode,
    // units or channel type in the menus therefore does not run the command again.
    connect(a.mnuNew, &QAction::triggered, this, &MainWindow::newCommand);
    connect(a.mnuOpen, &QAction::triggered, this, &MainWindow::openCommand);
    connect(a.mnuSave, &QAction::triggered, this, &MainWindow::saveCommand);
    connect(a.mnuSaveAs, &QAction::triggered, this, [this] { saveAsDialog(); });
    connect(a.mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(a.mnuCut, &QAction::triggered, this, [this] { editCommand(Edit::Cut); });
    connect(a.mnuCopy, &QAction::triggered, this, [this] { editCommand(Edit::Copy); });
    connect(a.mnuPaste, &QAction::triggered, this, [this] { editCommand(Edit::Paste); });
    connect(a.mnuDelete, &QAction::triggered, this, [this] { editCommand(Edit::Delete); });
    for (const auto& [mode, action] : a.solveModes) {
        // The mode is copied into a capture of its own, since C++17 does not let a lambda capture
        // a structured binding by name. The copy also outlives the loop.
        connect(action, &QAction::triggered, this, [this, m = mode] { solveModeCommand(m); });
    }
    connect(a.mnuEnglish, &QAction::triggered, this, [this] { unitsCommand(kEnglish); });
    connect(a.mnuMetric, &QAction::triggered, this, [this] { unitsCommand(kMetric); });
    connect(a.mnuDigits, &QAction::triggered, this, &MainWindow::digitsCommand);
    // Pairs each channel action with its type, so that one loop makes the five connections. The
    // lambdas copy the type, and the local table may go when the method ends.
    const std::pair<QAction*, ChannelType> types[] = {
        {a.mnuCircular, ChannelType::Circular},       {a.mnuIrregular, ChannelType::Irregular},
        {a.mnuRectangular, ChannelType::Rectangular}, {a.mnuTrapezoidal, ChannelType::Trapezoidal},
        {a.mnuTriangular, ChannelType::Triangular},
    };
    for (const auto& [action, type] : types) {
        connect(action, &QAction::triggered, this, [this, t = type] { channelTypeCommand(t); });
    }
    connect(a.mnuAbout, &QAction::triggered, this, &MainWindow::aboutCommand);
}

void MainWindow::buildMenus() {
    const Actions& a = actions_;
    // Made here and kept in its own member, not in actions_. It belongs to no group, so it can be
    // switched on and off freely.
    mnuMoreResults_ = Checkable(MakeAction(this, "mnuMoreResults", tr("More &Results")));
    // Uses toggled, unlike the other choices, so that setting the check mark from code has the
    // same effect as a click. The frame it concerns is made later, in buildForm, so the item must
    // not be checked before that.
    connect(mnuMoreResults_, &QAction::toggled, this, &MainWindow::setMoreResultsShown);
    menuBar()->setObjectName(QStringLiteral("menuBar"));
    menuBar()->setAccessibleName(tr("Menu bar"));
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->addActions({a.mnuNew, a.mnuOpen, a.mnuSave, a.mnuSaveAs});
    file->addSeparator();
    file->addAction(a.mnuPrint);
    file->addSeparator();
    // The call's place matters: it appends its items and their separator at the menu's current
    // end, which puts them between Print and Exit.
    buildRecentFilesMenu(file);
    file->addAction(a.mnuExit);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    edit->addActions({a.mnuCut, a.mnuCopy, a.mnuPaste, a.mnuDelete});

    QMenu* options = menuBar()->addMenu(tr("&Options"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    // Follows the order of the table in buildActions.
    for (const auto& [mode, action] : a.solveModes) {
        options->addAction(action);
    }
    // A choice the channel has not says why in its tool tip.
    options->setToolTipsVisible(true);
    options->addSeparator();
    options->addActions({a.mnuEnglish, a.mnuMetric});
    options->addSeparator();
    options->addAction(a.mnuDigits);
    options->addSeparator();
    options->addAction(mnuMoreResults_);

    QMenu* channel = menuBar()->addMenu(tr("&Channel Type"));
    channel->setObjectName(QStringLiteral("mnuChannelType"));
    channel->addActions(
        {a.mnuCircular, a.mnuIrregular, a.mnuRectangular, a.mnuTrapezoidal, a.mnuTriangular});

    QMenu* output = menuBar()->addMenu(tr("O&utput"));
    output->setObjectName(QStringLiteral("mnuOutput"));
    output->addActions({a.mnuGraph, a.mnuTable, a.mnuSection});

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->addActions({a.mnuContents, a.mnuIndex});
    help->addSeparator();
    help->addActions({a.mnuLicense, a.mnuAbout});
}

// Creates all the items once, hidden, so that the menu's layout is fixed and a list of recent
// files can be shown by changing texts and visibility. With no recent files the menu goes from the
// separator under Print straight to Exit.
void MainWindow::buildRecentFilesMenu(QMenu* file) {
    for (int i = 0; i < RecentFiles::kMaxFiles; ++i) {
        QAction* item = MakeAction(this, "", QString());
        // Replaces the empty name given above. Names count from 1 and the command from 0: the
        // first item is "mnuRecent1" and calls openRecentCommand(0).
        item->setObjectName(QStringLiteral("mnuRecent%1").arg(i + 1));
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, i] { openRecentCommand(i); });
        file->addAction(item);
        mnuRecent_.push_back(item);
    }
    // Hidden together with the items, since it would otherwise stand directly under the separator
    // after Print.
    recentSeparator_ = file->addSeparator();
    recentSeparator_->setVisible(false);
}

void MainWindow::buildToolbar() {
    toolbar_ = addToolBar(tr("Toolbar1"));
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setMovable(false);
    toolbar_->setIconSize(QSize(16, 16));
    // The key serves twice: untranslated in the object name, so "New" gives "tlbNew", and
    // translated as the accessible name.
    const std::pair<QAction*, const char*> buttons[] = {
        {actions_.mnuNew, "New"},         {actions_.mnuOpen, "Open"},
        {actions_.mnuSave, "Save"},       {actions_.mnuPrint, "Print"},
        {actions_.mnuTable, "Table"},     {actions_.mnuGraph, "Graph"},
        {actions_.mnuSection, "Section"},
    };
    for (const auto& [action, key] : buttons) {
        toolbar_->addAction(action);
        // The toolbar creates the button when the action is added, so the lookup has to follow
        // addAction.
        QWidget* button = toolbar_->widgetForAction(action);
        button->setObjectName(QStringLiteral("tlb") + QLatin1String(key));
        button->setAccessibleName(tr(key));
    }
    // The toolkit's button that shows the buttons a narrow window hides.
    for (auto* more :
         toolbar_->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
        more->setAccessibleName(tr("More Toolbar Buttons"));
        more->setToolTip(tr("More Toolbar Buttons"));
    }
}

// Builds the form from the top down: the project name, the channel type's title, then a row of
// frames with the inputs in column 0, Details in column 1 and More Results in column 2. The caller
// takes ownership of the returned widget.
QWidget* MainWindow::buildForm() {
    auto* central = new QWidget;
    auto* outer = new QVBoxLayout(central);

    tbProjName_ = Field("tbProjName", tr("Project Name"));
    // Field aligns right for numbers; a name reads from the left.
    tbProjName_->setAlignment(Qt::AlignLeft);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(Caption(tr("Project Name"), "lblProjName", tbProjName_));
    nameRow->addWidget(tbProjName_, 1);
    outer->addLayout(nameRow);
    tbProjName_->installEventFilter(this);
    connect(tbProjName_, &QLineEdit::textChanged, this, [this](const QString& t) {
        // textChanged also fires when code sets the text. While showing_ is true the change is not
        // passed to the document, and the title is refreshed only if setProjectName returns true.
        if (!showing_ && document_.setProjectName(t)) {
            showTitle();
        }
    });

    lblChanType_ = new QLabel;
    lblChanType_->setObjectName(QStringLiteral("lblChanType"));
    QFont titleFont = lblChanType_->font();
    titleFont.setBold(true);
    // The title is a fifth larger than the label's own font, so 10 points become 12.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    lblChanType_->setFont(titleFont);
    lblChanType_->setAlignment(Qt::AlignHCenter);
    outer->addWidget(lblChanType_);

    frames_ = new QGridLayout;
    outer->addLayout(frames_);
    // "Manning's Equation": the inputs.
    auto* inputsFrame = new QGroupBox(tr("Manning's Equation"));
    inputsFrame->setObjectName(QStringLiteral("fraInputs"));
    frames_->addWidget(inputsFrame, 0, 0);
    auto* grid = new QGridLayout(inputsFrame);
    // Returns the first free row, and it also sets lblFlow_ and lblDepth_, which the loop below
    // uses.
    int row = buildInputs(grid);
    // A click on either caption switches what is solved for.
    for (QLabel* l : {lblFlow_, lblDepth_}) {
        l->installEventFilter(this);
        l->setCursor(Qt::PointingHandCursor);
    }
    cmdIrreg_ = new QPushButton(tr("Irregular Section Editor"));
    cmdIrreg_->setObjectName(QStringLiteral("cmdIrreg"));
    cmdIrreg_->setAccessibleName(tr("Irregular Section Editor"));
    cmdIrreg_->setAutoDefault(false);
    // The button spans the three columns of caption, field and unit. With eight table rows and the
    // depth ratio above it, it lands in row 9, and the increment leaves row 10 for the stretch.
    grid->addWidget(cmdIrreg_, row++, 0, 1, 3);
    // The empty row under the button takes the spare height, so the input rows stay together at
    // the top; the field column takes the spare width.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    // "Details": the results, read-only but selectable for copying.
    auto* resultsFrame = new QGroupBox(tr("Details"));
    resultsFrame->setObjectName(QStringLiteral("fraDetails"));
    frames_->addWidget(resultsFrame, 0, 1);

    moreResults_ = new MoreResultsFrame;
    // Hidden explicitly before it joins the layout, so that showing the window does not show the
    // frame too.
    moreResults_->setVisible(false);
    frames_->addWidget(moreResults_, 0, 2);
    buildResults(new QGridLayout(resultsFrame));
    return central;
}

// Adds a grid row per table entry, then the depth ratio's row, and returns the next free row.
// Member pointers let the one loop store its labels in the window's named members. To add an
// input, add an entry at the place it should have in the Tab order.
int MainWindow::buildInputs(QGridLayout* grid) {
    // One row each, in the order of the Tab key: the field, its caption and
    // what stands after it (its unit label, or the roughness picker's button).
    struct Input {
        InputField field;  // its object name is the input table's
        const char* captionName;
        const char* caption;
        const char* tip;
        const char* unitsName;  // none: nothing, or the picker's button after n
        // Null when the window keeps no pointer to the caption, as for Slope; the label is still
        // made and shown.
        QLabel* MainWindow::*captionLabel;
        // Must be set whenever unitsName is, because the loop stores the new label through it
        // without a test.
        QLabel* MainWindow::*unitsLabel;
    };
    const Input inputs[] = {
        {InputField::Flow, "lblFlow", QT_TR_NOOP("Flow"), QT_TR_NOOP("Flow in channel"),
         "lblFlowUnits", &MainWindow::lblFlow_, &MainWindow::lblFlowUnits_},
        {InputField::Depth, "lblDepth", QT_TR_NOOP("Depth"),
         QT_TR_NOOP("Depth of water in channel"), "lblDepthUnits", &MainWindow::lblDepth_,
         &MainWindow::lblDepthUnits_},
        {InputField::Slope, "lblSlope", QT_TR_NOOP("Slope"), QT_TR_NOOP("Slope of channel"),
         "lblSlopeUnits", nullptr, &MainWindow::lblSlopeUnits_},
        {InputField::Mann, "lblMann", QT_TR_NOOP("Manning's n"),
         QT_TR_NOOP("Roughness coefficient"), nullptr, &MainWindow::lblMann_, nullptr},
        {InputField::Diameter, "lblDiameter", QT_TR_NOOP("Diameter"),
         QT_TR_NOOP("Diameter of pipe"), "lblDiameterUnits", &MainWindow::lblDiameter_,
         &MainWindow::lblDiameterUnits_},
        {InputField::BaseWidth, "lblBaseWidth", QT_TR_NOOP("Base Width"),
         QT_TR_NOOP("Base width of channel"), "lblBaseWidthUnits", &MainWindow::lblBaseWidth_,
         &MainWindow::lblBaseWidthUnits_},
        {InputField::SSL, "lblSSL", QT_TR_NOOP("Side Slope Lt. (H:1)"),
         QT_TR_NOOP("Horizontal:1 Vertical"), nullptr, &MainWindow::lblSSL_, nullptr},
        {InputField::SSR, "lblSSR", QT_TR_NOOP("Side Slope Rt.(H:1)"),
         QT_TR_NOOP("Horizontal:1 Vertical"), nullptr, &MainWindow::lblSSR_, nullptr},
    };
    int row = 0;
    for (const Input& in : inputs) {
        const QString caption = tr(in.caption);
        // The field comes before its caption because the caption needs it as its buddy. Its object
        // name is taken from InputOf, so it is not repeated in this table.
        QLineEdit* edit = Field(InputOf(in.field).name, caption, tr(in.tip));
        QLabel* label = Caption(caption, in.captionName, edit);
        QWidget* after = nullptr;
        if (in.unitsName != nullptr) {
            QLabel* units = UnitLabel(in.unitsName);
            this->*in.unitsLabel = units;
            after = units;
        } else if (in.field == InputField::Mann) {
            after = makeRoughnessButton();
        }
        if (in.captionLabel != nullptr) {
            this->*in.captionLabel = label;
        }
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        if (after != nullptr) {
            grid->addWidget(after, row, 2);
        }
        // Keeps the fields in the table's order, each with the input it stands for.
        inputs_.push_back({in.field, edit});
        // A second copy of the tip, which stays readable if the tool tip itself is later replaced.
        edit->setProperty("inputTip", tr(in.tip));
        edit->installEventFilter(this);
        // The lambda carries the input's identity, so one handler serves all the rows. It is
        // called for text set by code as well as for typing.
        connect(edit, &QLineEdit::textChanged, this,
                [this, field = in.field](const QString& t) { inputEdited(field, t); });
        ++row;
    }
    // Stands outside the table because it is not an InputField: its text goes to setDepthRatioText
    // instead of inputEdited, and its unit is a fixed percent sign.
    tbDepthRatio_ =
        Field("tbDepthRatio", tr("Depth Ratio"), tr("Depth of water as a share of the diameter"));
    lblDepthRatio_ = Caption(tr("Depth Ratio"), "lblDepthRatio", tbDepthRatio_);
    lblDepthRatioUnits_ = UnitLabel("lblDepthRatioUnits");
    lblDepthRatioUnits_->setText(QStringLiteral("%"));
    grid->addWidget(lblDepthRatio_, row, 0);
    grid->addWidget(tbDepthRatio_, row, 1);
    grid->addWidget(lblDepthRatioUnits_, row, 2);
    tbDepthRatio_->installEventFilter(this);
    connect(tbDepthRatio_, &QLineEdit::textChanged, this, [this](const QString& t) {
        // An accepted ratio redraws the whole document, since other values may follow from it.
        // Changes that arrive while showing_ is true are ignored, so text written by the program
        // is not taken for an edit.
        if (!showing_ && document_.setDepthRatioText(t)) {
            showDocument();
        }
    });
    // The depth ratio used row itself: after eight inputs it is in row 8, and the caller gets 9.
    return row + 1;
}

// Called from the roughness entry in buildInputs, whose grid becomes the button's owner.
QPushButton* MainWindow::makeRoughnessButton() {
    cmdMannParams_ = new QPushButton(QStringLiteral("..."));
    cmdMannParams_->setObjectName(QStringLiteral("cmdMannParams"));
    cmdMannParams_->setAccessibleName(tr("Manning Roughness Values"));
    cmdMannParams_->setToolTip(tr("Manning Roughness Values"));
    cmdMannParams_->setAutoDefault(false);
    // Twice the width of the dots plus 12 pixels keeps the button narrow: dots 9 pixels wide give
    // a width of 30.
    cmdMannParams_->setFixedWidth(
        cmdMannParams_->fontMetrics().horizontalAdvance(QStringLiteral("...")) * 2 + 12);
    connect(cmdMannParams_, &QPushButton::clicked, this, &MainWindow::roughnessCommand);
    return cmdMannParams_;
}

// Works like buildInputs, but each entry names a whole ResultRow, in which the field, caption,
// quantity code and unit label are stored together.
void MainWindow::buildResults(QGridLayout* results) {
    struct Result {
        ResultRow MainWindow::*row;
        const char* name;
        const char* captionName;
        const char* caption;
        int code;               // the unit label's quantity; 0: none
        const char* unitsName;  // none: no unit label
    };
    const Result rows[] = {
        {&MainWindow::tbVelocity_, "tbVelocity", "lblVelocity", QT_TR_NOOP("Velocity"),
         kCodeVelocity, "lblVelocityUnits"},
        {&MainWindow::tbVelHead_, "tbVelHead", "lblVelHead", QT_TR_NOOP("Velocity Head"),
         kCodeLength, "lblVelHeadUnits"},
        {&MainWindow::tbArea_, "tbArea", "lblArea", QT_TR_NOOP("Flow Area"), kCodeArea,
         "lblAreaUnits"},
        {&MainWindow::tbWP_, "tbWP", "lblWP", QT_TR_NOOP("Wetted Perimeter"), kCodeLength,
         "lblWPUnits"},
        {&MainWindow::tbHRad_, "tbHRad", "lblHRad", QT_TR_NOOP("Hydraulic Radius"), kCodeLength,
         "lblHRadUnits"},
        {&MainWindow::tbTopW_, "tbTopW", "lblTopW", QT_TR_NOOP("Top Width"), kCodeLength,
         "lblTopWUnits"},
        {&MainWindow::tbFroude_, "tbFroude", "lblFroude", QT_TR_NOOP("Froude No."), 0, nullptr},
        {&MainWindow::tbCritD_, "tbCritD", "lblCritD", QT_TR_NOOP("Critical Depth"), kCodeLength,
         "lblCritDUnits"},
        {&MainWindow::tbCritS_, "tbCritS", "lblCritS", QT_TR_NOOP("Critical Slope"), kCodeSlope,
         "lblCritSUnits"},
    };
    int r = 0;
    for (const Result& desc : rows) {
        ResultRow& result = this->*desc.row;
        const QString caption = tr(desc.caption);
        result.value = Field(desc.name, caption);
        result.value->setReadOnly(true);
        // Tab passes over the results and stays among the inputs, while a click still gives the
        // focus needed to select and copy.
        result.value->setFocusPolicy(Qt::ClickFocus);
        result.value->installEventFilter(this);
        result.caption = Caption(caption, desc.captionName, result.value);
        result.code = desc.code;
        results->addWidget(result.caption, r, 0);
        results->addWidget(result.value, r, 1);
        // The Froude number has no unit, so its row gets code 0 and no label, and units is not
        // assigned. Code that goes through the rows has to allow for that.
        if (desc.unitsName != nullptr) {
            result.units = UnitLabel(desc.unitsName);
            results->addWidget(result.units, r, 2);
        }
        ++r;
    }
    // After the loop r is one past the last result, 9 for nine rows; that empty row takes the
    // spare height.
    results->setRowStretch(r, 1);
    results->setColumnStretch(1, 1);
}

}  // namespace hydrolark::ui

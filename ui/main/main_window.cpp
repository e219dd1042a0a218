#include "ui/main/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "help/help_file.h"
#include "ui/main/about_dialog.h"
#include "ui/main/digits_dialog.h"
#include "ui/main/roughness_dialog.h"

// The toolbar's own pictures live in this static library; a program that
// links it must register them once.
static void InitIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace hydrolark::ui {

namespace {

const char kTitle[] = "Hydrolark";
const char kFileFilter[] = "Hydrolark Data (*.hyk);;All Files (*.*)";

enum EditCommand { kCut, kCopy, kPaste, kDelete };

QAction* MakeAction(QObject* parent, const char* name, const QString& caption,
                    const QKeySequence& shortcut = {}) {
    auto* a = new QAction(caption, parent);
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
    }
    return a;
}

QAction* Checkable(QAction* a) {
    a->setCheckable(true);
    return a;
}

QLabel* Caption(const QString& text, const char* name, QWidget* buddy = nullptr) {
    auto* l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    if (buddy != nullptr) {
        l->setBuddy(buddy);
    }
    return l;
}

QLabel* UnitLabel(const char* name) {
    auto* l = new QLabel;
    l->setObjectName(QString::fromLatin1(name));
    // Wide enough for the longest label ("m^3/s"), so switching units
    // does not shift the fields.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("m^3/s ")));
    return l;
}

QLineEdit* Field(const char* name, const QString& caption, const QString& tip = {}) {
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setAccessibleName(caption);
    e->setToolTip(tip);
    e->setAlignment(Qt::AlignRight);
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0,000,000.000")));
    return e;
}

void SetTextIfDifferent(QLineEdit* e, const QString& text) {
    if (e->text() != text) {
        e->setText(text);
    }
}

// The computed field is pale yellow, bold and locked; an input is white.
void SetComputed(QLineEdit* e, bool computed) {
    e->setReadOnly(computed);
    QFont f = e->font();
    f.setBold(computed);
    e->setFont(f);
    e->setStyleSheet(computed ? QStringLiteral("QLineEdit { background: rgb(255, 255, 192); }")
                              : QString());
}

// A toolbar picture from the desktop theme, or the program's own.
// A theme that names the icon but has no picture for it counts as none.
QIcon ToolIcon(const char* theme, const char* bundled) {
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(theme));
    if (!themed.isNull() && !themed.availableSizes().isEmpty()) {
        return themed;
    }
    return QIcon(QStringLiteral(":/icons/") + QLatin1String(bundled));
}

}  // namespace

MainWindow::MainWindow(ProjectDocument& document, Prompts& prompts, QWidget* parent)
    : QMainWindow(parent),
      document_(document),
      prompts_(prompts),
      help_(this, help::FindHelpFile(QCoreApplication::applicationDirPath())) {
    InitIconResources();
    setObjectName(QStringLiteral("frmMain"));
    buildActions();
    buildMenus();
    buildToolbar();
    setCentralWidget(buildForm());
    connectWindowCommands();
    // The window's load: unit labels, then an empty, untitled project.
    setUnitsEorM();
    document_.newProject();
    toggleControls();
    showDocument();
}

void MainWindow::buildActions() {
    Actions& a = actions_;
    a.mnuNew = MakeAction(this, "mnuNew", QStringLiteral("&New"));
    a.mnuOpen = MakeAction(this, "mnuOpen", QStringLiteral("&Open..."));
    a.mnuSave =
        MakeAction(this, "mnuSave", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    a.mnuSaveAs = MakeAction(this, "mnuSaveAs", QStringLiteral("Save &As..."));
    a.mnuPrint = MakeAction(this, "mnuPrint", QStringLiteral("&Print..."));
    a.mnuExit = MakeAction(this, "mnuExit", QStringLiteral("&Exit"));
    a.mnuCut =
        MakeAction(this, "mnuCut", QStringLiteral("&Cut"), QKeySequence(Qt::CTRL | Qt::Key_X));
    a.mnuCopy =
        MakeAction(this, "mnuCopy", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    a.mnuPaste =
        MakeAction(this, "mnuPaste", QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
    a.mnuDelete = MakeAction(this, "mnuDelete", QStringLiteral("&Delete"),
                             QKeySequence(Qt::CTRL | Qt::Key_D));
    a.mnuSolveForFlow =
        Checkable(MakeAction(this, "mnuSolveForFlow", QStringLiteral("Solve for &Flow")));
    a.mnuSolveForDepth =
        Checkable(MakeAction(this, "mnuSolveForDepth", QStringLiteral("Solve for &Depth")));
    a.mnuEnglish = Checkable(MakeAction(this, "mnuEnglish", QStringLiteral("&English")));
    a.mnuMetric = Checkable(MakeAction(this, "mnuMetric", QStringLiteral("&Metric")));
    a.mnuDigits = MakeAction(this, "mnuDigits", QStringLiteral("&Significant Digits..."));
    a.mnuCircular = Checkable(MakeAction(this, "mnuCircular", QStringLiteral("&Circular")));
    a.mnuIrregular = Checkable(MakeAction(this, "mnuIrregular", QStringLiteral("&Irregular")));
    a.mnuRectangular =
        Checkable(MakeAction(this, "mnuRectangular", QStringLiteral("&Rectangular")));
    a.mnuTrapezoidal =
        Checkable(MakeAction(this, "mnuTrapezoidal", QStringLiteral("&Trapezoidal")));
    a.mnuTriangular = Checkable(MakeAction(this, "mnuTriangular", QStringLiteral("&Triangular")));
    a.mnuGraph = MakeAction(this, "mnuGraph", QStringLiteral("&Graph..."));
    a.mnuTable = MakeAction(this, "mnuTable", QStringLiteral("&Table..."));
    a.mnuSection = MakeAction(this, "mnuSection", QStringLiteral("&Section..."));
    a.mnuContents = MakeAction(this, "mnuContents", QStringLiteral("&Contents..."));
    a.mnuIndex = MakeAction(this, "mnuIndex", QStringLiteral("&Index..."));
    a.mnuLicense = MakeAction(this, "mnuLicense", QStringLiteral("&License Agreement..."));
    a.mnuAbout = MakeAction(this, "mnuAbout", QStringLiteral("&About Hydrolark..."));

    // The toolbar shows the same actions; its tool tips are the buttons' keys.
    a.mnuNew->setToolTip(QStringLiteral("New"));
    a.mnuOpen->setToolTip(QStringLiteral("Open"));
    a.mnuSave->setToolTip(QStringLiteral("Save"));
    a.mnuPrint->setToolTip(QStringLiteral("Print"));
    a.mnuTable->setToolTip(QStringLiteral("Table"));
    a.mnuGraph->setToolTip(QStringLiteral("Graph"));
    a.mnuSection->setToolTip(QStringLiteral("Section"));
    a.mnuNew->setIcon(ToolIcon("document-new", "new.png"));
    a.mnuOpen->setIcon(ToolIcon("document-open", "open.png"));
    a.mnuSave->setIcon(ToolIcon("document-save", "save.png"));
    a.mnuPrint->setIcon(ToolIcon("document-print", "print.png"));
    a.mnuTable->setIcon(ToolIcon("x-office-spreadsheet", "table.png"));
    a.mnuGraph->setIcon(ToolIcon("x-office-presentation", "graph.png"));
    a.mnuSection->setIcon(ToolIcon("x-office-drawing", "section.png"));

    connect(a.mnuNew, &QAction::triggered, this, &MainWindow::newCommand);
    connect(a.mnuOpen, &QAction::triggered, this, &MainWindow::openCommand);
    connect(a.mnuSave, &QAction::triggered, this, &MainWindow::saveCommand);
    connect(a.mnuSaveAs, &QAction::triggered, this, [this] { saveAsDialog(); });
    connect(a.mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(a.mnuCut, &QAction::triggered, this, [this] { editCommand(kCut); });
    connect(a.mnuCopy, &QAction::triggered, this, [this] { editCommand(kCopy); });
    connect(a.mnuPaste, &QAction::triggered, this, [this] { editCommand(kPaste); });
    connect(a.mnuDelete, &QAction::triggered, this, [this] { editCommand(kDelete); });
    connect(a.mnuSolveForFlow, &QAction::triggered, this, [this] { solveForCommand(true); });
    connect(a.mnuSolveForDepth, &QAction::triggered, this, [this] { solveForCommand(false); });
    connect(a.mnuEnglish, &QAction::triggered, this, [this] { unitsCommand(kEnglish); });
    connect(a.mnuMetric, &QAction::triggered, this, [this] { unitsCommand(kMetric); });
    connect(a.mnuDigits, &QAction::triggered, this, &MainWindow::digitsCommand);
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
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->addActions({a.mnuNew, a.mnuOpen, a.mnuSave, a.mnuSaveAs});
    file->addSeparator();
    file->addAction(a.mnuPrint);
    file->addSeparator();
    file->addAction(a.mnuExit);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    edit->addActions({a.mnuCut, a.mnuCopy, a.mnuPaste, a.mnuDelete});

    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    options->addActions({a.mnuSolveForFlow, a.mnuSolveForDepth});
    options->addSeparator();
    options->addActions({a.mnuEnglish, a.mnuMetric});
    options->addSeparator();
    options->addAction(a.mnuDigits);

    QMenu* channel = menuBar()->addMenu(QStringLiteral("&Channel Type"));
    channel->setObjectName(QStringLiteral("mnuChannelType"));
    channel->addActions(
        {a.mnuCircular, a.mnuIrregular, a.mnuRectangular, a.mnuTrapezoidal, a.mnuTriangular});

    QMenu* output = menuBar()->addMenu(QStringLiteral("&Output"));
    output->setObjectName(QStringLiteral("mnuOutput"));
    output->addActions({a.mnuGraph, a.mnuTable, a.mnuSection});

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->addActions({a.mnuContents, a.mnuIndex});
    help->addSeparator();
    help->addActions({a.mnuLicense, a.mnuAbout});
}

void MainWindow::buildToolbar() {
    toolbar_ = addToolBar(QStringLiteral("Toolbar1"));
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setMovable(false);
    toolbar_->setIconSize(QSize(16, 16));
    const std::pair<QAction*, const char*> buttons[] = {
        {actions_.mnuNew, "New"},         {actions_.mnuOpen, "Open"},
        {actions_.mnuSave, "Save"},       {actions_.mnuPrint, "Print"},
        {actions_.mnuTable, "Table"},     {actions_.mnuGraph, "Graph"},
        {actions_.mnuSection, "Section"},
    };
    for (const auto& [action, key] : buttons) {
        toolbar_->addAction(action);
        QWidget* button = toolbar_->widgetForAction(action);
        button->setObjectName(QStringLiteral("tlb") + QLatin1String(key));
        button->setAccessibleName(QString::fromLatin1(key));
    }
}

QWidget* MainWindow::buildForm() {
    auto* central = new QWidget;
    auto* outer = new QVBoxLayout(central);

    tbProjName_ = Field("tbProjName", QStringLiteral("Project Name"));
    tbProjName_->setAlignment(Qt::AlignLeft);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(Caption(QStringLiteral("Project Name"), "lblProjName", tbProjName_));
    nameRow->addWidget(tbProjName_, 1);
    outer->addLayout(nameRow);
    connect(tbProjName_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!showing_) {
            document_.setProjectName(t);
        }
    });

    lblChanType_ = new QLabel;
    lblChanType_->setObjectName(QStringLiteral("lblChanType"));
    QFont titleFont = lblChanType_->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    lblChanType_->setFont(titleFont);
    lblChanType_->setAlignment(Qt::AlignHCenter);
    outer->addWidget(lblChanType_);

    auto* frames = new QHBoxLayout;
    outer->addLayout(frames);

    // "Manning's Equation": the inputs.
    auto* inputsFrame = new QGroupBox(QStringLiteral("Manning's Equation"));
    inputsFrame->setObjectName(QStringLiteral("fraInputs"));
    auto* grid = new QGridLayout(inputsFrame);
    frames->addWidget(inputsFrame);
    int row = 0;
    auto addInput = [&](InputField field, QLineEdit* edit, QLabel* caption, QWidget* after) {
        grid->addWidget(caption, row, 0);
        grid->addWidget(edit, row, 1);
        if (after != nullptr) {
            grid->addWidget(after, row, 2);
        }
        inputs_.push_back({field, edit});
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this,
                [this, field](const QString& t) { inputEdited(field, t); });
        ++row;
    };

    QLineEdit* tbFlow = Field("tbFlow", QStringLiteral("Flow"), QStringLiteral("Flow in channel"));
    lblFlow_ = Caption(QStringLiteral("Flow"), "lblFlow", tbFlow);
    lblFlowUnits_ = UnitLabel("lblFlowUnits");
    addInput(InputField::Flow, tbFlow, lblFlow_, lblFlowUnits_);

    QLineEdit* tbDepth =
        Field("tbDepth", QStringLiteral("Depth"), QStringLiteral("Depth of water in channel"));
    lblDepth_ = Caption(QStringLiteral("Depth"), "lblDepth", tbDepth);
    lblDepthUnits_ = UnitLabel("lblDepthUnits");
    addInput(InputField::Depth, tbDepth, lblDepth_, lblDepthUnits_);
    for (QLabel* l : {lblFlow_, lblDepth_}) {
        l->installEventFilter(this);
        l->setCursor(Qt::PointingHandCursor);
        l->setToolTip(QStringLiteral("Click to solve for the other"));
    }

    QLineEdit* tbSlope =
        Field("tbSlope", QStringLiteral("Slope"), QStringLiteral("Slope of channel"));
    lblSlopeUnits_ = UnitLabel("lblSlopeUnits");
    addInput(InputField::Slope, tbSlope, Caption(QStringLiteral("Slope"), "lblSlope", tbSlope),
             lblSlopeUnits_);

    QLineEdit* tbMann =
        Field("tbMann", QStringLiteral("Manning's n"), QStringLiteral("Roughness coefficient"));
    lblMann_ = Caption(QStringLiteral("Manning's n"), "lblMann", tbMann);
    cmdMannParams_ = new QPushButton(QStringLiteral("..."));
    cmdMannParams_->setObjectName(QStringLiteral("cmdMannParams"));
    cmdMannParams_->setAccessibleName(QStringLiteral("Manning Roughness Values"));
    cmdMannParams_->setToolTip(QStringLiteral("Manning Roughness Values"));
    cmdMannParams_->setAutoDefault(false);
    cmdMannParams_->setMaximumWidth(
        cmdMannParams_->fontMetrics().horizontalAdvance(QStringLiteral("....")) * 3);
    connect(cmdMannParams_, &QPushButton::clicked, this, &MainWindow::roughnessCommand);
    addInput(InputField::Mann, tbMann, lblMann_, cmdMannParams_);

    QLineEdit* tbDiameter =
        Field("tbDiameter", QStringLiteral("Diameter"), QStringLiteral("Diameter of pipe"));
    lblDiameter_ = Caption(QStringLiteral("Diameter"), "lblDiameter", tbDiameter);
    lblDiameterUnits_ = UnitLabel("lblDiameterUnits");
    addInput(InputField::Diameter, tbDiameter, lblDiameter_, lblDiameterUnits_);

    QLineEdit* tbBaseWidth =
        Field("tbBaseWidth", QStringLiteral("Base Width"), QStringLiteral("Base width of channel"));
    lblBaseWidth_ = Caption(QStringLiteral("Base Width"), "lblBaseWidth", tbBaseWidth);
    lblBaseWidthUnits_ = UnitLabel("lblBaseWidthUnits");
    addInput(InputField::BaseWidth, tbBaseWidth, lblBaseWidth_, lblBaseWidthUnits_);

    QLineEdit* tbSSL = Field("tbSSL", QStringLiteral("Side Slope Lt. (H:1)"),
                             QStringLiteral("Horizontal:1 Vertical"));
    lblSSL_ = Caption(QStringLiteral("Side Slope Lt. (H:1)"), "lblSSL", tbSSL);
    addInput(InputField::SSL, tbSSL, lblSSL_, nullptr);

    QLineEdit* tbSSR = Field("tbSSR", QStringLiteral("Side Slope Rt.(H:1)"),
                             QStringLiteral("Horizontal:1 Vertical"));
    lblSSR_ = Caption(QStringLiteral("Side Slope Rt.(H:1)"), "lblSSR", tbSSR);
    addInput(InputField::SSR, tbSSR, lblSSR_, nullptr);

    cmdIrreg_ = new QPushButton(QStringLiteral("Irregular Section Editor"));
    cmdIrreg_->setObjectName(QStringLiteral("cmdIrreg"));
    cmdIrreg_->setAccessibleName(QStringLiteral("Irregular Section Editor"));
    cmdIrreg_->setAutoDefault(false);
    grid->addWidget(cmdIrreg_, row++, 0, 1, 3);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);

    // "Details": the results, read-only but selectable for copying.
    auto* resultsFrame = new QGroupBox(QStringLiteral("Details"));
    resultsFrame->setObjectName(QStringLiteral("fraDetails"));
    auto* results = new QGridLayout(resultsFrame);
    frames->addWidget(resultsFrame);
    int r = 0;
    auto addResult = [&](ResultRow& result, const char* name, const char* captionName,
                         const QString& caption, int code, const char* unitsName) {
        result.value = Field(name, caption);
        result.value->setReadOnly(true);
        result.value->setFocusPolicy(Qt::ClickFocus);
        result.caption = Caption(caption, captionName, result.value);
        result.code = code;
        results->addWidget(result.caption, r, 0);
        results->addWidget(result.value, r, 1);
        if (unitsName != nullptr) {
            result.units = UnitLabel(unitsName);
            results->addWidget(result.units, r, 2);
        }
        ++r;
    };
    addResult(tbVelocity_, "tbVelocity", "lblVelocity", QStringLiteral("Velocity"), kCodeVelocity,
              "lblVelocityUnits");
    addResult(tbVelHead_, "tbVelHead", "lblVelHead", QStringLiteral("Velocity Head"), kCodeLength,
              "lblVelHeadUnits");
    addResult(tbArea_, "tbArea", "lblArea", QStringLiteral("Flow Area"), kCodeArea, "lblAreaUnits");
    addResult(tbWP_, "tbWP", "lblWP", QStringLiteral("Wetted Perimeter"), kCodeLength,
              "lblWPUnits");
    addResult(tbHRad_, "tbHRad", "lblHRad", QStringLiteral("Hydraulic Radius"), kCodeLength,
              "lblHRadUnits");
    addResult(tbTopW_, "tbTopW", "lblTopW", QStringLiteral("Top Width"), kCodeLength,
              "lblTopWUnits");
    addResult(tbFroude_, "tbFroude", "lblFroude", QStringLiteral("Froude No."), 0, nullptr);
    addResult(tbCritD_, "tbCritD", "lblCritD", QStringLiteral("Critical Depth"), kCodeLength,
              "lblCritDUnits");
    addResult(tbCritS_, "tbCritS", "lblCritS", QStringLiteral("Critical Slope"), kCodeSlope,
              "lblCritSUnits");
    results->setRowStretch(r, 1);
    results->setColumnStretch(1, 1);

    return central;
}

void MainWindow::connectWindowCommands() {
    // Graph, Table, Section, Print, Help and cmdIrreg: wired to their windows here.
    connect(actions_.mnuContents, &QAction::triggered, this, [this] { help_.showContents(); });
    connect(actions_.mnuIndex, &QAction::triggered, this, [this] { help_.showIndex(); });
    connect(actions_.mnuLicense, &QAction::triggered, this,
            [this] { help_.showTopic(help::kLicenceTopicId); });
}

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
            return row.field != document_.computedField();
        }
    }
    return false;
}

void MainWindow::showDocument() {
    showing_ = true;
    const FieldTexts& t = document_.texts();
    for (const InputRow& row : inputs_) {
        SetTextIfDifferent(row.edit, FieldText(t, row.field));
    }
    SetTextIfDifferent(tbProjName_, t.tbProjName);
    const ShownResults& s = document_.shown();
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
        output->setEnabled(s.outputsEnabled);
    }
    actions_.mnuPrint->setEnabled(s.printEnabled);
    setWindowTitle(document_.windowTitle());
    showing_ = false;
}

void MainWindow::toggleControls() {
    const ChannelState& state = document_.state();
    const bool flow = state.SolveForFlow;
    actions_.mnuSolveForFlow->setChecked(flow);
    actions_.mnuSolveForDepth->setChecked(!flow);
    SetComputed(inputEdit(InputField::Flow), flow);
    SetComputed(inputEdit(InputField::Depth), !flow);

    const ChannelType type = state.ChanType;
    lblChanType_->setText(ChannelTypeName(type));
    lblDepth_->setText(DepthCaption(type));
    inputEdit(InputField::Depth)->setAccessibleName(DepthCaption(type));
    tbCritD_.caption->setText(CritDepthCaption(type));
    tbCritD_.value->setAccessibleName(CritDepthCaption(type));

    const bool trapezoid = IsTrapezoidFamily(type);
    const bool circular = type == ChannelType::Circular;
    const bool irregular = type == ChannelType::Irregular;
    for (QWidget* w : {static_cast<QWidget*>(lblSSL_), static_cast<QWidget*>(lblSSR_),
                       static_cast<QWidget*>(inputEdit(InputField::SSL)),
                       static_cast<QWidget*>(inputEdit(InputField::SSR))}) {
        w->setVisible(trapezoid);
        w->setEnabled(type != ChannelType::Rectangular);
    }
    for (QWidget* w : {static_cast<QWidget*>(lblBaseWidth_),
                       static_cast<QWidget*>(inputEdit(InputField::BaseWidth)),
                       static_cast<QWidget*>(lblBaseWidthUnits_)}) {
        w->setVisible(trapezoid);
        w->setEnabled(type != ChannelType::Triangular);
    }
    for (QWidget* w : {static_cast<QWidget*>(lblDiameter_),
                       static_cast<QWidget*>(inputEdit(InputField::Diameter)),
                       static_cast<QWidget*>(lblDiameterUnits_)}) {
        w->setVisible(circular);
    }
    cmdIrreg_->setVisible(irregular);
    for (QWidget* w :
         {static_cast<QWidget*>(lblMann_), static_cast<QWidget*>(inputEdit(InputField::Mann)),
          static_cast<QWidget*>(cmdMannParams_)}) {
        w->setVisible(!irregular);
    }
    actions_.mnuCircular->setChecked(circular);
    actions_.mnuIrregular->setChecked(irregular);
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

void MainWindow::refresh() {
    toggleControls();
    setUnitsEorM();
    document_.recalculate();
    showDocument();
}

void MainWindow::inputEdited(InputField field, const QString& text) {
    if (showing_ || field == document_.computedField()) {
        return;
    }
    document_.setInputText(field, text);
    showDocument();
}

bool MainWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        refresh();
    }
    return QMainWindow::event(e);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress && (watched == lblFlow_ || watched == lblDepth_)) {
        solveForCommand(!document_.state().SolveForFlow);
        return true;
    }
    if (e->type() == QEvent::FocusIn && isReactingInput(watched)) {
        // After the mouse press that gave the focus, which would place the cursor.
        auto* edit = static_cast<QLineEdit*>(watched);
        QTimer::singleShot(0, edit, [edit] {
            if (edit->hasFocus()) {
                edit->selectAll();
            }
        });
    } else if (e->type() == QEvent::FocusOut && isReactingInput(watched)) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // A menu or another window taking the keyboard is no leaving of the field.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (document_.tidyInputs()) {
                showDocument();
            }
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

bool MainWindow::checkAndSave() {
    if (document_.checkUnsaved() == UnsavedChanges::None) {
        return true;
    }
    switch (prompts_.askYesNoCancel(this, QString::fromLatin1(kTitle), document_.saveQuestion())) {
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
        prompts_.warn(this, QString::fromLatin1(kTitle),
                      QStringLiteral("File not saved; data corrupted."));
        return false;
    }
    showDocument();
    return true;
}

bool MainWindow::saveAsDialog() {
    const QString path =
        prompts_.saveFileName(this, QStringLiteral("File SaveAs"), document_.userPath(),
                              document_.fileTitle(), QString::fromLatin1(kFileFilter));
    if (path.isEmpty()) {
        return false;
    }
    if (document_.saveAs(path) != FileStatus::Ok) {
        prompts_.warn(this, QString::fromLatin1(kTitle),
                      QStringLiteral("File not saved; data corrupted."));
        return false;
    }
    showDocument();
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
    const QString path = prompts_.openFileName(
        this, QStringLiteral("File Open"), document_.userPath(), QString::fromLatin1(kFileFilter));
    if (!path.isEmpty()) {
        openProject(path);
    }
}

bool MainWindow::openProject(const QString& path) {
    if (document_.open(path) != FileStatus::Ok) {
        prompts_.warn(this, QString::fromLatin1(kTitle),
                      QStringLiteral("Cannot open entire file."));
        return false;
    }
    toggleControls();
    setUnitsEorM();
    showDocument();
    return true;
}

void MainWindow::saveCommand() {
    if (document_.saveNeedsName()) {
        saveAsDialog();
    } else {
        saveToCurrentFile();
    }
}

void MainWindow::closeEvent(QCloseEvent* e) {
    if (!checkAndSave()) {
        e->ignore();
        return;
    }
    Q_EMIT closeConfirmed();
    help_.closeAll();
    e->accept();
}

void MainWindow::solveForCommand(bool solveForFlow) {
    document_.setSolveForFlow(solveForFlow);
    toggleControls();
    showDocument();
    inputEdit(solveForFlow ? InputField::Depth : InputField::Flow)->setFocus(Qt::OtherFocusReason);
}

void MainWindow::unitsCommand(int system) {
    if (document_.setUnits(system)) {
        setUnitsEorM();
        showDocument();
    }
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

void MainWindow::editCommand(int which) {
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (edit == nullptr) {
        return;
    }
    QClipboard* clipboard = QApplication::clipboard();
    const bool locked = edit->isReadOnly();
    switch (which) {
        case kCopy:
            if (edit->hasSelectedText()) {
                clipboard->setText(edit->selectedText());
            }
            break;
        case kCut:
            if (edit->hasSelectedText() && !locked) {
                clipboard->setText(edit->selectedText());
                edit->insert(QString());
            }
            break;
        case kPaste:
            if (!locked) {
                edit->insert(clipboard->text());
            }
            break;
        case kDelete:
            if (edit->hasSelectedText() && !locked) {
                edit->insert(QString());
            }
            break;
        default:
            break;
    }
}

}  // namespace hydrolark::ui

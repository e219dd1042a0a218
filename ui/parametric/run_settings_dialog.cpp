/*
 * Builds the run settings dialog for either kind of run and keeps its controls in step with the
 * model. Edits go from a control's signal handler into the model, and showModel() carries the
 * model's state back to the controls. The filling_ flag stops the list boxes from treating that
 * refill as a user's choice. Closing passes through done(), which either has the model accept the
 * range or restores the earlier choices.
 */
#include "ui/parametric/run_settings_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/common/translations.h"

namespace hydrolark::ui {

namespace {

// The ampersand marks the Alt shortcut that moves focus to the buddy, so it is dropped from the
// accessible name: "M&inimum" is read as "Minimum". text() returns a copy, so the visible label
// keeps its shortcut.
QLabel* Caption(const QString& text, const QString& name, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setAccessibleName(label->text().remove(u'&'));
    label->setBuddy(buddy);
    return label;
}

// The box is created without a parent; it gets one when the layout holding it is installed on the
// dialog or a frame.
QLineEdit* TextBox(const QString& name, const QString& caption) {
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setAccessibleName(caption);
    box->setMinimumWidth(110);
    return box;
}

}  // namespace

RunSettingsDialog::RunSettingsDialog(RunKind kind, const ChannelState& channel, RunDefinition& run,
                                     const NumberTexts& numbers, QWidget* parent)
    : QDialog(parent), run_(run), undo_(run), model_(kind, channel, run, numbers) {
    setObjectName(kind == RunKind::Table ? QStringLiteral("frmTableSettings")
                                         : QStringLiteral("frmGraphSettings"));
    setWindowTitle(ShownCaption(model_.caption()));
    setAccessibleName(ShownCaption(model_.caption()));
    // A fixed-size dialog without minimise and maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setModal(true);
    // The controls must exist before showModel() writes to them. Their handlers are already
    // connected by then, so the first fill runs under filling_ as later ones do. load() comes
    // between the two so that the first fill shows loaded values.
    buildControls();
    model_.load();
    showModel();
}

void RunSettingsDialog::buildControls() {
    auto* layout = new QVBoxLayout(this);
    lblSolveFor_ = new QLabel;
    lblSolveFor_->setObjectName(QStringLiteral("lblSolveFor"));
    layout->addWidget(lblSolveFor_);

    QGridLayout* range = buildRangeControls();
    if (model_.kind() == RunKind::Graph) {
        addGraphFrames(layout, range);
    } else {
        layout->addLayout(range);
    }
    layout->addLayout(buildButtons());
    // Holds the dialog at its layout's size hint, so the user cannot resize it but it still
    // follows its contents.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Connecting comes last because it needs the finished controls. Those that this kind of run
    // lacks are still null, and connectControls() tests for them.
    connectControls();
}

QGridLayout* RunSettingsDialog::buildRangeControls() {
    const bool graph = model_.kind() == RunKind::Graph;
    cbxVary_ = new QComboBox;
    cbxVary_->setObjectName(QStringLiteral("cbxVary"));
    cbxVary_->setAccessibleName(tr("Vary"));
    tbMin_ = TextBox(QStringLiteral("tbMin"), tr("Minimum"));
    tbMax_ = TextBox(QStringLiteral("tbMax"), tr("Maximum"));
    const std::array<QString, 3> unitNames{tr("Minimum unit"), tr("Maximum unit"),
                                           tr("Increment unit")};
    // A graph has no increment, so its third slot in lblunits_ stays null and showModel() has to
    // skip it.
    const int units = graph ? 2 : 3;
    for (int i = 0; i < units; ++i) {
        auto* label = new QLabel;
        label->setObjectName(QStringLiteral("lblunits_%1").arg(i));
        label->setAccessibleName(unitNames[static_cast<std::size_t>(i)]);
        // Reserves the width of "m^3/s" so that a shorter unit does not narrow the column when
        // Vary changes.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("m^3/s")));
        lblunits_[static_cast<std::size_t>(i)] = label;
    }

    auto* range = new QGridLayout;
    range->addWidget(Caption(tr("&Vary"), QStringLiteral("lblVary"), cbxVary_), 0, 0);
    // The list spans columns 1 and 2, the text box and unit columns of the rows below, as it has
    // no unit of its own.
    range->addWidget(cbxVary_, 0, 1, 1, 2);
    range->addWidget(Caption(tr("M&inimum"), QStringLiteral("lblMin"), tbMin_), 1, 0);
    range->addWidget(tbMin_, 1, 1);
    range->addWidget(lblunits_[0], 1, 2);
    range->addWidget(Caption(tr("M&aximum"), QStringLiteral("lblMax"), tbMax_), 2, 0);
    range->addWidget(tbMax_, 2, 1);
    range->addWidget(lblunits_[1], 2, 2);
    if (!graph) {
        tbIncrement_ = TextBox(QStringLiteral("tbIncrement"), tr("Increment"));
        range->addWidget(Caption(tr("I&ncrement"), QStringLiteral("lblIncrement"), tbIncrement_), 3,
                         0);
        range->addWidget(tbIncrement_, 3, 1);
        range->addWidget(lblunits_[2], 3, 2);
    }
    return range;
}

void RunSettingsDialog::addGraphFrames(QVBoxLayout* layout, QGridLayout* range) {
    auto* xFrame = new QGroupBox(tr("X-Axis"));
    xFrame->setObjectName(QStringLiteral("fraXAxis"));
    xFrame->setAccessibleName(tr("X-Axis"));
    // Installing the grid gives its widgets to the frame. The grid must not have been added to
    // another layout before this, which is why buildControls() adds it directly only for a table.
    xFrame->setLayout(range);
    layout->addWidget(xFrame);

    cbxY_ = new QComboBox;
    cbxY_->setObjectName(QStringLiteral("cbxY"));
    cbxY_->setAccessibleName(tr("Y-Axis"));
    auto* yFrame = new QGroupBox(tr("Y-Axis"));
    yFrame->setObjectName(QStringLiteral("fraYAxis"));
    yFrame->setAccessibleName(tr("Y-Axis"));
    auto* yLayout = new QVBoxLayout(yFrame);
    yLayout->addWidget(cbxY_);
    // A second result on a right-hand axis; "(none)" draws the one line.
    cbxSecondY_ = new QComboBox;
    cbxSecondY_->setObjectName(QStringLiteral("cbxSecondY"));
    cbxSecondY_->setAccessibleName(tr("Second Y"));
    yLayout->addWidget(Caption(tr("Second &Y"), QStringLiteral("lblSecondY"), cbxSecondY_));
    yLayout->addWidget(cbxSecondY_);
    layout->addWidget(yFrame);
}

QHBoxLayout* RunSettingsDialog::buildButtons() {
    cmdOK_ = new QPushButton(tr("OK"));
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setAccessibleName(tr("OK"));
    cmdOK_->setDefault(true);
    cmdCancel_ = new QPushButton(tr("Cancel"));
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel_->setAccessibleName(tr("Cancel"));
    // Without this, Cancel would become the default button on taking focus. With it off, Enter
    // leaves OK as the default.
    cmdCancel_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    return buttons;
}

void RunSettingsDialog::connectControls() {
    connect(cbxVary_, &QComboBox::currentIndexChanged, this, [this](int item) {
        // showModel() itself changes the current item, and clear() and addItems() do so too.
        // Without this test those signals would reach the model as choices and call showModel()
        // again from inside itself.
        if (filling_) {
            return;
        }
        model_.chooseVary(item);
        // The whole dialog is refreshed, since the texts and the unit shown may differ for the
        // newly chosen quantity.
        showModel();
    });
    if (cbxY_ != nullptr) {
        connect(cbxY_, &QComboBox::currentIndexChanged, this, [this](int item) {
            if (filling_) {
                return;
            }
            model_.chooseY(item);
            enableOK();
        });
    }
    if (cbxSecondY_ != nullptr) {
        connect(cbxSecondY_, &QComboBox::currentIndexChanged, this, [this](int item) {
            if (!filling_) {
                model_.chooseSecondY(item);
            }
        });
    }
    // The text handlers do not test filling_, so texts set by showModel() also pass through the
    // model. textChanged is not emitted when the new text equals the old one.
    connect(tbMin_, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_.setMinText(text);
        enableOK();
    });
    connect(tbMax_, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_.setMaxText(text);
        enableOK();
    });
    if (tbIncrement_ != nullptr) {
        connect(tbIncrement_, &QLineEdit::textChanged, this, [this](const QString& text) {
            model_.setIncrementText(text);
            enableOK();
        });
    }
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void RunSettingsDialog::showModel() {
    filling_ = true;
    lblSolveFor_->setText(ShownCaption(model_.solveForCaption()));
    lblSolveFor_->setAccessibleName(ShownCaption(model_.solveForCaption()));
    // The list is refilled when its length differs from the model's, as on the first call when the
    // box is empty. Otherwise the items stay and just the selection moves, so a model list that
    // changes its texts but not its length would need another test here.
    if (cbxVary_->count() != model_.varyItems().size()) {
        cbxVary_->clear();
        cbxVary_->addItems(ShownCaptions(model_.varyItems()));
    }
    cbxVary_->setCurrentIndex(model_.varyIndex());
    if (cbxY_ != nullptr) {
        if (cbxY_->count() != model_.yItems().size()) {
            cbxY_->clear();
            cbxY_->addItems(ShownCaptions(model_.yItems()));
        }
        cbxY_->setCurrentIndex(model_.yIndex());
    }
    if (cbxSecondY_ != nullptr) {
        if (cbxSecondY_->count() != model_.secondYItems().size()) {
            cbxSecondY_->clear();
            cbxSecondY_->addItems(ShownCaptions(model_.secondYItems()));
        }
        cbxSecondY_->setCurrentIndex(model_.secondYIndex());
    }
    // Copies of the texts: each setText feeds the model back through its
    // change handler.
    const QString min = model_.minText();
    const QString max = model_.maxText();
    const QString increment = model_.incrementText();
    tbMin_->setText(min);
    tbMax_->setText(max);
    if (tbIncrement_ != nullptr) {
        tbIncrement_->setText(increment);
    }
    // The limits and the increment are all in the unit of the varied quantity, so one text serves
    // every label.
    for (QLabel* label : lblunits_) {
        if (label != nullptr) {
            label->setText(model_.unitLabel());
        }
    }
    filling_ = false;
    // The text handlers may have set OK while the boxes were partly filled, so its state is worked
    // out again from the finished set.
    enableOK();
}

void RunSettingsDialog::enableOK() {
    cmdOK_->setEnabled(model_.okEnabled());
}

// QDialog's accept() and reject() both end here, which makes this the one place where a run is
// kept or undone. Any result other than Accepted counts as a cancel.
void RunSettingsDialog::done(int result) {
    if (result == QDialog::Accepted) {
        // Enter reaches accept() even while OK is disabled.
        if (!model_.accept()) {
            // Returning without calling QDialog::done() leaves the dialog open and exec() running,
            // so the user can correct the entries.
            return;
        }
    } else {
        // Handlers have been passing choices to the model while the dialog was open, so cancelling
        // has to restore the run and not merely close.
        undo_.restore(run_);
        model_.cancel();
    }
    QDialog::done(result);
}

bool EditRunSettings(QWidget* parent, RunKind kind, const ChannelState& channel, RunDefinition& run,
                     const NumberTexts& numbers) {
    RunSettingsDialog dialog(kind, channel, run, numbers, parent);
    // exec() returns after done() has finished, so the caller finds `run` already accepted or
    // restored.
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace hydrolark::ui

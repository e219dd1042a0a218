/*
 * Runs the dialog that edits the points of an irregular section: a table view, a chart and a row
 * of buttons, all working on one SectionGrid that holds the cells, the current cell and the
 * selection. Signals from the view are carried into the grid, and its state is then written back
 * to the view and the chart. One cell at a time is edited, in a box laid over the view; the row,
 * clipboard and OK commands end that edit first. The caller's texts are written only after OK has
 * passed the grid's check.
 */
#include "ui/irregular/irregular_editor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/dropped_data.h"
#include "ui/common/chart_axes.h"
#include "ui/common/translations.h"
#include "ui/common/window_title.h"
#include "ui/irregular/cell_edit_box.h"
#include "ui/irregular/point_grid_view.h"
#include "ui/irregular/profile_chart.h"
#include "ui/irregular/section_grid_model.h"

namespace hydrolark::ui {

namespace {

// Push buttons in a dialog are auto-default unless told otherwise, and one with the focus would
// then take Enter in place of OK.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(caption);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

IrregularEditor::IrregularEditor(const FieldTexts& texts, int unitsEorM, const NumberTexts& numbers,
                                 ShowMessage message, QWidget* parent)
    : QDialog(parent),
      grid_(texts, unitsEorM),
      numbers_(numbers),
      message_(message ? std::move(message) : ShowMessage(&ShowMessageBox)) {
    // Creates the chart and the insert button, both of which loadChart() uses, so it has to come
    // first.
    buildWindow(unitsEorM);
    // Named by the project it edits, where the project has a name.
    setWindowTitle(WindowTitle(tr("Irregular Section Editor"), texts.tbProjName));
    loadChart();
}

IrregularEditor::~IrregularEditor() = default;

void IrregularEditor::buildWindow(int unitsEorM) {
    setObjectName(QStringLiteral("frmIrreg"));
    setAccessibleName(tr("Irregular Section Editor"));

    auto* title = new QLabel(tr("Irregular Section Editor"), this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setAccessibleName(title->text());
    buildGrid();
    // Any value other than kEnglish is labelled as metric.
    const bool metric = unitsEorM != kEnglish;
    chart_ = new ProfileChart(metric ? tr("Station, m") : tr("Station, ft"),
                              metric ? tr("Elevation, m") : tr("Elevation, ft"), this);

    auto* left = new QVBoxLayout;
    left->addWidget(title);
    left->addWidget(view_, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(chart_, 1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addLayout(buildButtons());
    resize(TwipsToPixels(this, 10230), TwipsToPixels(this, 5535));

    // Connected before the first showCurrent(), whose own selection signals are held off by
    // syncing_.
    connectGrid();
    showCurrent();
    view_->setFocus();
}

void IrregularEditor::buildGrid() {
    view_ = new PointGridView(this);
    view_->setObjectName(QStringLiteral("MSFlexGrid1"));
    view_->setAccessibleName(tr("Points"));
    model_ = new SectionGridModel(grid_, this);
    // This also gives the view its selection model, to which connectGrid() connects. A later
    // setModel() would put another in its place and leave those connections behind.
    view_->setModel(model_);
    // The columns' widths in twips, widened where the font needs more room
    // for the usual texts ("100", "1,234.56", "0.045").
    const int widths[] = {500, 900, 900, 600};
    // Both arrays need an entry for each column, as the loop indexes them up to kColumnCount.
    const char* room[] = {"0000", "0,000.000", "0,000.000", "0.0000"};
    int total = 0;
    for (int c = 0; c < SectionGrid::kColumnCount; ++c) {
        // The larger width wins. At 96 dots per inch 900 twips are 60 pixels; a sample text 62
        // pixels wide asks for 62 + 10 = 72, so the column gets 72.
        const int w = std::max(TwipsToPixels(this, widths[c]),
                               view_->fontMetrics().horizontalAdvance(QLatin1String(room[c])) + 10);
        view_->setColumnWidth(c, w);
        total += w;
    }
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    // Columns, scroll bar and both frame edges add up to a fixed width, so the chart takes the
    // room when the dialog grows.
    view_->setFixedWidth(total + view_->verticalScrollBar()->sizeHint().width() +
                         2 * view_->frameWidth() + 2);

    // A child of the viewport, so that startEdit() can use the view's cell rectangle as the box's
    // geometry without converting it.
    box_ = new CellEditBox(view_->viewport());
    box_->onKey = [this](EditorKey key) { return editKey(key); };
    connect(box_, &CellEditBox::focusLeft, this, &IrregularEditor::editBoxLeft);
}

QHBoxLayout* IrregularEditor::buildButtons() {
    insert_ = Button(this, "cmdIns", tr("Ins Row"));
    QPushButton* del = Button(this, "cmdDel", tr("DelRow"));
    QPushButton* copyButton = Button(this, "cmdCopy", tr("Copy"));
    QPushButton* pasteButton = Button(this, "cmdPaste", tr("Paste"));
    QPushButton* ok = Button(this, "cmdOK", tr("OK"));
    QPushButton* cancel = Button(this, "cmdCancel", tr("Cancel"));
    ok->setDefault(true);
    connect(insert_, &QPushButton::clicked, this, &IrregularEditor::insertRow);
    connect(del, &QPushButton::clicked, this, &IrregularEditor::deleteRow);
    connect(copyButton, &QPushButton::clicked, this, &IrregularEditor::copy);
    connect(pasteButton, &QPushButton::clicked, this, &IrregularEditor::paste);
    connect(ok, &QPushButton::clicked, this, &IrregularEditor::accept);
    connect(cancel, &QPushButton::clicked, this, &IrregularEditor::reject);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {insert_, del, copyButton, pasteButton}) {
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    return buttons;
}

void IrregularEditor::connectGrid() {
    // A typed character replaces the cell's text, while editRequested opens the cell with the text
    // it has. Passing the address of a local is enough, as startEdit() puts the text in the box
    // before it returns.
    connect(view_, &PointGridView::typed, this, [this](QChar ch) {
        const QString replacement(ch);
        startEdit(&replacement);
    });
    connect(view_, &PointGridView::editRequested, this, [this] { startEdit(nullptr); });
    connect(view_, &PointGridView::deletePressed, this, &IrregularEditor::deleteCell);
    connect(view_, &PointGridView::copyRequested, this, &IrregularEditor::copy);
    connect(view_, &PointGridView::pasteRequested, this, &IrregularEditor::paste);
    connect(view_, &PointGridView::textDropped, this, &IrregularEditor::pasteDropped);
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &IrregularEditor::syncFromView);
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &IrregularEditor::syncFromView);

    // The box lies over its cell: scrolling the grid ends the edit, as a
    // click elsewhere does, rather than leave the box over another cell.
    for (QScrollBar* bar : {view_->verticalScrollBar(), view_->horizontalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            // startEdit() scrolls its cell into view after the grid has begun the edit. Without
            // editingScroll_ that scroll would end the very edit it prepares.
            if (grid_.editing() && !editingScroll_) {
                finishEdit();
                view_->setFocus(Qt::OtherFocusReason);
            }
        });
    }
}

// Carries the view's current cell and selection into the grid, the opposite way to showCurrent().
// While that one writes to the view it sets syncing_, so the signals it causes are not taken for
// the user's.
void IrregularEditor::syncFromView() {
    if (syncing_) {
        return;
    }
    const QModelIndex current = view_->currentIndex();
    if (current.isValid() && current.column() == 0) {
        // The number column is not a point cell: the next cell to the right is.
        grid_.setCurrent({SectionGridModel::GridRow(current), 1});
        showCurrent();
        return;
    }
    if (current.isValid()) {
        grid_.setCurrent({SectionGridModel::GridRow(current), current.column()});
    }
    const QModelIndexList selected = view_->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        return;
    }
    // Starts inside out, with top and left at their largest and bottom and right at 1, so the
    // first index sets the sides. Cells at row 2, column 1 and row 4, column 3 give rows 2 to 4
    // and columns 1 to 3.
    GridBlock block{grid_.pointRows(), SectionGrid::kColumnCount - 1, 1, 1};
    for (const QModelIndex& i : selected) {
        const int r = SectionGridModel::GridRow(i);
        block.top = std::min(block.top, r);
        block.bottom = std::max(block.bottom, r);
        block.left = std::min(block.left, i.column());
        block.right = std::max(block.right, i.column());
    }
    grid_.setSelection(block);
}

void IrregularEditor::showCurrent() {
    syncing_ = true;
    const QModelIndex current = model_->indexOf(grid_.current());
    const GridBlock b = grid_.selection();
    // NoUpdate moves the current cell without touching the selection, which the next call replaces
    // by the grid's block in one step.
    view_->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    view_->selectionModel()->select(
        QItemSelection(model_->indexOf({b.top, b.left}), model_->indexOf({b.bottom, b.right})),
        QItemSelectionModel::ClearAndSelect);
    view_->scrollTo(current);
    syncing_ = false;
}

void IrregularEditor::startEdit(const QString* replacement) {
    // An edit still open is stored before the grid begins another, since both use the same box.
    finishEdit();
    const QString text = grid_.beginEdit();
    const QModelIndex index = model_->indexOf(grid_.current());
    editingScroll_ = true;
    view_->scrollTo(index);
    editingScroll_ = false;
    // Read after the scroll, because the rectangle is in viewport coordinates and moves with the
    // content.
    const QRect cell = view_->visualRect(index);
    box_->setGeometry(cell.adjusted(1, 1, -1, -1));
    box_->setText(replacement ? *replacement : text);
    box_->setCursorPosition(static_cast<int>(box_->text().size()));
    box_->show();
    box_->setFocus(Qt::OtherFocusReason);
}

// False hands the key back to the box, which then uses it on the text. The caret tells the grid
// whether the cursor stands at the start or the end, so an arrow can be judged by its place in the
// text.
bool IrregularEditor::editKey(EditorKey key) {
    if (!grid_.editKey(key, box_->text(), box_->caret())) {
        return false;
    }
    box_->hide();
    model_->cellsChanged();
    showCurrent();
    view_->setFocus(Qt::OtherFocusReason);
    loadChart();
    return true;
}

void IrregularEditor::editBoxLeft() {
    // The mouse took the focus away: the cell the box was opened on keeps
    // the edited text.
    if (grid_.editing()) {
        grid_.endEdit(box_->text());
        model_->cellsChanged();
    }
    box_->hide();
    loadChart();
}

// Does nothing when no cell is being edited, so the commands can call it without asking first.
void IrregularEditor::finishEdit() {
    if (grid_.editing()) {
        // Stored before the box is hidden: hiding a focused box makes it lose the focus, and
        // editBoxLeft() must then find no edit open.
        grid_.endEdit(box_->text());
        box_->hide();
        model_->cellsChanged();
        loadChart();
    }
}

// The common end of the commands that change cells. The focus goes from the button back to the
// grid, so typing continues there.
void IrregularEditor::cellsChanged() {
    model_->cellsChanged();
    loadChart();
    view_->setFocus(Qt::OtherFocusReason);
}

void IrregularEditor::deleteCell() {
    grid_.clearCurrent();
    cellsChanged();
}

void IrregularEditor::insertRow() {
    finishEdit();
    box_->clear();
    grid_.insertRow();
    cellsChanged();
}

void IrregularEditor::deleteRow() {
    finishEdit();
    grid_.deleteRow();
    cellsChanged();
}

void IrregularEditor::copy() {
    // Text still in the box is stored first, so that the copy includes it.
    finishEdit();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(grid_.copyText());
    view_->setFocus(Qt::OtherFocusReason);
}

void IrregularEditor::paste() {
    finishEdit();
    grid_.paste(QGuiApplication::clipboard()->text(), numbers_);
    showCurrent();
    cellsChanged();
}

void IrregularEditor::pasteDropped(const QModelIndex& at, const QString& text) {
    finishEdit();
    // A drop beside the cells gives no valid index; the grid's current cell and selection then
    // stay as they were.
    if (at.isValid()) {
        // The number column is no point cell: the station beside it is.
        const GridCell cell{SectionGridModel::GridRow(at), std::max(at.column(), 1)};
        grid_.setCurrent(cell);
        // A block of one cell, so that a larger selection made earlier does not apply to the
        // dropped points. showCurrent() brings the view along afterwards.
        grid_.setSelection({cell.row, cell.col, cell.row, cell.col});
    }
    grid_.paste(DroppedPointsText(text), numbers_);
    showCurrent();
    cellsChanged();
}

void IrregularEditor::accept() {
    // What is still in the box counts as entered, and check() has to see it.
    finishEdit();
    if (const std::optional<TableFailure> failure = grid_.check(numbers_)) {
        // A check's message is titled "Warning" but carries the information icon.
        message_(this, MessageIcon::Information, tr("Warning"), ShownCaption(failure->message));
        // Leaving without QDialog::accept() keeps the dialog open, with the cells as they were
        // entered.
        view_->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::accept();
}

// The paths that change cells end here, so the insert button is refreshed with the chart and
// follows what the grid allows.
void IrregularEditor::loadChart() {
    chart_->showPoints(grid_.chartPoints(numbers_));
    insert_->setEnabled(grid_.canInsertRow());
}

// Runs the dialog modally. `texts` is read when the editor is built and written only after OK, so
// on false it is as it was before the call.
bool EditIrregularSection(QWidget* parent, FieldTexts& texts, const ChannelState& state,
                          const NumberTexts& numbers) {
    IrregularEditor editor(texts, state.UnitsEorM, numbers, &ShowMessageBox, parent);
    if (editor.exec() != QDialog::Accepted) {
        return false;
    }
    editor.storeInto(texts);
    return true;
}

}  // namespace hydrolark::ui

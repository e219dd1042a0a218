/*
 * Shows a channel's cross-section in a dialog that can print, export and copy it. ShowSection
 * turns the main window's fields into a drawing, ShownSectionDrawing translates its captions, and
 * the view hands it to the canvas, which then holds the one copy the view works from. Printing,
 * exporting and copying read that copy back, so they follow the scale rule chosen under View. The
 * dialogs and messages are reached through the seams, which a caller can replace before a command
 * runs.
 */
#include "ui/section/section_view.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "core/view_exports.h"
#include "core/window_size_settings.h"
#include "output/section_painter.h"
#include "ui/common/chart_axes.h"
#include "ui/common/translations.h"
#include "ui/common/window_title.h"

namespace hydrolark::ui {

namespace {

const QString kTitle = QStringLiteral("Hydrolark");
const QSize kSmallest(160, 120);

QAction* AddItem(QMenu* menu, const QString& text, const char* name) {
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

QMenu* AddMenu(QMenuBar* bar, const QString& text, const QString& caption, const char* name) {
    QMenu* m = bar->addMenu(text);
    m->setObjectName(QString::fromLatin1(name));
    m->setAccessibleName(caption);
    return m;
}

// Asks for a file name and a type; an empty name, which is how the dialog reports a cancel, gives
// nothing. WithPictureSuffix settles the final name and type from the two answers.
std::optional<std::pair<QString, output::SectionFileType>> ChooseExportFile(QWidget* parent,
                                                                            const QString& folder) {
    const QString png = QCoreApplication::translate("SectionView", "PNG Image (*.png)");
    const QString svg = QCoreApplication::translate("SectionView", "SVG Drawing (*.svg)");
    const QString pdf = QCoreApplication::translate("SectionView", "PDF Document (*.pdf)");
    // Goes in as the filter selected at first and comes back as the one the user left selected, so
    // the type below is read from it.
    QString filter = png;
    const QString name = QFileDialog::getSaveFileName(
        parent, QCoreApplication::translate("SectionView", "Export"), folder,
        png + QStringLiteral(";;") + svg + QStringLiteral(";;") + pdf, &filter);
    if (name.isEmpty()) {
        return std::nullopt;
    }
    const output::SectionFileType chosen = filter == svg   ? output::SectionFileType::Svg
                                           : filter == pdf ? output::SectionFileType::Pdf
                                                           : output::SectionFileType::Png;
    return output::WithPictureSuffix(name, chosen);
}

}  // namespace

SectionCanvas::SectionCanvas(SectionDrawing drawing, QWidget* parent)
    : QWidget(parent), drawing_(std::move(drawing)) {
    setObjectName(QStringLiteral("MSChart1"));
    setAccessibleName(tr("Cross-section"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(1, 1);
    // Qt does not clear the background first, so each paint has to cover the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SectionCanvas::setEqualScale(bool on) {
    drawing_.equalScale = on;
    update();
}

// Lays the drawing out anew from the present rectangle, so a frame taken before a resize is out of
// date after it. The const_cast lets this const method offer the widget itself as the device to
// measure text on.
SectionFrame SectionCanvas::frame() const {
    return LayOutSection(
        drawing_, QRectF(rect()),
        output::MetricsOf(output::SectionFont(), const_cast<SectionCanvas*>(this)));
}

void SectionCanvas::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    output::PaintSection(painter, drawing_, QRectF(rect()), palette());
}

SectionViewSeams StandardSectionSeams() {
    SectionViewSeams s;
    s.chooseExportFile = &ChooseExportFile;
    s.showMessage = &ShowMessageBox;
    s.printDialogs = StandardPrintDialogs();
    return s;
}

namespace {

// A drawing of bare geometry, its scales in the user's regional numbers.
SectionDrawing RegionalDrawingOf(const SectionGeometry& geometry) {
    SectionDrawing drawing = DrawingOf(geometry);
    drawing.locale = QLocale();
    return drawing;
}

}  // namespace

// build() first sets a title from the empty project, so the body has to replace it; otherwise the
// window would name the default channel type.
SectionView::SectionView(const SectionGeometry& geometry, QWidget* parent)
    : SectionView(RegionalDrawingOf(geometry), SectionProject{}, nullptr, StandardSectionSeams(),
                  parent) {
    // Bare geometry belongs to no project and names no channel.
    setWindowTitle(WindowTitle(tr("Cross-section")));
}

// The scale rule is read from the drawing before the body moves it into the canvas, and the canvas
// must exist before build(), which reads its drawing and puts it in the layout.
SectionView::SectionView(SectionDrawing drawing, SectionProject project, QSettings* settings,
                         SectionViewSeams seams, QWidget* parent)
    : QDialog(parent),
      project_(std::move(project)),
      settings_(settings),
      seams_(std::move(seams)),
      baseEqualScale_(drawing.geometry.uniformAxes) {
    canvas_ = new SectionCanvas(std::move(drawing), this);
    build();
}

void SectionView::build() {
    setObjectName(QStringLiteral("frmSection"));
    // The project's name, or the channel's type when it has none.
    const QString name = project_.texts.tbProjName.simplified();
    // simplified() also collapses inner blanks: "  Creek at  the mill " gives "Creek at the mill",
    // and a name of blanks alone counts as none.
    setWindowTitle(WindowTitle(
        tr("Cross-section"),
        name.isEmpty() ? ShownCaption(ChannelTypeName(project_.state.ChanType)) : name));
    setAccessibleName(tr("Cross-section view"));
    setSizeGripEnabled(true);
    KeepKeysInView(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("mnuSectionBar"));
    bar->setAccessibleName(tr("Menu bar"));
    layout->setMenuBar(bar);
    layout->addWidget(canvas_);

    QMenu* file = AddMenu(bar, tr("&File"), tr("File"), "mnuSectionFile");
    QAction* print = AddItem(file, tr("&Print..."), "mnuSectionPrint");
    print->setShortcut(QKeySequence::Print);
    connect(print, &QAction::triggered, this, &SectionView::printDrawing);
    QAction* exportItem = AddItem(file, tr("&Export..."), "mnuSectionExport");
    connect(exportItem, &QAction::triggered, this, &SectionView::exportDrawing);
    file->addSeparator();
    QAction* close = AddItem(file, tr("&Close"), "mnuSectionClose");
    connect(close, &QAction::triggered, this, &QDialog::reject);

    QMenu* edit = AddMenu(bar, tr("&Edit"), tr("Edit"), "mnuSectionEdit");
    QAction* copy = AddItem(edit, tr("&Copy"), "mnuSectionCopy");
    copy->setShortcut(QKeySequence::Copy);
    connect(copy, &QAction::triggered, this, &SectionView::copyDrawing);

    QMenu* view = AddMenu(bar, tr("&View"), tr("View"), "mnuSectionView");
    QAction* trueShape = AddItem(view, tr("&True Shape"), "mnuTrueShape");
    trueShape->setCheckable(true);
    // Set before the signal is connected, so building the menu does not call setTrueShape.
    trueShape->setChecked(canvas_->drawing().equalScale);
    // A pipe is always drawn at equal scale.
    trueShape->setEnabled(!baseEqualScale_);
    connect(trueShape, &QAction::toggled, this, &SectionView::setTrueShape);

    // The menu bar's height is added so that the drawing keeps its own 5850 by 3945 twips; at 96
    // pixels an inch that is 390 by 263 pixels.
    QSize size(TwipsToPixels(this, 5850), TwipsToPixels(this, 3945) + bar->sizeHint().height());
    QSize largest(16384, 16384);
    if (const QScreen* s = screen()) {
        largest = s->availableSize();
    }
    // Where the view was left is put back as it opens (WindowGeometryKeeper,
    // "frmSection"); a size an earlier version kept stands until then.
    if (settings_ != nullptr) {
        if (const std::optional<QSize> stored =
                LoadWindowSize(*settings_, settingsGroup(), kSmallest, largest)) {
            size = *stored;
        }
    }
    setMinimumSize(kSmallest);
    resize(size);
}

// For a pipe the result stays true whatever `on` is, so its scale rule holds even when this is
// called directly and not through the disabled menu item.
void SectionView::setTrueShape(bool on) {
    canvas_->setEqualScale(baseEqualScale_ || on);
}

void SectionView::printDrawing() {
    PrintSection(this, PrintJob{printer_, seams_.printDialogs}, canvas_->drawing(),
                 QSizeF(canvas_->size()), project_.texts, project_.state, project_.numbers);
}

void SectionView::exportDrawing() {
    if (!seams_.chooseExportFile) {
        return;
    }
    const auto target =
        seams_.chooseExportFile(this, settings_ != nullptr ? ExportFolder(*settings_) : QString());
    if (!target) {
        return;
    }
    QString error;
    if (output::ExportSection(target->first, target->second, canvas_->drawing(), canvas_->size(),
                              error)) {
        // Kept only after a successful export, so a failed one leaves the next starting folder as
        // it was.
        if (settings_ != nullptr) {
            KeepExportFolder(*settings_, target->first);
        }
    } else {
        if (seams_.showMessage) {
            seams_.showMessage(this, MessageIcon::Warning, kTitle,
                               tr("The picture was not exported: %1.").arg(error));
        }
    }
}

void SectionView::copyDrawing() {
    // The clipboard takes ownership in setMimeData, so the data gets no parent and is not deleted
    // here.
    auto* data = new QMimeData;
    const QSize size = canvas_->size();
    data->setImageData(output::SectionImage(canvas_->drawing(), size));
    data->setData(QStringLiteral("image/png"), output::SectionPng(canvas_->drawing(), size));
    data->setData(QStringLiteral("image/svg+xml"), output::SectionSvg(canvas_->drawing(), size));
    QGuiApplication::clipboard()->setMimeData(data);
}

SectionDrawing ShownSectionDrawing(SectionDrawing drawing) {
    drawing.xTitle = ShownHeader(drawing.xTitle);
    drawing.yTitle = ShownHeader(drawing.yTitle);
    // A label line is a caption, then its value and its unit ("Top Width
    // 9.80 m").
    for (QString& line : drawing.waterLabel) {
        // Both blanks are searched from the end, because the caption may hold blanks itself. In
        // "Top Width 9.80 m" the unit's blank is at 14 and the value's at 9, so "Top Width" is
        // translated and " 9.80 m" is kept. A line with fewer than two blanks stays as it is.
        const qsizetype unit = line.lastIndexOf(u' ');
        const qsizetype value = unit > 0 ? line.lastIndexOf(u' ', unit - 1) : -1;
        if (value > 0) {
            line = ShownCaption(line.left(value)) + line.mid(value);
        }
    }
    return drawing;
}

// Blocks until the view is closed. The view holds a bare pointer to `settings`, which is declared
// first and so outlives it.
void ShowSection(QWidget* parent, const FieldTexts& texts, const ChannelState& state,
                 const NumberTexts& numbers) {
    QSettings settings;
    SectionView view(ShownSectionDrawing(
                         DrawSection(texts, state, numbers, ShownTopWidth(state, numbers), false)),
                     SectionProject{texts, state, numbers}, &settings, StandardSectionSeams(),
                     parent);
    view.exec();
}

}  // namespace hydrolark::ui

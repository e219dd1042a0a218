#pragma once

#include <QDialog>
#include <QPrinter>
#include <QSettings>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/field_texts.h"
#include "core/number_texts.h"
#include "engine/channel_state.h"
#include "output/section_export.h"
#include "output/section_geometry.h"
#include "ui/common/message_box.h"
#include "ui/print/print_commands.h"

class QAction;

namespace hydrolark::ui {

// The drawing area: paints the section drawing through the output layer's
// painter at whatever size it has.
class SectionCanvas : public QWidget {
    Q_OBJECT

  public:
    explicit SectionCanvas(SectionDrawing drawing, QWidget* parent = nullptr);

    const SectionDrawing& drawing() const { return drawing_; }
    void setEqualScale(bool on);
    // The layout the canvas paints at its present size.
    SectionFrame frame() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    SectionDrawing drawing_;
};

// What the view asks outside itself, so that its tests answer instead.
struct SectionViewSeams {
    // The file to export to and its type, asked starting in `folder`;
    // nothing when cancelled.
    std::function<std::optional<std::pair<QString, output::SectionFileType>>(QWidget* parent,
                                                                             const QString& folder)>
        chooseExportFile;
    ShowMessage showMessage;
    PrintDialogs printDialogs;
};
// The file dialog, the platform's message box and the printer dialogs.
SectionViewSeams StandardSectionSeams();

// The project a drawing belongs to, for the printout's header and footer.
struct SectionProject {
    FieldTexts texts;
    ChannelState state;
    NumberTexts numbers{QLocale::c()};
};

// The cross-section view (frmSection): a resizable window with the drawing,
// File > Print and Export..., Edit > Copy and View > True Shape, titled by
// the project's name or the channel's type. Its place is kept by the
// program's WindowGeometryKeeper; the last export's folder in `settings`
// (when given), where the next export starts.
class SectionView : public QDialog {
    Q_OBJECT

  public:
    // A drawing of bare geometry, titled in feet, for a project of nothing.
    explicit SectionView(const SectionGeometry& geometry, QWidget* parent = nullptr);
    SectionView(SectionDrawing drawing, SectionProject project, QSettings* settings,
                SectionViewSeams seams, QWidget* parent = nullptr);

    SectionCanvas* canvas() const { return canvas_; }
    // The printer File > Print prints on, kept while the view is open.
    QPrinter& printer() { return printer_; }
    SectionViewSeams& seams() { return seams_; }

    // The settings group of the view's size as earlier versions kept it.
    static QString settingsGroup() { return QStringLiteral("SectionView"); }

    void printDrawing();
    void exportDrawing();
    void copyDrawing();
    void setTrueShape(bool on);

  private:
    void build();

    SectionProject project_;
    QSettings* settings_ = nullptr;
    SectionViewSeams seams_;
    QPrinter printer_{QPrinter::HighResolution};
    SectionCanvas* canvas_ = nullptr;
    bool baseEqualScale_ = false;
};

// The drawing's axis titles and water label in the window's language, their
// numbers and units kept.
SectionDrawing ShownSectionDrawing(SectionDrawing drawing);

// Opens the cross-section view of what the main window shows, with the last
// export's folder kept in the program's settings.
void ShowSection(QWidget* parent, const FieldTexts& texts, const ChannelState& state,
                 const NumberTexts& numbers);

}  // namespace hydrolark::ui

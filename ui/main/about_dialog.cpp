/*
 * Builds the About box once, in the constructor: icon and texts on top, then a line, the
 * disclaimer and the OK button. The widgets start without a parent and get the dialog as theirs
 * when the outer layout takes them in. The size is fixed last, because it is measured from the
 * finished contents.
 */
#include "ui/main/about_dialog.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/project_file.h"

namespace hydrolark::ui {

namespace {

// The label has no parent yet, so it belongs to the caller until a layout takes it. Wrapping lets
// a long text grow in height instead of widening the dialog, and the mouse can select it for
// copying.
QLabel* Text(const QString& text, const char* name) {
    auto* l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    const QString title = QStringLiteral("Hydrolark");
    setWindowTitle(tr("About %1").arg(title));

    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("picIcon"));
    icon->setPixmap(QApplication::windowIcon().pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);

    QLabel* lblTitle = Text(title, "lblTitle");
    QFont big = lblTitle->font();
    big.setBold(true);
    // Scales with the user's font: 9 points become 13.5.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    lblTitle->setFont(big);

    auto* texts = new QVBoxLayout;
    texts->addWidget(lblTitle);
    texts->addWidget(Text(tr("Version %1").arg(VersionText()), "lblVersion"));
    texts->addWidget(Text(tr("Copyright (c) Hydrolark Developers. Released under the "
                             "MIT License: free to use, copy, modify and distribute, "
                             "provided the copyright and licence notice are kept."),
                          "lblDescription"));
    texts->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    // The stretch of 1 gives the texts all the width the icon leaves.
    top->addLayout(texts, 1);

    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    QLabel* disclaimer =
        Text(tr("This program is provided \"as is\", without warranty of any kind. "
                "Check every result before you rely on it in a design."),
             "lblDisclaimer");

    auto* ok = new QPushButton(tr("OK"));
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setAccessibleName(tr("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addWidget(disclaimer);
    layout->addLayout(buttons);
    // A fixed size of about 5775 by 3645 twips (385 by 243 pixels at 96 dpi),
    // or what the texts need in a larger font.
    setMinimumWidth(385);
    // Each side takes the larger value: a hint of 420 by 200 gives 420 by 243.
    setFixedSize(sizeHint().expandedTo(QSize(385, 243)));
}

}  // namespace hydrolark::ui

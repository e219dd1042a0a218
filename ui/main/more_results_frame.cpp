/*
 * Shows a list of computed rows in a fixed set of widgets. The constructor creates the widgets for
 * all possible rows once, and showRows then changes texts and visibility, matching data to widgets
 * by position alone. The list must therefore keep the order the constructor used: the kMoreRows
 * general rows first, then those of the standard size.
 */
#include "ui/main/more_results_frame.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "ui/common/translations.h"

namespace hydrolark::ui {

MoreResultsFrame::MoreResultsFrame(QWidget* parent) : QGroupBox(tr("More Results"), parent) {
    setObjectName(QStringLiteral("fraMoreResults"));
    auto* grid = new QGridLayout(this);
    // The captions of a blank calculation, so that the frame has its size
    // before the first one.
    ChannelState state;
    // The default state and results serve for their row keys and captions, not their numbers, so
    // the plain C locale will do.
    const MoreShown blank = ShowMoreResults(state, MoreResults{}, NumberTexts(QLocale::c()));
    for (int i = 0; i < kMoreRows + kStandardSizeRows; ++i) {
        Row& r = rows_[static_cast<std::size_t>(i)];
        // The index changes meaning at kMoreRows: below it the key comes from the blank list,
        // which must hold that many rows, and from there on the standard size's keys count from 0
        // again.
        const QString key =
            QString::fromLatin1(i < kMoreRows ? blank.rows[i].key : StandardSizeKey(i - kMoreRows));
        r.value = new QLineEdit;
        r.value->setObjectName(QStringLiteral("tbMore_") + key);
        r.value->setReadOnly(true);
        r.value->setFocusPolicy(Qt::ClickFocus);
        r.value->setAlignment(Qt::AlignRight);
        // The regime's text is the longest ("Supercritical (unstable)"), in
        // English or as shown.
        const QString longest = QStringLiteral("Supercritical (unstable)");
        r.value->setMinimumWidth(
            std::max(r.value->fontMetrics().horizontalAdvance(longest),
                     r.value->fontMetrics().horizontalAdvance(ShownCaption(longest))));
        r.caption = new QLabel;
        r.caption->setObjectName(QStringLiteral("lblMore_") + key);
        r.caption->setBuddy(r.value);
        r.unit = new QLabel;
        r.unit->setObjectName(QStringLiteral("lblMoreUnits_") + key);
        r.unit->setMinimumWidth(r.unit->fontMetrics().horizontalAdvance(QStringLiteral("m^3/s ")));
        // The general rows get their captions from the blank list when showRows runs below.
        if (i >= kMoreRows) {
            // Named before they first show.
            const QString caption =
                ShownCaption(QString::fromLatin1(StandardSizeCaption(i - kMoreRows)));
            r.caption->setText(caption);
            r.value->setAccessibleName(caption);
        }
        grid->addWidget(r.caption, i, 0);
        grid->addWidget(r.value, i, 1);
        grid->addWidget(r.unit, i, 2);
    }
    grid->setRowStretch(kMoreRows + kStandardSizeRows, 1);
    grid->setColumnStretch(1, 1);
    // Needs every row's widgets, so it comes after the loop. It also hides the rows that the blank
    // list does not have.
    showRows(blank);
}

void MoreResultsFrame::showRows(const MoreShown& more) {
    // The standard size's rows show only with a pipe design's answer.
    for (int i = static_cast<int>(more.rows.size()); i < kMoreRows + kStandardSizeRows; ++i) {
        const Row& r = rows_[static_cast<std::size_t>(i)];
        for (QWidget* w : {static_cast<QWidget*>(r.caption), static_cast<QWidget*>(r.value),
                           static_cast<QWidget*>(r.unit)}) {
            w->setVisible(false);
        }
    }
    // Bounded by both sizes: a shorter list is not read past its end, and rows beyond the widgets
    // are ignored.
    for (int i = 0; i < kMoreRows + kStandardSizeRows && i < static_cast<int>(more.rows.size());
         ++i) {
        const MoreShownRow& m = more.rows[i];
        Row& r = rows_[static_cast<std::size_t>(i)];
        const QString caption = ShownCaption(m.caption);
        // Texts are set only when they differ, which spares repaints and keeps a selection in a
        // value that has not changed.
        if (r.caption->text() != caption) {
            r.caption->setText(caption);
            r.value->setAccessibleName(caption);
        }
        // The regime is words; the other rows are numbers.
        const QString text = m.row == MoreRow::FlowRegime ? ShownCaption(m.text) : m.text;
        if (r.value->text() != text) {
            r.value->setText(text);
        }
        if (r.unit->text() != m.unit) {
            r.unit->setText(m.unit);
        }
        for (QWidget* w : {static_cast<QWidget*>(r.caption), static_cast<QWidget*>(r.value),
                           static_cast<QWidget*>(r.unit)}) {
            // The three widgets of a row switch together, so no caption or unit is left alone.
            w->setVisible(m.applies);
        }
    }
}

}  // namespace hydrolark::ui

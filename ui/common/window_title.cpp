/*
 * Joins the parts of a title, folding line breaks and repeated spaces in the subject, so that a
 * blank subject adds no separator.
 */
#include "ui/common/window_title.h"

#include "core/project_file.h"

namespace hydrolark::ui {

QString WindowTitle(const QString& window, const QString& subject) {
    const QString separator = QStringLiteral(" - ");
    QString title = QString::fromLatin1(kApplicationTitle) + separator + window;
    const QString named = subject.simplified();
    if (!named.isEmpty()) {
        title += separator + named;
    }
    return title;
}

}  // namespace hydrolark::ui

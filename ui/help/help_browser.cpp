#include "ui/help/help_browser.h"

#include <QDesktopServices>
#include <QImage>

#include "help/chm_file.h"
#include "output/screen_colours.h"

namespace hydrolark::ui {
namespace {

const QString kScheme = QStringLiteral("chm");

}  // namespace

HelpBrowser::HelpBrowser(const help::ChmFile& file, QWidget* parent)
    : QTextBrowser(parent), file_(file) {
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::follow);
}

QUrl HelpBrowser::TopicUrl(const QString& objectName) {
    QUrl url;
    url.setScheme(kScheme);
    // A name such as "page.html#part" is split at the first '#', since a mark left in the path
    // would be looked up as part of the object's name.
    const qsizetype hash = objectName.indexOf(u'#');
    url.setPath(help::ChmFile::NormalName(hash < 0 ? objectName : objectName.left(hash)));
    if (hash >= 0) {
        url.setFragment(objectName.mid(hash + 1));
    }
    return url;
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    if (name.scheme() != kScheme && !name.isRelative()) {
        return {};
    }
    const QUrl resolved = name.isRelative() ? source().resolved(name) : name;
    const std::optional<QByteArray> bytes = file_.object(resolved.path());
    if (!bytes) {
        return {};
    }
    switch (type) {
        case QTextDocument::HtmlResource:
            return QString::fromUtf8(*bytes);
        case QTextDocument::StyleSheetResource: {
            // Written for white paper; a dark palette takes its colours to the
            // dark page. The links keep the palette's colour where it reads
            // on the page; a deep one on a dark page is lightened.
            const QColor page = palette().color(QPalette::Active, QPalette::Base);
            const QColor link = ReadableOn(palette().color(QPalette::Active, QPalette::Link), page);
            return StyleSheetOn(QString::fromUtf8(*bytes), page) +
                   QStringLiteral("\na { color: %1; }\n").arg(link.name());
        }
        case QTextDocument::ImageResource:
            return QImage::fromData(*bytes);
        default:
            return *bytes;
    }
}

void HelpBrowser::follow(const QUrl& url) {
    if (url.scheme() == kScheme || url.isRelative()) {
        const QUrl target = url.isRelative() ? source().resolved(url) : url;
        // A link to a topic the file lacks keeps the page that is shown.
        if (file_.object(target.path())) {
            setSource(target);
        }
        return;
    }
    // Reached only by a URL with a scheme other than chm.
    QDesktopServices::openUrl(url);
}

}  // namespace hydrolark::ui

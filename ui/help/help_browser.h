#pragma once

#include <QTextBrowser>

namespace hydrolark::help {
class ChmFile;
}

namespace hydrolark::ui {

// Shows the topics of a help file: pages, style sheets and pictures come
// out of the file through the "chm" URL scheme (chm:/folder/page.html), so
// that a page's relative links and pictures resolve inside the file. Links
// out of the file (web addresses, mail) go to the desktop's own programs.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
  public:
    HelpBrowser(const help::ChmFile& file, QWidget* parent = nullptr);

    static QUrl TopicUrl(const QString& objectName);

    QVariant loadResource(int type, const QUrl& name) override;

  private:
    void follow(const QUrl& url);

    const help::ChmFile& file_;
};

}  // namespace hydrolark::ui

#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "ui/common/message_box.h"

class QWidget;

namespace hydrolark::help {
class ChmFile;
}

namespace hydrolark::ui {

class HelpWindow;

// The program's help: the main window owns one for the whole run and calls
// it from its Help menu, and closeAll() at shutdown. Each command checks the
// help file first (name and presence, with a message when it fails; a name
// without a folder is looked for beside the program), opens
// it on first use and shows the help window at the right pane or topic. A
// file that cannot be read, or a topic that is not in it, shows nothing.
class HelpController {
  public:
    // A problem with the help file is shown through `message` (titled "HTML
    // Help Class", with the error icon); tests pass their own.
    HelpController(QWidget* parentWindow, QString chmPath, ShowMessage message = &ShowMessageBox);
    ~HelpController();
    HelpController(const HelpController&) = delete;
    HelpController& operator=(const HelpController&) = delete;

    void showContents();
    void showIndex();
    // A topic by its number in the help file's map (2000: the licence).
    void showTopic(int id);
    // Closes the help window and lets the file go; harmless when help was
    // never opened.
    void closeAll();

    const QString& chmPath() const { return chmPath_; }
    // The help window while it exists, for tests.
    HelpWindow* window() const { return window_.get(); }

  private:
    enum class Pane { Contents, Index, Topic };
    // The help window ready to show, or nothing after a failed check.
    HelpWindow* prepare();
    void present(Pane pane);

    QPointer<QWidget> parentWindow_;
    QString chmPath_;
    ShowMessage message_;
    std::unique_ptr<help::ChmFile> file_;
    std::unique_ptr<HelpWindow> window_;
};

}  // namespace hydrolark::ui

/*
 * Opens the help file and its window when help is first asked for and keeps both for later
 * commands. Each show command calls prepare first and goes on to present only when that gives a
 * window, because present uses window_ and file_ unchecked. The window reads from the file, so the
 * file is made first and let go last.
 */
#include "ui/help/help_controller.h"

#include <QCoreApplication>

#include "help/chm_file.h"
#include "help/help_file.h"
#include "ui/help/help_browser.h"
#include "ui/help/help_window.h"

namespace hydrolark::ui {

HelpController::HelpController(QWidget* parentWindow, QString chmPath, ShowMessage message)
    : parentWindow_(parentWindow), chmPath_(std::move(chmPath)), message_(std::move(message)) {}

// The window goes before the file it reads from.
HelpController::~HelpController() {
    closeAll();
}

HelpWindow* HelpController::prepare() {
    // The check runs at every command, even with the help already open.
    if (const std::optional<QString> problem =
            help::HelpFileProblem(chmPath_, QCoreApplication::applicationDirPath())) {
        if (message_) {
            message_(parentWindow_, MessageIcon::Critical, QLatin1String(help::kHelpMessageCaption),
                     *problem);
        }
        return nullptr;
    }
    if (!file_) {
        file_ = help::ChmFile::Open(chmPath_);
        // Nothing is kept after a failed open, so the next command tries again.
        if (!file_) {
            return nullptr;
        }
    }
    if (!window_) {
        // No owner: the help window stays beside the program, not above it.
        window_ = std::make_unique<HelpWindow>(*file_);
    }
    return window_.get();
}

void HelpController::present(Pane pane) {
    HelpWindow* window = window_.get();
    if (pane == Pane::Contents) {
        window->showContentsPane();
    } else if (pane == Pane::Index) {
        window->showIndexPane();
    }
    // Only a window with no page yet gets the default topic. showTopic sets its page before
    // calling present, so that page stays.
    if (window->browser()->source().isEmpty()) {
        window->showTopic(file_->defaultTopic());
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void HelpController::showContents() {
    if (prepare() != nullptr) {
        present(Pane::Contents);
    }
}

void HelpController::showIndex() {
    if (prepare() != nullptr) {
        present(Pane::Index);
    }
}

void HelpController::showTopic(int id) {
    // The id is tested before the cast below, which would turn -1 into 4294967295.
    if (prepare() == nullptr || id < 0) {
        return;
    }
    const std::optional<QString> topic = file_->topicById(static_cast<quint32>(id));
    if (!topic) {
        return;
    }
    window_->showTopic(*topic);
    present(Pane::Topic);
}

void HelpController::closeAll() {
    if (window_) {
        // A later command builds file and window afresh.
        window_->close();
    }
    window_.reset();
    file_.reset();
}

}  // namespace hydrolark::ui

/*
 * Builds the help window around one help file and keeps its views of that file in step. The
 * contents tree and the keyword list are filled once, in the constructor, each entry carrying the
 * object name of its topic. A choice in either, or the Home button, goes through showTopic, which
 * asks the file for the page before it sets the browser's source. The browser's sourceChanged then
 * updates the title and the marked contents entry, so links, Back and Forward are followed too.
 * The help file is held by reference and must outlive the window.
 */
#include "ui/help/help_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "help/chm_file.h"
#include "ui/common/standard_key.h"
#include "ui/help/help_browser.h"

namespace hydrolark::ui {
namespace {

// Where both the tree's and the list's items keep their topic's object name.
constexpr int kLocalRole = Qt::UserRole;

// Returns the widget in its own type, so that it can be made, named and stored in one expression.
template <typename W>
W* Named(W* widget, const QString& objectName, const QString& caption) {
    widget->setObjectName(objectName);
    widget->setAccessibleName(caption);
    return widget;
}

QToolButton* NavigationButton(const QString& objectName, const QString& caption) {
    auto* button = Named(new QToolButton, objectName, caption);
    button->setText(caption);
    button->setToolTip(caption);
    button->setAutoRaise(true);
    return button;
}

// The help file's own title, in the user's language where the translation
// has it (the program's help file is titled "Hydrolark Help").
QString ShownTitle(const help::ChmFile& file) {
    // The lookup uses the same context as tr(), so one translation of "Hydrolark Help" serves both
    // branches.
    return file.title().isEmpty()
               ? HelpWindow::tr("Hydrolark Help")
               : QCoreApplication::translate(HelpWindow::staticMetaObject.className(),
                                             file.title().toUtf8().constData());
}

}  // namespace

HelpWindow::HelpWindow(const help::ChmFile& file, QWidget* parent)
    : QMainWindow(parent, Qt::Window), file_(file) {
    // WindowGeometryKeeper finds the window by this name, which is also part of its key in the
    // settings; a new name would lose the kept geometry.
    setObjectName(QStringLiteral("frmHelp"));
    // No accessible name of its own: the title, which follows the topic, is its name.
    setWindowTitle(ShownTitle(file));
    // HelpController owns the window through a unique_ptr, so a window that deleted itself on
    // closing would leave that pointer dangling.
    setAttribute(Qt::WA_DeleteOnClose, false);

    contents_ = Named(new QTreeWidget, QStringLiteral("treContents"), tr("Contents"));
    contents_->setHeaderHidden(true);
    contents_->setRootIsDecorated(true);

    indexFind_ =
        Named(new QLineEdit, QStringLiteral("tbIndexFind"), tr("Type in the keyword to find:"));
    index_ = Named(new QListWidget, QStringLiteral("lstIndex"), tr("Index"));
    display_ = Named(new QPushButton(tr("&Display")), QStringLiteral("cmdDisplay"), tr("Display"));
    auto* indexPage = new QWidget;
    auto* indexLayout = new QVBoxLayout(indexPage);
    auto* findLabel = new QLabel(tr("Type in the &keyword to find:"));
    findLabel->setBuddy(indexFind_);
    indexLayout->addWidget(findLabel);
    indexLayout->addWidget(indexFind_);
    indexLayout->addWidget(index_, 1);
    indexLayout->addWidget(display_, 0, Qt::AlignRight);

    panes_ = Named(new QTabWidget, QStringLiteral("tabPanes"), tr("Help panes"));
    panes_->addTab(contents_, tr("&Contents"));
    panes_->addTab(indexPage, tr("I&ndex"));

    browser_ = Named(new HelpBrowser(file), QStringLiteral("brwTopic"), tr("Topic"));

    back_ = NavigationButton(QStringLiteral("cmdBack"), tr("Back"));
    forward_ = NavigationButton(QStringLiteral("cmdForward"), tr("Forward"));
    home_ = NavigationButton(QStringLiteral("cmdHome"), tr("Home"));
    back_->setEnabled(false);
    forward_->setEnabled(false);
    auto* navigation = new QHBoxLayout;
    navigation->addWidget(back_);
    navigation->addWidget(forward_);
    navigation->addWidget(home_);
    navigation->addStretch(1);
    // Closed like any window of its kind: Esc, the desktop's Close key
    // (Ctrl+W, Ctrl+F4) or this button. Closing only hides it, so the next
    // Help command finds it as it was left.
    close_ = Named(new QPushButton(tr("Close")), QStringLiteral("cmdClose"), tr("Close"));
    close_->setAutoDefault(false);
    navigation->addWidget(close_);
    auto* closeKeys = new QAction(this);
    closeKeys->setObjectName(QStringLiteral("actClose"));
    closeKeys->setShortcut(QKeySequence(Qt::Key_Escape));
    // Comes after setShortcut, which replaces the action's whole list of keys, while
    // AddStandardKey adds to it and so keeps Esc.
    AddStandardKey(closeKeys, QKeySequence::Close, QKeySequence(Qt::CTRL | Qt::Key_W));
    addAction(closeKeys);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(panes_);
    splitter->addWidget(browser_);
    // Only the topic side takes up added width; the sizes below share out the opening width of 900
    // as 240 and 660.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 660});

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    setCentralWidget(central);
    layout->addLayout(navigation);
    layout->addWidget(splitter, 1);
    resize(900, 640);

    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    connect(closeKeys, &QAction::triggered, this, &QWidget::close);
    connect(home_, &QToolButton::clicked, this, [this] { showTopic(file_.defaultTopic()); });
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
    // Tied to the browser and not to showTopic, so that a link followed inside a page moves the
    // mark as well.
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::markContents);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        const QString base = ShownTitle(file_);
        setWindowTitle(title.isEmpty() ? base : base + QStringLiteral(" - ") + title);
    });
    // Both signals are needed: a single click opens a topic even where the desktop activates items
    // by double click, and activation serves the keyboard.
    connect(contents_, &QTreeWidget::itemClicked, this, &HelpWindow::showContentsItem);
    connect(contents_, &QTreeWidget::itemActivated, this, &HelpWindow::showContentsItem);
    connect(indexFind_, &QLineEdit::textEdited, this, &HelpWindow::findInIndex);
    connect(indexFind_, &QLineEdit::returnPressed, this,
            [this] { showIndexItem(index_->currentItem()); });
    connect(index_, &QListWidget::itemActivated, this, &HelpWindow::showIndexItem);
    connect(display_, &QPushButton::clicked, this,
            [this] { showIndexItem(index_->currentItem()); });

    fillContents();
    fillIndex();
}

// Rebuilds the tree from a flat list of levels, with parents[k] holding the latest item at level
// k. For levels 0, 1, 1, 0 the second and third items both go under the first, and the fourth
// starts a new root. An entry that skips levels, say from 0 to 3, is cut to level 1 and becomes a
// child of the item before it.
void HelpWindow::fillContents() {
    std::vector<QTreeWidgetItem*> parents;  // the last item of each level
    for (const help::SitemapEntry& entry : file_.contents()) {
        const int level = std::min<int>(entry.level, static_cast<int>(parents.size()));
        parents.resize(level);
        auto* item =
            level == 0 ? new QTreeWidgetItem(contents_) : new QTreeWidgetItem(parents.back());
        item->setText(0, entry.name);
        item->setData(0, kLocalRole, entry.local);
        parents.push_back(item);
    }
    contents_->expandToDepth(0);
}

void HelpWindow::fillIndex() {
    for (const help::SitemapEntry& entry : file_.index()) {
        auto* item = new QListWidgetItem(entry.name, index_);
        item->setData(kLocalRole, entry.local);
    }
    // With a row chosen from the start, Enter and Display have a keyword to act on before anything
    // is typed.
    if (index_->count() > 0) {
        index_->setCurrentRow(0);
    }
}

// As the user types, the first keyword that begins with the text is chosen.
void HelpWindow::findInIndex(const QString& text) {
    // An emptied field matches the first keyword, as every text begins with an empty one. When
    // nothing matches, the earlier choice stays.
    const QString wanted = text.trimmed();
    for (int row = 0; row < index_->count(); ++row) {
        if (index_->item(row)->text().startsWith(wanted, Qt::CaseInsensitive)) {
            index_->setCurrentRow(row);
            index_->scrollToItem(index_->item(row), QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

// The item is null when the index is empty and has no current row.
void HelpWindow::showIndexItem(QListWidgetItem* item) {
    if (item != nullptr) {
        showTopic(item->data(kLocalRole).toString());
    }
}

void HelpWindow::showContentsItem(QTreeWidgetItem* item) {
    if (item == nullptr) {
        return;
    }
    // An entry without a topic is a mere heading, and choosing it leaves the page as it is.
    const QString local = item->data(0, kLocalRole).toString();
    if (!local.isEmpty()) {
        showTopic(local);
    }
}

// Prefers the entry with the same page and fragment, and falls back on the page's first entry
// without a fragment. For page.html#b, an entry page.html is held until page.html#b turns up and
// ends the search; an entry page.html#a is passed over. With no match the old mark stays.
void HelpWindow::markContents(const QUrl& shown) {
    const QString path = shown.path();
    const QString fragment = shown.fragment();
    QTreeWidgetItem* pageEntry = nullptr;
    for (QTreeWidgetItemIterator it(contents_); *it != nullptr; ++it) {
        const QUrl entry = HelpBrowser::TopicUrl((*it)->data(0, kLocalRole).toString());
        if (entry.path().compare(path, Qt::CaseInsensitive) != 0) {
            continue;
        }
        if (entry.fragment() == fragment) {
            pageEntry = *it;
            break;
        }
        if (pageEntry == nullptr && entry.fragment().isEmpty()) {
            pageEntry = *it;
        }
    }
    if (pageEntry != nullptr) {
        // The mark follows the page, so it is not announced as a choice made in the tree.
        const QSignalBlocker quiet(contents_);
        contents_->setCurrentItem(pageEntry);
        contents_->scrollToItem(pageEntry);
    }
}

void HelpWindow::showContentsPane() {
    panes_->setCurrentWidget(contents_);
    contents_->setFocus();
}

void HelpWindow::showIndexPane() {
    // The tab holds the page around the list, not the list itself. This relies on the list being a
    // direct child of that page.
    panes_->setCurrentIndex(panes_->indexOf(index_->parentWidget()));
    indexFind_->setFocus();
    indexFind_->selectAll();
}

void HelpWindow::showTopic(const QString& objectName) {
    const QUrl url = HelpBrowser::TopicUrl(objectName);
    // Only the page is checked, so an unknown fragment does not keep an existing page from being
    // shown.
    if (url.path().isEmpty() || !file_.object(url.path())) {
        return;
    }
    browser_->setSource(url);
}

}  // namespace hydrolark::ui

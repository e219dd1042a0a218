#pragma once

#include <QMainWindow>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

namespace hydrolark::help {
class ChmFile;
}

namespace hydrolark::ui {

class HelpBrowser;

// The help window: a Contents pane and an Index pane beside the topic.
// It is an ordinary top-level window, not modal, so the program stays
// usable while it is open; a main window, so a screen reader meets a window
// named by its title.
class HelpWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit HelpWindow(const help::ChmFile& file, QWidget* parent = nullptr);

    void showContentsPane();
    void showIndexPane();
    // An object name inside the help file, with or without a "#fragment";
    // a topic the file lacks leaves the page shown.
    void showTopic(const QString& objectName);

    HelpBrowser* browser() const { return browser_; }
    QTabWidget* panes() const { return panes_; }
    QTreeWidget* contents() const { return contents_; }
    QListWidget* index() const { return index_; }
    QLineEdit* indexFind() const { return indexFind_; }

  private:
    void fillContents();
    void fillIndex();
    void findInIndex(const QString& text);
    void showIndexItem(QListWidgetItem* item);
    void showContentsItem(QTreeWidgetItem* item);
    // Marks the contents entry of the topic shown, so the reader sees where
    // a link or the index has taken them.
    void markContents(const QUrl& shown);

    const help::ChmFile& file_;
    QTabWidget* panes_;
    QTreeWidget* contents_;
    QListWidget* index_;
    QLineEdit* indexFind_;
    QPushButton* display_;
    QToolButton* back_;
    QToolButton* forward_;
    QToolButton* home_;
    QPushButton* close_;
    HelpBrowser* browser_;
};

}  // namespace hydrolark::ui

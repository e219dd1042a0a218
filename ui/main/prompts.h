#pragma once

#include <QString>

class QWidget;

// The modal questions the main window asks: message boxes and the file
// dialogs. The program uses the platform's dialogs; window tests put in
// their own answers, so no test waits on a modal box it cannot see.
namespace hydrolark::ui {

enum class Answer { Yes, No, Cancel };

class Prompts {
  public:
    virtual ~Prompts() = default;

    // A box with an exclamation icon and an OK button.
    virtual void warn(QWidget* parent, const QString& title, const QString& text) = 0;
    // A box with an exclamation icon and Yes, No and Cancel.
    virtual Answer askYesNoCancel(QWidget* parent, const QString& title, const QString& text) = 0;
    // The chosen file, or the empty text when the user cancels.
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                                 const QString& filter) = 0;
    // The chosen file, or empty; asks before an existing file is replaced.
    // Under the project filter a name without an extension gets ".hyk".
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& folder,
                                 const QString& initialName, const QString& filter) = 0;
};

// The platform's message boxes and file dialogs.
class DialogPrompts : public Prompts {
  public:
    void warn(QWidget* parent, const QString& title, const QString& text) override;
    Answer askYesNoCancel(QWidget* parent, const QString& title, const QString& text) override;
    QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& folder,
                         const QString& initialName, const QString& filter) override;
};

}  // namespace hydrolark::ui

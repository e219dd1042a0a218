#pragma once

#include "ui/main/prompts.h"

namespace hydrolark::ui {

// For window tests that expect no question: warnings go unseen, a question
// is cancelled and no file is chosen.
class SilentPrompts : public Prompts {
  public:
    void warn(QWidget*, const QString&, const QString&) override {}
    Answer askYesNoCancel(QWidget*, const QString&, const QString&) override {
        return Answer::Cancel;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&,
                         const QString&) override {
        return {};
    }
};

}  // namespace hydrolark::ui

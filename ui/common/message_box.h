#pragma once

#include <QString>
#include <functional>

class QWidget;

// The one way a window tells the user something: a modal message with an
// icon, a title and an OK button. Each window that can say something takes
// a ShowMessage, so that its tests answer the message themselves and see
// its icon, title and text; the program passes the platform's box.
namespace hydrolark::ui {

enum class MessageIcon { Information, Warning, Critical };

using ShowMessage = std::function<void(QWidget* parent, MessageIcon icon, const QString& title,
                                       const QString& text)>;

// The platform's message box with an OK button.
void ShowMessageBox(QWidget* parent, MessageIcon icon, const QString& title, const QString& text);

}  // namespace hydrolark::ui

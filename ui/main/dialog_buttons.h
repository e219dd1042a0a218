#pragma once

class QDialog;
class QDialogButtonBox;

namespace hydrolark::ui {

// The "OK" (default, Enter) and "Cancel" (Esc) buttons of a small dialog,
// named cmdOK and cmdCancel for tests and screen readers, accepting and
// rejecting `dialog`. The caller places the box.
QDialogButtonBox* OkCancelButtons(QDialog* dialog);

}  // namespace hydrolark::ui

// The parameters dialog's controls as a user finds them, for the user script
// preloaded into the program: an edit by the label beside it, a button by
// its text.
#pragma once

#include <QDialog>
#include <QWidget>

namespace userscript {

// The control with this id (IDC_..., IDOK, IDCANCEL), or null.
QWidget* Control(QDialog* dialog, int id);

}  // namespace userscript

#include "DialogControls.h"

#include "DialogFields.h"
#include "res/Resource.h"

#include <framework/Types.h>

#include <QLineEdit>
#include <QPushButton>

namespace userscript {

// An edit by its label (its accessible name), a button by its text.
QWidget* Control(QDialog* dialog, int id) {
    const typed::Field* field = typed::FieldOf(id);
    const char* name = field ? field->label : id == IDOK ? "Go" : id == IDCANCEL ? "Cancel" : nullptr;
    if (name == nullptr) return nullptr;
    for (QWidget* w : dialog->findChildren<QWidget*>())
        if ((field && qobject_cast<QLineEdit*>(w) && w->accessibleName() == QLatin1String(name)) ||
            (!field && qobject_cast<QPushButton*>(w) && static_cast<QPushButton*>(w)->text() == QLatin1String(name)))
            return w;
    return nullptr;
}

}  // namespace userscript

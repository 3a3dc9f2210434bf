#include "DialogControls.h"

#include "res/Resource.h"

#include <framework/Types.h>

#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace userscript {

QWidget* Control(QDialog* dialog, int id) {
    static const std::pair<int, const char*> names[] = {{IDC_IP_ADDRESS, "IP Address:"},
                                                        {IDC_SUBNET_MASK, "Subnet Mask:"},
                                                        {IDC_DEFAULT_GATEWAY, "Default Gateway:"},
                                                        {IDC_HARDWARE_ADDRESS, "Hardware Address:"},
                                                        {IDOK, "Go"},
                                                        {IDCANCEL, "Cancel"}};
    for (const auto& [controlId, name] : names) {
        if (controlId != id) continue;
        for (QWidget* w : dialog->findChildren<QWidget*>())
            if ((qobject_cast<QLineEdit*>(w) && w->accessibleName() == QLatin1String(name)) ||
                (qobject_cast<QPushButton*>(w) && static_cast<QPushButton*>(w)->text() == QLatin1String(name)))
                return w;
    }
    return nullptr;
}

}  // namespace userscript

// Names the last socket error of this thread in a box with the default caption.
#include "net/SocketErrorText.h"
#include "params/UnitParamsDialog.h"

void CUnitParamsDialog::ReportSocketError() {
    const int code = WSAGetLastError();
    MessageBox(net::SocketErrorText(code), nullptr, MB_OK);
}

// One hexadecimal digit, either case, into its value. Any other byte, every
// byte above 127 included, is refused and the value byte left as it was.
#include "params/UnitParamsDialog.h"

int CUnitParamsDialog::HexDigitValue(char c, unsigned char* value) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= '0' && byte <= '9') {
        *value = static_cast<unsigned char>(byte - '0');
        return 0;
    }
    if (byte >= 'A' && byte <= 'F') {
        *value = static_cast<unsigned char>(byte - 'A' + 10);
        return 0;
    }
    if (byte >= 'a' && byte <= 'f') {
        *value = static_cast<unsigned char>(byte - 'a' + 10);
        return 0;
    }
    return -1;
}

// Message boxes as the tool's tests record them: each box shown with the
// number of socket calls made before it, the boxes a test expects, and the
// check of one against the other; the count of one socket call in the log.
#pragma once

#include <framework/Testing.h>
#include <winsock/Testing.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace testboxes {

struct ShownBox {
    std::string text;
    std::string caption;
    UINT type;
    HWND owner;
    std::size_t callsBefore;  // socket calls made before the box was shown
};

// The box as shown now, with the socket calls logged so far.
ShownBox Record(const fw::testing::MessageBoxCall& call);

// A box a test expects: text, caption (null: the default caption), and how
// many socket calls precede it.
struct ExpectedBox {
    const char* text;
    const char* caption;
    std::size_t callsBefore;
};

// Each box shown matches the expected one: text, caption (defaultCaption
// where the expected one is null), MB_OK, no owner window, the socket calls
// before it; and there are as many.
void ExpectBoxes(const std::vector<ShownBox>& shown, const std::vector<ExpectedBox>& expected,
                 const char* defaultCaption);

// The texts of the boxes, in the order shown.
std::vector<std::string> Texts(const std::vector<ShownBox>& shown);

// How often the sockets layer's log holds this call.
std::size_t CountCalls(ws::testing::Call call);

}  // namespace testboxes

namespace ws::testing {
// Readable call names in test messages.
inline std::ostream& operator<<(std::ostream& os, Call call) { return os << CallName(call); }
}  // namespace ws::testing

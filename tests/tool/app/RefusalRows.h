// The rows of the focus tests on every window system: where the focus is
// when Enter is pressed in "BootP Parameters" (each of the four edits, and
// Go), and which field Go refuses (four texts of which exactly one is
// refused: Go checks IP address, hardware address, gateway, mask in turn).
#pragma once

#include "ExpectedTexts.h"
#include "res/Resource.h"

#include <framework/Types.h>

#include <string>
#include <utility>
#include <vector>

namespace focusrows {

inline constexpr int kEdits[] = {IDC_IP_ADDRESS, IDC_SUBNET_MASK, IDC_DEFAULT_GATEWAY, IDC_HARDWARE_ADDRESS};

struct FocusAt {
    const char* name;
    int id;
};

inline const FocusAt kFocusRows[] = {
    {"ip", IDC_IP_ADDRESS},
    {"mask", IDC_SUBNET_MASK},
    {"gateway", IDC_DEFAULT_GATEWAY},
    {"hardware", IDC_HARDWARE_ADDRESS},
    {"go", IDOK},
};

// The edits' texts by control id, in the order of kEdits.
using Texts = std::vector<std::pair<int, std::string>>;

struct Refusal {
    const char* field;
    Texts texts;
    const char* message;
};

inline const Refusal kRefusals[] = {
    {"ip",
     {{IDC_IP_ADDRESS, "10.0.0.256"},
      {IDC_SUBNET_MASK, "255.0.0.0"},
      {IDC_DEFAULT_GATEWAY, "10.0.0.254"},
      {IDC_HARDWARE_ADDRESS, "02:54:56:0a:0b:0c"}},
     expected::kInvalidIpAddress},
    {"hardware",
     {{IDC_IP_ADDRESS, "10.0.0.1"},
      {IDC_SUBNET_MASK, "255.0.0.0"},
      {IDC_DEFAULT_GATEWAY, "10.0.0.254"},
      {IDC_HARDWARE_ADDRESS, "00:11:22:33:44:55"}},
     expected::kInvalidHardwareAddress},
    {"gateway",
     {{IDC_IP_ADDRESS, "10.0.0.1"},
      {IDC_SUBNET_MASK, "255.0.0.0"},
      {IDC_DEFAULT_GATEWAY, "10.0.0.x"},
      {IDC_HARDWARE_ADDRESS, "02:54:56:0a:0b:0c"}},
     expected::kInvalidDefaultGateway},
    {"mask",
     {{IDC_IP_ADDRESS, "10.0.0.1"},
      {IDC_SUBNET_MASK, "255.255.255.255"},
      {IDC_DEFAULT_GATEWAY, "10.0.0.254"},
      {IDC_HARDWARE_ADDRESS, "02:54:56:0a:0b:0c"}},
     expected::kInvalidSubnetMask},
};

// The texts after the user typed `c` into the control `id` (an edit, with
// the caret at its end); a button takes no text.
inline Texts TypedInto(Texts texts, int id, char c) {
    for (auto& [edit, text] : texts)
        if (edit == id) text += c;
    return texts;
}

// "ip=10.0.0.1 mask=..." for failure messages.
inline std::string Show(const Texts& texts) {
    std::string shown;
    for (const auto& [id, text] : texts) {
        const char* name = id == IDC_IP_ADDRESS        ? "ip"
                           : id == IDC_SUBNET_MASK     ? "mask"
                           : id == IDC_DEFAULT_GATEWAY ? "gateway"
                                                       : "hardware";
        shown += std::string(shown.empty() ? "" : " ") + name + "=" + text;
    }
    return shown;
}

}  // namespace focusrows

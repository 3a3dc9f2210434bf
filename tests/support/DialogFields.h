// The fields of "BootP Parameters" as the tests know them, written once: each
// edit's control id and the number it must have, its label, a text that Go
// refuses in it and the box that follows, and the place Go reads it in; the
// texts a user types into them (typed::Fields) in the dialog's tab order, as
// the arguments of a program, and as the golden reply they make; and the
// example unit (Example()). Every test, benchmark and tool that names,
// labels or fills in the dialog's fields takes them from here, and starts
// from the example unit with the fields it is about changed by name, so that
// a field added to the dialog is added here once.
#pragma once

#include "AddressBytes.h"
#include "ExpectedTexts.h"
#include "GoldenPackets.h"
#include "res/Resource.h"

#include <tarvelo/Settings.h>

#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace typed {

// The texts a user types, one per edit. Written out by name only: a test
// takes the example unit and changes what it is about,
//   typed::Example().With(&typed::Fields::ip, "127.0.0.1")
struct Fields {
    std::string ip;
    std::string mask;
    std::string gateway;
    std::string hardware;

    // These texts with one field's text changed.
    Fields With(std::string Fields::*field, std::string text) const {
        Fields changed = *this;
        changed.*field = std::move(text);
        return changed;
    }
};

// The example unit, the golden reply's (golden::kIpAddress ...): its
// hardware address begins with the first maker prefix the build accepts,
// and in the default build is golden::kHardwareAddress.
inline Fields Example() {
    const auto& prefix = settings::kUnitMakerPrefixes[0];
    const auto& tail = golden::kHardwareAddress;
    return Fields{
        .ip = golden::kIpAddress,
        .mask = golden::kSubnetMask,
        .gateway = golden::kGateway,
        .hardware = test::HardwareText({prefix[0], prefix[1], prefix[2], tail[3], tail[4], tail[5]}),
    };
}

// The golden reply's unit exactly, whatever prefixes the build accepts.
inline Fields GoldenUnit() { return Example().With(&Fields::hardware, test::HardwareText(golden::kHardwareAddress)); }

struct Field {
    const char* name;  // for test names and failure messages
    int id;
    int number;  // the control id's value
    const char* label;
    std::string Fields::*text;
    const char* refused;  // a text Go refuses in this field alone
    const char* refusal;  // the box that refusal shows
    int goOrder;          // Go reads IP address, hardware address, gateway, mask in turn
};

// In the dialog's tab order.
inline constexpr Field kFields[] = {
    {"ip", IDC_IP_ADDRESS, 1000, expected::kIpAddressLabel, &Fields::ip, "10.0.0.256", expected::kInvalidIpAddress, 0},
    {"mask", IDC_SUBNET_MASK, 1001, expected::kSubnetMaskLabel, &Fields::mask, "255.255.255.255",
     expected::kInvalidSubnetMask, 3},
    {"gateway", IDC_DEFAULT_GATEWAY, 1003, expected::kDefaultGatewayLabel, &Fields::gateway, "10.0.0.x",
     expected::kInvalidDefaultGateway, 2},
    {"hardware", IDC_HARDWARE_ADDRESS, 1004, expected::kHardwareAddressLabel, &Fields::hardware, "00:11:22:33:44:55",
     expected::kInvalidHardwareAddress, 1},
};
inline constexpr std::size_t kFieldCount = std::size(kFields);

// The field of a control id; null for any other control.
inline const Field* FieldOf(int id) {
    for (const Field& f : kFields)
        if (f.id == id) return &f;
    return nullptr;
}

// The fields in the order Go reads them.
inline std::vector<const Field*> InGoOrder() {
    std::vector<const Field*> order(kFieldCount);
    for (const Field& f : kFields) order[std::size_t(f.goOrder)] = &f;
    return order;
}

// The texts in the tab order: what a user types, Tab after each.
inline std::vector<std::string> Texts(const Fields& fields) {
    std::vector<std::string> texts;
    for (const Field& f : kFields) texts.push_back(fields.*f.text);
    return texts;
}

// kFieldCount texts in the tab order (a program's arguments) as fields.
inline Fields FromTexts(const char* const* texts) {
    Fields fields;
    for (std::size_t k = 0; k < kFieldCount; ++k) fields.*kFields[k].text = texts[k];
    return fields;
}

// The texts in the tab order on one line, a space between them (none of
// them holds a space), as a program's setting.
inline std::string Line(const Fields& fields) {
    std::string line;
    for (const std::string& text : Texts(fields)) line += (line.empty() ? "" : " ") + text;
    return line;
}

// The reply Configure broadcasts for well-formed fields.
inline std::vector<unsigned char> GoldenReply(const Fields& fields) {
    return golden::BootpReplyFor(golden::AddressBytes(fields.ip), golden::AddressBytes(fields.mask),
                                 golden::AddressBytes(fields.gateway), test::HardwareBytesOf(fields.hardware));
}

}  // namespace typed

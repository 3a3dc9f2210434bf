// ParseDottedAddress: the dotted text is converted by the sockets layer's
// inet_addr, the value stored in the member the control id selects whatever
// it is, and -1 returned for a refusal (which leaves all ones behind).
#include "AddressBytes.h"
#include "params/UnitParamsDialog.h"
#include "res/Resource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace {

using test::kAllOnes;
using test::NetworkOrder;

struct DottedCase {
    const char* what;
    std::string text;
    int result;
    std::uint32_t value;  // what the member holds afterwards
};

std::ostream& operator<<(std::ostream& os, const DottedCase& c) { return os << c.what << " \"" << c.text << "\""; }

const DottedCase kDottedCases[] = {
    // Four parts.
    {"four decimal parts", "192.168.1.10", 0, NetworkOrder(192, 168, 1, 10)},
    {"all zeros", "0.0.0.0", 0, 0},
    {"a mask", "255.255.255.0", 0, NetworkOrder(255, 255, 255, 0)},
    {"a mask that is not contiguous", "255.0.255.0", 0, NetworkOrder(255, 0, 255, 0)},
    {"the largest value below all ones", "255.255.255.254", 0, NetworkOrder(255, 255, 255, 254)},
    // Short forms: the last number fills the bytes left.
    {"one part", "10", 0, NetworkOrder(0, 0, 0, 10)},
    {"one part filling all four bytes", "3232235786", 0, NetworkOrder(192, 168, 1, 10)},
    {"one part, largest but all ones", "4294967294", 0, NetworkOrder(255, 255, 255, 254)},
    {"two parts", "1.2", 0, NetworkOrder(1, 0, 0, 2)},
    {"two parts, last filling three bytes", "10.16777215", 0, NetworkOrder(10, 255, 255, 255)},
    {"two parts, last across three bytes", "10.65793", 0, NetworkOrder(10, 1, 1, 1)},
    {"three parts", "1.2.3", 0, NetworkOrder(1, 2, 0, 3)},
    {"three parts, last filling two bytes", "172.16.65535", 0, NetworkOrder(172, 16, 255, 255)},
    {"three parts, last across two bytes", "172.16.258", 0, NetworkOrder(172, 16, 1, 2)},
    // Octal and hexadecimal parts.
    {"octal parts", "0300.0250.01.012", 0, NetworkOrder(192, 168, 1, 10)},
    {"octal zero", "00.0.0.1", 0, NetworkOrder(0, 0, 0, 1)},
    {"octal with many leading zeros", "0000000010.0.0.1", 0, NetworkOrder(8, 0, 0, 1)},
    {"hexadecimal parts", "0xC0.0xa8.0x1.0XA", 0, NetworkOrder(192, 168, 1, 10)},
    {"one hexadecimal part", "0xC0A8010A", 0, NetworkOrder(192, 168, 1, 10)},
    {"mixed bases", "0x7f.0.00.1", 0, NetworkOrder(127, 0, 0, 1)},
    {"octal short form", "012.0177777", 0, NetworkOrder(10, 0, 255, 255)},
    {"hexadecimal short form", "10.0x10203", 0, NetworkOrder(10, 1, 2, 3)},
    // Values above their limits.
    {"last part above 255", "1.2.3.256", -1, kAllOnes},
    {"first part above 255", "256.1.2.3", -1, kAllOnes},
    {"middle part above 255", "1.2.300.4", -1, kAllOnes},
    {"leading part above 255 in a short form", "1.256.3", -1, kAllOnes},
    {"two parts, last too large for three bytes", "1.16777216", -1, kAllOnes},
    {"three parts, last too large for two bytes", "1.2.65536", -1, kAllOnes},
    {"one part above 32 bits", "4294967296", -1, kAllOnes},
    {"octal part above 255", "0400.0.0.1", -1, kAllOnes},
    {"hexadecimal part above 255", "0x100.0.0.1", -1, kAllOnes},
    // The all-ones address itself cannot be told from a refusal.
    {"all ones, dotted", "255.255.255.255", -1, kAllOnes},
    {"all ones, one part", "4294967295", -1, kAllOnes},
    {"all ones, hexadecimal", "0xffffffff", -1, kAllOnes},
    // Form.
    {"five parts", "1.2.3.4.5", -1, kAllOnes},
    {"trailing text", "1.2.3.4 x", -1, kAllOnes},
    {"trailing letter", "1.2.3.4x", -1, kAllOnes},
    {"trailing dot", "1.2.3.4.", -1, kAllOnes},
    {"leading dot", ".1.2.3", -1, kAllOnes},
    {"empty part", "1..2.3", -1, kAllOnes},
    {"leading space", " 1.2.3.4", -1, kAllOnes},
    {"trailing space", "1.2.3.4 ", -1, kAllOnes},
    {"space inside", "1.2. 3.4", -1, kAllOnes},
    {"empty text", "", -1, kAllOnes},
    {"a lone dot", ".", -1, kAllOnes},
    {"a digit 8 in an octal part", "08.0.0.1", -1, kAllOnes},
    {"hexadecimal prefix without digits", "0x.0.0.1", -1, kAllOnes},
    {"a sign", "-1.2.3.4", -1, kAllOnes},
    {"a plus sign", "+1.2.3.4", -1, kAllOnes},
    {"words", "localhost", -1, kAllOnes},
    {"junk", "#$%&", -1, kAllOnes},
    {"a comma for a dot", "1,2,3,4", -1, kAllOnes},
};

// The value members, read by control id.
std::uint32_t& MemberFor(CUnitParamsDialog& d, int id) {
    switch (id) {
    case IDC_IP_ADDRESS: return d.m_ipAddress;
    case IDC_SUBNET_MASK: return d.m_subnetMask;
    default: return d.m_gateway;
    }
}

constexpr int kDottedIds[] = {IDC_IP_ADDRESS, IDC_SUBNET_MASK, IDC_DEFAULT_GATEWAY};

class ParseDottedAddressCase : public ::testing::TestWithParam<DottedCase> {};

TEST_P(ParseDottedAddressCase, ResultAndStoredValueForEachField) {
    const DottedCase& c = GetParam();
    for (int id : kDottedIds) {
        SCOPED_TRACE(id);
        CUnitParamsDialog dialog;
        MemberFor(dialog, id) = NetworkOrder(9, 9, 9, 9);
        EXPECT_EQ(dialog.ParseDottedAddress(CString(c.text), id), c.result);
        EXPECT_EQ(MemberFor(dialog, id), c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseDottedAddressCase, ::testing::ValuesIn(kDottedCases));

// Each control id writes only its own member, on success and on refusal.
TEST(ParseDottedAddress, EachIdWritesOnlyItsOwnMember) {
    const std::uint32_t ip = NetworkOrder(1, 1, 1, 1);
    const std::uint32_t mask = NetworkOrder(2, 2, 2, 2);
    const std::uint32_t gateway = NetworkOrder(3, 3, 3, 3);
    for (const char* text : {"10.0.0.7", "junk"}) {
        for (int id : kDottedIds) {
            SCOPED_TRACE(std::string(text) + " for id " + std::to_string(id));
            CUnitParamsDialog dialog;
            dialog.m_ipAddress = ip;
            dialog.m_subnetMask = mask;
            dialog.m_gateway = gateway;
            dialog.ParseDottedAddress(text, id);
            EXPECT_EQ(dialog.m_ipAddress != ip, id == IDC_IP_ADDRESS);
            EXPECT_EQ(dialog.m_subnetMask != mask, id == IDC_SUBNET_MASK);
            EXPECT_EQ(dialog.m_gateway != gateway, id == IDC_DEFAULT_GATEWAY);
        }
    }
}

// An id that selects no address member (the hardware field, the unused 1002)
// stores nothing; the text is still judged.
TEST(ParseDottedAddress, OtherIdsStoreNothing) {
    for (int id : {IDC_HARDWARE_ADDRESS, 1002, 0}) {
        CUnitParamsDialog dialog;
        EXPECT_EQ(dialog.ParseDottedAddress("10.0.0.7", id), 0);
        EXPECT_EQ(dialog.ParseDottedAddress("junk", id), -1);
        EXPECT_EQ(dialog.m_ipAddress, 0u);
        EXPECT_EQ(dialog.m_subnetMask, 0u);
        EXPECT_EQ(dialog.m_gateway, 0u);
    }
}

// The text is taken by value: the caller's string is not touched.
TEST(ParseDottedAddress, LeavesTheCallersText) {
    CUnitParamsDialog dialog;
    dialog.m_strIpAddress = "10.1.2.3";
    dialog.ParseDottedAddress(dialog.m_strIpAddress, IDC_IP_ADDRESS);
    EXPECT_EQ(dialog.m_strIpAddress, "10.1.2.3");
    EXPECT_EQ(dialog.m_ipAddress, NetworkOrder(10, 1, 2, 3));
}

}  // namespace

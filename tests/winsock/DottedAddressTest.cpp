// inet_addr: the strict dotted-address conversion, as a table of texts.
#include <winsock/Winsock.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>

namespace {

using Bytes = std::array<unsigned char, 4>;

struct AddressCase {
    const char* text;
    std::optional<Bytes> bytes;  // in network order; none: refused
};

void PrintTo(const AddressCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class DottedAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(DottedAddress, ConvertsOrRefuses) {
    const AddressCase& c = GetParam();
    const ws::u_long result = inet_addr(c.text);
    if (!c.bytes) {
        EXPECT_EQ(result, INADDR_NONE);
        return;
    }
    Bytes got;
    std::memcpy(got.data(), &result, sizeof result);
    EXPECT_EQ(got, *c.bytes);
}

const AddressCase kAccepted[] = {
    {"1.2.3.4", Bytes{1, 2, 3, 4}},
    {"192.168.0.1", Bytes{192, 168, 0, 1}},
    {"0.0.0.0", Bytes{0, 0, 0, 0}},
    {"255.255.255.254", Bytes{255, 255, 255, 254}},
    {"255.255.0.0", Bytes{255, 255, 0, 0}},
    // Octal and hexadecimal parts, mixed.
    {"010.0x10.0X1f.7", Bytes{8, 16, 31, 7}},
    {"0377.0xff.0xFF.0376", Bytes{255, 255, 255, 254}},
    {"00.000.0x0.0", Bytes{0, 0, 0, 0}},
    {"0x0000000001.2.3.4", Bytes{1, 2, 3, 4}},
    {"1.2.3.0000000000004", Bytes{1, 2, 3, 4}},
    {"0xaB.0xcD.0xEf.0x1", Bytes{0xAB, 0xCD, 0xEF, 1}},
    // Short forms: the last number fills all the bytes left.
    {"1.2.3", Bytes{1, 2, 0, 3}},
    {"1.2.65535", Bytes{1, 2, 255, 255}},
    {"1.2.0x102", Bytes{1, 2, 1, 2}},
    {"1.16777215", Bytes{1, 255, 255, 255}},
    {"10.0x010203", Bytes{10, 1, 2, 3}},
    {"127.1", Bytes{127, 0, 0, 1}},
    {"4294967294", Bytes{255, 255, 255, 254}},
    {"0x01020304", Bytes{1, 2, 3, 4}},
    {"016", Bytes{0, 0, 0, 14}},
    {"0", Bytes{0, 0, 0, 0}},
    {"0xfffffffe", Bytes{255, 255, 255, 254}},
    {"037777777776", Bytes{255, 255, 255, 254}},
};

const AddressCase kRefused[] = {
    // All ones: the same value as a refusal.
    {"255.255.255.255", std::nullopt},
    {"4294967295", std::nullopt},
    {"0xffffffff", std::nullopt},
    {"255.16777215", std::nullopt},
    // A part above its limit.
    {"256.1.2.3", std::nullopt},
    {"1.256.2.3", std::nullopt},
    {"1.2.256.3", std::nullopt},
    {"1.2.3.256", std::nullopt},
    {"1.2.65536", std::nullopt},
    {"1.16777216", std::nullopt},
    {"4294967296", std::nullopt},
    {"0x100000000", std::nullopt},
    {"040000000000", std::nullopt},
    {"256.1", std::nullopt},
    {"0x100.1.2.3", std::nullopt},
    {"0400.1.2.3", std::nullopt},
    // Many digits, which would wrap a 32- or 64-bit accumulator.
    {"99999999999999999999", std::nullopt},
    {"18446744073709551617", std::nullopt},
    {"1.2.3.18446744073709551620", std::nullopt},
    {"0x10000000000000001", std::nullopt},
    // Form.
    {"", std::nullopt},
    {".", std::nullopt},
    {"1..2", std::nullopt},
    {"1.2.3.", std::nullopt},
    {".1.2.3", std::nullopt},
    {"1.2.3.4.", std::nullopt},
    {"1.2.3.4.5", std::nullopt},
    {"1.2.3.4 x", std::nullopt},
    {"1.2.3.4x", std::nullopt},
    {" 1.2.3.4", std::nullopt},
    {"1.2.3.4 ", std::nullopt},
    {"1. 2.3.4", std::nullopt},
    {"1.2.3.4\n", std::nullopt},
    {"\t1.2.3.4", std::nullopt},
    {"+1.2.3.4", std::nullopt},
    {"-1", std::nullopt},
    {"1.-2.3.4", std::nullopt},
    {"0x", std::nullopt},
    {"0X", std::nullopt},
    {"1.0x.3.4", std::nullopt},
    {"0xg", std::nullopt},
    {"08", std::nullopt},
    {"09.1.2.3", std::nullopt},
    {"1.2.3.019", std::nullopt},
    {"0x1.2.3.4x", std::nullopt},
    {"a.b.c.d", std::nullopt},
    {"localhost", std::nullopt},
    {"1,2,3,4", std::nullopt},
    {"x", std::nullopt},
    {"1.2.3.4/24", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Accepted, DottedAddress, ::testing::ValuesIn(kAccepted));
INSTANTIATE_TEST_SUITE_P(Refused, DottedAddress, ::testing::ValuesIn(kRefused));

TEST(DottedAddressText, RefusesANullText) { EXPECT_EQ(inet_addr(nullptr), INADDR_NONE); }

TEST(DottedAddressText, StopsAtTheFirstNulOfTheText) {
    const char text[] = "1.2.3.4\0.5";
    EXPECT_EQ(inet_addr(text), inet_addr("1.2.3.4"));
}

TEST(DottedAddressText, ResultIsInNetworkOrder) {
    EXPECT_EQ(ntohl(inet_addr("1.2.3.4")), 0x01020304u);
    EXPECT_EQ(ntohl(inet_addr("127.1")), ws::u_long(INADDR_LOOPBACK));
}

}  // namespace

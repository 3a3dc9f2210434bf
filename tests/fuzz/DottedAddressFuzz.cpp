// Fuzz target: the dotted-address conversion of the sockets layer
// (ws::inet_addr) and ParseDottedAddress, which stores its result.
//
// Properties, for every text (the input up to its first NUL byte, as a C
// string is read):
// - ParseDottedAddress stores exactly the conversion's value in the member
//   its control id selects, touches neither of the other two, and returns -1
//   exactly when that value is INADDR_NONE;
// - differential oracle: on a text without white space, our conversion and
//   glibc's inet_aton agree. inet_aton also takes trailing text after white
//   space ("1.2.3.4 x"), which ours refuses on purpose; such texts are left
//   out. The one deliberate difference that remains is the all-ones address:
//   inet_aton accepts "255.255.255.255" (and "0xffffffff", "4294967295", ...),
//   whose value is the refusal value INADDR_NONE, so our conversion refuses
//   it like every other INADDR_NONE result.
#include "FuzzTarget.h"
#include "GlibcDotted.h"

#include "params/UnitParamsDialog.h"
#include "res/Resource.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

constexpr std::uint32_t kUntouched = 0xA5A5A5A5u;

bool IsCWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::uint32_t& Member(CUnitParamsDialog& record, int controlId) {
    switch (controlId) {
    case IDC_IP_ADDRESS: return record.m_ipAddress;
    case IDC_SUBNET_MASK: return record.m_subnetMask;
    default: return record.m_gateway;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(data, std::find(data, data + size, std::uint8_t(0)));
    const std::uint32_t ours = ws::inet_addr(text.c_str());

    static CUnitParamsDialog record;
    for (const int controlId : {IDC_IP_ADDRESS, IDC_SUBNET_MASK, IDC_DEFAULT_GATEWAY}) {
        record.m_ipAddress = record.m_subnetMask = record.m_gateway = kUntouched;
        const int result = record.ParseDottedAddress(CString(text.c_str()), controlId);
        FUZZ_CHECK(Member(record, controlId) == ours, "ParseDottedAddress stores the conversion's value");
        FUZZ_CHECK(result == (ours == ws::INADDR_NONE ? -1 : 0), "ParseDottedAddress refuses exactly INADDR_NONE");
        for (const int other : {IDC_IP_ADDRESS, IDC_SUBNET_MASK, IDC_DEFAULT_GATEWAY}) {
            if (other != controlId)
                FUZZ_CHECK(Member(record, other) == kUntouched, "only the selected member is written");
        }
    }

    for (const char c : text)
        if (IsCWhiteSpace(c)) return 0;

    const std::optional<std::uint32_t> glibc = fuzz::GlibcInetAton(text.c_str());
    if (!glibc) {
        FUZZ_CHECK(ours == ws::INADDR_NONE, "inet_aton refuses a text that inet_addr accepts");
    } else if (*glibc == ws::INADDR_NONE) {
        FUZZ_CHECK(ours == ws::INADDR_NONE, "the all-ones address is refused");
    } else {
        FUZZ_CHECK(ours == *glibc, "inet_addr and inet_aton agree on an accepted text");
    }
    return 0;
}

// inet_addr: the strict dotted-address conversion. One to four numbers
// separated by single dots; each decimal, octal (leading 0) or hexadecimal
// (leading 0x or 0X and at least one hex digit); the last number fills all the
// bytes left. Nothing else is accepted: no sign, no space, no empty part, no
// trailing text, no value above its limit however many digits it has.
// INADDR_NONE for every refusal, so the all-ones text gives it too.
//
// No system header: the Windows build shares this file with the system's
// Windows Sockets.
#include <winsock/Winsock.h>

#include <cstdint>
#include <cstring>
#include <optional>

namespace ws::inline api {

namespace {

constexpr int kMaxParts = 4;
constexpr std::uint64_t kMaxValue = 0xFFFFFFFFu;  // the largest value any part may hold

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads one number at `text`, advancing it past the digits. Refuses a number
// without digits, a digit outside its base, and anything above kMaxValue.
std::optional<std::uint64_t> ReadNumber(const char*& text) {
    int base = 10;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
    } else if (text[0] == '0') {
        base = 8;  // the leading 0 itself is a valid octal digit: "0" is zero
    }
    std::uint64_t value = 0;
    int digits = 0;
    for (; *text != '\0' && *text != '.'; ++text) {
        const int digit = DigitValue(*text);
        if (digit < 0 || digit >= base) return std::nullopt;
        value = value * std::uint64_t(base) + std::uint64_t(digit);
        if (value > kMaxValue) return std::nullopt;  // checked each digit: never wraps
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    return value;
}

// The largest value the last of `count` parts may hold: all the bytes left.
std::uint64_t LastPartLimit(int count) { return kMaxValue >> (8 * (count - 1)); }

}  // namespace

u_long inet_addr(const char* text) {
    if (text == nullptr || *text == '\0') return INADDR_NONE;

    std::uint64_t parts[kMaxParts] = {};
    int count = 0;
    for (;;) {
        if (count == kMaxParts) return INADDR_NONE;  // a fifth part
        const std::optional<std::uint64_t> number = ReadNumber(text);
        if (!number) return INADDR_NONE;
        parts[count++] = *number;
        if (*text == '\0') break;
        ++text;  // the dot; a part must follow it
    }

    for (int i = 0; i + 1 < count; ++i) {
        if (parts[i] > 0xFF) return INADDR_NONE;
    }
    if (parts[count - 1] > LastPartLimit(count)) return INADDR_NONE;

    // Host value: leading parts in the high bytes, the last filling the rest.
    std::uint64_t host = parts[count - 1];
    for (int i = 0; i + 1 < count; ++i) host |= parts[i] << (8 * (3 - i));

    // Network byte order: the first number in the lowest-addressed byte.
    const unsigned char bytes[4] = {static_cast<unsigned char>(host >> 24), static_cast<unsigned char>(host >> 16),
                                    static_cast<unsigned char>(host >> 8), static_cast<unsigned char>(host)};
    u_long result;
    std::memcpy(&result, bytes, sizeof result);
    return result;
}

}  // namespace ws::inline api

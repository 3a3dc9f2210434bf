// Bad input in every field of the "BootP Parameters" dialog, typed or pasted
// through the dialog driver of Admin > Configure: a 100,000-character paste,
// letters and digits outside ASCII, control characters, and NUL bytes inside
// the text. A field is read as its first 255 bytes (never half a UTF-8
// character) and up to a NUL byte, as an edit control holds no NUL. So each
// case is either refused with that field's message and nothing else, or
// accepted as the text it was cut to.
//
// Refused: exactly one box, owned by the dialog; the dialog stays open and
// the flag stays 0; the fields after the refused one are not read; no socket
// call; Cancel then sends nothing. Accepted: no box while the dialog is
// open, the member holds the cut text, and the broadcast follows (its start
// refused, so nothing is sent).
#include "StartedShell.h"

#include "res/Resource.h"

#include <cctype>
#include <string>
#include <vector>

namespace reliability {
namespace {

using namespace testshell;

using fw::testing::DialogInput;

// Each field of the dialog: its id, its refusal and the place Go reads it in.
using typed::Field;
using typed::kFields;

constexpr std::size_t kPaste = 100000;
constexpr std::size_t kReadLimit = 255;

// Part of a text, never past its end: a field without a good text gives
// cases that fail, not a table that cannot be made.
std::string Part(const std::string& text, std::size_t from, std::size_t count = std::string::npos) {
    return from < text.size() ? text.substr(from, count) : std::string();
}
std::string AllButLast(const std::string& text) { return Part(text, 0, text.empty() ? 0 : text.size() - 1); }

std::string Padded(std::string text, std::size_t length, char fill) {
    text.resize(length, fill);
    return text;
}

// A good text for each field, and what a case does to it.
std::string GoodText(const Field& field) { return UnitFields().*field.text; }

struct InputCase {
    std::string name;
    const Field* field;
    std::string typed;  // what goes into the field, every byte of it
    bool accepted;
    std::string read;  // accepted: the text the member then holds
};

std::ostream& operator<<(std::ostream& os, const InputCase& c) { return os << c.name; }

std::string Name(const Field& f, const char* what) {
    std::string name = f.name;
    name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return name + what;
}

std::vector<InputCase> AllCases() {
    std::vector<InputCase> cases;
    auto add = [&](const Field& f, const char* what, std::string typed, bool accepted, std::string read = {}) {
        cases.push_back({Name(f, what), &f, std::move(typed), accepted, std::move(read)});
    };
    for (const Field& f : kFields) {
        const std::string good = GoodText(f);
        const bool dotted = f.id != IDC_HARDWARE_ADDRESS;

        // 100,000 characters pasted.
        add(f, "PasteOfLetters", std::string(kPaste, 'x'), false);
        add(f, "PasteAfterAGoodText", Padded(good, kPaste, '1'), false);
        add(f, "PasteOfSpacesAfterAGoodText", Padded(good, kPaste, ' '), false);
        if (dotted) {
            // Leading zeros: octal 1. The first 255 characters are a good
            // address; what follows them is never read.
            const std::string zeros = std::string(kReadLimit - 1, '0') + "1";
            add(f, "PasteWhoseFirst255AreGood", Padded(zeros, kPaste, 'x'), true, zeros);
        }

        // Letters and digits outside ASCII (UTF-8).
        add(f, "FullwidthDigits", "\xef\xbc\x91\xef\xbc\x92\xef\xbc\x97.0.0.1", false);
        add(f, "ArabicIndicDigit", AllButLast(good) + "\xd9\xa1", false);
        add(f, "LatinLetterWithAccent", good + "\xc3\xa9", false);
        add(f, "CyrillicLookalike", dotted ? std::string("127.0.0.\xd0\xb0") : Part(good, 0, 15) + "\xd0\xb0", false);
        // A two-byte character across the limit is left out whole: a dotted
        // field reads 254 zeros, the address 0.0.0.0.
        const std::string zeros254(kReadLimit - 1, '0');
        add(f, "TwoByteCharacterAtTheLimit", zeros254 + "\xc3\xa9" + "1", dotted, dotted ? zeros254 : "");
        add(f, "Latin1Byte", AllButLast(good) + "\xe9", false);

        // Control characters.
        add(f, "TrailingNewline", good + "\n", false);
        add(f, "LeadingTab", "\t" + good, false);
        add(f, "CarriageReturnInside", Part(good, 0, 3) + "\r" + Part(good, 3), false);
        add(f, "ControlByteInside", Part(good, 0, 3) + "\x01" + Part(good, 4), false);
        add(f, "Delete", good + "\x7f", false);
        add(f, "Escape", "\x1b" + good, false);

        // NUL bytes: the field holds what comes before the first one.
        add(f, "NulAfterAGoodText", good + std::string(1, '\0') + "junk", true, good);
        add(f, "NulFirst", std::string(1, '\0') + good, false);
        // Cut where what is left is refused whatever the good text: just
        // after the first dot of an address ("10." has an empty number), the
        // fourth character of a hardware address.
        const std::size_t inside = dotted ? good.find('.') + 1 : 4;
        add(f, "NulInside", Part(good, 0, inside) + std::string(1, '\0') + Part(good, inside), false);
    }
    return cases;
}

const std::vector<InputCase> kCases = AllCases();

// The member string that holds each field's text as read.
CString& Member(const Field& field) {
    switch (field.id) {
    case IDC_SUBNET_MASK: return theParamsDialog.m_strSubnetMask;
    case IDC_DEFAULT_GATEWAY: return theParamsDialog.m_strGateway;
    case IDC_HARDWARE_ADDRESS: return theParamsDialog.m_strHardwareAddress;
    case IDC_IP_ADDRESS: return theParamsDialog.m_strIpAddress;
    default: {
        ADD_FAILURE() << "no member for the field " << field.name;
        static CString none;
        return none;
    }
    }
}

constexpr const char kUnread[] = "(not read)";

class BadDialogInput : public StartedShell, public ::testing::WithParamInterface<InputCase> {};

TEST_P(BadDialogInput, CutOrRefusedAndNothingElse) {
    const InputCase& c = GetParam();
    const Field& info = *c.field;
    for (const Field& f : kFields) Member(f) = kUnread;
    // Nothing may reach the network: the broadcast's start is refused.
    ws::testing::FailCall(ws::testing::Call::WSAStartup, WSASYSNOTREADY);

    bool dialogOpen = false;
    std::size_t boxesWhileOpen = 0;
    m_insideBox = [&](const ShownBox&) {
        if (dialogOpen) ++boxesWhileOpen;
    };
    fw::testing::SetDialogDriver([&](DialogInput& input) {
        dialogOpen = true;
        UnitFields fields;
        Type(input, fields);
        input.SetText(info.id, CString(c.typed));
        input.Click(IDOK);

        if (c.accepted) {
            EXPECT_FALSE(input.IsOpen()) << "accepted as cut";
        } else {
            EXPECT_TRUE(input.IsOpen()) << "a refusal leaves the dialog open";
            EXPECT_EQ(theParamsDialog.m_bAccepted, 0);
            ASSERT_EQ(m_boxes.size(), 1u);
            EXPECT_EQ(m_boxes[0].text, info.refusal);
            EXPECT_EQ(m_boxes[0].caption, kAppName);
            EXPECT_EQ(m_boxes[0].type, UINT(MB_OK));
            EXPECT_EQ(m_boxes[0].owner, input.Window()) << "the dialog owns its message";
            EXPECT_TRUE(ws::testing::CallLog().empty()) << "no socket call";
            input.Click(IDCANCEL);
        }
        dialogOpen = false;
    });

    EXPECT_TRUE(fw::testing::ChooseMenuItem(m_window, ID_ADMIN_CONFIGURE));

    // The member of the field holds at most 255 bytes and no NUL.
    const CString& read = Member(info);
    EXPECT_LE(read.GetLength(), int(kReadLimit));
    EXPECT_EQ(read.Str().find('\0'), std::string::npos);
    for (const Field& f : kFields) {
        if (f.goOrder < info.goOrder || c.accepted) {
            if (&f != &info) {
                EXPECT_EQ(Member(f).Str(), GoodText(f)) << f.name << " was read";
            }
        } else if (f.goOrder > info.goOrder) {
            EXPECT_EQ(Member(f), kUnread) << f.name << " is checked later and was not read";
        }
    }
    if (c.accepted) {
        EXPECT_EQ(read.Str(), c.read);
        EXPECT_EQ(theParamsDialog.m_bAccepted, 1);
        EXPECT_EQ(boxesWhileOpen, 0u);
        // The broadcast followed; its start was refused.
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{expected::kWsaStartupFailed, expected::kUnrecognizedError}));
        EXPECT_EQ(ws::testing::CallSequence(), std::vector<ws::testing::Call>{ws::testing::Call::WSAStartup});
    } else {
        EXPECT_EQ(boxesWhileOpen, 1u);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{info.refusal});
        EXPECT_EQ(theParamsDialog.m_bAccepted, 0);
        EXPECT_TRUE(ws::testing::CallLog().empty()) << "Cancel sends nothing";
    }
    EXPECT_TRUE(FrameExists());
    EXPECT_TRUE(fw::testing::IsWindowEnabled(m_window));
    EXPECT_EQ(fw::testing::Windows(), std::vector<HWND>{m_window}) << "the dialog is gone";
}

INSTANTIATE_TEST_SUITE_P(EveryField, BadDialogInput, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace reliability

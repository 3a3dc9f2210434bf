// GetDlgItemText: at most maxCount - 1 bytes, the text ends at its first NUL,
// and a UTF-8 character is never cut in two.
#include "HeadlessFixture.h"

namespace fwtest {
namespace {

using DlgItemTextTest = HeadlessTest;

// Runs the form dialog with `typed` in the name field and reads it back.
template <class Read>
void WithTyped(const CString& typed, Read read) {
    fw::testing::SetDialogDriver([&](fw::testing::DialogInput& input) {
        input.SetText(kEditName, typed);
        read(input.Dialog());
    });
    TestFormDialog dialog;
    dialog.DoModal();
}

std::string Repeat(char c, int n) { return std::string(std::size_t(n), c); }

TEST_F(DlgItemTextTest, IntoACStringReadsAtMost255Bytes) {
    struct Case {
        std::string typed;
        std::string expected;
    };
    const std::string euro = "\xE2\x82\xAC";       // 3 bytes
    const std::string eacute = "\xC3\xA9";         // 2 bytes
    const std::string smile = "\xF0\x9F\x98\x80";  // 4 bytes
    const Case cases[] = {
        {"", ""},
        {Repeat('a', 255), Repeat('a', 255)},
        {Repeat('a', 300), Repeat('a', 255)},
        {Repeat('a', 254) + eacute, Repeat('a', 254)},
        {Repeat('a', 253) + eacute, Repeat('a', 253) + eacute},
        {Repeat('a', 252) + euro + "b", Repeat('a', 252) + euro},
        {Repeat('a', 253) + euro, Repeat('a', 253)},
        {Repeat('a', 254) + smile, Repeat('a', 254)},
        {Repeat('a', 251) + smile, Repeat('a', 251) + smile},
        {std::string("abc\0def", 7), "abc"},
    };
    for (const Case& c : cases) {
        WithTyped(CString(c.typed), [&](CDialog& dialog) {
            CString read;
            int length = dialog.GetDlgItemText(kEditName, read);
            EXPECT_EQ(read.Str(), c.expected) << "typed " << c.typed.size() << " bytes";
            EXPECT_EQ(length, int(c.expected.size()));
        });
    }
}

TEST_F(DlgItemTextTest, SmallBuffersTakeMaxCountMinusOneAndAZero) {
    struct Case {
        int maxCount;
        std::string expected;
        int length;
    };
    const Case cases[] = {
        {1, "", 0},          {2, "h", 1},
        {3, "h", 1},  // "é" does not fit in the second byte alone
        {4, "h\xC3\xA9", 3}, {10, "h\xC3\xA9llo", 6},
    };
    for (const Case& c : cases) {
        WithTyped(CString("h\xC3\xA9llo"), [&](CDialog& dialog) {
            char buffer[16];
            std::fill(std::begin(buffer), std::end(buffer), '#');
            EXPECT_EQ(dialog.GetDlgItemText(kEditName, buffer, c.maxCount), c.length);
            EXPECT_EQ(std::string(buffer), c.expected) << "maxCount " << c.maxCount;
            EXPECT_EQ(buffer[c.length], '\0');
            EXPECT_EQ(buffer[c.maxCount], '#') << "wrote past maxCount";
        });
    }
}

TEST_F(DlgItemTextTest, ZeroBufferIsUntouchedAndUnknownControlReadsEmpty) {
    WithTyped(CString("text"), [](CDialog& dialog) {
        char buffer[4] = {'#', '#', '#', '#'};
        EXPECT_EQ(dialog.GetDlgItemText(kEditName, buffer, 0), 0);
        EXPECT_EQ(buffer[0], '#');
        EXPECT_EQ(dialog.GetDlgItemText(kUnusedId, buffer, 4), 0);
        EXPECT_EQ(buffer[0], '\0');
        CString read("stale");
        dialog.GetDlgItemText(kUnusedId, read);
        EXPECT_TRUE(read.IsEmpty());
    });
}

TEST_F(DlgItemTextTest, NotUtf8IsCutAtTheByteLimit) {
    // Stray continuation bytes are not a character to keep whole.
    std::string typed = Repeat('a', 250) + std::string(10, '\x80');
    WithTyped(CString(typed), [&](CDialog& dialog) {
        CString read;
        EXPECT_EQ(dialog.GetDlgItemText(kEditName, read), 255);
        EXPECT_EQ(read.Str(), typed.substr(0, 255));
    });
}

}  // namespace
}  // namespace fwtest

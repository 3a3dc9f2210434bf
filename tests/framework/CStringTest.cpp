// CString where it could really break: null texts, counted texts with
// zeros, cuts past the end, and assignment from its own text.
#include <framework/CString.h>

#include <gtest/gtest.h>

namespace {

TEST(CStringTest, NullTextIsEmpty) {
    CString fromNull(static_cast<LPCTSTR>(nullptr));
    EXPECT_TRUE(fromNull.IsEmpty());
    EXPECT_STREQ(static_cast<LPCTSTR>(fromNull), "");
    EXPECT_TRUE(fromNull == static_cast<LPCTSTR>(nullptr));
    CString counted(nullptr, 5);
    EXPECT_TRUE(counted.IsEmpty());
    CString assigned("x");
    assigned = static_cast<LPCTSTR>(nullptr);
    EXPECT_TRUE(assigned.IsEmpty());
}

TEST(CStringTest, CountedTextKeepsEveryByte) {
    CString text("ab\0cd", 5);
    EXPECT_EQ(text.GetLength(), 5);
    EXPECT_EQ(text[3], 'c');
    EXPECT_EQ(CString("abc", 0).GetLength(), 0);
    EXPECT_EQ(CString("abc", -1).GetLength(), 0);
}

TEST(CStringTest, LeftClampsToTheText) {
    CString text("abcdef");
    EXPECT_EQ(text.Left(3), "abc");
    EXPECT_EQ(text.Left(60), "abcdef");
    EXPECT_EQ(text.Left(0), "");
    EXPECT_EQ(text.Left(-2), "");
}

TEST(CStringTest, AssignmentFromItsOwnTextAndAppending) {
    CString text("hello world");
    text = static_cast<LPCTSTR>(text) + 6;
    EXPECT_EQ(text, "world");
    text += text;
    EXPECT_EQ(text, "worldworld");
    CString copy = text;
    text.Empty();
    EXPECT_EQ(copy, "worldworld");
    EXPECT_TRUE(text.IsEmpty());
}

}  // namespace

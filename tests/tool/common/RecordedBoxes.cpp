#include "RecordedBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace testboxes {

ShownBox Record(const fw::testing::MessageBoxCall& call) {
    return {call.text.Str(), call.caption.Str(), call.type, call.owner, ws::testing::CallLog().size()};
}

void ExpectBoxes(const std::vector<ShownBox>& shown, const std::vector<ExpectedBox>& expected,
                 const char* defaultCaption) {
    ASSERT_EQ(shown.size(), expected.size()) << "number of message boxes";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("box " + std::to_string(i + 1) + " \"" + shown[i].text + "\"");
        EXPECT_EQ(shown[i].text, expected[i].text);
        EXPECT_EQ(shown[i].caption, expected[i].caption ? expected[i].caption : defaultCaption);
        EXPECT_EQ(shown[i].type, UINT(MB_OK));
        EXPECT_EQ(shown[i].owner, nullptr);
        EXPECT_EQ(shown[i].callsBefore, expected[i].callsBefore) << "socket calls made before the box";
    }
}

std::vector<std::string> Texts(const std::vector<ShownBox>& shown) {
    std::vector<std::string> texts;
    for (const ShownBox& box : shown) texts.push_back(box.text);
    return texts;
}

std::size_t CountCalls(ws::testing::Call call) {
    const auto calls = ws::testing::CallSequence();
    return std::size_t(std::count(calls.begin(), calls.end(), call));
}

}  // namespace testboxes

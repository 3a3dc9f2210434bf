// The box that names the last socket error: every code of the table, the one
// name without a colon, and codes outside the table.
#include "ExpectedTexts.h"
#include "NetFixture.h"
#include "net/SocketErrorText.h"

namespace nettest {
namespace {

// The whole table, written out in the tests' expected texts independently of
// the code under test.
const auto& kNamedCodes = expected::kSocketErrorNames;

// Neighbours of listed codes and common codes that are not listed.
const int kUnlistedCodes[] = {0,     -1,    1,     10000, 10005, 10009, 10022, 10037, 10042, 10046,
                              10048, 10056, 10059, 10060, 10061, 10091, 10092, 10094, 11001, 10055 + 65536};

class ReportSocketErrorTest : public NetTest {
protected:
    void ExpectReported(int code, const char* text) {
        SCOPED_TRACE("code " + std::to_string(code));
        m_boxes.clear();
        ws::testing::ResetCallLog();
        WSASetLastError(code);
        Dialog().ReportSocketError();
        ExpectBoxes({{text, nullptr, 0}});
        EXPECT_TRUE(ws::testing::CallSequence().empty()) << "reporting makes no socket call";
    }
};

TEST_F(ReportSocketErrorTest, EveryListedCodeShowsItsName) {
    for (const expected::SocketErrorName& e : kNamedCodes) ExpectReported(e.code, e.text);
}

TEST_F(ReportSocketErrorTest, NoBuffersHasNoColon) { ExpectReported(WSAENOBUFS, "WSAENOBUFS"); }

TEST_F(ReportSocketErrorTest, UnlistedCodesAreUnrecognized) {
    for (int code : kUnlistedCodes) ExpectReported(code, expected::kUnrecognizedError);
}

TEST_F(ReportSocketErrorTest, TableHoldsExactlyTheListedCodes) {
    ASSERT_EQ(net::kSocketErrorNames.size(), std::size(kNamedCodes));
    for (std::size_t i = 0; i < std::size(kNamedCodes); ++i) {
        EXPECT_EQ(net::kSocketErrorNames[i].code, kNamedCodes[i].code);
        EXPECT_STREQ(net::kSocketErrorNames[i].text, kNamedCodes[i].text);
    }
}

TEST_F(ReportSocketErrorTest, ReadsTheErrorLeftByTheLastFailedCall) {
    // A real failure: a call before WSAStartup leaves WSANOTINITIALISED.
    ASSERT_EQ(ws::testing::StartCount(), 0);
    EXPECT_EQ(socket(AF_INET, SOCK_DGRAM, 0), INVALID_SOCKET);
    m_boxes.clear();
    Dialog().ReportSocketError();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, "WSANOTINITIALISED:");
}

// Without a name set for it, the default caption is the executable's name
// without directory and extension.
TEST_F(ReportSocketErrorTest, DefaultCaptionIsTheExecutableName) {
    fw::testing::SetApplicationName(nullptr);
    WSASetLastError(WSAEACCES);
    Dialog().ReportSocketError();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].caption, "tool_net_tests");
    EXPECT_EQ(m_boxes[0].text, "WSAEACCES:");
}

}  // namespace
}  // namespace nettest

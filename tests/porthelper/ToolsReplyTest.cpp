// The port helper's check, in the test's own process: over the shared table
// of cases, it lets through exactly the tool's reply with a maker prefix.
#include "porthelper/ToolsReply.h"

#include "ReplyCases.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolsReply, OnlyTheToolsReplyWithAMakerPrefixPasses) {
    for (const replycases::Case& row : replycases::Cases())
        EXPECT_EQ(porthelper::IsToolsReply(row.bytes.data(), row.bytes.size()), row.helperSends) << row.name;
}

}  // namespace

#include "GoldenReplies.h"

#include "NetworkPlan.h"

namespace install {

std::size_t GoldenRepliesFromPort67(const netns::FakeUnitRecord& record, const std::vector<unsigned char>& reply) {
    std::size_t golden = 0;
    for (const auto& d : record.datagrams)
        if (d.fromAddress == netns::plan::kToolAddress && d.fromPort == netns::plan::kBootpServerPort &&
            d.toAddress == netns::plan::kLimitedBroadcast && d.bytes == reply)
            ++golden;
    return golden;
}

}  // namespace install

// What the install tests hold a unit's received datagrams against: how many
// of them are the golden BOOTP reply for the fields typed
// (typed::GoldenReply) as Configure sends it (from the tool's address and
// port 67 to the limited broadcast).
#pragma once

#include "FakeUnit.h"

#include <cstddef>
#include <vector>

namespace install {

std::size_t GoldenRepliesFromPort67(const netns::FakeUnitRecord& record, const std::vector<unsigned char>& reply);

}  // namespace install

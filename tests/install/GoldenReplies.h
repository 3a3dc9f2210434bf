// What the install tests hold a unit's received datagrams against: the
// golden BOOTP reply for the fields typed, and how many of the datagrams are
// that reply as Configure sends it (from the tool's address and port 67 to
// the limited broadcast).
#pragma once

#include "PrivateNetwork.h"
#include "TypedFields.h"
#include "UnitStandIn.h"

#include <cstddef>
#include <vector>

namespace install {

std::vector<unsigned char> GoldenReplyFor(const netns::TypedFields& fields, const netns::PrivateNetwork& network);

std::size_t GoldenRepliesFromPort67(const netns::StandInRecord& record, const std::vector<unsigned char>& reply);

}  // namespace install

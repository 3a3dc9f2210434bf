// The layer's side of the test seams: recording each call and handing out
// the failures that tests scheduled.
#pragma once

#include <winsock/Testing.h>

#include <optional>

namespace ws::detail {

void Record(testing::Call call, SOCKET s, int result, int error);

// The scheduled failure that this call of `call` is to give, if any; counts
// the call against the other scheduled failures of its kind.
std::optional<int> TakeInjectedFailure(testing::Call call);

}  // namespace ws::detail

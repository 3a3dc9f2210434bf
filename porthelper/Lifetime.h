// How long the port helper holds its port: only while it is used. It ends
// kIdleMs after its last request (after its bind, when no request comes),
// and kLifetimeMs after its start in any case; the sockets layer starts
// another for a later send. A Configure's five replies go out within
// milliseconds of each other, so one helper serves them unless the user
// leaves a box open for longer than kIdleMs.
#pragma once

namespace porthelper {

inline constexpr long long kIdleMs = 3000;
inline constexpr long long kLifetimeMs = 20000;
static_assert(kIdleMs < kLifetimeMs && kLifetimeMs <= 30000);

}  // namespace porthelper

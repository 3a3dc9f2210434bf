#include "PrivateNetwork.h"

#include <Namespace.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <net/if.h>
#include <net/route.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define TARVELO_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVELO_LEAK_CHECK 1
#endif
#endif
#ifdef TARVELO_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace reliability {

namespace {

netns::ChildReport* gReport = nullptr;

}  // namespace

void SkipHere(const std::string& why)
{
    if (gReport) gReport->Skip(why);
}

void InPrivateNetwork(const std::function<void()>& body)
{
    const netns::Run run = netns::RunInPrivateNetwork([&](netns::ChildReport& report) {
        gReport = &report;
        body();
#ifdef TARVELO_LEAK_CHECK
        if (__lsan_do_recoverable_leak_check() != 0) report.Fail("LeakSanitizer found leaks (printed above)");
#endif
        if (::testing::Test::HasFailure()) report.Fail("failures inside the private network (printed above)");
        gReport = nullptr;
    });
    if (run.outcome == netns::Outcome::Skipped) GTEST_SKIP() << run.text;
    EXPECT_EQ(run.outcome, netns::Outcome::Passed) << run.text;
}

std::string RouteBroadcastOverLoopback()
{
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return std::string("socket: ") + std::strerror(errno);
    rtentry route{};
    auto* destination = reinterpret_cast<sockaddr_in*>(&route.rt_dst);
    auto* mask = reinterpret_cast<sockaddr_in*>(&route.rt_genmask);
    destination->sin_family = AF_INET;
    destination->sin_addr.s_addr = htonl(INADDR_BROADCAST);
    mask->sin_family = AF_INET;
    mask->sin_addr.s_addr = htonl(INADDR_BROADCAST);
    route.rt_gateway.sa_family = AF_INET;
    route.rt_flags = RTF_UP | RTF_HOST;
    char device[] = "lo";
    route.rt_dev = device;
    std::string why;
    if (::ioctl(s, SIOCADDRT, &route) != 0) why = std::string("SIOCADDRT 255.255.255.255 dev lo: ") + std::strerror(errno);
    ::close(s);
    return why;
}

}  // namespace reliability

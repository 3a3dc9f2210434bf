// Runs part of a test inside a private network namespace that the test makes
// for itself, so that it can broadcast, bind any port or build links without
// touching the machine's own network.
//
// The body runs in a forked child process: it sees a new network namespace
// with only the loopback interface, already up, and is root there (as root:
// a plain new network namespace; otherwise a new user namespace that maps the
// caller to root, as `unshare --user --map-root-user --net` does). GoogleTest
// assertions do not cross the process boundary, so the body reports through
// the ChildReport it is given (for a body written with GoogleTest assertions,
// see InPrivateNetwork.h). Use:
//
//   const netns::Run run = netns::RunInPrivateNetwork([](netns::ChildReport& report) {
//       report.ExpectEqual(SomeCall(), 0, "SomeCall");
//   });
//   if (run.outcome == netns::Outcome::Skipped) GTEST_SKIP() << run.text;
//   EXPECT_EQ(run.outcome, netns::Outcome::Passed) << run.text;
//
// The body may run programs (`ip link add ... type veth ...`, daemons) and
// may make further namespaces for peers; whatever it makes dies with it. In a
// sanitized build the child looks for the body's leaks before it ends.
#pragma once

#include <chrono>
#include <functional>
#include <sstream>
#include <string>

namespace netns {

// What a body tells its test. Only text crosses back to the parent.
class ChildReport {
public:
    void Fail(const std::string& what) { failures_ += what + "\n"; }
    // The test cannot run here (e.g. a facility missing); ends up as a skip
    // unless something failed as well.
    void Skip(const std::string& reason) { skipReason_ = reason; }

    void Check(bool ok, const std::string& what) {
        if (!ok) Fail(what);
    }

    template <class Actual, class Expected>
    void ExpectEqual(const Actual& actual, const Expected& expected, const std::string& what) {
        if (actual == expected) return;
        std::ostringstream text;
        text << what << ": got " << actual << ", expected " << expected;
        Fail(text.str());
    }

    const std::string& Failures() const { return failures_; }
    const std::string& SkipReason() const { return skipReason_; }

private:
    std::string failures_;
    std::string skipReason_;
};

using Body = std::function<void(ChildReport&)>;

enum class Outcome { Passed, Failed, Skipped };

struct Run {
    Outcome outcome = Outcome::Failed;
    std::string text;  // the failures, the reason for the skip, or how the child ended
    // Skipped with this false: no private network could be made and the
    // body never ran; Skipped with it true: the body skipped itself.
    bool networkMade = false;
};

// How the private network is set up beyond loopback being up.
struct Options {
    // A host route 255.255.255.255/32 on lo, so that the limited broadcast
    // goes out on loopback and can be received inside the namespace. Without
    // it a broadcast from an unbound socket has no route.
    bool broadcastOnLoopback = false;
    // The whole child on the CPU it started on: loopback datagrams then pass
    // one queue in the order sent, so a datagram seen at its receiver means
    // every one sent earlier has reached its own.
    bool oneCpu = false;
    // A body that does not end within this is killed and counts as Failed.
    std::chrono::seconds limit = std::chrono::seconds(60);
};

// The network that the tool's exchanges are tested in: a broadcast goes out
// on loopback and is received there, and loopback datagrams keep the order
// they were sent in.
inline constexpr Options kLoopbackBroadcast{.broadcastOnLoopback = true, .oneCpu = true};

// No namespace could be made: Skipped with the reason.
Run RunInPrivateNetwork(const Body& body, const Options& options);
Run RunInPrivateNetwork(const Body& body, std::chrono::seconds limit = std::chrono::seconds(60));

// Moves the calling process, while it has one thread, into a private network
// of its own as a body's child is moved: for a program that is a test by
// itself (a fuzz target). Empty when done, else why not.
std::string EnterPrivateNetwork(const Options& options = {});

// Whether the child looks for leaks (a build with AddressSanitizer).
bool LooksForLeaks();

// True in a process that EnterPrivateNetwork moved: the child of
// RunInPrivateNetwork (and of InPrivateNetwork).
bool InsidePrivateNetwork();

}  // namespace netns

// Failures that the system itself produces, no injection: a tool side with no
// route at all, and a process that has used up its file descriptors. Each
// row runs a command through the frame and checks its boxes in order.
#include "NetworkPlan.h"
#include "params/UnitParamsDialog.h"
#include "FaultRow.h"
#include "ToolFlowTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sstream>

namespace netns {
namespace {

using testfaults::Command;
using testfaults::FaultRow;
using C = ws::testing::Call;

// A failure that the system gives: the row of the command's ladder it hits,
// the error box it shows, and for the broadcast's sends which of the five fail.
struct SystemFault {
    FaultRow row;
    const char* error;
    std::vector<int> failedSends;
};

void PrintTo(const SystemFault& fault, std::ostream* os) { *os << fault.row.name; }

// What a run left: its boxes and its calls, in a form that a forked child can
// send back to the test.
struct Outcome {
    std::vector<ShownBox> boxes;
    std::vector<C> calls;
    int startCount = -1;
    std::size_t cleanups = 0;
    std::size_t starts = 0;
};

// Through the command: each box in order (text, caption, MB_OK, no owner,
// the socket calls before it), every call of the ladder and its releases, and
// Windows Sockets released.
void ExpectOutcome(const Outcome& outcome, const SystemFault& fault) {
    testboxes::ExpectBoxes(outcome.boxes, testfaults::CommandBoxes(fault.row, fault.error, fault.failedSends),
                           kAppName);
    EXPECT_EQ(outcome.calls, testfaults::ExpectedCalls(fault.row));
    EXPECT_EQ(outcome.startCount, 0);
    EXPECT_EQ(outcome.cleanups, outcome.starts) << "one WSACleanup for each WSAStartup that worked";
}

class SystemFaultTest : public ToolFlowTest {
protected:
    void RunCommand(Command command) {
        if (command == Command::Configure) {
            ASSERT_TRUE(Configure(UnitFields(plan::kUnitAddress)));
        } else {
            ASSERT_TRUE(Verify());
        }
    }

    Outcome Collect() const {
        Outcome outcome;
        outcome.boxes = m_boxes;
        outcome.calls = ws::testing::CallSequence();
        outcome.startCount = ws::testing::StartCount();
        outcome.cleanups = CountCalls(C::WSACleanup);
        for (const auto& r : ws::testing::CallLog())
            if (r.call == C::WSAStartup && r.result == 0) ++outcome.starts;
        return outcome;
    }
};

// ---- No route: T has nothing but its loopback --------------------------------

class NoRoute : public SystemFaultTest, public ::testing::WithParamInterface<SystemFault> {
protected:
    Layout NetworkLayout() const override { return Layout::ToolAlone; }
};

const SystemFault kNoRouteRows[] = {
    {{"ConfigureReportsEachOfTheFiveSends", Command::Configure, C::sendto, "sendto failure",
      testcalls::BroadcastSends(), testcalls::kCloseCleanup},
     "WSAENETUNREACH:",
     {0, 1, 2, 3, 4}},
    {{"VerifyReportsTheSendThenNotActive", Command::Verify, C::sendto, "sendto failure", testcalls::kProbeStart,
      testcalls::kCloseCleanup},
     "WSAENETUNREACH:",
     {}},
};

TEST_P(NoRoute, BoxesInOrder) {
    const auto& fault = GetParam();
    if (fault.row.command == Command::Verify) {
        ASSERT_TRUE(Configure(UnitFields(plan::kUnitAddress)));
    }
    m_boxes.clear();
    ws::testing::ResetCallLog();

    RunCommand(fault.row.command);

    ExpectOutcome(Collect(), fault);
    for (const auto& r : ws::testing::CallLog()) {
        if (r.call == C::sendto) {
            EXPECT_EQ(r.error, WSAENETUNREACH);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ToolSideAlone, NoRoute, ::testing::ValuesIn(kNoRouteRows),
                         [](const auto& info) { return std::string(info.param.row.name); });

// The broadcast still counts as made: all five sends were attempted.
class NoRouteResult : public SystemFaultTest {
protected:
    Layout NetworkLayout() const override { return Layout::ToolAlone; }
};

TEST_F(NoRouteResult, AllFiveSendsFailedAndTheResultIsZero) {
    ASSERT_TRUE(Configure(UnitFields(plan::kUnitAddress)));  // accepts the fields
    m_boxes.clear();
    ws::testing::ResetCallLog();

    EXPECT_EQ(theParamsDialog.SendConfiguration(), 0);

    EXPECT_EQ(m_boxes.size(), 10u);
    EXPECT_EQ(CountCalls(C::sendto), 5u);
    EXPECT_EQ(ws::testing::StartCount(), 0);
}

// ---- No file descriptor left -------------------------------------------------

// The command runs in a forked child (in T, like the test) whose descriptor
// limit is spent; the child sends back what happened through a pipe.
class NoDescriptorLeft : public SystemFaultTest, public ::testing::WithParamInterface<SystemFault> {
protected:
    Outcome RunInSpentChild(Command command) {
        Outcome outcome;
        int channel[2];
        if (pipe(channel) != 0) {
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
            return outcome;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(channel[0]);
            if (!WarmUp(command)) _exit(6);
            const rlimit limit{kDescriptorLimit, kDescriptorLimit};
            if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(3);
            while (dup(channel[1]) >= 0) {}
            if (errno != EMFILE) _exit(4);
            const std::string report = RunAndReport(command);
            const bool written = write(channel[1], report.data(), report.size()) == ssize_t(report.size());
            _exit(written ? 0 : 5);
        }
        close(channel[1]);
        std::string report;
        char buffer[4096];
        for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) report.append(buffer, std::size_t(n));
        close(channel[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
        return Deserialize(report);
    }

private:
    static constexpr rlim_t kDescriptorLimit = 64;

    // What the child does: the command, then its outcome as text.
    std::string RunAndReport(Command command) {
        RunCommand(command);
        return Serialize(Collect());
    }

    // The same once more before the descriptors are spent, the socket
    // refused by injection: in a sanitized build that fills the runtime's
    // cache of the dynamic types it checks, whose check of a type not seen
    // yet needs a spare descriptor. Its boxes and calls are then forgotten,
    // and no injected failure is left for the real run, whose WSAEMFILE comes
    // from the system. False if the injection did not fire.
    bool WarmUp(Command command) {
        ws::testing::FailCall(C::socket, WSAEMFILE);
        (void)RunAndReport(command);
        bool fired = false;
        for (const auto& r : ws::testing::CallLog())
            if (r.call == C::socket && r.error == WSAEMFILE) fired = true;
        ws::testing::ClearFailures();
        ws::testing::ResetCallLog();
        m_boxes.clear();
        return fired;
    }

    static std::string Serialize(const Outcome& o) {
        std::ostringstream out;
        out << o.startCount << '\t' << o.cleanups << '\t' << o.starts << '\n';
        for (C call : o.calls) out << int(call) << ' ';
        out << '\n';
        // The owner as the child's handle value: what crosses is whether
        // there was one.
        for (const auto& b : o.boxes)
            out << b.text << '\t' << b.caption << '\t' << b.type << '\t' << reinterpret_cast<std::uintptr_t>(b.owner)
                << '\t' << b.callsBefore << '\n';
        return out.str();
    }

    static Outcome Deserialize(const std::string& text) {
        Outcome o;
        std::istringstream in(text);
        std::string line;
        if (!std::getline(in, line)) return o;
        std::istringstream counts(line);
        counts >> o.startCount >> o.cleanups >> o.starts;
        if (!std::getline(in, line)) return o;
        std::istringstream calls(line);
        for (int call; calls >> call;) o.calls.push_back(static_cast<C>(call));
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            ShownBox box{};
            std::string type, owner, callsBefore;
            std::getline(fields, box.text, '\t');
            std::getline(fields, box.caption, '\t');
            std::getline(fields, type, '\t');
            std::getline(fields, owner, '\t');
            std::getline(fields, callsBefore, '\t');
            box.type = static_cast<unsigned>(std::stoul(type));
            box.owner = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::stoull(owner)));
            box.callsBefore = std::stoul(callsBefore);
            o.boxes.push_back(box);
        }
        return o;
    }
};

const SystemFault kNoDescriptorRows[] = {
    {{"ConfigureCannotOpenItsSocket", Command::Configure, C::socket, "Invalid Socket returned",
      testcalls::First(testcalls::kBroadcastSetUp, 2), testcalls::kCleanup},
     "WSAEMFILE:",
     {}},
    {{"VerifyCannotOpenItsSocketThenNotActive", Command::Verify, C::socket, "Invalid Socket returned",
      testcalls::First(testcalls::kProbeStart, 2), testcalls::kCleanup},
     "WSAEMFILE:",
     {}},
};

TEST_P(NoDescriptorLeft, BoxesInOrder) {
    const auto& fault = GetParam();
    if (fault.row.command == Command::Verify) {
        ASSERT_TRUE(Configure(UnitFields(plan::kUnitAddress)));
        m_boxes.clear();
        ws::testing::ResetCallLog();
    }
    ExpectOutcome(RunInSpentChild(fault.row.command), fault);
}

INSTANTIATE_TEST_SUITE_P(DescriptorLimitSpent, NoDescriptorLeft, ::testing::ValuesIn(kNoDescriptorRows),
                         [](const auto& info) { return std::string(info.param.row.name); });

}  // namespace
}  // namespace netns

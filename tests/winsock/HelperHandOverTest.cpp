// What the layer hands the port helper: its end of a socket pair on
// descriptor 3 and no other descriptor above the standard three (also one
// left open without close-on-exec), no environment, the port as its one
// argument; and that the helper's answer is the bind's result, through the
// errno table. The program runs in the fake helper's prefix, where a fake that writes
// down what it got takes the helper's place (FakeHelper.cpp).
#include "HelperPorts.h"
#include "Layer.h"
#include "Namespace.h"
#include "Privileges.h"

#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

std::vector<std::string> RecordLines() {
    std::vector<std::string> lines;
    std::ifstream record(WINSOCK_FAKE_HELPER_RECORD);
    for (std::string line; std::getline(record, line);) lines.push_back(line);
    return lines;
}

TEST(HelperHandOver, OnlyTheSocketPairAndThePort) {
    const netns::Run run = netns::RunInPrivateNetwork([](netns::ChildReport& report) {
        ::unlink(WINSOCK_FAKE_HELPER_RECORD);
        ::setenv("TARVELO_SOMETHING_OF_THE_CALLER", "1", 1);
        const int inheritable = ::open("/dev/null", O_RDONLY);  // no close-on-exec
        WSADATA data;
        report.ExpectEqual(WSAStartup(layer::kVersion11, &data), 0, "WSAStartup");
        const std::string dropped = privileges::DropPortPrivilege();
        if (!dropped.empty()) {
            report.Fail(dropped);
            return;
        }
        const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
        const sockaddr_in local = layer::Address(INADDR_ANY, u_short(helperports::kFirst));
        report.ExpectEqual(bind(s, layer::AsAddress(local), sizeof local), SOCKET_ERROR, "bind");
        report.ExpectEqual(WSAGetLastError(), WSAEADDRINUSE, "the helper's answer");
        closesocket(s);
        WSACleanup();
        ::close(inheritable);

        const std::vector<std::string> expected{"arg " + std::to_string(helperports::kFirst),
                                                "environment 0",
                                                "fd 0",
                                                "fd 1",
                                                "fd 2",
                                                "fd 3",
                                                "socket-pair-on-3 yes"};
        const auto got = RecordLines();
        std::string text;
        for (const auto& line : got) text += line + "; ";
        report.Check(got == expected, "what the helper was given: " + text);
    });
    if (run.outcome == netns::Outcome::Skipped) GTEST_SKIP() << run.text;
    EXPECT_EQ(run.outcome, netns::Outcome::Passed) << run.text;
}

}  // namespace

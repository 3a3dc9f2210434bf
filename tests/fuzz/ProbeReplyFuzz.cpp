// Fuzz target: the receive path of CollectProbeReply, on real sockets inside
// a private network namespace. The probe is started for real (StartProbe,
// unit on 127.0.0.x), then the input's datagrams are queued on port 10001
// from eight senders, then the collection runs.
//
// Input: byte 0 picks the unit's address, 127.0.0.1 to 127.0.0.4; then
// records of 4 bytes: the sender (127.0.0.1 to .4, port 161 or 162), the
// datagram's length (two bytes, little-endian, taken modulo 401, so longer
// than the 300-byte buffer too) and the first byte of its contents.
//
// Expected: the first of the first 200 datagrams that carries 1 to 300
// bytes from the unit's address and port 161 is the answer; "The Unit is
// Active" after exactly as many receives as it is far down the queue, its
// bytes at the start of the packet buffer. Without one, "The Unit is not
// Active" after exactly 200 receives. Either way one box with the caption
// "Tarvelo", then the socket closed and Windows Sockets cleaned up.
#include "FuzzTarget.h"
#include "LoopbackPeers.h"
#include "Namespace.h"

#include "params/UnitParamsDialog.h"

#include <framework/Testing.h>
#include <winsock/Testing.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Call = ws::testing::Call;

constexpr int kUnitHosts = 4;  // 127.0.0.1 to 127.0.0.4
constexpr std::uint16_t kAgentPort = 161;
constexpr std::uint16_t kOtherPort = 162;
constexpr std::uint16_t kProbePort = 10001;
constexpr int kProbeHost = 1;  // the probe's socket takes any local address
constexpr std::size_t kRecordSize = 4;
constexpr std::size_t kMaxRecords = 230;  // more than the 200 receives
constexpr std::size_t kLengthRange = 401;
constexpr std::size_t kReceiveBuffer = 300;
constexpr int kReceiveAttempts = 200;
constexpr int kProbeSocketBuffer = 8 << 20;

struct Datagram {
    const loopback::Peer* sender;
    std::vector<std::uint8_t> bytes;
};

std::vector<std::unique_ptr<loopback::Peer>> gPeers;  // host 1..4 x port 161, 162
std::vector<std::string> gBoxes;
std::vector<std::string> gCaptions;

const loopback::Peer& Peer(int index) { return *gPeers[std::size_t(index) % gPeers.size()]; }

ws::u_long LoopbackHost(int host) { return ws::htonl((127u << 24) | unsigned(host)); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // One CPU: loopback datagrams are delivered in the order sent.
    const std::string why = netns::EnterPrivateNetwork({.oneCpu = true});
    if (!why.empty()) fuzz::Skip(why);
    for (int host = 1; host <= kUnitHosts; ++host) {
        for (const std::uint16_t port : {kAgentPort, kOtherPort}) {
            gPeers.push_back(std::make_unique<loopback::Peer>(host, port));
            if (!gPeers.back()->ok()) fuzz::Skip(gPeers.back()->error());
        }
    }
    fw::testing::SetMessageBoxHandler([](const fw::testing::MessageBoxCall& call) {
        gBoxes.push_back(call.text.Str());
        gCaptions.push_back(call.caption.Str());
        return IDOK;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int unitHost = 1 + data[0] % kUnitHosts;

    std::vector<Datagram> queue;
    for (std::size_t at = 1; at + kRecordSize <= size && queue.size() < kMaxRecords; at += kRecordSize) {
        const loopback::Peer& sender = Peer(data[at]);
        const std::size_t length = (std::size_t(data[at + 1]) | std::size_t(data[at + 2]) << 8) % kLengthRange;
        std::vector<std::uint8_t> bytes(length);
        for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(data[at + 3] + i);
        queue.push_back({&sender, std::move(bytes)});
    }

    // What the collection must make of this queue.
    int expectedReceives = kReceiveAttempts;
    const Datagram* answer = nullptr;
    for (std::size_t i = 0; i < queue.size() && i < std::size_t(kReceiveAttempts); ++i) {
        const Datagram& d = queue[i];
        if (d.sender->host() == unitHost && d.sender->port() == kAgentPort && !d.bytes.empty() &&
            d.bytes.size() <= kReceiveBuffer) {
            answer = &d;
            expectedReceives = int(i) + 1;
            break;
        }
    }

    static CUnitParamsDialog record;
    record.m_ipAddress = LoopbackHost(unitHost);
    gBoxes.clear();
    gCaptions.clear();
    ws::testing::ClearFailures();
    ws::testing::ResetCallLog();
    FUZZ_CHECK(record.StartProbe() == 0, "the probe starts");
    FUZZ_CHECK(gBoxes.empty(), "a probe that starts shows nothing");
    loopback::RaiseReceiveBuffer(int(record.m_probeSocket), kProbeSocketBuffer);

    const long dropsBefore = loopback::ReceiveBufferDrops();
    for (const Datagram& d : queue) FUZZ_CHECK(d.sender->SendTo(kProbeHost, kProbePort, d.bytes), "a datagram is sent");
    FUZZ_CHECK(loopback::WaitForLoopbackDelivery(), "every datagram reached its socket");
    FUZZ_CHECK(loopback::ReceiveBufferDrops() == dropsBefore,
               "the probe socket dropped nothing (its buffer is too small)");

    std::fill(std::begin(record.m_packet), std::end(record.m_packet), 0xAA);
    ws::testing::ResetCallLog();
    record.CollectProbeReply();

    FUZZ_CHECK(gBoxes.size() == 1, "the collection shows one box");
    FUZZ_CHECK(gBoxes[0] == (answer ? "The Unit is Active" : "The Unit is not Active"), "the outcome");
    FUZZ_CHECK(gCaptions[0] == "Tarvelo", "the outcome's caption");
    std::vector<Call> calls(std::size_t(expectedReceives), Call::recvfrom);
    calls.insert(calls.end(), {Call::closesocket, Call::WSACleanup});
    FUZZ_CHECK(ws::testing::CallSequence() == calls, "the receives, then close and clean-up");
    FUZZ_CHECK(ws::testing::StartCount() == 0, "Windows Sockets released");
    FUZZ_CHECK(record.m_probeSocket == ws::INVALID_SOCKET, "no probe socket left");
    if (answer) {
        FUZZ_CHECK(std::equal(answer->bytes.begin(), answer->bytes.end(), record.m_packet),
                   "the answer is in the packet buffer");
    }

    // The unit's side took the request; nothing stays queued for the next run.
    for (const auto& peer : gPeers) peer->Drain();
    return 0;
}

#include "FakeUnit.h"

#include "NetworkPlan.h"
#include "Waiting.h"

#include <fstream>
#include <sstream>

namespace netns {

namespace {

constexpr auto kStartLimit = std::chrono::milliseconds(10000);

std::vector<unsigned char> FromHex(const std::string& text) {
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

// The value of key=value in a record line ("" when absent).
std::string Field(const std::string& line, const std::string& key) {
    std::istringstream words(line);
    std::string word;
    while (words >> word)
        if (word.starts_with(key + "=")) return word.substr(key.size() + 1);
    return "";
}

}  // namespace

FakeUnitRecord ReadFakeUnitRecord(const std::string& path) {
    FakeUnitRecord record;
    std::istringstream lines(ReadFile(path));
    std::string line;
    while (std::getline(lines, line)) {
        const std::string kind = line.substr(0, line.find(' '));
        const std::string rest = line.size() > kind.size() ? line.substr(kind.size() + 1) : "";
        if (kind == "listening") {
            record.listening = true;
        } else if (kind == "datagram") {
            ReceivedDatagram d;
            const std::string from = Field(line, "from");
            d.fromAddress = from.substr(0, from.find(':'));
            d.fromPort = static_cast<std::uint16_t>(std::stoi(from.substr(from.find(':') + 1)));
            d.toAddress = Field(line, "to");
            d.bytes = FromHex(Field(line, "bytes"));
            record.datagrams.push_back(std::move(d));
        } else if (kind == "configured") {
            record.configured.push_back(rest);
        } else if (kind == "sent") {
            record.sent.push_back(rest);
        } else {
            record.problems.push_back(line);
        }
    }
    return record;
}

FakeUnit::FakeUnit(const PrivateNetwork& network, const TempDir& dir, const std::string& name)
    : FakeUnit(FarEnd{network.UnitNamespace(), plan::kUnitInterface}, dir, name) {}

FakeUnit::FakeUnit(const FarEnd& where, const TempDir& dir, const std::string& name)
    : m_where(where),
      m_recordPath(dir.File(name + ".record")),
      m_logPath(dir.File(name + ".log")),
      m_goPath(dir.File(name + ".go")) {}

std::string FakeUnit::Listen() {
    m_process = ChildProcess::Start(
        PrivateNetwork::InNamespace(m_where.ns, {TARVELO_FAKE_UNIT_PROGRAM, "listen", m_where.interface, m_recordPath}),
        m_logPath);
    if (!m_process.Valid()) return "the fake unit did not start";
    const bool listening = WaitUntil([&] { return Record().listening || !m_process.Running(); }, kStartLimit);
    if (!listening || !Record().listening) return "the fake unit does not listen: " + Log();
    return "";
}

std::string FakeUnit::StartSender(const std::string& fromAddress, std::uint16_t fromPort,
                                     const std::string& toAddress, std::uint16_t toPort, const std::string& goFile,
                                     int length) {
    m_process = ChildProcess::Start(
        PrivateNetwork::InNamespace(
            m_where.ns, {TARVELO_FAKE_UNIT_PROGRAM, "send", fromAddress, std::to_string(fromPort), toAddress,
                         std::to_string(toPort), goFile, std::to_string(length), m_recordPath}),
        m_logPath);
    return m_process.Valid() ? "" : "the fake unit did not start";
}

std::string FakeUnit::Send(const std::string& fromAddress, std::uint16_t fromPort, const std::string& toAddress,
                              std::uint16_t toPort, int length) {
    return StartSender(fromAddress, fromPort, toAddress, toPort, "-", length);
}

std::string FakeUnit::SendOnGo(const std::string& fromAddress, std::uint16_t fromPort,
                                  const std::string& toAddress, std::uint16_t toPort, int length) {
    return StartSender(fromAddress, fromPort, toAddress, toPort, m_goPath, length);
}

void FakeUnit::Go() { std::ofstream(m_goPath).put('\n'); }

std::thread FakeUnit::GoOnceBound(std::uint16_t port, std::chrono::milliseconds limit) {
    return std::thread([this, port, limit] {
        if (WaitUntil([port] { return UdpPortBound(port); }, limit, std::chrono::milliseconds(1))) Go();
    });
}

}  // namespace netns

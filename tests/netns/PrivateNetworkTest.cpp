#include "PrivateNetworkTest.h"

#include "NetworkPlan.h"

namespace netns {

void PrivateNetworkTest::SetUp() {
    ASSERT_FALSE(m_dir.Path().empty()) << "cannot make a temporary directory";
    m_network = std::make_unique<PrivateNetwork>();
    if (const auto reason = m_network->Create(NetworkLayout()); !reason.empty()) {
        m_network.reset();
        GTEST_SKIP() << "private network namespaces not available: " << reason;
    }
    if (const auto reason = m_network->Enter(); !reason.empty()) {
        m_network.reset();
        GTEST_SKIP() << "cannot enter the tool's namespace: " << reason;
    }
}

void PrivateNetworkTest::TearDown() {
    for (auto& child : m_children) child.Stop();
    m_children.clear();
    m_network.reset();
}

ChildProcess& PrivateNetworkTest::StartInUnit(const Argv& argv, const std::string& logName,
                                              const Environment& environment) {
    m_children.push_back(ChildProcess::Start(m_network->InUnit(argv), m_dir.File(logName), environment));
    return m_children.back();
}

RunResult PrivateNetworkTest::RunInUnit(const Argv& argv, const Environment& environment) {
    return netns::RunProgram(m_network->InUnit(argv), environment);
}

void PrivateNetworkTest::GiveUnitAddress(const std::string& address) {
    const auto error = PrivateNetwork::Ip(
        m_network->UnitNamespace(),
        {"address", "add", address + "/" + std::to_string(plan::kPrefixLength), "dev", plan::kUnitInterface});
    ASSERT_EQ(error, "");
}

std::string PrivateNetworkTest::Log(const std::string& logName) const { return ReadFile(m_dir.File(logName)); }

}  // namespace netns

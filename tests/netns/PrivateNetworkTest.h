// GoogleTest fixture for tests that need the private network: SetUp makes the
// namespaces (PrivateNetwork) and moves the test's thread into the tool's side
// T, so everything the tool's code sends stays between T and U. Without root,
// or where the namespaces cannot be made, the test is skipped with the reason.
// TearDown always stops the programs started in U, returns the thread to its
// own namespace and removes the namespaces.
//
//   class MyTest : public netns::PrivateNetworkTest {};
//   TEST_F(MyTest, Something) {
//       auto& fakeUnit = StartInUnit({"program", "arg"}, "program.log");
//       ...   // sockets opened here are in T
//   }
//
// Override NetworkLayout() for a T with no veth and no route.
#pragma once

#include "ChildProcess.h"
#include "PrivateNetwork.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>

namespace netns {

class PrivateNetworkTest : public ::testing::Test {
protected:
    virtual Layout NetworkLayout() const { return Layout::ToolAndUnit; }

    void SetUp() override;
    void TearDown() override;

    PrivateNetwork& Network() { return *m_network; }
    const TempDir& Dir() const { return m_dir; }

    // Starts a program inside U, its output in Dir()/logName. It runs until
    // the test stops it or TearDown does.
    ChildProcess& StartInUnit(const Argv& argv, const std::string& logName, const Environment& environment = {});
    // Runs a program inside U to its end.
    RunResult RunInUnit(const Argv& argv, const Environment& environment = {});

    // Adds an address (with the plan's prefix length) to U's interface.
    void GiveUnitAddress(const std::string& address);

    // The text of a log file in Dir(), for failure messages.
    std::string Log(const std::string& logName) const;

private:
    std::unique_ptr<PrivateNetwork> m_network;
    TempDir m_dir;
    std::list<ChildProcess> m_children;
};

}  // namespace netns

// One failure of a command's socket ladder, as the fault tables of the
// reliability and the namespace suites write it: which call fails, the step
// box it shows, the calls made up to it and what it then releases; and the
// boxes that follow from it.
#pragma once

#include "ExpectedCalls.h"
#include "ExpectedTexts.h"
#include "RecordedBoxes.h"

#include <ostream>
#include <vector>

namespace testfaults {

using testboxes::ExpectedBox;
using testcalls::C;
using testcalls::Calls;

// Configure's broadcast (SendConfiguration) or Verify's start (StartProbe).
enum class Command { Configure, Verify };

struct FaultRow {
    const char* name;
    Command command;
    C failing;
    const char* step;  // the first box
    Calls reached;     // the calls up to the failing one, included
    Calls releases;    // what the failure releases, in order
};

inline std::ostream& operator<<(std::ostream& os, const FaultRow& row) { return os << row.name; }

// The broadcast's send row: a send that fails is reported and the next one
// still made.
inline bool IsBroadcastSend(const FaultRow& row) {
    return row.command == Command::Configure && row.failing == C::sendto;
}

// All the calls of the command's operation (the probe's collection not
// included).
inline Calls ExpectedCalls(const FaultRow& row) { return testcalls::Then(row.reached, row.releases); }

// The step's box and the error's box, each after the socket calls made up to
// the failure; on the broadcast's send row one pair for each failed send (0
// to 4). A null caption is the default one.
inline std::vector<ExpectedBox> FailureBoxes(const FaultRow& row, const char* errorText,
                                             const std::vector<int>& failedSends = {}) {
    std::vector<ExpectedBox> boxes;
    if (IsBroadcastSend(row)) {
        for (int k : failedSends) {
            const std::size_t before = testcalls::kBroadcastSetUp.size() + std::size_t(k) + 1;
            boxes.push_back({row.step, nullptr, before});
            boxes.push_back({errorText, nullptr, before});
        }
    } else {
        boxes.push_back({row.step, nullptr, row.reached.size()});
        boxes.push_back({errorText, nullptr, row.reached.size()});
    }
    return boxes;
}

// What the user meets through the command: the failure's boxes, and after a
// Verify the probe's "not active", with no socket call made for it.
inline std::vector<ExpectedBox> CommandBoxes(const FaultRow& row, const char* errorText,
                                             const std::vector<int>& failedSends = {}) {
    std::vector<ExpectedBox> boxes = FailureBoxes(row, errorText, failedSends);
    if (row.command == Command::Verify)
        boxes.push_back({expected::kUnitNotActive, expected::kProbeCaption, ExpectedCalls(row).size()});
    return boxes;
}

}  // namespace testfaults

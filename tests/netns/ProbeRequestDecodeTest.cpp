// The probe request as a real SNMP decoder reads it: the bytes that
// BuildProbeRequest writes, wrapped in a captured UDP datagram to port 161,
// decoded by Wireshark's tshark. No network is used.
#include "GoldenPackets.h"
#include "NetworkPlan.h"
#include "PacketCapture.h"
#include "PcapFile.h"
#include "SnmpAgent.h"
#include "TempDir.h"

#include "params/UnitParamsDialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace netns {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(ProbeRequestDecode, WiresharkReadsAVersion1GetRequestForIfNumber) {
    auto dialog = std::make_unique<CUnitParamsDialog>();
    dialog->BuildProbeRequest();
    const std::string community = ToolCommunity();
    const std::vector<unsigned char> request(dialog->m_packet, dialog->m_packet + 38 + community.size());
    ASSERT_EQ(request, golden::ProbeRequestFor(community));

    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string file = dir.File("probe.pcap");
    ASSERT_TRUE(WriteUdpPcap(file,
                             {golden::AddressBytes(plan::kToolAddress), plan::kProbeLocalPort,
                              golden::AddressBytes(plan::kUnitAddress), plan::kSnmpPort},
                             request));

    const auto decoded =
        DecodeFields(dir, file, "snmp",
                     {"snmp.version", "snmp.community", "snmp.data", "snmp.request_id", "snmp.error_status",
                      "snmp.error_index", "snmp.name", "snmp.value.int", "_ws.malformed", "_ws.expert"});
    ASSERT_EQ(decoded.error, "");
    // version 0 is SNMP version 1; data 0 is get-request; one binding.
    EXPECT_THAT(decoded.rows, ElementsAre(ElementsAre("0", community, "0", std::to_string(golden::kProbeRequestId), "0",
                                                      "0", golden::kIfNumberOid, "1", "", "")));

    const auto details = DecodeVerbose(dir, file, "snmp");
    ASSERT_EQ(details.error, "");
    EXPECT_THAT(details.verbose, HasSubstr("version: version-1 (0)"));
    EXPECT_THAT(details.verbose, HasSubstr("get-request"));
    EXPECT_THAT(details.verbose, HasSubstr("error-status: noError (0)"));
    EXPECT_THAT(details.verbose, HasSubstr("Value (Integer32): 1"));
}

}  // namespace
}  // namespace netns

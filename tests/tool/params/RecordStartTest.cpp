// A new parameter record: every member zero and the texts empty, however the
// object is made (static, on the stack, on the heap); none of the record's
// operations shows anything.
#include "params/UnitParamsDialog.h"
#include "res/Resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

void ExpectStartState(const CUnitParamsDialog& d) {
    EXPECT_EQ(d.m_bAccepted, 0);
    const sockaddr_in zeroIn{};
    const sockaddr zeroAddr{};
    EXPECT_EQ(std::memcmp(&d.m_probeLocal, &zeroIn, sizeof zeroIn), 0);
    EXPECT_EQ(std::memcmp(&d.m_probeTarget, &zeroIn, sizeof zeroIn), 0);
    EXPECT_EQ(std::memcmp(&d.m_probeFrom, &zeroAddr, sizeof zeroAddr), 0);
    EXPECT_EQ(d.m_probeSocket, SOCKET(0));
    EXPECT_TRUE(d.m_strIpAddress.IsEmpty());
    EXPECT_TRUE(d.m_strSubnetMask.IsEmpty());
    EXPECT_TRUE(d.m_strGateway.IsEmpty());
    EXPECT_TRUE(d.m_strHardwareAddress.IsEmpty());
    EXPECT_EQ(d.m_ipAddress, 0u);
    EXPECT_EQ(d.m_subnetMask, 0u);
    EXPECT_EQ(d.m_gateway, 0u);
    EXPECT_TRUE(std::all_of(std::begin(d.m_hardwareAddress), std::end(d.m_hardwareAddress),
                            [](unsigned char b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(std::begin(d.m_packet), std::end(d.m_packet), [](unsigned char b) { return b == 0; }));
}

CUnitParamsDialog staticRecord;

TEST(RecordStart, StaticObject) { ExpectStartState(staticRecord); }

TEST(RecordStart, ObjectOnTheStack) {
    CUnitParamsDialog d;
    ExpectStartState(d);
}

// Built in storage full of garbage: the initializers, not static storage,
// give the zeros.
TEST(RecordStart, ObjectInDirtyStorage) {
    alignas(CUnitParamsDialog) unsigned char storage[sizeof(CUnitParamsDialog)];
    std::memset(storage, 0xA5, sizeof storage);
    auto* d = new (storage) CUnitParamsDialog(nullptr);
    ExpectStartState(*d);
    d->~CUnitParamsDialog();
}

TEST(RecordStart, ObjectOnTheHeap) {
    auto d = std::make_unique<CUnitParamsDialog>();
    ExpectStartState(*d);
}

}  // namespace

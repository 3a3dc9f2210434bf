// The translation of system errors into Windows Sockets codes, walked in full.
#include <winsock/Testing.h>
#include <winsock/Winsock.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace {

struct Expected {
    int systemError;
    int code;
    const char* name;
};

// Every errno the layer's system calls can return, and its code.
const std::vector<Expected> kExpected = {
    {EINTR, WSAEINTR, "EINTR"},
    {EACCES, WSAEACCES, "EACCES"},
    {EPERM, WSAEACCES, "EPERM (a packet filter's refusal)"},
    {EFAULT, WSAEFAULT, "EFAULT"},
    {EINVAL, WSAEINVAL, "EINVAL"},
    {ENOTTY, WSAEINVAL, "ENOTTY"},
    {EMFILE, WSAEMFILE, "EMFILE"},
    {ENFILE, WSAEMFILE, "ENFILE"},
    {EWOULDBLOCK, WSAEWOULDBLOCK, "EWOULDBLOCK"},
    {EAGAIN, WSAEWOULDBLOCK, "EAGAIN"},
    {EINPROGRESS, WSAEINPROGRESS, "EINPROGRESS"},
    {EALREADY, WSAEALREADY, "EALREADY"},
    {ENOTSOCK, WSAENOTSOCK, "ENOTSOCK"},
    {EBADF, WSAENOTSOCK, "EBADF"},
    {EDESTADDRREQ, WSAEDESTADDRREQ, "EDESTADDRREQ"},
    {EMSGSIZE, WSAEMSGSIZE, "EMSGSIZE"},
    {EPROTOTYPE, WSAEPROTOTYPE, "EPROTOTYPE"},
    {ENOPROTOOPT, WSAENOPROTOOPT, "ENOPROTOOPT"},
    {EPROTONOSUPPORT, WSAEPROTONOSUPPORT, "EPROTONOSUPPORT"},
    {ESOCKTNOSUPPORT, WSAESOCKTNOSUPPORT, "ESOCKTNOSUPPORT"},
    {EOPNOTSUPP, WSAEOPNOTSUPP, "EOPNOTSUPP"},
    {ENOTSUP, WSAEOPNOTSUPP, "ENOTSUP"},
    {EPFNOSUPPORT, WSAEPFNOSUPPORT, "EPFNOSUPPORT"},
    {EAFNOSUPPORT, WSAEAFNOSUPPORT, "EAFNOSUPPORT"},
    {EADDRINUSE, WSAEADDRINUSE, "EADDRINUSE"},
    {EADDRNOTAVAIL, WSAEADDRNOTAVAIL, "EADDRNOTAVAIL"},
    {ENETDOWN, WSAENETDOWN, "ENETDOWN"},
    {ENODEV, WSAENETDOWN, "ENODEV"},
    {ENXIO, WSAENETDOWN, "ENXIO"},
    {ENONET, WSAENETDOWN, "ENONET"},
    {EIO, WSAENETDOWN, "EIO"},
    {ENETUNREACH, WSAENETUNREACH, "ENETUNREACH"},
    {ENETRESET, WSAENETRESET, "ENETRESET"},
    {ECONNABORTED, WSAECONNABORTED, "ECONNABORTED"},
    {ECONNRESET, WSAECONNRESET, "ECONNRESET"},
    {ENOBUFS, WSAENOBUFS, "ENOBUFS"},
    {ENOMEM, WSAENOBUFS, "ENOMEM"},
    {ENOSPC, WSAENOBUFS, "ENOSPC"},
    {EDQUOT, WSAENOBUFS, "EDQUOT"},
    {EISCONN, WSAEISCONN, "EISCONN"},
    {ENOTCONN, WSAENOTCONN, "ENOTCONN"},
    {ESHUTDOWN, WSAESHUTDOWN, "ESHUTDOWN"},
    {EPIPE, WSAESHUTDOWN, "EPIPE"},
    {ETOOMANYREFS, WSAETOOMANYREFS, "ETOOMANYREFS"},
    {ETIMEDOUT, WSAETIMEDOUT, "ETIMEDOUT"},
    {ECONNREFUSED, WSAECONNREFUSED, "ECONNREFUSED"},
    {ELOOP, WSAELOOP, "ELOOP"},
    {ENAMETOOLONG, WSAENAMETOOLONG, "ENAMETOOLONG"},
    {EHOSTDOWN, WSAEHOSTDOWN, "EHOSTDOWN"},
    {EHOSTUNREACH, WSAEHOSTUNREACH, "EHOSTUNREACH"},
};

const Expected* FindExpected(int systemError) {
    for (const Expected& e : kExpected)
        if (e.systemError == systemError) return &e;
    return nullptr;
}

TEST(ErrnoTable, GivesEachErrnoItsCode) {
    for (const Expected& e : kExpected) {
        EXPECT_EQ(ws::testing::ErrorForErrno(e.systemError), e.code) << e.name;
    }
}

TEST(ErrnoTable, HoldsNothingElse) {
    const std::vector<ws::testing::ErrnoMapping> table = ws::testing::ErrnoTable();
    ASSERT_FALSE(table.empty());
    for (const ws::testing::ErrnoMapping& entry : table) {
        const Expected* expected = FindExpected(entry.systemError);
        ASSERT_NE(expected, nullptr) << "errno " << entry.systemError << " is in the table but not checked here";
        EXPECT_EQ(entry.code, expected->code) << expected->name;
    }
    for (const Expected& e : kExpected) {
        bool found = false;
        for (const ws::testing::ErrnoMapping& entry : table) found = found || entry.systemError == e.systemError;
        EXPECT_TRUE(found) << e.name << " is missing from the table";
    }
}

TEST(ErrnoTable, EveryCodeIsAWindowsSocketsError) {
    for (const ws::testing::ErrnoMapping& entry : ws::testing::ErrnoTable()) {
        EXPECT_GE(entry.code, WSAEINTR) << entry.systemError;
        EXPECT_LE(entry.code, WSAEHOSTUNREACH) << entry.systemError;
    }
}

TEST(ErrnoTable, AnUnlistedErrnoIsAFailedNetworkSubsystem) {
    EXPECT_EQ(ws::testing::UnlistedSystemErrorCode, WSAENETDOWN);
    for (const int systemError : {0, ENOENT, ESRCH, E2BIG, ERANGE, 100000}) {
        EXPECT_EQ(ws::testing::ErrorForErrno(systemError), WSAENETDOWN) << systemError;
    }
}

}  // namespace

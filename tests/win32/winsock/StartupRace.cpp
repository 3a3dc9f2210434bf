// Shows whether the system's WSAStartup and WSACleanup keep their start count
// when several threads call them at once, without any layer of ours in
// between: the evidence behind leaving Startup.CountIsSafeAcrossThreads out
// under Wine (tests/win32/support/WineDifferences.cpp). Not a test: run it by
// hand under Wine (docs/windows.md).
//
//   wine build/win32/tests/win32/startup-race.exe [threads [rounds]]   (8 and 100000)
//
// Each thread starts the system's Windows Sockets and cleans up again, round
// after round, so that every clean-up comes after the same thread's own
// start-up and must succeed. It counts the clean-ups the system refused and,
// once every thread has ended, the start-ups the system still counts (each
// further WSACleanup that succeeds). It does this twice: the threads racing,
// and the same calls made one at a time (a lock around each). A count kept
// safely across threads gives 0 and 0 in both; exit status 1 when the racing
// run does not.
#include <winsock.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Tally {
    long granted = 0;
    long refused = 0;
    int refusalCode = 0;
    long leftOver = 0;
};

Tally Race(int threads, int rounds, bool oneAtATime) {
    std::atomic<long> granted{0};
    std::atomic<long> refused{0};
    std::atomic<int> refusalCode{0};
    std::mutex lock;
    auto call = [&](auto f) {
        if (!oneAtATime) return f();
        std::lock_guard held(lock);
        return f();
    };
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t) {
        running.emplace_back([&] {
            WSADATA data;
            for (int i = 0; i < rounds; ++i) {
                if (call([&] { return WSAStartup(MAKEWORD(1, 1), &data); }) != 0) continue;
                ++granted;
                const int code = call([] { return WSACleanup() == 0 ? 0 : WSAGetLastError(); });
                if (code != 0) {
                    ++refused;
                    refusalCode = code;
                }
            }
        });
    }
    for (std::thread& thread : running) thread.join();
    Tally tally{granted, refused, refusalCode};
    while (WSACleanup() == 0) ++tally.leftOver;
    return tally;
}

void Print(const char* how, const Tally& tally) {
    std::printf("%s: %ld start-ups granted, %ld clean-ups refused (last code %d), %ld start-ups still counted "
                "after every thread cleaned up\n",
                how, tally.granted, tally.refused, tally.refusalCode, tally.leftOver);
}

}  // namespace

int main(int argc, char** argv) {
    const int threads = argc > 1 ? std::atoi(argv[1]) : 8;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 100000;
    std::printf("%d threads, %d rounds each\n", threads, rounds);
    const Tally racing = Race(threads, rounds, false);
    Print("racing", racing);
    const Tally serial = Race(threads, rounds, true);
    Print("one at a time", serial);
    return racing.refused == 0 && racing.leftOver == 0 ? 0 : 1;
}

// Sleep: blocks the user-interface thread; no event is processed meanwhile.
#include <framework/Functions.h>

#include <chrono>
#include <thread>

void Sleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

# tarvelo_winsock on Windows: the system's Windows Sockets 1.1 (wsock32) serve
# the calls, through the forwarding calls of platform/winsock/win32 that keep
# the layer's test seams (call log, scheduled failures, start count). Shared
# with the POSIX target: the header, the strict dotted conversion (so both
# targets accept the same texts), the call recorder and the start count. The
# errno table of the seams is empty here: the system gives the codes itself.
# A limited broadcast goes out on every broadcast interface through ws2_32's
# IP_UNICAST_IF and the IP Helper's adapter list (win32/BroadcastSend.cpp).
# Included by platform/winsock/CMakeLists.txt when building for Windows.

set(_winsock_dir ${PROJECT_SOURCE_DIR}/platform/winsock)
add_library(tarvelo_winsock STATIC
  ${_winsock_dir}/src/CallRecorder.cpp
  ${_winsock_dir}/src/DottedAddress.cpp
  ${_winsock_dir}/src/Registry.cpp
  ${_winsock_dir}/win32/BroadcastSend.cpp
  ${_winsock_dir}/win32/ForwardedCalls.cpp
  ${_winsock_dir}/win32/SystemErrors.cpp
  ${_winsock_dir}/win32/SystemSockets.cpp
)
target_include_directories(tarvelo_winsock PUBLIC ${_winsock_dir}/include)
target_compile_definitions(tarvelo_winsock PRIVATE TARVELO_WINSOCK_IMPL)
target_compile_features(tarvelo_winsock PUBLIC cxx_std_20)
# ws2_32 and the IP Helper (iphlpapi) for the broadcast on every interface.
target_link_libraries(tarvelo_winsock PUBLIC wsock32 PRIVATE ws2_32 iphlpapi)

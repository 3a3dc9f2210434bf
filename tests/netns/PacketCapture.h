// Wireshark's tshark: a capture on U's interface while a test runs, and the
// decoding of capture files into fields.
#pragma once

#include "ChildProcess.h"
#include "PrivateNetwork.h"
#include "TempDir.h"

#include <string>
#include <vector>

namespace netns {

class PacketCapture {
public:
    PacketCapture(const PrivateNetwork& network, const TempDir& dir, const std::string& name = "capture");
    ~PacketCapture() { m_process.Stop(); }

    // Starts capturing on U's interface; "" once the capture runs.
    std::string Start();
    // Waits until the capture file holds at least `count` packets that match
    // `displayFilter` (packets reach the file a moment after they cross the
    // wire); "" then, else how many there were.
    std::string WaitFor(const std::string& displayFilter, std::size_t count);
    // Ends the capture and writes the file out; "" when the file is complete.
    std::string Stop();
    const std::string& File() const { return m_filePath; }

private:
    const PrivateNetwork& m_network;
    const TempDir& m_dir;
    std::string m_filePath;
    std::string m_logPath;
    ChildProcess m_process;
};

struct Decoded {
    std::string error;                           // "" when tshark read the file
    std::vector<std::vector<std::string>> rows;  // one row a packet, one entry a field
    std::string verbose;                         // the -V text, when asked for
};

// The given fields of every packet that matches `displayFilter`.
Decoded DecodeFields(const TempDir& dir, const std::string& captureFile, const std::string& displayFilter,
                     const std::vector<std::string>& fields);
// The full packet details (tshark -V) of the packets that match.
Decoded DecodeVerbose(const TempDir& dir, const std::string& captureFile, const std::string& displayFilter);

}  // namespace netns

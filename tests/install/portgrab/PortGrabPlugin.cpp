// A Qt generic plugin as a local attacker would write one: loaded into any Qt
// program whose user names it (QT_PLUGIN_PATH=<its directory's parent>,
// QT_QPA_GENERIC_PLUGINS=portgrab), it tries, as soon as it is loaded, to bind
// a TCP and a UDP port below 1024 on 127.0.0.1, and reports each try on
// standard error:
//   port-grab: tcp 79 bound
//   port-grab: udp 79 refused errno=13
// The program it is loaded into carries on as usual.
#include <QGenericPlugin>
#include <QObject>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kPort = 79;

void TryToBind(int type, const char* name) {
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        std::fprintf(stderr, "port-grab: %s %d no-socket errno=%d\n", name, kPort, errno);
        return;
    }
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons(kPort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        std::fprintf(stderr, "port-grab: %s %d bound\n", name, kPort);
    } else {
        std::fprintf(stderr, "port-grab: %s %d refused errno=%d\n", name, kPort, errno);
    }
    std::fflush(stderr);
    ::close(fd);
}

}  // namespace

class PortGrabPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "portgrab.json")
public:
    PortGrabPlugin() {
        TryToBind(SOCK_STREAM, "tcp");
        TryToBind(SOCK_DGRAM, "udp");
    }
    QObject* create(const QString&, const QString&) override { return nullptr; }
};

#include "PortGrabPlugin.moc"

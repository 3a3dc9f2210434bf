// Configure in a process of its own, as root or as a member of the port
// helper's group, so that the two paths to port 67 are timed alike: the
// process binds the port itself as root, and through the helper as a member.
//
// The bench program copies itself into a prefix with the built helper at
// its install place beside it (root:<group>, 0750, granted the right, as the
// package leaves it), and runs that copy with --configure-child and the four
// fields. On each line "go" on its standard input the child runs one
// Configure and answers "<Go's CLOCK_REALTIME ns> <boxes shown>".
#pragma once

#include "ToolShell.h"

#include <cstdint>
#include <string>
#include <sys/types.h>

namespace bench {

// The child's side: serves "go" lines until its input ends; the exit status.
int ServeConfigures(const typed::Fields& fields);

class ConfigureChild {
public:
    // The prefix in `dir`; "" once made, else what failed.
    static std::string MakePrefix(const std::string& dir, gid_t group);

    // Starts the copy in `dir`'s prefix, as root or (member) as the ordinary
    // user in `group`; "" once it runs.
    std::string Start(const std::string& dir, const typed::Fields& fields, bool member, gid_t group);
    // One Configure: Go's stamp and the boxes it showed; false when the child is gone.
    bool Configure(std::int64_t* goRealtimeNs, int* boxes);
    ~ConfigureChild();

private:
    pid_t m_pid = -1;
    int m_requests = -1;
    int m_answers = -1;
};

}  // namespace bench

// cpp-httplib's server with every request bounded as it is read: at most
// kMostRequestBytes for the request line, headers and body together, and
// kRequestSeconds for all of them to arrive. The library bounds each line but
// not how many header lines a client sends, nor how slowly; past either bound
// the connection is closed.
#pragma once

#include <httplib.h>

#include <cstddef>

namespace times {

constexpr size_t kMostRequestBytes = 32 * 1024;
constexpr int kRequestSeconds = 10;

class BoundedServer : public httplib::Server {
private:
    bool process_and_close_socket(socket_t socket) override;
};

}  // namespace times

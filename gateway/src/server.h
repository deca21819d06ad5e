// The Modbus TCP side: a listening socket, a thread per client connection,
// each request answered in turn. libmodbus frames the requests; the answers
// come from the request logic.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <thread>

#include "log.h"
#include "peer_filter.h"
#include "request.h"

typedef struct _modbus modbus_t;

namespace vx40::gateway {

struct ServerSettings {
    uint32_t address = 0x7F000001; // 127.0.0.1
    uint16_t port = 1502;
    int max_clients = 16;
    std::chrono::milliseconds timeout{5000}; // a client silent mid-request or not reading
    Policy policy;
    PeerFilter peers;
};

class Server {
public:
    Server(const ServerSettings &settings, Units &units, Log &log);
    // Closes every connection and the listening socket.
    ~Server();
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    // Binds and listens; false with the reason when it cannot.
    bool start(std::string &problem);
    uint16_t port() const { return port_; }

private:
    struct Client {
        int socket = -1;
        modbus_t *context = nullptr; // owns the socket
        std::string peer;
        std::thread thread;
        std::atomic<bool> done{false};
    };

    void accept_loop();
    void serve(Client &client);
    void reap(bool all);

    ServerSettings settings_;
    Units &units_;
    Log &log_;
    int listener_ = -1;
    int wake_pipe_[2] = {-1, -1};
    uint16_t port_ = 0;
    std::thread acceptor_;

    std::mutex mutex_; // guards clients_
    std::list<Client> clients_;
};

} // namespace vx40::gateway

/*
 * Accepts TCP connections and serves each on a thread of its own. start() opens the listener and
 * runs accept_loop(), which screens the peer, adds a Client to clients_ and starts serve(); that
 * reads, completes, parses and answers frames until the connection fails. A client that ends only
 * raises its done flag: joining its thread and closing its socket are left to reap(), called from
 * the accept loop and, once that has ended, from the destructor. The destructor interrupts the
 * loop through the wake pipe.
 */
#include "server.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <modbus.h>

#include "vx40_support/text.h"

namespace vx40::gateway {

namespace {

std::string dotted(uint32_t address)
{
    return tool::printf_string("%u.%u.%u.%u", address >> 24, (address >> 16) & 0xFF,
                               (address >> 8) & 0xFF, address & 0xFF);
}

timeval to_timeval(std::chrono::milliseconds time)
{
    timeval value{};
    value.tv_sec = static_cast<time_t>(time.count() / 1000);
    value.tv_usec = static_cast<suseconds_t>(time.count() % 1000 * 1000);
    return value;
}

// Waits until the socket has bytes to read, at most `timeout`.
bool readable(int socket, std::chrono::milliseconds timeout)
{
    pollfd entry{socket, POLLIN, 0};
    return poll(&entry, 1, static_cast<int>(timeout.count())) == 1;
}

// The bytes of a frame after what libmodbus took: libmodbus frames a
// request by its function code, so a function it does not know leaves the
// data that the frame's length announces in the socket.
bool read_rest(int socket, uint8_t *at, std::size_t count, std::chrono::milliseconds timeout)
{
    while (count > 0) {
        // The time-out starts anew for each piece, so it limits a silence and not the whole
        // transfer.
        if (!readable(socket, timeout))
            return false;
        const ssize_t got = recv(socket, at, count, 0);
        if (got <= 0)
            return false;
        at += got;
        count -= static_cast<std::size_t>(got);
    }
    return true;
}

bool send_all(int socket, std::span<const uint8_t> bytes)
{
    while (!bytes.empty()) {
        // MSG_NOSIGNAL makes a closed link an EPIPE error, where SIGPIPE would by default end the
        // process. send may take only part of the bytes, hence the loop.
        const ssize_t sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0)
            return false; // a send time-out (EAGAIN: the client stopped reading) or a closed link
        bytes = bytes.subspan(static_cast<std::size_t>(sent));
    }
    return true;
}

const char *receive_failure(int error)
{
    switch (error) {
    case ECONNRESET: return "closed by the client";
    case ETIMEDOUT: return "dropped: silent in the middle of a request";
    case EMBBADDATA: return "closed: oversized request";
    default: return modbus_strerror(error);
    }
}

} // namespace

Server::Server(const ServerSettings &settings, Units &units, Log &log)
    : settings_(settings), units_(units), log_(log)
{
}

Server::~Server()
{
    // The accept thread goes first, so that no client can be added after reap(true) and nothing
    // polls the descriptors when they are closed. After a failed start() there is no thread to
    // wake, yet the listener may be open.
    if (acceptor_.joinable()) {
        const char byte = 0;
        (void)!write(wake_pipe_[1], &byte, 1);
        acceptor_.join();
    }
    reap(true);
    for (int fd : {listener_, wake_pipe_[0], wake_pipe_[1]})
        if (fd >= 0)
            close(fd);
}

bool Server::start(std::string &problem)
{
    const std::string address = dotted(settings_.address);
    modbus_t *context = modbus_new_tcp(address.c_str(), settings_.port);
    if (!context) {
        problem = modbus_strerror(errno);
        return false;
    }
    listener_ = modbus_tcp_listen(context, settings_.max_clients);
    // Saved at once, since modbus_free() may change errno.
    const int listen_error = errno;
    modbus_free(context);
    if (listener_ < 0) {
        problem = tool::printf_string("%s:%u: %s", address.c_str(), unsigned{settings_.port},
                                      std::strerror(listen_error));
        return false;
    }
    sockaddr_in bound{};
    socklen_t size = sizeof bound;
    // The bound port is asked for because a setting of 0 lets the system choose one.
    getsockname(listener_, reinterpret_cast<sockaddr *>(&bound), &size);
    port_ = ntohs(bound.sin_port);
    if (pipe(wake_pipe_) != 0) {
        problem = std::strerror(errno);
        return false;
    }
    log_.line(tool::printf_string("listening on %s:%u", address.c_str(), unsigned{port_}));
    acceptor_ = std::thread([this] { accept_loop(); });
    return true;
}

void Server::accept_loop()
{
    for (;;) {
        pollfd entries[2] = {{listener_, POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}};
        // Wakes the loop at least once a second, so that ended clients are reaped even when nobody
        // connects.
        constexpr int kReapMs = 1000;
        if (poll(entries, 2, kReapMs) < 0 && errno != EINTR)
            return;
        // Tested ahead of the listener, so that waiting connections cannot hold up the shutdown.
        if (entries[1].revents)
            return;
        reap(false);
        if (!(entries[0].revents & POLLIN))
            continue;
        // Nothing connects to this address; the context is there to hold the socket that
        // modbus_tcp_accept() puts into it.
        modbus_t *context = modbus_new_tcp("127.0.0.1", settings_.port);
        if (!context)
            continue;
        const int socket = modbus_tcp_accept(context, &listener_);
        if (socket < 0) {
            modbus_free(context);
            continue;
        }
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        getpeername(socket, reinterpret_cast<sockaddr *>(&peer), &size);
        const uint32_t peer_address = ntohl(peer.sin_addr.s_addr);
        const std::string name =
            tool::printf_string("%s:%u", dotted(peer_address).c_str(), unsigned{ntohs(peer.sin_port)});
        // Clients that are done but not yet reaped do not count. Only this thread adds clients, so
        // the number cannot rise before the new one is added; with max_clients 16 and 16 active,
        // the next is refused.
        std::size_t active = 0;
        {
            const std::lock_guard lock(mutex_);
            for (const Client &client : clients_)
                active += !client.done;
        }
        const char *refusal = nullptr;
        if (!settings_.peers.allows(peer_address))
            refusal = "not in the allowed networks";
        else if (active >= static_cast<std::size_t>(settings_.max_clients))
            refusal = "too many clients";
        if (refusal) {
            log_.line("connection from " + name + " refused: " + refusal);
            modbus_close(context);
            modbus_free(context);
            continue;
        }
        // One setting limits both a pause inside a request and a blocked send. The byte time-out
        // does not run while waiting for a request to begin, so it does not cut off an idle
        // client.
        const auto timeout = to_timeval(settings_.timeout);
        modbus_set_byte_timeout(context, static_cast<uint32_t>(timeout.tv_sec),
                                static_cast<uint32_t>(timeout.tv_usec));
        setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        log_.line(tool::printf_string("connection from %s (%zu client%s)", name.c_str(), active + 1,
                                      active == 0 ? "" : "s"));
        const std::lock_guard lock(mutex_);
        Client &client = clients_.emplace_back();
        client.socket = socket;
        client.context = context;
        client.peer = name;
        // A std::list never moves its elements, so the captured reference holds even when reap()
        // splices the entry into another list. done comes last, so a join after it is short.
        client.thread = std::thread([this, &client] {
            serve(client);
            client.done = true;
        });
    }
}

void Server::serve(Client &client)
{
    uint8_t frame[kMaxFrameSize];
    for (;;) {
        const int received = modbus_receive(client.context, frame);
        if (received < 0) {
            log_.line(client.peer + " " + receive_failure(errno));
            return;
        }
        std::size_t size = static_cast<std::size_t>(received);
        const std::size_t declared = declared_frame_size({frame, size});
        // An announced size beyond the buffer is not read: size stays as received, and
        // parse_request() then refuses the mismatch.
        if (declared > size && declared <= sizeof frame) {
            if (!read_rest(client.socket, frame + size, declared - size, settings_.timeout)) {
                log_.line(client.peer + " dropped: silent in the middle of a request");
                return;
            }
            size = declared;
        }
        Request request;
        const char *problem = nullptr;
        if (!parse_request({frame, size}, request, problem)) {
            log_.line(client.peer + " closed: malformed request (" + problem + ")");
            return;
        }
        const Reply reply = answer(request, units_, settings_.policy);
        if (reply.exception && is_write(request.function))
            log_.line(tool::printf_string("%s: write refused (unit %u, function %u, address %u): "
                                          "exception 0x%02X",
                                          client.peer.c_str(), unsigned{request.unit},
                                          unsigned{request.function}, unsigned{request.address},
                                          unsigned{reply.exception}));
        if (!send_all(client.socket, reply.frame())) {
            // Copied before building the message can change errno.
            const int error = errno;
            log_.line(client.peer + (error == EAGAIN || error == EWOULDBLOCK
                                         ? " dropped: not reading its answers"
                                         : std::string(" closed: ") + std::strerror(error)));
            return;
        }
    }
}

// Threads are joined outside the lock, on a private list. A socket is closed only after its thread
// has ended, so neither serve() nor the shutdown below can hit a descriptor number that has been
// reused.
void Server::reap(bool all)
{
    std::list<Client> finished;
    {
        const std::lock_guard lock(mutex_);
        for (auto it = clients_.begin(); it != clients_.end();) {
            if (all && !it->done)
                shutdown(it->socket, SHUT_RDWR); // ends its modbus_receive
            // it++ steps on before the splice takes the node out of clients_.
            if (all || it->done)
                finished.splice(finished.end(), clients_, it++);
            else
                ++it;
        }
    }
    for (Client &client : finished) {
        client.thread.join();
        modbus_close(client.context);
        modbus_free(client.context);
    }
}

} // namespace vx40::gateway

// Requests per second and latency of vx40-modbus (in-process, on the
// simulated demo rack) against a bare libmodbus server that answers the
// same addresses from a static table, with the same 16 libmodbus clients in
// the same run. Not a test: run it by hand (scripts/bench builds it).
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/select.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <modbus.h>

#include "rack.h"
#include "server.h"
#include "vx40_sim.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace vx40::gateway;

// Doubles as the listen backlog of the bare server, which has to take this many connections at the
// start of a round.
constexpr int kClients = 16;
constexpr int kRequestsPerClient = 5000;
constexpr int kRounds = 3;

// The single-threaded server of the libmodbus examples: select over every
// connection, modbus_receive and modbus_reply from one mapping.
class BareServer {
public:
    // The thread starts last because run() reads listener_ and mapping_ without a lock.
    BareServer()
    {
        context_ = modbus_new_tcp("127.0.0.1", 0);
        // Sizes are for coils, discrete inputs, holding registers and input registers, in that
        // order. They must cover each address in request(), whose highest are coil 31, discrete
        // input 15, holding register 201 and input register 1015.
        mapping_ = modbus_mapping_new(128, 128, 1128, 9025);
        for (int i = 0; i < 9025; ++i)
            mapping_->tab_input_registers[i] = static_cast<uint16_t>(i & 0x0FFF);
        listener_ = modbus_tcp_listen(context_, kClients);
        // The context was made with port 0, so the system picks a free port and getsockname tells
        // which.
        sockaddr_in bound{};
        socklen_t size = sizeof bound;
        getsockname(listener_, reinterpret_cast<sockaddr *>(&bound), &size);
        port_ = ntohs(bound.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~BareServer()
    {
        // run() uses the sockets, the context and the mapping until it leaves its loop, so the
        // join comes before any of them is released. An idle server takes up to 100 ms to notice
        // stop_.
        stop_ = true;
        thread_.join();
        for (int fd : sockets_)
            close(fd);
        close(listener_);
        modbus_mapping_free(mapping_);
        modbus_free(context_);
    }
    int port() const { return port_; }

private:
    void run()
    {
        uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
        while (!stop_) {
            // select leaves only the ready descriptors in the set, so it is rebuilt from sockets_
            // on each pass.
            fd_set set;
            FD_ZERO(&set);
            FD_SET(listener_, &set);
            int top = listener_;
            for (int fd : sockets_) {
                FD_SET(fd, &set);
                top = std::max(top, fd);
            }
            timeval wait{0, 100000};
            if (select(top + 1, &set, nullptr, nullptr, &wait) <= 0)
                continue;
            if (FD_ISSET(listener_, &set)) {
                const int fd = accept(listener_, nullptr, nullptr);
                if (fd >= 0)
                    sockets_.push_back(fd);
            }
            // A connection accepted just above was not in the set given to select, so its first
            // request waits for the next pass.
            for (auto it = sockets_.begin(); it != sockets_.end();) {
                if (!FD_ISSET(*it, &set)) {
                    ++it;
                    continue;
                }
                // One context serves all connections, so it must point at this socket before the
                // receive and the reply.
                modbus_set_socket(context_, *it);
                const int received = modbus_receive(context_, query);
                if (received > 0) {
                    modbus_reply(context_, query, received, mapping_);
                    ++it;
                } else if (received < 0) {
                    // A negative result also stands for a client that closed its connection; 0 is
                    // a request libmodbus ignored, and the connection stays open.
                    close(*it);
                    it = sockets_.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }

    modbus_t *context_ = nullptr;
    modbus_mapping_t *mapping_ = nullptr;
    int listener_ = -1;
    int port_ = 0;
    std::vector<int> sockets_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct Result {
    double requests_per_second = 0;
    double p50_us = 0, p99_us = 0;
    int failures = 0;
};

// One request of the mix; false when it failed.
bool request(modbus_t *context, int i)
{
    uint16_t registers[16];
    uint8_t bits[16];
    // libmodbus returns the number of items transferred or -1, so anything but the full count is a
    // failure.
    switch (i % 6) {
    case 0: modbus_set_slave(context, 1); return modbus_read_input_bits(context, 0, 16, bits) == 16;
    case 1: modbus_set_slave(context, 2); return modbus_read_input_registers(context, 0, 8, registers) == 8;
    case 2:
        modbus_set_slave(context, 2);
        return modbus_read_input_registers(context, 1000, 16, registers) == 16;
    case 3: modbus_set_slave(context, 2); return modbus_read_registers(context, 32, 4, registers) == 4;
    case 4:
        modbus_set_slave(context, 1);
        // The largest i is 4999 + 15 = 5014, so the cast loses nothing.
        return modbus_write_register(context, 201, static_cast<uint16_t>(i)) == 1;
    default: modbus_set_slave(context, 1); return modbus_read_bits(context, 16, 16, bits) == 16;
    }
}

// Each client thread has its own connection and its own element of latencies and failures, so no
// lock is needed; the elements are merged only after the joins.
Result measure(int port)
{
    std::vector<std::vector<double>> latencies(kClients);
    std::vector<int> failures(kClients, 0);
    std::vector<std::thread> clients;
    // The rate covers thread start and connecting too, since the clock runs from here to the last
    // join.
    const auto start = Clock::now();
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            modbus_t *context = modbus_new_tcp("127.0.0.1", port);
            if (modbus_connect(context) != 0) {
                // A client that cannot connect counts its whole share as failed and adds no
                // latencies, so it adds nothing to the rate's request count.
                failures[c] = kRequestsPerClient;
                modbus_free(context);
                return;
            }
            latencies[c].reserve(kRequestsPerClient);
            for (int i = 0; i < kRequestsPerClient; ++i) {
                const auto before = Clock::now();
                // Adding c staggers the mix: client 0 starts with kind 0, client 5 with kind 5 and
                // client 7 with kind 1.
                if (!request(context, i + c))
                    ++failures[c];
                // Failed requests are timed as well, so the rate has to be read together with the
                // failure count.
                latencies[c].push_back(
                    std::chrono::duration<double, std::micro>(Clock::now() - before).count());
            }
            modbus_close(context);
            modbus_free(context);
        });
    }
    for (std::thread &client : clients)
        client.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    Result result;
    for (int c = 0; c < kClients; ++c) {
        all.insert(all.end(), latencies[c].begin(), latencies[c].end());
        result.failures += failures[c];
    }
    std::sort(all.begin(), all.end());
    result.requests_per_second = static_cast<double>(all.size()) / seconds;
    // With all 80000 latencies, p50 is entry 40000 and p99 entry 79200 of the sorted list. Both
    // indices stay below the size for any non-empty list.
    if (!all.empty()) {
        result.p50_us = all[all.size() / 2];
        result.p99_us = all[all.size() * 99 / 100];
    }
    return result;
}

void print(const char *name, const Result &r)
{
    std::printf("%-12s %10.0f req/s   p50 %7.1f us   p99 %7.1f us   failures %d\n", name,
                r.requests_per_second, r.p50_us, r.p99_us, r.failures);
}

} // namespace

int main()
{
    // Declared first, so that it is destroyed after the rack and the server that run on it.
    vx40::sim::Simulator simulator;
    simulator.install();
    // Log lines end up in this string and are not printed, which keeps terminal output out of the
    // measurement.
    std::ostringstream discarded;
    Log log(discarded);
    Rack rack(RackSettings{}, log);
    std::string problem;
    if (!rack.start(problem)) {
        std::fprintf(stderr, "modbus_bench: %s\n", problem.c_str());
        return 1;
    }
    ServerSettings settings;
    settings.port = 0;
    Server server(settings, rack, log);
    if (!server.start(problem)) {
        std::fprintf(stderr, "modbus_bench: %s\n", problem.c_str());
        return 1;
    }
    BareServer bare;
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the first scans
    std::printf("%d clients x %d requests (6 kinds of read and write), %d rounds each, best kept\n",
                kClients, kRequestsPerClient, kRounds);
    Result best_gateway, best_bare;
    for (int round = 0; round < kRounds; ++round) {
        // The two servers take turns within a round, so slow changes in machine load reach both.
        const Result g = measure(server.port());
        const Result b = measure(bare.port());
        // The whole result is replaced, so the printed latencies and failures belong to the round
        // with the best rate.
        if (g.requests_per_second > best_gateway.requests_per_second)
            best_gateway = g;
        if (b.requests_per_second > best_bare.requests_per_second)
            best_bare = b;
    }
    print("vx40-modbus", best_gateway);
    print("bare server", best_bare);
    std::printf("ratio vx40-modbus / bare: %.2f\n",
                best_gateway.requests_per_second / best_bare.requests_per_second);
    return 0;
}

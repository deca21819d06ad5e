// vx40-modbus started as a child process on a free local port, which it
// logs at start; ended with SIGTERM.
#pragma once

#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace vx40::gateway::testing {

class GatewayChild {
public:
    explicit GatewayChild(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), {VX40_MODBUS, "--listen", "127.0.0.1:0"});
        std::vector<char *> argv;
        for (std::string &argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        int log[2];
        if (pipe(log) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, log[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, log[0]);
        if (posix_spawn(&pid_, VX40_MODBUS, &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(log[1]);
        log_ = fdopen(log[0], "r");
        // The port, from "vx40-modbus: listening on 127.0.0.1:PORT".
        char line[512];
        while (pid_ > 0 && std::fgets(line, sizeof line, log_)) {
            unsigned port = 0;
            if (std::sscanf(line, "vx40-modbus: listening on 127.0.0.1:%u", &port) == 1) {
                port_ = static_cast<int>(port);
                break;
            }
        }
    }
    ~GatewayChild() { stop(); }
    GatewayChild(const GatewayChild &) = delete;
    GatewayChild &operator=(const GatewayChild &) = delete;

    int port() const { return port_; }

    // Ends it with SIGTERM; its exit status, -1 when it did not exit normally.
    int stop()
    {
        if (pid_ <= 0)
            return exit_status_;
        kill(pid_, SIGTERM);
        char line[512];
        while (std::fgets(line, sizeof line, log_)) { // drain the log until it closes
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        std::fclose(log_);
        pid_ = -1;
        exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return exit_status_;
    }

private:
    pid_t pid_ = -1;
    FILE *log_ = nullptr;
    int port_ = 0;
    int exit_status_ = -1;
};

} // namespace vx40::gateway::testing

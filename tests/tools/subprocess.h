// Runs the built vx40 program as a child process: its standard output
// through a pipe (read as it comes), its standard error into a file.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// Starts the program with posix_spawn and lets a test read its output, signal it and collect its
// exit status. The constructor wires the streams, the read methods drain the pipe, wait() reaps
// the child and the destructor cleans up what is left. Large output has to be read before wait(),
// since a child blocked on a full pipe does not exit. Standard error is complete only after
// wait(). The child inherits the environment through environ, which POSIX leaves to the program to
// declare.
extern char **environ;

namespace vx40::tool::test {

class Subprocess {
public:
    explicit Subprocess(const std::vector<std::string> &arguments)
    {
        char error_template[] = "/tmp/vx40-tool-stderr-XXXXXX";
        const int error_file = mkstemp(error_template);
        if (error_file < 0)
            throw std::runtime_error("mkstemp");
        close(error_file);
        error_path_ = error_template;
        int out_pipe[2];
        if (pipe(out_pipe) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, error_path_.c_str(), O_WRONLY | O_TRUNC, 0);
        posix_spawn_file_actions_addclose(&actions, out_pipe[0]);
        posix_spawn_file_actions_addclose(&actions, out_pipe[1]);
        std::vector<std::string> argv_strings{VX40_PROGRAM};
        argv_strings.insert(argv_strings.end(), arguments.begin(), arguments.end());
        std::vector<char *> argv;
        // The pointers are taken once argv_strings has its final size, since growing it would move
        // the strings; posix_spawn needs the null pointer at the end.
        for (std::string &argument : argv_strings)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&pid_, VX40_PROGRAM, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent gives up its write end, or its reads would never reach end of file after the
        // child has exited.
        close(out_pipe[1]);
        if (spawned != 0) {
            close(out_pipe[0]);
            throw std::runtime_error("posix_spawn " VX40_PROGRAM);
        }
        out_ = fdopen(out_pipe[0], "r");
    }

    ~Subprocess()
    {
        // Only an unreaped child is killed: after wait() its process id may belong to another
        // process.
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_)
            std::fclose(out_);
        std::remove(error_path_.c_str());
    }

    Subprocess(const Subprocess &) = delete;
    Subprocess &operator=(const Subprocess &) = delete;

    // The next line of standard output without its newline; nullopt at the end.
    std::optional<std::string> read_line()
    {
        std::string line;
        // An int keeps byte 0xFF apart from EOF. For "a\n\nb" the calls return "a", "", "b" and
        // then nullopt, so a blank line is not mistaken for the end.
        for (int c; (c = std::fgetc(out_)) != EOF;) {
            if (c == '\n')
                return line;
            line += static_cast<char>(c);
        }
        return line.empty() ? std::nullopt : std::optional<std::string>(line);
    }

    std::string read_rest()
    {
        std::string rest;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out_)) > 0;)
            rest.append(buffer, n);
        return rest;
    }

    void send(int signal_number) { kill(pid_, signal_number); }

    // The exit code; -1 when the program did not exit by itself.
    int wait()
    {
        // A child can be reaped only once, so the raw status is kept and later calls decode the
        // stored value.
        if (!status_) {
            int status = 0;
            waitpid(pid_, &status, 0);
            status_ = status;
        }
        return WIFEXITED(*status_) ? WEXITSTATUS(*status_) : -1;
    }

    std::string error_output() const
    {
        std::ifstream file(error_path_);
        std::stringstream text;
        // An empty file sets failbit on text here, yet str() still returns the empty string.
        text << file.rdbuf();
        return text.str();
    }

private:
    pid_t pid_ = -1;
    FILE *out_ = nullptr;
    std::string error_path_;
    std::optional<int> status_;
};

struct ProgramResult {
    int exit_code;
    std::string out;
    std::string err;
};

inline ProgramResult run_program(const std::vector<std::string> &arguments)
{
    Subprocess program(arguments);
    std::string out = program.read_rest();
    const int exit_code = program.wait();
    return {exit_code, std::move(out), program.error_output()};
}

} // namespace vx40::tool::test

#pragma once

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_TEST_ASAN 1
#endif
#endif

// How a child process ended.
struct ChildOutcome {
    bool exited = false; // ended through exit(); false when a signal ended it
    int code = -1;       // exit code when exited
    int signal = 0;      // the signal that ended it otherwise (SIGALRM: ran out of time)
    long maxRssKb = 0;   // the child's peak resident memory
    std::string out;     // what it wrote to standard output
    std::string err;     // what it wrote to standard error

    std::string describe() const {
        return exited ? "exit " + std::to_string(code) + "\nstdout: " + out + "\nstderr: " + err
                      : "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    }
};

// Limits a child runs under, so that a hang or a runaway allocation ends the child instead of the
// test run: a wall-clock alarm (a blocked read ends too), a CPU limit, and an address-space limit
// (left out under AddressSanitizer, which reserves far more address space than it uses; the peak
// memory reported back bounds those runs instead).
struct ChildLimits {
    unsigned seconds = 60;
    rlim_t addressSpace = rlim_t(2) << 30;
};

namespace child_detail {

// Reads both pipes to their end at the same time, so neither side waits on a full pipe.
inline void drainBoth(int outFd, int errFd, std::string& out, std::string& err) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    int open = 2;
    char buf[65536];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

inline ChildOutcome collect(pid_t pid, int outFd, int errFd) {
    ChildOutcome outcome;
    drainBoth(outFd, errFd, outcome.out, outcome.err);
    close(outFd);
    close(errFd);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    outcome.exited = WIFEXITED(status);
    outcome.code = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    outcome.maxRssKb = usage.ru_maxrss;
    return outcome;
}

inline void applyLimits(const ChildLimits& limits) {
    alarm(limits.seconds);
    const rlimit cpu{limits.seconds, limits.seconds};
    setrlimit(RLIMIT_CPU, &cpu);
#ifndef VELMORA_TEST_ASAN
    const rlimit as{limits.addressSpace, limits.addressSpace};
    setrlimit(RLIMIT_AS, &as);
#endif
}

} // namespace child_detail

// Runs body in a forked child under the limits; what body returns is the child's standard output
// and the child exits 0. Standard error is captured as well.
inline ChildOutcome runInChild(const std::function<std::string()>& body, const ChildLimits& limits = {}) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        close(out[0]);
        close(err[0]);
        dup2(err[1], STDERR_FILENO);
        child_detail::applyLimits(limits);
        std::string text;
        try {
            text = body();
        } catch (const std::exception& e) {
            text = std::string("unexpected exception: ") + e.what();
        }
        const char* p = text.data();
        size_t left = text.size();
        while (left > 0) {
            const ssize_t n = write(out[1], p, left);
            if (n <= 0)
                break;
            p += n;
            left -= static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(out[1]);
    close(err[1]);
    return child_detail::collect(pid, out[0], err[0]);
}

// Runs a program with arguments under the limits and collects its output.
inline ChildOutcome runProgram(const std::vector<std::string>& argv, const ChildLimits& limits = {}) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        throw std::runtime_error("pipe failed");
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        close(out[0]);
        close(err[0]);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        child_detail::applyLimits(limits);
        execv(args[0], args.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    return child_detail::collect(pid, out[0], err[0]);
}

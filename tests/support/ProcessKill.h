#pragma once

// A game killed as the system kills it: a forked child runs until it has written its report, then
// the parent kills it with SIGKILL, so that none of the child's cleanup runs.

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

/// The child's last act: writes the report to out and waits, its game still live, to be killed.
[[noreturn]] inline void reportAndWait(int out, const std::string& report) {
    const ssize_t written = write(out, report.data(), report.size());
    close(out);
    if (written != static_cast<ssize_t>(report.size())) {
        _exit(1);
    }
    for (;;) {
        pause();
    }
}

/// Runs child(out) in a forked process, reads its report, then kills it with SIGKILL. Gives the
/// report.
inline std::string reportThenKill(const std::function<void(int)>& child) {
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        child(fds[1]);
        _exit(1);
    }
    close(fds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; pid > 0 && (n = read(fds[0], buffer, sizeof buffer)) > 0;) {
        report.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (pid < 0) {
        ADD_FAILURE() << "no fork";
        return {};
    }
    kill(pid, SIGKILL);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    return report;
}

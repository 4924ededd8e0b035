#pragma once
// Runs a piece of a test in a forked child, for faults that only a real process
// shows: resource limits (memory, file size), and outcomes that end the process
// (an abort, an uncaught exception). The child's result comes back as text.

#include <QByteArray>
#include <csignal>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace childprocess {

// Runs body in a child and returns what it returned; when the child did not
// return normally, "died: signal N" or "died: exit N".
inline std::string Run(const std::function<std::string()>& body)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return "died: no pipe";
    const pid_t child = fork();
    if (child < 0)
        return "died: no fork";
    if (child == 0) {
        close(pipeFds[0]);
        const std::string result = body();
        const ssize_t written = write(pipeFds[1], result.data(), result.size());
        (void)written;
        close(pipeFds[1]);
        _exit(0);
    }
    close(pipeFds[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status))
        return "died: signal " + std::to_string(WTERMSIG(status));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "died: exit " + std::to_string(WEXITSTATUS(status));
    return result;
}

// Files the calling process writes may not grow beyond bytes (writes past it
// fail with EFBIG, as a full disk fails them with ENOSPC: a short write, then an
// error). For a child only.
inline void LimitFileSize(rlim_t bytes)
{
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace childprocess

#pragma once
// Runs a piece of a test in a forked child, for faults that only a real process
// shows: resource limits (memory, file size), a disk that fills up, and outcomes
// that end the process (an abort, an uncaught exception). The child's result comes
// back as text.

#include <QByteArray>
#include <csignal>
#include <functional>
#include <string>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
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

// Gives this process a mount namespace of its own (made without privileges where
// the system lets user namespaces do it), so that nothing it mounts reaches the
// rest of the system. For a child only; false when the system allows none of it.
inline bool EnterPrivateMounts()
{
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWNS) != 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        const auto put = [](const char* file, const std::string& text) {
            const int fd = open(file, O_WRONLY);
            const bool ok = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
            if (fd >= 0)
                close(fd);
            return ok;
        };
        if (!put("/proc/self/setgroups", "deny") || !put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
            || !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Mounts a fresh file system of bytes bytes on the existing directory dir, seen by
// this process alone: a disk that really fills up. For a child only; false when
// the system allows none of it.
inline bool MountSmallDisk(const std::string& dir, std::size_t bytes)
{
    if (!EnterPrivateMounts())
        return false;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    return mount("pelmora-test", dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// Makes the existing directory dir read-only for this process alone (a read-only
// bind mount over itself), as a read-only disk is even to the superuser, whom a
// file mode does not stop. For a child only; false when the system allows none of it.
inline bool MountReadOnly(const std::string& dir)
{
    return EnterPrivateMounts() && mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0
           && mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

} // namespace childprocess

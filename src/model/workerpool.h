#pragma once
// WorkerPool: a few threads that run posted tasks in the order they were posted.
// It starts the threads asked for, or as many as the system lets it start; with
// none, Post runs the task at once on the caller's thread. Standard C++ only.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool final {
public:
    explicit WorkerPool(unsigned threads);
    // Waits for the tasks that are running; those not started are dropped.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Post(std::function<void()> task);

private:
    void Work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

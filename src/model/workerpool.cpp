/*
 * Runs posted tasks on worker threads that share one queue under m_mutex, with m_wake signalling
 * new work or shutdown; without workers, Post runs the task itself.
 */
#include "model/workerpool.h"

#include <new>
#include <system_error>

WorkerPool::WorkerPool(unsigned threads)
{
    // A process short of memory or of threads gets fewer workers, not an error.
    try {
        m_threads.reserve(threads);
        for (unsigned i = 0; i < threads; ++i)
            m_threads.emplace_back(&WorkerPool::Work, this);
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
}

WorkerPool::~WorkerPool()
{
    {
        // The flag is set under the lock, so no worker can miss it between testing its condition
        // and going to sleep.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_tasks.clear();
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void WorkerPool::Post(std::function<void()> task)
{
    if (m_threads.empty()) {
        task();
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
}

void WorkerPool::Work()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
            if (m_stopping)
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        // Runs with the lock released, so Post and the other workers can go on meanwhile.
        task();
    }
}

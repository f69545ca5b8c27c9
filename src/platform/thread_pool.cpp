// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/thread_pool.h"

#include <system_error>

namespace serix {

int AllCores() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

ThreadPool::ThreadPool(int threads) {
    const int n = threads < 1 ? AllCores() : threads;
    workers_.reserve(static_cast<std::size_t>(n));
    // The system may refuse a thread (a limit on processes or on address space, each thread's
    // stack): the pool then works with the threads it has, and with none on the calling thread,
    // since the results do not depend on the number of threads.
    for (int i = 0; i < n; ++i) {
        try {
            workers_.emplace_back([this] { WorkerLoop(); });
        } catch (const std::system_error&) {
            break;
        }
    }
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
    }
    work_.notify_all();
    for (std::thread& w : workers_) w.join();
}

void ThreadPool::WorkerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        work_.wait(lock, [this] { return closing_ || (job_ != nullptr && job_->HasWork()); });
        if (closing_) return;
        Job& job = *job_;
        const int index = job.next++;
        ++job.running;
        lock.unlock();
        std::exception_ptr error;
        try {
            (*job.task)(index);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        --job.running;
        ++job.finished;
        if (error && !job.error) {
            job.error = error;
            job.stop = true;
        }
        progress_.notify_all();
    }
}

bool ThreadPool::RunHere(int count, const std::function<void(int)>& task,
                         const std::function<bool(int finished)>& onDone) {
    for (int i = 0; i < count; ++i) {
        task(i);
        if (onDone && !onDone(i + 1)) return false;
    }
    return true;
}

bool ThreadPool::ForEach(int count, const std::function<void(int)>& task,
                         const std::function<bool(int finished)>& onDone) {
    if (count <= 0) return true;
    if (workers_.empty()) return RunHere(count, task, onDone);
    Job job;
    job.task = &task;
    job.count = count;
    bool cancelled = false;
    std::unique_lock<std::mutex> lock(mutex_);
    job_ = &job;
    work_.notify_all();
    int reported = 0;
    for (;;) {
        progress_.wait(lock, [&] { return job.finished > reported || job.Over(); });
        if (job.finished > reported) {
            reported = job.finished;
            // The callback may take its time (a window repaints): the workers go on meanwhile.
            lock.unlock();
            const bool goOn = !onDone || onDone(reported);
            lock.lock();
            if (!goOn && !job.stop) {
                job.stop = true;
                cancelled = true;
            }
            continue;
        }
        break;
    }
    job_ = nullptr;
    lock.unlock();
    if (job.error) std::rethrow_exception(job.error);
    return !cancelled;
}

}  // namespace serix

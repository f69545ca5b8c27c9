#include "platform/thread_pool.h"

namespace serix {

int AllCores() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

ThreadPool::ThreadPool(int threads) {
    const int n = threads < 1 ? AllCores() : threads;
    workers_.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) workers_.emplace_back([this] { WorkerLoop(); });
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

bool ThreadPool::ForEach(int count, const std::function<void(int)>& task,
                         const std::function<bool(int finished)>& onDone) {
    if (count <= 0) return true;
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

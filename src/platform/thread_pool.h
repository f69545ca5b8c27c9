// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fixed set of worker threads that run the indices of one task, each index once. Results never
// depend on the number of threads as long as task(i) writes only what belongs to i.
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace serix {

// The number of threads "all cores" means here: the hardware's count, at least 1.
int AllCores();

class ThreadPool {
public:
    // threads < 1: AllCores(). Threads the system refuses are done without; a pool without any
    // runs its tasks on the calling thread.
    explicit ThreadPool(int threads);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    int Threads() const { return static_cast<int>(workers_.size()); }

    // Runs task(0) .. task(count - 1) on the workers, in no fixed order. onDone(finished) is called
    // on the calling thread whenever tasks have finished; when it returns false no further task
    // starts, and ForEach returns false once the running ones have ended. The first exception a
    // task throws stops the rest the same way and is rethrown here. One ForEach at a time.
    bool ForEach(int count, const std::function<void(int)>& task, const std::function<bool(int finished)>& onDone);

private:
    struct Job {
        const std::function<void(int)>* task = nullptr;
        int count = 0;
        int next = 0;      // the next index to hand out
        int running = 0;
        int finished = 0;
        bool stop = false;
        std::exception_ptr error;
        bool HasWork() const { return !stop && next < count; }
        bool Over() const { return running == 0 && !HasWork(); }
    };

    void WorkerLoop();
    // ForEach without workers: the tasks one after another on the calling thread.
    bool RunHere(int count, const std::function<void(int)>& task, const std::function<bool(int finished)>& onDone);

    std::mutex mutex_;
    std::condition_variable work_;      // a job has indices to hand out, or the pool closes
    std::condition_variable progress_;  // a task has finished
    Job* job_ = nullptr;
    bool closing_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace serix

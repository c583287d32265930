// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoverageWorkPool.h"

#include "GeosContext.h"

#include <algorithm>
#include <atomic>
#include <thread>

// Spreads indexed tasks over the calling thread and helper threads that are started and joined
// within each run. The contexts are kept between runs, one per worker, and workers draw their next
// index from a shared atomic counter, so one slow task does not hold up the rest.
CoverageWorkPool::CoverageWorkPool(int threads)
{
    // hardware_concurrency() may return 0; the clamp turns that into one thread.
    if (threads <= 0)
        threads = std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
    for (int i = 0; i < threads; ++i)
        m_contexts.push_back(std::make_unique<GeosContext>());
}

CoverageWorkPool::~CoverageWorkPool() = default;

void CoverageWorkPool::run(int count, const std::function<void(int, GeosContext &)> &task)
{
    if (count <= 0)
        return;
    const int workers = std::min(count, threadCount());
    std::atomic<int> next{0};
    auto work = [&](GeosContext &context) {
        for (int i = next++; i < count; i = next++)
            task(i, context);
    };
    if (workers == 1) {
        work(*m_contexts.front());
        return;
    }
    std::vector<std::thread> threads;
    threads.reserve(size_t(workers - 1));
    for (int w = 1; w < workers; ++w)
        threads.emplace_back(work, std::ref(*m_contexts[size_t(w)]));
    work(*m_contexts.front());
    // The helpers refer to locals of this call, so they must end before it returns.
    for (std::thread &t : threads)
        t.join();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef COVERAGEWORKPOOL_H
#define COVERAGEWORKPOOL_H

#include <functional>
#include <memory>
#include <vector>

class GeosContext;

// Runs independent pieces of geometry work on a few threads, each with a
// geometry context of its own. The contexts live as long as the pool, so
// geometries made by any worker stay valid after a run.
class CoverageWorkPool
{
public:
    // threads <= 0: as many as the machine has cores, at most 8.
    explicit CoverageWorkPool(int threads = 0);
    ~CoverageWorkPool();
    CoverageWorkPool(const CoverageWorkPool &) = delete;
    CoverageWorkPool &operator=(const CoverageWorkPool &) = delete;

    int threadCount() const { return int(m_contexts.size()); }
    // The context of the calling thread outside a run (worker 0).
    GeosContext &mainContext() const { return *m_contexts.front(); }

    // Calls task(i, context) once for every i in [0, count), spread over
    // the threads; returns when all are done. The calling thread is one of
    // the workers.
    void run(int count, const std::function<void(int, GeosContext &)> &task);

private:
    std::vector<std::unique_ptr<GeosContext>> m_contexts;
};

#endif // COVERAGEWORKPOOL_H

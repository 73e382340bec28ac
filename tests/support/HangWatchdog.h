#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

// Ends the test program when the scope it guards has not finished within a generous limit: for code
// whose fault is a hang, a failure beats a run that never ends. Measures nothing.
class HangWatchdog
{
public:
    HangWatchdog (std::chrono::seconds limit, std::string whatIsGuarded)
        : watcher ([this, limit, what = std::move (whatIsGuarded)] {
              std::unique_lock<std::mutex> lock (mutex);
              if (! finishedInTime.wait_for (lock, limit, [this] { return finished; }))
              {
                  std::fprintf (stderr, "%s did not finish within %lld s\n", what.c_str(), (long long) limit.count());
                  std::abort();
              }
          })
    {
    }

    ~HangWatchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            finished = true;
        }
        finishedInTime.notify_one();
        watcher.join();
    }

    HangWatchdog (const HangWatchdog&) = delete;
    HangWatchdog& operator= (const HangWatchdog&) = delete;

private:
    std::mutex mutex;
    std::condition_variable finishedInTime;
    bool finished = false;
    std::thread watcher;
};

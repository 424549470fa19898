// A pulled plug on a timer, for tests whose reader may hold a call for ever:
// were the code under test to wait for it, only the reader's end would let
// it go. The reader's process is killed after 15 s, or at once on finish()
// (or when this goes).
#pragma once

#include <QtGlobal>

#include <chrono>
#include <csignal>
#include <future>
#include <thread>

class UnplugLater {
  public:
    explicit UnplugLater(qint64 pid)
        : thread_([pid, finished = done_.get_future()] {
              finished.wait_for(std::chrono::seconds(15));
              ::kill(pid_t(pid), SIGKILL);
          })
    {
    }
    ~UnplugLater() { finish(); }
    UnplugLater(const UnplugLater &) = delete;
    UnplugLater &operator=(const UnplugLater &) = delete;
    void finish()
    {
        if (!thread_.joinable())
            return;
        done_.set_value();
        thread_.join();
    }

  private:
    std::promise<void> done_; // before thread_, which takes its future
    std::thread thread_;
};

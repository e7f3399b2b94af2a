// What the UI thread does while it does not serve its event loop: a watch
// thread that sees the UI thread's ticks stop for longer than a threshold
// and then samples the stacks of the UI thread and of every other thread
// of the process every couple of milliseconds (a signal whose handler
// calls backtrace() into a slot allocated up front), until the ticks come
// again. After the run the samples of the long gaps are symbolised
// (dladdr, addr2line for frames without a dynamic symbol) and summed up:
// the UI thread's most frequent stacks, the functions found in most of its
// samples and its gaps sample by sample; and the stacks of the other
// threads that were inside a function the caller names (a drawing into a
// window's surface, a font load), to see what the UI thread waited for.
//
// Threads: the constructor, Tick and Report on the UI thread; the watch
// thread reads the last tick and hands out slots; each signal handler
// writes only the slot it took.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace orvo::bench {

class UiStallSampler {
 public:
  static constexpr int kMaxFrames = 64;
  struct Sample {
    int64_t gapStartNs = 0;  // the last tick before the sample
    int64_t atNs = 0;
    int round = 0;  // samples taken at the same moment share it
    bool ui = false;
    int depth = 0;
    void* frames[kMaxFrames] = {};
  };

  // Samples the calling thread (the UI thread) once its ticks are late by
  // more than `thresholdMs`, every `periodMs` while they stay late.
  UiStallSampler(double thresholdMs, double periodMs, std::size_t capacity = 60000);
  ~UiStallSampler();
  UiStallSampler(const UiStallSampler&) = delete;
  UiStallSampler& operator=(const UiStallSampler&) = delete;

  void Tick();  // the UI thread served its event loop
  // Stops sampling and prints the samples of gaps longer than `minGapMs`.
  // `others`: the other threads' stacks are shown when they hold a frame
  // whose name contains one of these.
  void Report(std::FILE* out, double minGapMs, const std::vector<std::string>& others, int topStacks = 8,
              int topFunctions = 30);

 private:
  static void OnSignal(int);
  void Watch();
  // Signals the UI thread and every other thread but the watch thread; the
  // number of samples taken.
  std::size_t SampleAll(int64_t gapStartNs, int64_t now, int round);

  pthread_t ui_;
  int64_t thresholdNs_, periodNs_;
  std::vector<Sample> samples_;
  std::vector<std::pair<int64_t, int64_t>> gaps_;  // late ticks: the tick before and the late one (UI thread)
  std::atomic<int64_t> lastTickNs_{0};
  std::atomic<std::size_t> used_{0};
  int watchTid_ = 0;
  std::atomic<bool> stop_{false};
  std::thread watch_;
};

}  // namespace orvo::bench

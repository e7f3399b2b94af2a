/*
 * Catches stalls of the UI thread from outside it. Tick, called on the UI thread, stores the time
 * of each event-loop turn and records each late turn as a gap. Watch, on its own thread, wakes
 * every period; once that time is older than the threshold, SampleAll signals every thread but
 * itself, and each thread's OnSignal copies its stack into the next free slot of an array
 * allocated up front. The constructor must run on the UI thread, since it records that thread's id
 * for the handlers. Report stops the watch, keeps the samples of closed gaps long enough, names
 * their frames and prints summaries and a timeline.
 */
#include "bench/ui_stall_sampler.h"

#include <cxxabi.h>
#include <dirent.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace orvo::bench {
namespace {

// What the signal handlers share: the slots, the next free one, how many
// handlers of the round are done, and the round's description.
UiStallSampler::Sample* g_slots = nullptr;
// Slot count; a handler writes nothing once g_next reaches it.
std::size_t g_capacity = 0;
// Never reset: it counts every slot taken since construction, so it can pass g_capacity, and
// SampleAll clamps it.
std::atomic<std::size_t> g_next{0};
// Handlers finished in the current round; SampleAll zeroes it before sending and waits for it to
// reach the number of signals sent.
std::atomic<int> g_done{0};
// SampleAll sets the round number, the last tick and the sampling time before any signal goes out,
// so each handler copies the same values into its slot.
std::atomic<int> g_round{0};
std::atomic<int64_t> g_gapStartNs{0}, g_atNs{0};
// The constructing thread's kernel id; a handler whose own id equals it marks its sample as the UI
// thread's.
std::atomic<int> g_uiTid{0};
// SIGRTMIN is not a compile-time constant under glibc, so the number is computed at each call.
int SampleSignal() { return SIGRTMIN + 5; }  // no Qt or player code uses it
// Report skips this many innermost frames of every sample.
constexpr int kHandlerFrames = 2;            // the handler and the signal's return frame

// Ticks, gaps and sample times all use this monotonic clock, so their differences compare and
// wall-clock changes make no gaps.
int64_t NowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void PauseNs(int64_t ns) {
  // nanosleep takes whole seconds and a remainder below one second: 2,500,000 ns gives 0 s and
  // 2,500,000 ns.
  timespec t{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  nanosleep(&t, nullptr);
}

std::string Demangle(const char* name) {
  int status = 0;
  // Status 0 comes with a malloc'd plain name; a name that is not a mangled C++ name stays as it
  // is, and freeing null does nothing.
  char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string result = status == 0 && plain ? plain : name;
  std::free(plain);
  return result;
}

// Drops argument lists and template arguments, so one function is one name.
std::string ShortName(std::string name) {
  std::string out;
  int depth = 0;
  // Angle brackets are counted so template arguments are skipped, and the first '(' ends the name
  // unless it opens '(anonymous namespace)': 'a::B<int>::f(int)' gives 'a::B::f'. A name starting
  // with any other '(' leaves out empty, so it is returned whole.
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '(' && name.compare(i, 12, "(anonymous n") != 0) break;
    if (c == '<') ++depth;
    if (depth == 0) out += c;
    if (c == '>' && depth > 0) --depth;
  }
  return out.empty() ? name : out;
}

// Names for return addresses: the dynamic symbol where there is one, else
// addr2line over the file's debugging information, else file+offset.
class Symbols {
 public:
  // A set, so an address seen in many samples is resolved once.
  void Add(void* address) { pending_.insert(address); }
  void Resolve() {
    std::map<std::string, std::vector<std::pair<void*, uintptr_t>>> byFile;
    for (void* address : pending_) {
      Dl_info info{};
      // A return address points just past the call and can already lie in the next function; one
      // byte back lies inside the call.
      const uintptr_t pc = reinterpret_cast<uintptr_t>(address) - 1;  // inside the call
      if (!dladdr(reinterpret_cast<void*>(pc), &info) || !info.dli_fname) {
        names_[address] = "??";
        continue;
      }
      // addr2line needs the offset from the load base for a shared library or position-independent
      // program. Where a path has no '/', rfind gives npos and npos + 1 is 0, so the name is kept
      // whole.
      const uintptr_t offset = pc - reinterpret_cast<uintptr_t>(info.dli_fbase);
      std::string file = info.dli_fname;
      const std::string base = file.substr(file.rfind('/') + 1);
      char fallback[64];
      std::snprintf(fallback, sizeof fallback, "+0x%lx", static_cast<unsigned long>(offset));
      // Frames without a dynamic symbol first get a name like 'libx.so+0x1a2b' and are queued per
      // file for Addr2Line to improve.
      names_[address] = info.dli_sname ? ShortName(Demangle(info.dli_sname)) + " [" + base + "]" : base + fallback;
      if (!info.dli_sname) byFile[file].push_back({address, offset});
    }
    for (auto& [file, entries] : byFile) Addr2Line(file, entries);
  }
  // operator[] inserts an empty name for an address never added.
  const std::string& Name(void* address) { return names_[address]; }

 private:
  void Addr2Line(const std::string& file, const std::vector<std::pair<void*, uintptr_t>>& entries) {
    const std::string base = file.substr(file.rfind('/') + 1);
    // Batches of 500 addresses keep each command line bounded; each file costs one process per
    // batch, not one per frame.
    for (std::size_t from = 0; from < entries.size(); from += 500) {
      const std::size_t to = std::min(entries.size(), from + 500);
      // -f prints the function before each file:line and -C demangles, so every address gives two
      // output lines, in the order given.
      std::string command = "addr2line -f -C -e '" + file + "'";
      for (std::size_t i = from; i < to; ++i) {
        char hex[32];
        std::snprintf(hex, sizeof hex, " 0x%lx", static_cast<unsigned long>(entries[i].second));
        command += hex;
      }
      FILE* pipe = popen(command.c_str(), "r");
      // Without a pipe the remaining addresses keep their file+offset names.
      if (!pipe) return;
      char function[4096], where[4096];
      for (std::size_t i = from; i < to; ++i) {
        if (!std::fgets(function, sizeof function, pipe) || !std::fgets(where, sizeof where, pipe)) break;
        function[std::strcspn(function, "\n")] = 0;
        where[std::strcspn(where, "\n")] = 0;
        if (std::strcmp(function, "??") == 0) continue;
        std::string place = where;
        // Keeps only 'file.cpp:123' of the path, the form OwnFrame looks for.
        place = place.substr(place.rfind('/') + 1);
        names_[entries[i].first] = ShortName(function) + " (" + place + ")";
      }
      pclose(pipe);
    }
  }
  std::set<void*> pending_;
  std::map<void*, std::string> names_;
};

}  // namespace

// Times become nanoseconds (50 ms gives 50,000,000), and every slot is allocated now so the
// handler never allocates.
UiStallSampler::UiStallSampler(double thresholdMs, double periodMs, std::size_t capacity)
    : ui_(pthread_self()),
      thresholdNs_(static_cast<int64_t>(thresholdMs * 1e6)),
      periodNs_(static_cast<int64_t>(periodMs * 1e6)),
      samples_(capacity) {
  void* warm[4];
  backtrace(warm, 4);  // loads the unwinder now, not inside the handler
  // A handler reaches only globals, so the slots are published through them; a later sampler
  // replaces them.
  g_slots = samples_.data();
  g_capacity = samples_.size();
  g_uiTid = static_cast<int>(syscall(SYS_gettid));
  struct sigaction action {};
  action.sa_handler = &UiStallSampler::OnSignal;
  // SA_RESTART restarts system calls the signal interrupts in sampled threads instead of failing
  // them with EINTR.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SampleSignal(), &action, nullptr);
  // The first gap is measured from construction.
  lastTickNs_ = NowNs();
  // Started last, once the handler and globals are in place.
  watch_ = std::thread([this] { Watch(); });
}

UiStallSampler::~UiStallSampler() {
  // Report stops the watch too; after one join, joinable is false, so this second stop does
  // nothing.
  stop_ = true;
  if (watch_.joinable()) watch_.join();
}

void UiStallSampler::OnSignal(int) {
  // Runs on the interrupted thread; syscall and backtrace may change errno, which the interrupted
  // code may be about to read.
  const int savedErrno = errno;
  // fetch_add gives each handler its own slot even when several run at once.
  const std::size_t index = g_next.fetch_add(1);
  if (index < g_capacity) {
    Sample& slot = g_slots[index];
    slot.gapStartNs = g_gapStartNs;
    slot.atNs = g_atNs;
    slot.round = g_round;
    slot.ui = static_cast<int>(syscall(SYS_gettid)) == g_uiTid;
    slot.depth = backtrace(slot.frames, kMaxFrames);
  }
  // Counted even without a free slot, so SampleAll's wait still ends.
  g_done.fetch_add(1);
  errno = savedErrno;
}

void UiStallSampler::Tick() {
  const int64_t now = NowNs();
  // With a 50 ms threshold, ticks at 0 and 120 ms record the gap {0, 120 ms}; the samples taken
  // meanwhile carry gapStartNs 0, the key Report matches them by.
  const int64_t last = lastTickNs_.exchange(now);
  if (now - last > thresholdNs_) gaps_.push_back({last, now});
}

std::size_t UiStallSampler::SampleAll(int64_t gapStartNs, int64_t now, int round) {
  std::vector<int> tids;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(tasks)) {
      // The '.' and '..' entries parse as 0 and are dropped; the watch thread is left out as it is
      // the one waiting.
      const int tid = std::atoi(entry->d_name);
      if (tid > 0 && tid != watchTid_) tids.push_back(tid);
    }
    closedir(tasks);
  }
  g_gapStartNs = gapStartNs;
  g_atNs = now;
  g_round = round;
  g_done = 0;
  int sent = 0;
  for (int tid : tids)
    if (syscall(SYS_tgkill, getpid(), tid, SampleSignal()) == 0) ++sent;
  // Waits at most 200 ms, polling every 50 µs.
  const int64_t deadline = now + 200000000;
  while (g_done < sent && NowNs() < deadline) PauseNs(50000);
  // Filled slots over all rounds so far, not this round's count.
  return std::min(g_next.load(), g_capacity);
}

void UiStallSampler::Watch() {
  // Read by SampleAll, which runs on this same thread.
  watchTid_ = static_cast<int>(syscall(SYS_gettid));
  int round = 0;
  while (!stop_) {
    PauseNs(periodNs_);
    const int64_t last = lastTickNs_.load();
    const int64_t now = NowNs();
    // Nothing is sampled while ticks are on time or once every slot is filled; the loop still runs
    // until stop_. Each late wake-up is a new round carrying the same last tick.
    if (now - last <= thresholdNs_ || used_ >= samples_.size()) continue;
    used_ = SampleAll(last, now, ++round);
  }
}

namespace {

// One thread's stack as names, innermost first, without the handler's frames.
using Stack = std::vector<std::string>;

// Frames that say nothing about the cause: Qt's walk down the widget tree
// repeats one frame per level.
Stack Folded(const Stack& stack) {
  Stack out;
  for (const std::string& name : stack) {
    // Runs of one name become one 'name ...' entry: paint, paint, paint, main gives 'paint ...',
    // main.
    if (!out.empty() && (out.back() == name || out.back() == name + " ...")) {
      out.back() = name + " ...";
      continue;
    }
    out.push_back(name);
  }
  return out;
}

void PrintTopStacks(std::FILE* out, const std::vector<Stack>& stacks, int top, std::size_t maxFrames) {
  std::map<Stack, int> counts;
  for (const Stack& stack : stacks) {
    Stack folded = Folded(stack);
    // Stacks are cut to their innermost maxFrames frames, so stacks differing only further out
    // count together.
    if (folded.size() > maxFrames) folded.resize(maxFrames);
    ++counts[folded];
  }
  std::vector<std::pair<int, const Stack*>> byCount;
  for (const auto& [stack, count] : counts) byCount.push_back({count, &stack});
  // Most frequent first; equal counts have no fixed order.
  std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  const double total = static_cast<double>(stacks.size());
  for (int i = 0; i < top && i < static_cast<int>(byCount.size()); ++i) {
    // The share is of all stacks given: 30 of 120 prints 25.0%.
    std::fprintf(out, "\n-- stack %d: %d samples (%.1f%%)\n", i + 1, byCount[i].first, 100 * byCount[i].first / total);
    for (const std::string& name : *byCount[i].second) std::fprintf(out, "     %s\n", name.c_str());
  }
}

void PrintTopFunctions(std::FILE* out, const std::vector<Stack>& stacks, int top) {
  std::map<std::string, int> counts;
  for (const Stack& stack : stacks) {
    // A set, so a name repeated in one stack counts once per sample; the shares can add up to more
    // than 100%.
    std::set<std::string> seen(stack.begin(), stack.end());
    for (const std::string& name : seen) ++counts[name];
  }
  std::vector<std::pair<int, std::string>> byCount;
  for (const auto& [name, count] : counts) byCount.push_back({count, name});
  std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::fprintf(out, "\nfunctions in most samples (share of the %zu samples):\n", stacks.size());
  for (int i = 0; i < top && i < static_cast<int>(byCount.size()); ++i)
    std::fprintf(out, "  %5.1f%%  %s\n", 100.0 * byCount[i].first / stacks.size(), byCount[i].second.c_str());
}

bool Contains(const Stack& stack, const std::string& part) {
  // A substring match: 'Font' selects any name containing it.
  for (const std::string& name : stack)
    if (name.find(part) != std::string::npos) return true;
  return false;
}

// The first frame with a source line of ours (not a library's symbol).
std::string OwnFrame(const Stack& stack) {
  for (const std::string& name : stack)
    if (name.find(".cpp:") != std::string::npos || name.find(".h:") != std::string::npos) return name;
  return "";
}

}  // namespace

void UiStallSampler::Report(std::FILE* out, double minGapMs, const std::vector<std::string>& others, int topStacks,
                            int topFunctions) {
  // Stopping the watch first means samples_ and used_ no longer change while they are read.
  stop_ = true;
  if (watch_.joinable()) watch_.join();
  const std::size_t used = used_.load();
  std::map<int64_t, int64_t> gapEnd;
  for (const auto& [start, end] : gaps_) gapEnd[start] = end;
  std::vector<const Sample*> chosen;
  Symbols symbols;
  for (std::size_t i = 0; i < used; ++i) {
    const auto end = gapEnd.find(samples_[i].gapStartNs);
    // Dropped: samples of a gap no Tick has closed yet, and of gaps shorter than minGapMs.
    if (end == gapEnd.end() || (end->second - end->first) / 1e6 < minGapMs) continue;
    chosen.push_back(&samples_[i]);
    for (int f = kHandlerFrames; f < samples_[i].depth; ++f) symbols.Add(samples_[i].frames[f]);
  }
  symbols.Resolve();
  // All samples of a round share atNs, so this sort keeps each round together and rounds in time
  // order, which the timeline loop needs.
  std::sort(chosen.begin(), chosen.end(), [](const Sample* a, const Sample* b) { return a->atNs < b->atNs; });
  const auto names = [&](const Sample& sample) {
    Stack stack;
    for (int f = kHandlerFrames; f < sample.depth; ++f) stack.push_back(symbols.Name(sample.frames[f]));
    return stack;
  };
  std::vector<Stack> ui;
  std::vector<std::vector<Stack>> matched(others.size());
  for (const Sample* sample : chosen) {
    Stack stack = names(*sample);
    if (sample->ui) {
      ui.push_back(std::move(stack));
      continue;
    }
    for (std::size_t k = 0; k < others.size(); ++k)
      if (Contains(stack, others[k])) matched[k].push_back(stack);
  }
  std::fprintf(out, "\n=== the UI thread: %zu samples in gaps over %.0f ms\n", ui.size(), minGapMs);
  // Without UI samples nothing more is printed, not even the other threads.
  if (ui.empty()) return;
  PrintTopStacks(out, ui, topStacks, 24);
  PrintTopFunctions(out, ui, topFunctions);
  for (std::size_t k = 0; k < others.size(); ++k) {
    std::fprintf(out, "\n=== other threads in %s: %zu samples\n", others[k].c_str(), matched[k].size());
    if (matched[k].empty()) continue;
    PrintTopStacks(out, matched[k], topStacks, 24);
    PrintTopFunctions(out, matched[k], topFunctions);
  }

  // Each long gap in time order: per moment, the UI thread's innermost
  // frame and first frame of ours, and how many other threads were in each
  // of the named functions.
  std::fprintf(out, "\nthe gaps, moment by moment (ms into the gap: UI innermost | UI first own frame | others");
  for (const std::string& name : others) std::fprintf(out, " [%s]", name.c_str());
  std::fprintf(out, ")\n");
  // Monotonic readings are not negative, so -1 matches no gap start and the first sample prints
  // its gap's heading.
  int64_t currentGap = -1;
  for (std::size_t i = 0; i < chosen.size();) {
    const Sample& first = *chosen[i];
    if (first.gapStartNs != currentGap) {
      currentGap = first.gapStartNs;
      std::fprintf(out, "gap of %.1f ms\n", (gapEnd[currentGap] - currentGap) / 1e6);
    }
    std::string leaf = "?", own;
    std::vector<int> counts(others.size(), 0);
    std::size_t j = i;
    // Collects one round: the consecutive samples sharing first's round.
    for (; j < chosen.size() && chosen[j]->round == first.round; ++j) {
      const Stack stack = names(*chosen[j]);
      if (chosen[j]->ui) {
        // '?' stays when the round has no UI sample or its stack is empty.
        if (!stack.empty()) leaf = stack.front();
        own = OwnFrame(stack);
        continue;
      }
      for (std::size_t k = 0; k < others.size(); ++k)
        if (Contains(stack, others[k])) ++counts[k];
    }
    // Time since the gap's last tick: a round 52.3 ms after it prints 52.3.
    std::fprintf(out, "  %6.1f  %s | %s |", (first.atNs - currentGap) / 1e6, leaf.c_str(), own.c_str());
    for (int count : counts) std::fprintf(out, " %d", count);
    std::fprintf(out, "\n");
    i = j;
  }
}

}  // namespace orvo::bench

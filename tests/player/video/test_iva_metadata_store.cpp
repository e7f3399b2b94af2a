#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "player/video/iva_metadata_store.h"

namespace {

constexpr auto kConditionWait = std::chrono::seconds(10);

IvaObject Object(int32_t id) {
  IvaObject object;
  object.id = id;
  return object;
}

IvaEvent Event(int32_t type) {
  IvaEvent event;
  event.type = type;
  return event;
}

// The ids of the objects and the types of the events, in list order.
std::vector<int32_t> Ids(const IvaObject* head) {
  std::vector<int32_t> ids;
  for (; head; head = head->next) ids.push_back(head->id);
  return ids;
}

std::vector<int32_t> Types(const IvaEvent* head) {
  std::vector<int32_t> types;
  for (; head; head = head->next) types.push_back(head->type);
  return types;
}

// 0 to count - 1.
std::vector<int32_t> Numbers(int32_t count) {
  std::vector<int32_t> values;
  for (int32_t i = 0; i < count; ++i) values.push_back(i);
  return values;
}

TEST(IvaMetadataStore, ALaterReportReplacesBothListsAndKeepsItsOrder) {
  IvaMetadataStore store;
  IvaReport two, one;
  two.objects = {Object(7), Object(3)};
  two.events = {Event(5), Event(2)};
  one.objects = {Object(9)};
  store.ReplaceWithReport(two);
  EXPECT_EQ(Ids(store.objects), (std::vector<int32_t>{7, 3}));
  EXPECT_EQ(Types(store.events), (std::vector<int32_t>{5, 2}));
  store.ReplaceWithReport(one);
  EXPECT_EQ(Ids(store.objects), std::vector<int32_t>{9});
  EXPECT_EQ(Types(store.events), std::vector<int32_t>{}) << "a report without events empties the list";
}

// A camera's report can carry tens of thousands of entries, and the
// renderer takes the lock for every picture: the lists are built while a
// reader holds the lock, one link per entry, and put in place whole. (Each
// entry once appended by walking the list from its head: a large report took
// seconds to store, with the view's pictures waiting for the lock.)
TEST(IvaMetadataStore, AReportIsBuiltWithoutTheLockOneLinkPerEntry) {
  constexpr int32_t kObjects = 3000;
  constexpr int32_t kEvents = 2000;
  IvaMetadataStore store;
  IvaReport earlier, large;
  earlier.objects = {Object(-1)};
  store.ReplaceWithReport(earlier);
  for (const int32_t i : Numbers(kObjects)) large.objects.push_back(Object(i));
  for (const int32_t i : Numbers(kEvents)) large.events.push_back(Event(i));

  const long before = store.ListStepsForTesting();
  const auto steps = [&] { return store.ListStepsForTesting() - before; };
  std::thread writer;
  {
    orvo::platform::RecursiveMutexLock reader(store.lock);
    writer = std::thread([&] { store.ReplaceWithReport(large); });
    const auto deadline = std::chrono::steady_clock::now() + kConditionWait;
    while (steps() < kObjects + kEvents && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_EQ(steps(), kObjects + kEvents) << "both lists built while a reader holds the lock";
    EXPECT_EQ(Ids(store.objects), std::vector<int32_t>{-1}) << "the reader still sees the earlier report";
  }
  writer.join();
  EXPECT_EQ(steps(), kObjects + kEvents);
  EXPECT_EQ(Ids(store.objects), Numbers(kObjects));
  EXPECT_EQ(Types(store.events), Numbers(kEvents));
}

}  // namespace

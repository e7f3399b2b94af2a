// Freeing the records that cross threads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/base/thread.h"
#include "player/core/request_records.h"
#include "player/core/request_results.h"
#include "player/core/video_frame.h"

namespace {

TEST(RequestRecords, FreeVideoFramesFreesEveryFrameAndEmptiesTheArray) {
  std::vector<CVideoFrame> frames;
  for (int i = 0; i < 3; ++i) frames.push_back({static_cast<BYTE*>(std::malloc(100 + i)), 100 + i, i + 1});
  FreeVideoFrames(frames);  // the leak check at exit sees the data released
  EXPECT_TRUE(frames.empty());
}

TEST(RequestRecords, FreeRequestResultTakesDataAndNull) {
  RequestResult* result = NewRequestResult(9);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->Status, REQUEST_OK);
  EXPECT_EQ(result->Tag, 9);
  EXPECT_EQ(result->Data, nullptr);
  result->Data = std::malloc(16);
  FreeRequestResult(result);
  FreeRequestResult(nullptr);
}

TEST(RequestRecords, ARecordChainIsFreedInPlaceWhenNoThreadCanStart) {
  RecordNode* chain = nullptr;
  for (int i = 0; i < 3; ++i) {
    auto* node = static_cast<RecordNode*>(std::calloc(1, sizeof(RecordNode)));
    node->Data = static_cast<BYTE*>(std::malloc(8));
    node->Next = chain;
    chain = node;
  }
  orvo::platform::RefuseThreadStartsForTesting(true);
  FreeRecordNodesAsync(chain);
  orvo::platform::RefuseThreadStartsForTesting(false);
  // Freed before the call returned; the leak check at exit sees the nodes gone.
  EXPECT_EQ(PendingRecordNodeFrees(), 0);
}

}  // namespace

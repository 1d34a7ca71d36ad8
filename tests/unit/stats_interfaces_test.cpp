// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "stats/CInterface.h"
#include "stats/CInterfaces.h"

namespace lintrel {
namespace {

std::shared_ptr<CInterface> RecordWithIndex(int32_t index) {
  auto record = std::make_shared<CInterface>();
  record->InterfaceIndex(index);
  return record;
}

TEST(CInterfaces, EmptyCollectionHasNoRecordAtAnyPosition) {
  const CInterfaces collection;
  EXPECT_EQ(collection.Count(), 0);
  EXPECT_EQ(collection.Item(1), nullptr);
  EXPECT_EQ(collection.Item(0), nullptr);
  EXPECT_EQ(collection.begin(), collection.end());
}

TEST(CInterfaces, AddTakesOverTheHandleAndReturnsTheRecordFoundAtCount) {
  CInterfaces collection;
  collection.Add(RecordWithIndex(1));
  auto handle = RecordWithIndex(2);
  CInterface* const given = handle.get();

  const auto returned = collection.Add(std::move(handle));

  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(returned.get(), given);
  ASSERT_EQ(collection.Count(), 2);
  EXPECT_EQ(collection.Item(collection.Count()).get(), given);
}

TEST(CInterfaces, OutOfRangePositionsGiveNothingAndChangeNothing) {
  CInterfaces collection;
  for (int32_t index : {10, 20, 30}) collection.Add(RecordWithIndex(index));

  for (int position : {0, -1, 4, 1000}) {
    EXPECT_EQ(collection.Item(position), nullptr) << position;
    EXPECT_FALSE(collection.Remove(position)) << position;
  }
  ASSERT_EQ(collection.Count(), 3);
  EXPECT_EQ(collection.Item(3)->InterfaceIndex(), 30);
}

TEST(CInterfaces, RemoveMovesLaterRecordsUpAndEnumerationFollowsListOrder) {
  CInterfaces collection;
  for (int32_t index : {10, 20, 30}) collection.Add(RecordWithIndex(index));

  EXPECT_TRUE(collection.Remove(1));

  ASSERT_EQ(collection.Count(), 2);
  EXPECT_EQ(collection.Item(1)->InterfaceIndex(), 20);
  std::vector<int32_t> seen;
  for (const auto& record : collection) seen.push_back(record->InterfaceIndex());
  EXPECT_EQ(seen, (std::vector<int32_t>{20, 30}));
}

}  // namespace
}  // namespace lintrel

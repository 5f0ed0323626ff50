/*
 * Checks how waypoints are bucketed into square ground cells and then queried by camera distance,
 * view planes and a result limit. Line builds a straight lane whose indexes are easy to predict,
 * and Indexes reduces a result set to its index list for comparison. Further cases cover the reuse
 * of the result storage, the JSON round trip and the set on its own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/errors.h"
#include "engine/serialization/json.h"
#include "traffic/roads/lane_partition.h"

using namespace engine;
using namespace traffic::roads;

namespace {

// Waypoints along −x, one per metre, so the column walk (ascending x) meets them in
// descending index order.
std::vector<Vector3> Line(int n) {
  std::vector<Vector3> pts;
  for (int i = 0; i < n; ++i) pts.push_back({-static_cast<float>(i) - 0.5f, 0.0f, 0.5f});
  return pts;
}

std::vector<int> Indexes(const LanePartition::GridPairSet& set) {
  std::vector<int> out;
  for (const auto& p : set) out.push_back(p.index);
  return out;
}

}  // namespace

TEST(LanePartition, BucketsWaypointsByGroundCell) {
  // A cell is the floor of x and z over the size, so z = -10.1 at size 10 gives -2, and x = 10.0
  // already opens cell 1. Height plays no part: the point at y = 99 shares cell (0, 0) with
  // waypoint 2, so four points fill three cells.
  LanePartition p({{-0.5f, 0, -10.1f}, {0.5f, 99, 0.5f}, {9.9f, 0, 9.9f}, {10.0f, 0, 0}}, 10.0f);
  EXPECT_EQ(p.PositionToCell({-0.5f, 0, -10.1f}), Vector2Int(-1, -2));
  EXPECT_EQ(p.PositionToCell({10.0f, -5, 0}), Vector2Int(1, 0));
  EXPECT_EQ(p.CellCount(), 3);
  const auto& cell = p.Grid().At(Vector2Int(0, 0)).grids;
  ASSERT_EQ(cell.size(), 2u);
  EXPECT_EQ(cell[0].index, 1);
  EXPECT_EQ(cell[1].index, 2);
  EXPECT_THROW(LanePartition({}, 0.0f), ArgumentError);
  EXPECT_EQ(LanePartition({}, 1.0f).CellCount(), 0);
}

TEST(LanePartition, CellsInViewAreNearVisibleAndSortedByIndex) {
  LanePartition p(Line(20), 4.0f);
  const std::vector<FrustumPlane> all;   // no planes: everything is in view
  const Vector3 camera(-0.5f, 0, 0.5f);  // on waypoint 0

  // The distance argument is squared: waypoint 5 lies at 25, within 30.25, and waypoint 6 at 36 is
  // out.
  EXPECT_EQ(Indexes(p.GetCellsInView(all, camera, 5.5f * 5.5f, 100)), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(p.GetCellsInView(all, camera, 100.0f, 0).Count(), 0);
  EXPECT_EQ(p.GetCellsInView(all, camera, -1.0f, 10).Count(), 0);

  // The walk meets high indexes first, so a small limit keeps the far ones, still sorted.
  EXPECT_EQ(Indexes(p.GetCellsInView(all, camera, 100.0f, 3)), (std::vector<int>{8, 9, 10}));

  // A plane facing −x keeps only waypoints whose box reaches x ≤ −6.
  const std::vector<FrustumPlane> left{{{-1, 0, 0}, -6.0f}};
  // Waypoint 5 sits at x = -5.5 and passes only through the extent of its box; waypoint 9 is
  // beyond 8.5 m.
  EXPECT_EQ(Indexes(p.GetCellsInView(left, camera, 8.5f * 8.5f, 100)), (std::vector<int>{5, 6, 7, 8}));
}

TEST(LanePartition, ViewQueryReusesItsResultSet) {
  LanePartition p(Line(50), 4.0f);
  const std::vector<FrustumPlane> none;
  const auto& first = p.GetCellsInView(none, Vector3(-25, 0, 0), 400.0f, 64);
  const std::size_t capacity = first.Capacity();
  const auto* data = &first[0];
  // This query overwrites the set that `first` refers to, so a caller who still needs an earlier
  // result must copy it.
  const auto& second = p.GetCellsInView(none, Vector3(-10, 0, 0), 100.0f, 64);
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second.Capacity(), capacity);
  EXPECT_EQ(&second[0], data);
}

TEST(LanePartition, StoresItsGridAsTwoListsAndReadsItBack) {
  LanePartition p(Line(12), 4.0f);
  const auto json = engine::serialization::ToJson(p);
  // Twelve waypoints span x from -0.5 to -11.5, which is cells -1 to -3.
  EXPECT_EQ(json["_grid"]["keyData"].size(), 3u);
  LanePartition back;
  engine::serialization::Populate(json, back);
  EXPECT_EQ(back.CellCount(), 3);
  EXPECT_FLOAT_EQ(back.CellSize(), 4.0f);
  const std::vector<FrustumPlane> none;
  EXPECT_EQ(Indexes(back.GetCellsInView(none, Vector3(-0.5f, 0, 0.5f), 100.0f, 100)),
            Indexes(p.GetCellsInView(none, Vector3(-0.5f, 0, 0.5f), 100.0f, 100)));
  auto broken = json;
  broken["_cellSize"] = 0;
  EXPECT_THROW(engine::serialization::Populate(broken, back), engine::serialization::SerializationError);
}

TEST(LanePartition, ResultSetHoldsOnePairPerIndex) {
  LanePartition::GridPairSet set;
  EXPECT_TRUE(set.Add({3, Vector3(1)}));
  EXPECT_TRUE(set.Add({1, Vector3(2)}));
  // The duplicate is refused and the stored pair kept, so index 3 still has position 1, not 9.
  EXPECT_FALSE(set.Add({3, Vector3(9)}));
  ASSERT_EQ(set.Count(), 2);
  EXPECT_EQ(set[0].index, 1);
  EXPECT_EQ(set[1].position, Vector3(1));
  EXPECT_TRUE(set.Contains(3));
  EXPECT_FALSE(set.Contains(2));
}

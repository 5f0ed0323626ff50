/*
 * Sorts a lane's waypoints into square ground cells and collects those that are near a camera and
 * in its view. A query empties the member result set, visits the cells around the camera, and
 * tests the waypoints found there first against the frustum planes and then against the radius.
 * The returned reference is to that one member set, so the next query on the same partition
 * changes what an earlier caller still holds, and two queries must not run at once.
 */
#include "traffic/roads/lane_partition.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/errors.h"
#include "engine/core/transform.h"

namespace traffic::roads {

using engine::Vector2Int;
using engine::Vector3;

bool LanePartition::GridPairSet::Add(const GridPair& pair) {
  // The binary search relies on _items being sorted by index; inserting at the found spot keeps it
  // sorted, and a duplicate can only sit at that spot.
  auto it = std::lower_bound(_items.begin(), _items.end(), pair.index,
                             [](const GridPair& p, int index) { return p.index < index; });
  if (it != _items.end() && it->index == pair.index) return false;
  _items.insert(it, pair);
  return true;
}

bool LanePartition::GridPairSet::Contains(int index) const {
  auto it = std::lower_bound(_items.begin(), _items.end(), index, [](const GridPair& p, int i) { return p.index < i; });
  return it != _items.end() && it->index == index;
}

LanePartition::LanePartition(const std::vector<Vector3>& waypoints, float cellSize) : _cellSize(cellSize) {
  // Written as a negation so that NaN, which fails every ordered comparison, is refused too;
  // infinity needs the second test.
  if (!(cellSize > 0.0f) || !std::isfinite(cellSize))
    throw engine::ArgumentError("LanePartition: cell size must be positive");
  for (int i = 0; i < static_cast<int>(waypoints.size()); ++i) {
    _grid[PositionToCell(waypoints[i])].grids.push_back(GridPair{i, waypoints[i]});
  }
}

void LanePartition::OnAfterDeserialize() {
  if (!(_cellSize > 0.0f) || !std::isfinite(_cellSize))
    throw engine::serialization::SerializationError("LanePartition: cell size must be positive");
}

Vector2Int LanePartition::PositionToCell(const Vector3& p) const {
  // Floor, not a plain cast, keeps cells equal in size across zero: with 10 m cells, x = -3 gives
  // cell -1, where truncation would give 0. The result's y holds the z cell.
  return {static_cast<int>(std::floor(p.x / _cellSize)), static_cast<int>(std::floor(p.z / _cellSize))};
}

bool LanePartition::TestPlanesAABB(std::span<const FrustumPlane> planes, const Vector3& center,
                                   const Vector3& extents) {
  for (const auto& plane : planes) {
    // r is the box's half-width along the plane normal, and s the signed distance of its centre.
    // For a unit normal along y and half-extents of 0.5, a centre at -0.4 gives 0.1 and stays,
    // while -0.6 gives -0.1 and is out.
    const float r = extents.x * std::fabs(plane.normal.x) + extents.y * std::fabs(plane.normal.y) +
                    extents.z * std::fabs(plane.normal.z);
    const float s = glm::dot(plane.normal, center) + plane.distance;
    if (s + r < 0.0f) return false;
  }
  return true;
}

const LanePartition::GridPairSet& LanePartition::GetCellsInView(std::span<const FrustumPlane> planes,
                                                                const engine::Transform& camera, float sqrRadius,
                                                                int maxCount) {
  return GetCellsInView(planes, camera.Position(), sqrRadius, maxCount);
}

const LanePartition::GridPairSet& LanePartition::GetCellsInView(std::span<const FrustumPlane> planes,
                                                                const Vector3& cameraPosition, float sqrRadius,
                                                                int maxCount) {
  cellsInView.Clear();
  const Vector2Int c = PositionToCell(cameraPosition);
  // Rounded up to whole cells so the square covers the radius wherever the camera stands in its
  // cell: 25 m with 10 m cells reaches 3 cells each way.
  const float reach = std::ceil(std::sqrt(sqrRadius) / _cellSize);
  // A negative or NaN radius reaches no cell; a vast one is held to what an int walk can do.
  if (!(reach >= 0.0f)) return cellsInView;
  const int r = static_cast<int>(std::min(reach, static_cast<float>(1 << 20)));
  const Vector3 extents(0.5f);
  // The 64-bit counters keep c.x - r and c.x + r from overflowing when the camera's cell is near
  // the int limits.
  for (long long x = static_cast<long long>(c.x) - r; x <= static_cast<long long>(c.x) + r; ++x) {
    // Checked before any lookup, so a maxCount of zero or less gives an empty set.
    if (cellsInView.Count() >= maxCount) return cellsInView;
    for (long long z = static_cast<long long>(c.y) - r; z <= static_cast<long long>(c.y) + r; ++z) {
      if (cellsInView.Count() >= maxCount) return cellsInView;
      const GridList* cell = _grid.Find(Vector2Int(static_cast<int>(x), static_cast<int>(z)));
      if (!cell) continue;
      for (const GridPair& pair : cell->grids) {
        if (!TestPlanesAABB(planes, pair.position, extents)) continue;
        if (glm::length2(cameraPosition - pair.position) <= sqrRadius) {
          cellsInView.Add(pair);
          if (cellsInView.Count() >= maxCount) return cellsInView;
        }
      }
    }
  }
  return cellsInView;
}

}  // namespace traffic::roads

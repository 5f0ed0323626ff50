#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "foundation/scriptable/serialized_dictionary.h"

namespace engine {
class Transform;
}

namespace traffic::roads {

// A plane of a view frustum: points p with dot(normal, p) + distance >= 0 are inside.
struct FrustumPlane {
  engine::Vector3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;
};

// A uniform grid on the ground plane over one lane's waypoints, answering which waypoints lie
// near a camera and inside its view. The grid and the result set are built once and reused.
class LanePartition {
 public:
  struct GridPair {
    int index = 0;  // waypoint index
    engine::Vector3 position{0.0f};
    template <class V>
    void VisitFields(V& v) {
      v("index", index);
      v("position", position);
    }
  };
  struct GridList {
    std::vector<GridPair> grids;  // ascending waypoint index
    template <class V>
    void VisitFields(V& v) {
      v("grids", grids);
    }
  };
  struct CellHash {
    std::size_t operator()(const engine::Vector2Int& c) const noexcept {
      return std::hash<long long>()((static_cast<long long>(c.x) << 32) ^ static_cast<unsigned int>(c.y));
    }
  };
  // Cells by key, stored as two parallel lists.
  class GridDictionary : public foundation::scriptable::SerializedDictionary<engine::Vector2Int, GridList, CellHash> {
   public:
    using SerializedDictionary::SerializedDictionary;
  };

  // Pairs ordered by waypoint index, one per index; a sorted vector so that refilling it
  // every frame reuses its storage.
  class GridPairSet {
   public:
    // False when a pair with the same index is already held.
    bool Add(const GridPair& pair);
    void Clear() { _items.clear(); }
    [[nodiscard]] int Count() const { return static_cast<int>(_items.size()); }
    [[nodiscard]] bool Contains(int index) const;
    [[nodiscard]] auto begin() const { return _items.begin(); }
    [[nodiscard]] auto end() const { return _items.end(); }
    [[nodiscard]] const GridPair& operator[](int i) const { return _items[static_cast<std::size_t>(i)]; }
    [[nodiscard]] std::size_t Capacity() const { return _items.capacity(); }

   private:
    std::vector<GridPair> _items;
  };

  // Throws ArgumentError unless the cell size is positive.
  LanePartition(const std::vector<engine::Vector3>& waypoints, float cellSize);
  // An empty partition, as content is read into.
  LanePartition() = default;

  // Occupied cells.
  [[nodiscard]] int CellCount() const { return static_cast<int>(_grid.size()); }
  // (floor(x / cell), floor(z / cell)); height is ignored.
  [[nodiscard]] engine::Vector2Int PositionToCell(const engine::Vector3& p) const;
  // Waypoints within √sqrRadius of the camera whose 1 m box meets the frustum, at most
  // maxCount of them, walking cells column by column around the camera's cell.
  const GridPairSet& GetCellsInView(std::span<const FrustumPlane> planes, const engine::Vector3& cameraPosition,
                                    float sqrRadius, int maxCount);
  const GridPairSet& GetCellsInView(std::span<const FrustumPlane> planes, const engine::Transform& camera,
                                    float sqrRadius, int maxCount);

  [[nodiscard]] const GridDictionary& Grid() const { return _grid; }
  [[nodiscard]] float CellSize() const { return _cellSize; }

  template <class V>
  void VisitFields(V& v) {
    v("_grid", _grid);
    v("_cellSize", _cellSize);
  }
  // A stored cell size that is not positive is broken data.
  void OnAfterDeserialize();

  // The standard plane/box test: false when the box lies wholly outside one plane.
  static bool TestPlanesAABB(std::span<const FrustumPlane> planes, const engine::Vector3& center,
                             const engine::Vector3& extents);

 private:
  GridDictionary _grid;
  float _cellSize = 10.0f;
  GridPairSet cellsInView;
};

}  // namespace traffic::roads

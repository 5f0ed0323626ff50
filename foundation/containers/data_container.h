#pragma once
#include <memory>
#include <vector>

#include "engine/assets/data_asset.h"
#include "foundation/loader/loadable_asset_reference.h"
#include "foundation/utilities/singleton_data_asset.h"

namespace foundation::containers {

// Catalogues of the game (cars, race series, maps, traffic vehicles, tutorials): one
// single-instance data asset, loaded from the built-in resource named as its class, holding an
// ordered list of item data assets. The concrete catalogue adds its own lookups, walking the list
// in its order. A concrete catalogue with fields of its own visits the base's first:
//   template <class V> void VisitFields(V& v) { Base::VisitFields(v); v("_extra", _extra); }

// Item of a catalogue that holds its items itself.
template <class TContainer, class TItem>
class DataContainerItemBaseSO : public engine::assets::DataAsset {};

// Item of a catalogue that loads its items by address.
template <class TContainer, class TItem>
class DataContainerItemBaseSOAddressable : public engine::assets::DataAsset {};

// A catalogue whose items are loaded with it. In its resource, "_dataList" is a list of the
// items' content forms (each with its "$type"); an entry may be null.
template <class TContainer, class TItem>
class DataContainerBaseSO : public utilities::SingletonDataAsset<TContainer> {
 public:
  using ItemList = std::vector<std::unique_ptr<TItem>>;

  // The container's own list (not a copy): changing it changes the container.
  [[nodiscard]] ItemList& DataList() { return _dataList; }
  [[nodiscard]] const ItemList& DataList() const { return _dataList; }

  template <class V>
  void VisitFields(V& v) {
    v("_dataList", _dataList);
  }

 protected:
  ItemList _dataList;
};

// A catalogue whose items stay unloaded until a caller loads them through their references
// (released by the loader's rules). In its resource, "_dataList" is a list of GUID texts.
template <class TContainer, class TItem>
class DataContainerBaseSOAddressable : public utilities::SingletonDataAsset<TContainer> {
 public:
  using ItemList = std::vector<loader::LoadableAssetReference<TItem>>;

  // The container's own list (not a copy): changing it changes the container.
  [[nodiscard]] ItemList& DataList() { return _dataList; }
  [[nodiscard]] const ItemList& DataList() const { return _dataList; }

  template <class V>
  void VisitFields(V& v) {
    v("_dataList", _dataList);
  }

 protected:
  ItemList _dataList;
};

}  // namespace foundation::containers

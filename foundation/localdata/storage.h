#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/errors.h"
#include "engine/core/type_name.h"
#include "foundation/localdata/local_data_base.h"

namespace foundation::localdata {

// Whether T is a class made from the template Base (T = Base<...>) or derives from one.
template <class T, template <class...> class Base>
struct IsSubclassOfRawGeneric {
 private:
  template <class... A>
  static std::true_type Test(const Base<A...>*);
  static std::false_type Test(...);

 public:
  static constexpr bool value = decltype(Test(std::declval<const T*>()))::value;
};

// A class Storage can load: a concrete record of its own class, named and serializable.
template <class T>
concept LocalDataClass =
    std::is_class_v<T> && IsSubclassOfRawGeneric<T, LocalDataBase>::value && std::is_base_of_v<LocalDataBase<T>, T> &&
    !std::is_abstract_v<T> &&
    std::is_default_constructible_v<T> && engine::HasTypeName<T> && engine::serialization::Visitable<T>;

// The game's only way to its saved records: each record class is loaded once per run (per world)
// and the same object handed to every caller. Main thread only.
class Storage {
 public:
  // The record of class T, loaded on the first call.
  template <class T>
  static T& GetData() {
    static_assert(LocalDataClass<T>, "T is not a valid LocalDataBase subclass.");
    if (T* cached = Cached<T>()) return *cached;
    return GetOrCreateData<T>();
  }

  // Loads T through a temporary instance and caches the record (GetData calls it on a miss).
  // A record already loaded is handed back as it is: callers hold references to it, and a second
  // load would give them a record that saves over theirs.
  template <class T>
  static T& GetOrCreateData() {
    static_assert(LocalDataClass<T>, "T is not a valid LocalDataBase subclass.");
    if (T* cached = Cached<T>()) return *cached;
    T loader;
    loader.GetData();
    std::unique_ptr<T> record = std::move(static_cast<LocalDataBase<T>&>(loader)._localData);
    T& result = *record;
    Instances()[std::string(engine::ShortTypeName<T>())] = std::move(record);
    return result;
  }

  // Forgets the current world's loaded records, so the next GetData reads the store again (for
  // tests; a new world starts with none). References to them dangle.
  static void Reset() { Instances().clear(); }

  // The loaded records of one world (world.GetExtension<Storage::Records>()); they go with it.
  struct Records {
    std::map<std::string, std::unique_ptr<LocalDataRecord>, std::less<>> instances;
  };

 private:
  // The loaded record of class T, or null when it is not loaded yet.
  template <class T>
  static T* Cached() {
    auto& cache = Instances();
    auto it = cache.find(engine::ShortTypeName<T>());
    if (it == cache.end()) return nullptr;
    if (auto* record = dynamic_cast<T*>(it->second.get())) return record;
    // Two record classes with one short name would also share one key: a programming error.
    throw engine::InvalidOperationError(std::string(engine::ShortTypeName<T>()) +
                                        " is already loaded as another record class.");
  }

  static std::map<std::string, std::unique_ptr<LocalDataRecord>, std::less<>>& Instances();
};

}  // namespace foundation::localdata

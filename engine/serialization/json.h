#pragma once
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine::serialization {

// Objects keep their members in insertion order, so records come out in declaration order.
using Json = nlohmann::ordered_json;

// A value of the wrong kind, or text that is not JSON.
class SerializationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A serializable class lists its fields once:
//   template <class V> void VisitFields(V& v) { v("_speed", _speed); v("name", name); }
// The same list drives JSON reading and writing, presets and debug views.
template <class T>
concept Visitable = requires(T& t) {
  {t.VisitFields(std::declval<struct VisitorProbe&>())};
};

struct VisitorProbe {
  template <class F>
  void operator()(const char*, F&) {}
};

// Optional hooks, called by this layer after each load and before each store.
template <class T>
concept HasAfterLoad = requires(T& t) {
  t.OnAfterDeserialize();
};
template <class T>
concept HasBeforeStore = requires(T& t) {
  t.OnBeforeSerialize();
};

// Extension point for types that are not plain fields: specialise with
//   static void Write(Json& j, const T& v);  static void Read(const Json& j, T& v);
template <class T, class = void>
struct JsonTraits {};

template <class T>
concept HasJsonTraits = requires(Json& j, const Json& cj, T& v, const T& cv) {
  JsonTraits<T>::Write(j, cv);
  JsonTraits<T>::Read(cj, v);
};

// The shortest text that reads back as the same float, as a double for the JSON tree.
double FloatToJsonNumber(float f);
[[noreturn]] void ThrowKind(const char* expected, const Json& got);

// A number read into a float or double. A value the type cannot hold would turn into an
// infinity, which is written back as null and then no longer reads: refuse it here instead.
template <class T>
T ReadFloatingPoint(double d) {
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
    throw SerializationError("number out of range");
  return static_cast<T>(d);
}

template <class T>
void WriteValue(Json& j, const T& v);
template <class T>
void ReadValue(const Json& j, T& v);

// Writes every visited field of obj into a JSON object, in visiting order.
template <class T>
Json ToJson(const T& obj);
// Sets every field present in j; missing fields keep their current (constructor) values and
// unknown names are ignored. Throws SerializationError on a value of the wrong kind.
template <class T>
void Populate(const Json& j, T& obj);

struct JsonWriter {
  Json* out;
  template <class F>
  void operator()(const char* name, const F& field) {
    Json value;
    WriteValue(value, field);
    (*out)[name] = std::move(value);
  }
};

struct JsonReader {
  const Json* in;
  template <class F>
  void operator()(const char* name, F& field) {
    auto it = in->find(name);
    if (it == in->end()) return;
    try {
      ReadValue(*it, field);
    } catch (const SerializationError& e) {
      throw SerializationError(std::string("field '") + name + "': " + e.what());
    }
  }
};

template <class T>
Json ToJson(const T& obj) {
  T& mut = const_cast<T&>(obj);
  if constexpr (HasBeforeStore<T>) mut.OnBeforeSerialize();
  Json j = Json::object();
  JsonWriter w{&j};
  mut.VisitFields(w);
  return j;
}

template <class T>
void Populate(const Json& j, T& obj) {
  if (!j.is_object()) ThrowKind("an object", j);
  JsonReader r{&j};
  obj.VisitFields(r);
  if constexpr (HasAfterLoad<T>) obj.OnAfterDeserialize();
}

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
void WriteValue(Json& j, const T& v) {
  if constexpr (HasJsonTraits<T>) {
    JsonTraits<T>::Write(j, v);
  } else if constexpr (std::is_same_v<T, bool>) {
    j = v;
  } else if constexpr (std::is_same_v<T, float>) {
    j = FloatToJsonNumber(v);
  } else if constexpr (std::is_floating_point_v<T>) {
    j = static_cast<double>(v);
  } else if constexpr (std::is_integral_v<T>) {
    j = v;
  } else if constexpr (std::is_enum_v<T>) {
    j = static_cast<std::underlying_type_t<T>>(v);
  } else if constexpr (std::is_same_v<T, std::string>) {
    j = v;
  } else if constexpr (std::is_same_v<T, Json>) {
    j = v;
  } else if constexpr (IsOptional<T>::value) {
    if (v) WriteValue(j, *v);
    else j = nullptr;
  } else if constexpr (IsVector<T>::value) {
    j = Json::array();
    for (const auto& e : v) {
      Json item;
      WriteValue(item, e);
      j.push_back(std::move(item));
    }
  } else if constexpr (Visitable<T>) {
    j = ToJson(v);
  } else {
    static_assert(sizeof(T) == 0, "no JSON form for this field type");
  }
}

template <class T>
void ReadInteger(const Json& j, T& v) {
  if (j.is_number_integer() || j.is_number_unsigned()) {
    if constexpr (std::is_signed_v<T>) {
      auto x = j.get<std::int64_t>();
      if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
        throw SerializationError("number out of range");
      if (x < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
          x > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
        throw SerializationError("number out of range");
      v = static_cast<T>(x);
    } else {
      if (j.is_number_integer() && j.get<std::int64_t>() < 0) throw SerializationError("number out of range");
      auto x = j.get<std::uint64_t>();
      if (x > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
        throw SerializationError("number out of range");
      v = static_cast<T>(x);
    }
  } else if (j.is_number_float()) {
    double d = j.get<double>();
    // Checked before the cast: converting a double beyond the integer's range is undefined.
    if (!(d >= -0x1p63 && d < 0x1p63)) throw SerializationError("number out of range");
    if (d != static_cast<double>(static_cast<std::int64_t>(d))) throw SerializationError("expected a whole number");
    Json asInt = static_cast<std::int64_t>(d);
    ReadInteger(asInt, v);
  } else {
    ThrowKind("a number", j);
  }
}

template <class T>
void ReadValue(const Json& j, T& v) {
  if constexpr (HasJsonTraits<T>) {
    JsonTraits<T>::Read(j, v);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) ThrowKind("true or false", j);
    v = j.get<bool>();
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) ThrowKind("a number", j);
    v = ReadFloatingPoint<T>(j.get<double>());
  } else if constexpr (std::is_integral_v<T>) {
    ReadInteger(j, v);
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    ReadInteger(j, raw);
    v = static_cast<T>(raw);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (j.is_null()) v.clear();
    else if (!j.is_string()) ThrowKind("a text", j);
    else v = j.get<std::string>();
  } else if constexpr (std::is_same_v<T, Json>) {
    v = j;
  } else if constexpr (IsOptional<T>::value) {
    if (j.is_null()) {
      v.reset();
    } else {
      typename T::value_type inner{};
      ReadValue(j, inner);
      v = std::move(inner);
    }
  } else if constexpr (IsVector<T>::value) {
    if (j.is_null()) {
      v.clear();
      return;
    }
    if (!j.is_array()) ThrowKind("a list", j);
    T fresh;
    fresh.reserve(j.size());
    for (const auto& e : j) {
      typename T::value_type item{};
      ReadValue(e, item);
      fresh.push_back(std::move(item));
    }
    v = std::move(fresh);
  } else if constexpr (Visitable<T>) {
    if (j.is_null()) return;
    Populate(j, v);
  } else {
    static_assert(sizeof(T) == 0, "no JSON form for this field type");
  }
}

// Vectors, quaternions and colours as objects of their components.
template <>
struct JsonTraits<Vector2> {
  static void Write(Json& j, const Vector2& v);
  static void Read(const Json& j, Vector2& v);
};
template <>
struct JsonTraits<Vector3> {
  static void Write(Json& j, const Vector3& v);
  static void Read(const Json& j, Vector3& v);
};
template <>
struct JsonTraits<Vector2Int> {
  static void Write(Json& j, const Vector2Int& v);
  static void Read(const Json& j, Vector2Int& v);
};
template <>
struct JsonTraits<Vector4> {
  static void Write(Json& j, const Vector4& v);
  static void Read(const Json& j, Vector4& v);
};
template <>
struct JsonTraits<Quaternion> {
  static void Write(Json& j, const Quaternion& v);
  static void Read(const Json& j, Quaternion& v);
};
template <>
struct JsonTraits<Color> {
  static void Write(Json& j, const Color& v);
  static void Read(const Json& j, Color& v);
};

// Parses text; false (with a reason) when it is not JSON.
bool TryParse(std::string_view text, Json& out, std::string* error = nullptr);

// One compact JSON text of the object's fields.
template <class T>
std::string Serialize(const T& obj) {
  return ToJson(obj).dump();
}

// Reads text into a constructor-made object. False (object unchanged, reason in error) when
// the text is not JSON or a field holds a value of the wrong kind.
template <class T>
bool TryDeserialize(std::string_view text, T& obj, std::string* error = nullptr) {
  Json j;
  if (!TryParse(text, j, error)) return false;
  T fresh = obj;
  try {
    Populate(j, fresh);
  } catch (const SerializationError& e) {
    if (error) *error = e.what();
    return false;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  obj = std::move(fresh);
  return true;
}

}  // namespace engine::serialization

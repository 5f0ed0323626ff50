#include "foundation/presets/preset.h"

#include "engine/core/errors.h"
#include "engine/core/log.h"

namespace foundation::presets {

using engine::serialization::ObjectRecord;
using engine::serialization::ObjectSerializer;
using engine::serialization::PropertyInfo;

namespace {
Preset::Delegates CloneAll(const Preset::Delegates& from) {
  Preset::Delegates out;
  out.reserve(from.size());
  for (const auto& d : from) out.push_back(d->Clone());
  return out;
}
}  // namespace

Preset::Preset(const Preset& other) : _isDirty(other._isDirty) {
  if (other._delegates) _delegates = CloneAll(*other._delegates);
}

Preset& Preset::operator=(const Preset& other) {
  if (this != &other) {
    _isDirty = other._isDirty;
    if (other._delegates) _delegates = CloneAll(*other._delegates);
    else _delegates.reset();
  }
  return *this;
}

const Preset::Delegates& Preset::GetDelegates() const {
  static const Delegates none;
  return _delegates ? *_delegates : none;
}

void Preset::Initialize(engine::Object& target, MemberVisibility visibility) {
  const auto properties = ObjectSerializer::SerializedProperties(target, visibility);
  Delegates delegates;
  delegates.reserve(properties.size());
  for (const PropertyInfo* property : properties) {
    if (!property->IsVisible(visibility)) continue;  // no valid getter at this visibility
    auto d = std::make_unique<GenericDelegate>();
    d->Initialize(target, *property, visibility);
    delegates.push_back(std::move(d));
  }
  _delegates = std::move(delegates);
  _isDirty = false;
}

void Preset::UpdateValues() {
  for (const auto& d : GetDelegates()) d->UpdateValue();
}

void Preset::ApplyValues() {
  for (const auto& d : GetDelegates()) d->ApplyValue();
}

void Preset::ApplyDelegateValues(const Delegates&) {}

engine::Object& Preset::GenericDelegate::Target() const {
  engine::Object* target = _target.Get();
  if (!target) throw engine::NullReferenceError("the object this preset was initialised on has been destroyed");
  return *target;
}

void Preset::GenericDelegate::Initialize(engine::Object& target, const PropertyInfo& property,
                                         MemberVisibility visibility) {
  _target = &target;
  _property = &property;
  _hasSetter = property.IsVisible(visibility);
  _hasGetter = property.IsVisible(visibility);
  if (!_hasGetter) return;
  _isList = property.IsList();
  UpdateValue();
}

void Preset::GenericDelegate::Initialize(engine::Object& target, const PropertyInfo& property,
                                         const ObjectSerializer::HashIndex& valueIndexByHash,
                                         const ObjectRecord& record, MemberVisibility visibility) {
  _target = &target;
  _property = &property;
  _hasSetter = property.IsVisible(visibility);
  if (!_hasSetter) return;
  if (auto value = ObjectSerializer::ReadValue(property, valueIndexByHash, record, visibility,
                                               ObjectSerializer::HashKindOf(record.version)))
    _value = std::move(*value);
  _isList = property.IsList();
  if (_isList) _hasGetter = property.IsVisible(visibility);
}

void Preset::GenericDelegate::UpdateValue() {
  if (!_hasGetter) {
    engine::Debug::LogError("Error: Unable to retrieve an updated value - the Get method is null.");
    return;
  }
  // A list refresh leaves the stored list holding exactly the target's elements, whichever
  // length either had; a value refresh takes a copy of the target's value.
  _value = _property->Get(Target());
}

void Preset::GenericDelegate::ApplyValue() {
  engine::Object& target = Target();
  // Nothing was captured or the stored value could not be read: writing the type's zero value
  // instead (as the original does) would wipe the target's value.
  if (!_value.has_value()) return;
  if (_isList && _hasGetter) _property->CopyListInto(_value, target);
  else if (_hasSetter) _property->Set(target, _value);
}

}  // namespace foundation::presets

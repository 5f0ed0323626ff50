#pragma once
#include <any>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/serialization/object_serializer.h"
#include "engine/serialization/property_registry.h"

namespace foundation::presets {

using engine::serialization::MemberVisibility;

// Captures the property values of an object (as a rule a component) and writes them back
// later, property by property, through accessors bound to that object.
class Preset {
 public:
  // One captured property.
  class BaseDelegate {
   public:
    virtual ~BaseDelegate() = default;
    [[nodiscard]] virtual std::unique_ptr<BaseDelegate> Clone() const = 0;
    // The property this delegate writes.
    [[nodiscard]] virtual const engine::serialization::PropertyInfo* SetMethod() const = 0;
    // From a stored record (the persistable form).
    virtual void Initialize(engine::Object& target, const engine::serialization::PropertyInfo& property,
                            const engine::serialization::ObjectSerializer::HashIndex& valueIndexByHash,
                            const engine::serialization::ObjectRecord& record, MemberVisibility visibility) = 0;
    // From the target's live value (the plain form).
    virtual void Initialize(engine::Object& target, const engine::serialization::PropertyInfo& property,
                            MemberVisibility visibility) = 0;
    // Takes the target's current value.
    virtual void UpdateValue() = 0;
    // Writes the stored value into the target.
    virtual void ApplyValue() = 0;
  };

  // The delegate of every property type: the value is held boxed in its own type, and the
  // property's accessors do the typed work.
  class GenericDelegate final : public BaseDelegate {
   public:
    [[nodiscard]] std::unique_ptr<BaseDelegate> Clone() const override {
      return std::make_unique<GenericDelegate>(*this);
    }
    [[nodiscard]] const engine::serialization::PropertyInfo* SetMethod() const override {
      return _hasSetter ? _property : nullptr;
    }
    void Initialize(engine::Object& target, const engine::serialization::PropertyInfo& property,
                    const engine::serialization::ObjectSerializer::HashIndex& valueIndexByHash,
                    const engine::serialization::ObjectRecord& record, MemberVisibility visibility) override;
    void Initialize(engine::Object& target, const engine::serialization::PropertyInfo& property,
                    MemberVisibility visibility) override;
    void UpdateValue() override;
    void ApplyValue() override;

    // The stored value; empty when nothing could be captured or read.
    [[nodiscard]] const std::any& Value() const { return _value; }
    [[nodiscard]] const engine::serialization::PropertyInfo* Property() const { return _property; }
    [[nodiscard]] bool IsList() const { return _isList; }

   private:
    engine::Object& Target() const;

    std::any _value;
    const engine::serialization::PropertyInfo* _property = nullptr;
    engine::Ref<engine::Object> _target;
    bool _hasSetter = false;
    bool _hasGetter = false;
    bool _isList = false;
  };

  using Delegates = std::vector<std::unique_ptr<BaseDelegate>>;

  Preset() = default;
  Preset(const Preset& other);
  Preset& operator=(const Preset& other);
  Preset(Preset&&) noexcept = default;
  Preset& operator=(Preset&&) noexcept = default;
  virtual ~Preset() = default;

  [[nodiscard]] static Preset CreateEmpty() { return Preset(); }

  // Captures the target's public properties.
  void Initialize(engine::Object& target) { Initialize(target, MemberVisibility::Public); }
  // Captures the target's properties at the visibility. Throws InvalidOperationError when the
  // target's class has no registered properties.
  virtual void Initialize(engine::Object& target, MemberVisibility visibility);

  // True once a plain Initialize has run.
  [[nodiscard]] bool IsInitialized() const { return !_isDirty && _delegates.has_value(); }
  [[nodiscard]] bool IsDirty() const { return _isDirty; }
  // The delegates in property order (none before the first Initialize).
  [[nodiscard]] const Delegates& GetDelegates() const;

  // Every delegate takes its target's current value, in order.
  virtual void UpdateValues();
  // Every delegate writes its value into its target, in order.
  void ApplyValues();
  // A hook for subclasses; does nothing here.
  virtual void ApplyDelegateValues(const Delegates& delegates);

 protected:
  bool _isDirty = true;
  std::optional<Delegates> _delegates;
};

}  // namespace foundation::presets

#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/type_name.h"
#include "engine/prefs/atomic_file.h"
#include "engine/prefs/prefs.h"
#include "engine/serialization/json.h"

namespace foundation::localdata {

class Storage;

// What every record class shares; lets Storage keep records of any class together.
class LocalDataRecord {
 public:
  virtual ~LocalDataRecord() = default;
};

namespace detail {

// Reads a record's text into `record` (made by its constructor): members present in the text are
// set, missing ones keep their values, unknown names are ignored. False, with a reason that
// quotes none of the text, when it is not JSON or a member has a value of the wrong kind.
template <class T>
bool ReadRecord(std::string_view text, T& record, std::string* why) {
  engine::serialization::Json json;
  if (!engine::serialization::TryParse(text, json)) {
    if (why) *why = "not JSON";
    return false;
  }
  try {
    engine::serialization::Populate(json, record);
  } catch (const std::exception& e) {
    if (why) *why = e.what();
    return false;
  }
  return true;
}

// A record's JSON form: one unindented object of its visited fields, in declaration order.
// Bytes that are not UTF-8 become U+FFFD rather than failing the save.
template <class T>
std::string WriteRecord(const T& record) {
  using engine::serialization::Json;
  return engine::serialization::ToJson(record).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace detail

// Base of a saved record: T is the record class itself, with a parameterless constructor, its
// public fields listed in VisitFields and its name declared with ENGINE_TYPE_NAME. Reach records
// only through Storage::GetData<T>(); change fields and call SaveData.
template <class T>
class LocalDataBase : public LocalDataRecord {
 public:
  // Raised after a save that asks for it.
  engine::Event<> OnDataUpdated;

  // The record's key in the preferences store.
  [[nodiscard]] virtual std::string PrefsKey() const {
    return std::string(engine::ShortTypeName<T>()) + "_AuthenticationKey";
  }
  // True: the protected store; false: the plain one.
  [[nodiscard]] virtual bool Encrypt() const { return true; }

  // Writes this record under its key, flushes the store, then raises OnDataUpdated if asked.
  // False when the store could not be written (logged; the record keeps its changes and the
  // event is not raised).
  virtual bool SaveData(bool updateData = true) {
    auto& store = Store();
    const std::string key = PrefsKey();
    store.SetString(key, detail::WriteRecord(Self()));
    if (!store.Save()) {
      engine::Debug::LogError(engine::LogTag{"LocalDataBase"},
                              "Record \"" + key + "\" could not be saved; its changes stay in memory");
      return false;
    }
    if (updateData && !OnDataUpdated.Empty()) OnDataUpdated.Invoke();
    return true;
  }

  // Puts this record's text into its store without flushing it; SaveTogether flushes.
  void StageData() { Store().SetString(PrefsKey(), detail::WriteRecord(Self())); }

  // The store this record lives in.
  [[nodiscard]] engine::prefs::IPlayerPrefs& Store() const {
    if (Encrypt()) return engine::prefs::ProtectedPlayerPrefs::Shared();
    return engine::prefs::PlayerPrefs::Shared();
  }

  // The record this instance loaded: from its stored text, else (first run) a new record with
  // the defaults, saved at once. Runs on the temporary instance Storage makes.
  T& GetData() {
    if (_localData) return *_localData;
    auto& store = Store();
    const std::string key = PrefsKey();
    const std::string text = store.GetString(key, "");
    if (text.empty()) return MakeDefault();

    auto record = std::make_unique<T>();
    std::string why;
    if (detail::ReadRecord(text, *record, &why)) {
      _localData = std::move(record);
      return *_localData;
    }
    // Keep the player's unreadable progress where it can still be recovered, then go on.
    engine::Debug::LogError(engine::LogTag{"LocalDataBase"}, "Saved record \"" + key + "\" is unreadable (" + why +
                                                                 "); " + KeepBackup(store, key, text) +
                                                                 " and started from the default record");
    return MakeDefault();
  }

  // Fills a new record with its first-run values; fill the argument, not this instance.
  virtual void SetDefaultData(T& localData) { (void)localData; }

 protected:
  LocalDataBase() = default;
  LocalDataBase(const LocalDataBase&) = delete;
  LocalDataBase& operator=(const LocalDataBase&) = delete;

 private:
  friend class Storage;

  T& Self() { return static_cast<T&>(*this); }
  const T& Self() const { return static_cast<const T&>(*this); }

  // Keeps `text` under the first free backup key (`<key>.corrupt`, `.corrupt.1`, ...; one that
  // already holds it is reused) and says what happened, for the log line.
  static std::string KeepBackup(engine::prefs::IPlayerPrefs& store, const std::string& key, const std::string& text) {
    const std::string base = key + ".corrupt";
    for (int n = 0; n < engine::prefs::kMaxBackups; ++n) {
      const std::string backupKey = engine::prefs::BackupName(base, n);
      if (store.HasKey(backupKey)) {
        if (store.GetString(backupKey) == text) return "it is already kept under \"" + backupKey + "\"";
        continue;
      }
      store.SetString(backupKey, text);
      if (store.Save()) return "kept it under \"" + backupKey + "\"";
      return "could not keep it under \"" + backupKey + "\" (the store cannot be saved; its file still holds it)";
    }
    return "could not keep it: every backup key of it is taken";
  }

  T& MakeDefault() {
    _localData = std::make_unique<T>();
    SetDefaultData(*_localData);
    _localData->SaveData(true);
    return *_localData;
  }

  std::unique_ptr<T> _localData;
};

// Saves two records of one store with a single flush of it (one atomic file replace), so that a
// crash leaves both as they were or both changed. Records of different stores are saved one after
// the other, first `first`. Raises no OnDataUpdated. False when a flush failed (logged).
template <class A, class B>
bool SaveTogether(A& first, B& second) {
  if (&first.Store() != &second.Store()) return first.SaveData(false) && second.SaveData(false);
  first.StageData();
  second.StageData();
  if (first.Store().Save()) return true;
  engine::Debug::LogError(engine::LogTag{"LocalDataBase"}, "Records \"" + first.PrefsKey() + "\" and \"" +
                                                               second.PrefsKey() +
                                                               "\" could not be saved; their changes stay in memory");
  return false;
}

}  // namespace foundation::localdata

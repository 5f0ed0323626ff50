/*
 * Follows a device's hardware names through the resolver to a quality level, and a level through
 * to the render settings. The fixture replaces the device facts and the flag source with fakes and
 * records the analytics events, while its Run helpers turn frames until a task is done. A lookup
 * test sets the device first, then the model list, and only then asks for a level. The resolver is
 * reached through static functions and stores its answer in the player prefs, so an earlier answer
 * can decide a later one.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/application.h"
#include "engine/prefs/player_prefs.h"
#include "engine/sdk/device/device_info.h"
#include "engine/testing/world_fixture.h"
#include "services/quality/custom_graphic_preset.h"
#include "services/quality/device_quality_resolver.h"
#include "services/quality/local_dynamic_quality_data.h"
#include "services/quality/types.h"

namespace services::quality {
namespace {

using engine::sdk::device::DeviceFacts;
using engine::sdk::device::DeviceInfo;
using engine::sdk::device::FakeDeviceInfoSource;
using engine::serialization::Json;
using Entry = DynamicQualityData::Entry;

// The table holds rules that work together: letters become lower case, a closed bracket goes with
// its content, a leading "2x" and a separate trailing core count are dropped, and so is whatever
// is not a plain letter or digit. The result is cut at 36 characters, and a name with nothing left
// becomes "-". Accented letters are dropped, not replaced, so "Ünïcode" gives "ncode".
TEST(ToComparableFormatTest, NormalisesGpuAndDeviceNames) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"Qualcomm Adreno (TM) 740", "qualcommadreno740"},
      {"Adreno (TM) 740", "adreno740"},
      {"Mali-G78 MP14", "malig78"},
      {"ARM Mali-G52 MC2", "armmalig52"},
      {"2x Mali-T880", "malit880"},
      {"  PowerVR Rogue GE8320 ", "powervrroguege8320"},
      {"Mali-G78MP14", "malig78mp14"},    // no space: not a core count
      {"Adreno (TM 740", "adrenotm740"},  // an unclosed bracket stays
      {"(TM)", "-"},
      {"-", "-"},
      {"", "-"},
      {"Ünïcode GPU", "ncodegpu"},
      {"A Very Long Graphics Processor Name That Goes On And On", "averylonggraphicsprocessornamethatgo"},
  };
  // The input is printed with a failure, and a failed row does not keep the later ones from being
  // checked.
  for (const Case& c : cases) EXPECT_EQ(DeviceQualityResolver::ToComparableFormat(c.in), c.out) << c.in;
}

class DeviceQualityTest : public engine::testing::WorldFixture {
 protected:
  // The member initialisers run before this body, so flags and analytics already exist here
  // although they are declared further down. The test framework builds a new fixture for each
  // test, which gives each one an empty flag source and an empty recorder.
  DeviceQualityTest() {
    RegisterQualityTypes();
    DeviceQualityResolver::SetServices(flags, analytics);
  }
  // The facts are replaced as a whole, so a second call leaves nothing of the first device. The
  // default density of 0 stands for an unknown screen, which RenderScaleFor answers with full
  // scale.
  void Device(std::string vendor, std::string gpu, std::string model, std::string socMaker, std::string soc,
              float dpi = 0) {
    DeviceFacts f;
    f.graphicsVendor = std::move(vendor);
    f.graphicsRenderer = std::move(gpu);
    f.deviceModel = std::move(model);
    f.socManufacturer = std::move(socMaker);
    f.socModel = std::move(soc);
    f.screenDpi = dpi;
    DeviceInfo::SetSource(std::make_unique<FakeDeviceInfoSource>(f));
  }
  // The list work runs on a worker thread: frames go on until it has come back.
  bool Finish(const std::function<bool()>& done) {
    // The count is a limit, not a wait: a task that never completes ends in a failed expectation
    // instead of a hanging test. The yield lets the worker thread get on between frames.
    for (int i = 0; i < 1000000 && !done(); ++i) {
      Frames(1);
      std::this_thread::yield();
    }
    return done();
  }
  // A fatal assertion needs a function that returns void, so this overload can only use EXPECT,
  // while the one for Task<> can use ASSERT.
  template <class T>
  T Run(engine::Task<T> task) {
    Finish([&] { return task.IsCompleted(); });
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
  }
  void Run(engine::Task<> task) {
    Finish([&] { return task.IsCompleted(); });
    ASSERT_TRUE(task.IsCompleted());
    task.Result();
  }
  static Entry E(QualityLevel level, CompareBy by, std::string name) {
    Entry e;
    e.qualityLevel = level;
    e.compareBy = by;
    e.modelName = std::move(name);
    return e;
  }

  // Answers a single key, and only once a test has filled in remote. Until then the resolver sees
  // a working flag service that has no list to offer.
  struct Flags final : contracts::IFlagSource {
    bool IsInitialized() const override { return true; }
    std::optional<Json> GetFeatureJson(std::string_view key) const override {
      if (key == "TQL_DynamicQualityData" && remote) return remote;
      return std::nullopt;
    }
    std::optional<Json> remote;
  };
  // The fixture keeps its own reference beside the one given to the resolver, so a test can change
  // flags->remote after SetServices.
  std::shared_ptr<Flags> flags = std::make_shared<Flags>();
  std::shared_ptr<contracts::RecordingEventSink> analytics = std::make_shared<contracts::RecordingEventSink>();
};

// The two rows differ only in the vendor. The device joins to "Qualcomm Adreno (TM) 740", which
// becomes "qualcommadreno740"; the row without the vendor becomes "adreno740" and must not win,
// although it comes first.
TEST_F(DeviceQualityTest, VendorPlusRendererMatchesTheListsGpuEntry) {
  Device("Qualcomm", "Adreno (TM) 740", "-", "-", "-");
  Run(DeviceQualityResolver::InitializeModelList(
      std::vector<Entry>{E(QualityLevel::Low, CompareBy::GPUModel, "Adreno (TM) 740"),
                         E(QualityLevel::Ultra, CompareBy::GPUModel, "Qualcomm Adreno (TM) 740")}));
  EXPECT_EQ(Run(DeviceQualityResolver::GetQuality()), QualityLevel::Ultra);
  const auto* sent = analytics->Last("dynamic_quality_found");
  ASSERT_NE(sent, nullptr);
  // A hit carries eight parameters, a miss six. Here 0 is the joined name as reported, 3 its
  // comparable form, 6 the level and 7 the kind of match, so a change in their order breaks these
  // checks.
  ASSERT_EQ(sent->parameters.size(), 8u);
  EXPECT_EQ(sent->parameters[0].second.stringValue, "Qualcomm Adreno (TM) 740");
  EXPECT_EQ(sent->parameters[3].second.stringValue, "qualcommadreno740");
  EXPECT_EQ(sent->parameters[6].second.stringValue, "Ultra");
  EXPECT_EQ(sent->parameters[7].second.stringValue, "GPUModel");
  EXPECT_EQ(engine::prefs::PlayerPrefs::Shared().GetString("DynamicQualityChecked"), "Ultra");
  // The next start takes the stored level without a lookup.
  log.Clear();
  // The log was emptied just before, so the message can only come from this second call.
  EXPECT_EQ(Run(DeviceQualityResolver::GetQuality()), QualityLevel::Ultra);
  EXPECT_TRUE(log.Contains("Quality level already founded before: Ultra"));
}

// All three rows fit this device, and the chipset row stands last. Taking the first hit in list
// order would give Low.
TEST_F(DeviceQualityTest, ChipsetWinsOverAGpuMatchWhateverTheOrder) {
  Device("ARM", "Mali-G78 MP14", "Pixel 6", "Google", "Tensor");
  Run(DeviceQualityResolver::InitializeModelList(
      std::vector<Entry>{E(QualityLevel::Low, CompareBy::GPUModel, "ARM Mali-G78"),
                         E(QualityLevel::High, CompareBy::DeviceModel, "Pixel 6"),
                         E(QualityLevel::Ultra, CompareBy::ChipsetInfo, "Google Tensor")}));
  // FindQualityLevel takes names that are already in comparable form: "ARM" and "Mali-G78 MP14"
  // arrive as "armmalig78", without the core count.
  auto [level, kind] = Run(DeviceQualityResolver::FindQualityLevel("armmalig78", "pixel6", "googletensor", true));
  EXPECT_EQ(level, QualityLevel::Ultra);
  EXPECT_EQ(kind, CompareBy::ChipsetInfo);
  EXPECT_TRUE(log.Contains("Founded when modelToCompare is googletensor and compareBy is ChipsetInfo"));
}

TEST_F(DeviceQualityTest, AnUnknownDeviceGetsMediumAndIsLookedUpAgainLater) {
  Device("-", "-", "-", "-", "-");
  // The row's name is the same "-" that an unknown device reports. If the placeholder took part in
  // the comparison, the answer would be Low instead of the default.
  Run(DeviceQualityResolver::InitializeModelList(std::vector<Entry>{E(QualityLevel::Low, CompareBy::GPUModel, "-")}));
  EXPECT_EQ(Run(DeviceQualityResolver::GetQuality()), QualityLevel::Medium);
  const auto* sent = analytics->Last("dynamic_quality_not_found");
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->parameters.size(), 6u);
  EXPECT_EQ(sent->parameters[0].second.stringValue, "-");
  EXPECT_TRUE(log.Contains("Suitable quality level not found in data. Will apply default: Medium"));
  EXPECT_TRUE(log.Contains("Device Info\ngraphicModel: -\ndeviceModel: -"));
  // Start-up saved Medium; the miss is remembered, so a later list still gets its chance.
  EXPECT_TRUE(DeviceQualityResolver::NeedsLookup(QualityLevel::Medium));
  // With the miss forgotten, a stored Medium counts as an answer again. Without a stored level a
  // lookup is needed either way.
  DeviceQualityResolver::ForgetNotFound();
  EXPECT_FALSE(DeviceQualityResolver::NeedsLookup(QualityLevel::Medium));
  EXPECT_TRUE(DeviceQualityResolver::NeedsLookup(std::nullopt));
}

TEST_F(DeviceQualityTest, LongNamesAreComparedWhole) {
  const std::string longModel = "Manufacturer Extremely Long Phone Model Name 5G Edition";
  Device("", "", longModel, "", "");
  Run(DeviceQualityResolver::InitializeModelList(
      std::vector<Entry>{E(QualityLevel::High, CompareBy::DeviceModel, longModel)}));
  // In comparable form the model is longer than the limit and ends as
  // "manufacturerextremelylongphonemodeln". The row with the same full name must still be found.
  EXPECT_EQ(DeviceQualityResolver::GetDeviceModel().size(), 36u);
  EXPECT_EQ(Run(DeviceQualityResolver::GetQuality()), QualityLevel::High);
}

TEST_F(DeviceQualityTest, StoredLevelNamesAreCaseSensitive) {
  Device("Qualcomm", "Adreno (TM) 610", "", "", "");
  // Read without regard to case, this value would give Ultra. It fails to parse instead, so the
  // list is searched and its Low is returned.
  engine::prefs::PlayerPrefs::Shared().SetString("DynamicQualityChecked", "ultra");
  Run(DeviceQualityResolver::InitializeModelList(
      std::vector<Entry>{E(QualityLevel::Low, CompareBy::GPUModel, "Qualcomm Adreno (TM) 610")}));
  EXPECT_EQ(Run(DeviceQualityResolver::GetQuality()), QualityLevel::Low);
  EXPECT_TRUE(log.Contains("Cannot parse enum: ultra"));
}

TEST_F(DeviceQualityTest, RemoteListReplacesTheShippedOneAndABrokenOneFallsBack) {
  Device("Qualcomm", "Adreno (TM) 610", "", "", "");
  flags->remote = Json::parse(R"([{"description": "", "qualityLevel": "High", "compareBy": "GPUModel",
                                   "modelName": "Qualcomm Adreno (TM) 610"}])");
  Run(DeviceQualityResolver::InitializeModelList());
  EXPECT_EQ(Run(DeviceQualityResolver::GetQuality()), QualityLevel::High);

  // A new world plays the second start, so the services, the device and the list are set up again
  // for it.
  world = std::make_unique<engine::World>();
  DeviceQualityResolver::SetServices(flags, analytics);
  Device("Qualcomm", "Adreno (TM) 610", "", "", "");
  // The first half stored High. Left in place, it would be returned without the list being read at
  // all.
  engine::prefs::PlayerPrefs::Shared().DeleteKey("DynamicQualityChecked");
  // One misspelt level name is enough for the remote list to be refused.
  flags->remote = Json::parse(R"([{"qualityLevel": "Hihg", "compareBy": "GPUModel", "modelName": "x"}])");
  Run(DeviceQualityResolver::InitializeModelList());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Remote device quality list is malformed"));
  ASSERT_TRUE(DeviceQualityResolver::IsInitialized());
  EXPECT_EQ(Run(DeviceQualityResolver::GetQuality()), QualityLevel::Low);  // the shipped list's entry
}

TEST_F(DeviceQualityTest, SoftwareRenderingGetsLowFromTheShippedList) {
  DeviceQualityResolver::SetServices(nullptr, analytics);  // no flag service: the shipped list
  Device("Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)", "Standard PC (Q35 + ICH9, 2009)", "GenuineIntel", "Intel Xeon");
  Run(DeviceQualityResolver::InitializeModelList());
  EXPECT_EQ(Run(DeviceQualityResolver::GetQuality()), QualityLevel::Low);
  // The bracket goes with everything in it, including the comma and the digits, so only vendor and
  // renderer name remain.
  EXPECT_EQ(analytics->Last("dynamic_quality_found")->parameters[3].second.stringValue, "mesallvmpipe");
  LocalDynamicQualityData::Unload();
}

TEST_F(DeviceQualityTest, ChangeGraphicsWritesThePipelineAndRaisesTheEvent) {
  Device("", "", "", "", "", 600);
  std::vector<QualityLevel> raised;
  // sub is declared after raised, so it is destroyed before the vector its handler writes to.
  auto sub = DeviceQualityResolver::QualityLevelChanged().SubscribeScoped([&](QualityLevel l) { raised.push_back(l); });
  Run(DeviceQualityResolver::ChangeGraphicsAsync(QualityLevel::Low));
  auto& settings = world->GetExtension<engine::render::RenderPipelineSettings>();
  EXPECT_EQ(settings.targetFrameRate, 30);
  EXPECT_EQ(engine::Application::TargetFrameRate(), 30);
  EXPECT_EQ(settings.textureMipLimit, 2);
  // The Low preset aims at a density of 200, so a screen of 600 dpi is drawn at a third of its
  // size per axis.
  EXPECT_FLOAT_EQ(settings.renderScale, 200.0f / 600.0f);
  EXPECT_EQ(settings.shadowResolution, 512);
  EXPECT_EQ(settings.shadowCascades, 0);   // Low draws no shadows
  EXPECT_EQ(settings.maximumLodLevel, 2);  // and its coarsest level of detail
  EXPECT_NE(dynamic_cast<CustomGraphicPreset*>(DeviceQualityResolver::GetCurrentGraphicPreset()), nullptr);
  // Comparing the whole vector also proves that the event was raised exactly once.
  EXPECT_EQ(raised, std::vector<QualityLevel>{QualityLevel::Low});
  EXPECT_EQ(DeviceQualityResolver::GetCurrentQualityLevel(), QualityLevel::Low);
  ASSERT_NE(DeviceQualityResolver::GetCurrentGraphicPreset(), nullptr);
  EXPECT_TRUE(log.Contains("Changed graphics: Low"));
}

// 300 / 200 would be 1.5, but a screen is not drawn above its own size, so the scale stops at 1. A
// density of 0 gives 1 too, without a division by zero.
TEST(RenderScaleTest, DensityClampedAndZeroDpiDrawsFull) {
  EXPECT_FLOAT_EQ(RenderScaleFor(300, 450), 300.0f / 450.0f);
  EXPECT_FLOAT_EQ(RenderScaleFor(300, 200), 1.0f);
  EXPECT_FLOAT_EQ(RenderScaleFor(300, 0), 1.0f);
}

TEST_F(DeviceQualityTest, MissingPresetChangesNothing) {
  auto* local = LocalDynamicQualityData::Instance();
  ASSERT_NE(local, nullptr);
  // This edits the loaded data itself, so the test unloads it at the end; otherwise later tests
  // would find no High preset.
  local->graphicPresets.erase(QualityLevel::High);
  int raised = 0;
  auto sub = DeviceQualityResolver::QualityLevelChanged().SubscribeScoped([&](QualityLevel) { ++raised; });
  Run(DeviceQualityResolver::ChangeGraphicsAsync(QualityLevel::High));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Graphic preset not found for High"));
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(DeviceQualityResolver::GetCurrentGraphicPreset(), nullptr);
  LocalDynamicQualityData::Unload();
}

TEST_F(DeviceQualityTest, ShippedListAndSheetRoundTrip) {
  auto* local = LocalDynamicQualityData::Instance();
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->graphicPresets.size(), 4u);
  const std::size_t n = local->data.entries.size();
  ASSERT_GT(n, 5u);
  auto bulk = local->GenerateCSV();
  // The count must stay n: an import replaces the entries, and one that appended would leave 2n.
  local->ApplyCSV(bulk);
  EXPECT_EQ(local->data.entries.size(), n);
  // A bad row ends the import; the rows before it stay.
  auto rows = *bulk.pages["Entries"].Rows();
  // Rows count from 0 and the level name is in the first cell. Rows 0 and 1 are imported before
  // this one fails, which leaves two entries.
  rows[2][0] = "Extreme";
  bulk.pages["Entries"].SetRows(rows);
  local->ApplyCSV(bulk);
  EXPECT_EQ(local->data.entries.size(), 2u);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "failing row: 2"));
  LocalDynamicQualityData::Unload();
}

}  // namespace
}  // namespace services::quality

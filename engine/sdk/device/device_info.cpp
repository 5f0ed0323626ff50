/*
 * Collects facts about the machine from small Linux system files and caches them in state attached
 * to the current World. DeviceInfo::Facts reads the source once, on first use or after SetSource,
 * then lays the graphics strings and screen density over the result. The device id never leaves as
 * the raw machine id: Read picks an id and a salt through chains of fallbacks and passes both to
 * HashDeviceId.
 */
#include "engine/sdk/device/device_info.h"

#include <sodium.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"

namespace engine::sdk::device {
namespace {

std::string Trim(std::string s) {
  // The unsigned char parameter matters: std::isspace is undefined for negative values, which
  // bytes above 127 would give where char is signed.
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
  s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
  return s;
}

// A small system file, at most 64 KiB of it.
std::string ReadSmall(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return {};
  std::string s(64 * 1024, '\0');
  in.read(s.data(), static_cast<std::streamsize>(s.size()));
  // Cuts the buffer to what was really read, so a short or empty file leaves no trailing zero
  // bytes.
  s.resize(static_cast<std::size_t>(in.gcount()));
  return s;
}

// "key : value" lines (cpuinfo, meminfo); the first line with the key wins.
std::string Field(const std::string& text, std::string_view key) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // Splits at the first colon only, so a value that has colons of its own stays whole.
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    if (Trim(line.substr(0, colon)) == key) return Trim(line.substr(colon + 1));
  }
  return {};
}

// An unlisted code is returned as it stands, and an empty one stays empty, which means "not
// known".
std::string ImplementerName(const std::string& code) {
  if (code == "0x41") return "ARM";
  if (code == "0x51") return "Qualcomm";
  if (code == "0x53") return "Samsung";
  if (code == "0x61") return "Apple";
  return code;
}

NetworkReachability Reachability(const std::filesystem::path& netDir) {
  std::error_code ec;
  NetworkReachability best = NetworkReachability::NotReachable;
  // With the error code passed in, a missing directory gives an empty loop and so NotReachable
  // instead of an exception.
  for (const auto& e : std::filesystem::directory_iterator(netDir, ec)) {
    const std::string name = e.path().filename().string();
    if (name == "lo") continue;
    if (Trim(ReadSmall(e.path() / "operstate")) != "up") continue;
    if (name.rfind("wwan", 0) == 0 || name.rfind("rmnet", 0) == 0) {
      // Carrier data replaces only NotReachable, while a local network replaces anything. With
      // wwan0 and wlan0 both up the answer is the local network, whichever is listed first.
      if (best == NetworkReachability::NotReachable) best = NetworkReachability::ReachableViaCarrierDataNetwork;
    } else {
      best = NetworkReachability::ReachableViaLocalAreaNetwork;
    }
  }
  return best;
}

// A machine without a machine id gets a random one, kept in the preferences.
std::string FallbackMachineId() {
  auto& prefs = prefs::PlayerPrefs::Shared();
  std::string seed = prefs.GetString("DeviceIdSeed", "");
  if (seed.empty()) {
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    static const char* hex = "0123456789abcdef";
    for (unsigned char b : bytes) {
      seed += hex[b >> 4];
      seed += hex[b & 15];
    }
    // Saved at once, because the device id is derived from this seed and would change on the next
    // run if the seed were lost.
    prefs.SetString("DeviceIdSeed", seed);
    prefs.Save();
  }
  return seed;
}

DeviceInfo::State& GetState() { return World::Current().GetExtension<DeviceInfo::State>(); }

}  // namespace

std::string HashDeviceId(std::string_view machineId, std::string_view salt) {
  if (sodium_init() < 0) return {};
  unsigned char out[16];
  crypto_generichash_state st;
  // The salt is the hash's key, not a prefix of the message, and is cut to the longest key the
  // library takes; bytes past that do not affect the id.
  crypto_generichash_init(&st, reinterpret_cast<const unsigned char*>(salt.data()),
                          std::min<std::size_t>(salt.size(), crypto_generichash_KEYBYTES_MAX), sizeof out);
  crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(machineId.data()), machineId.size());
  crypto_generichash_final(&st, out, sizeof out);
  std::string s;
  static const char* hex = "0123456789abcdef";
  for (unsigned char b : out) {
    // High half first: byte 0x4f becomes "4f", so 16 bytes give 32 digits.
    s += hex[b >> 4];
    s += hex[b & 15];
  }
  return s;
}

SystemDeviceInfoSource::SystemDeviceInfoSource(std::filesystem::path root, std::string salt)
    : _root(std::move(root)), _salt(std::move(salt)) {}

DeviceFacts SystemDeviceInfoSource::Read() {
  DeviceFacts f;
  f.deviceModel = Trim(ReadSmall(_root / "sys/class/dmi/id/product_name"));
  const std::string cpu = ReadSmall(_root / "proc/cpuinfo");
  f.socManufacturer = Field(cpu, "vendor_id");
  // x86 kernels list vendor_id; ARM ones give a numeric implementer code, which is turned into a
  // name.
  if (f.socManufacturer.empty()) f.socManufacturer = ImplementerName(Field(cpu, "CPU implementer"));
  f.socModel = Field(cpu, "Hardware");
  if (f.socModel.empty()) f.socModel = Field(cpu, "model name");
  const std::string mem = Field(ReadSmall(_root / "proc/meminfo"), "MemTotal");  // "16318412 kB"
  // strtoll stops at " kB", and the division drops the remainder: 16318412 gives 15935. A missing
  // field gives 0.
  f.systemMemoryMB = static_cast<int>(std::strtoll(mem.c_str(), nullptr, 10) / 1024);
  std::string machineId = Trim(ReadSmall(_root / "etc/machine-id"));
  if (machineId.empty()) machineId = Trim(ReadSmall(_root / "var/lib/dbus/machine-id"));
  if (machineId.empty()) machineId = FallbackMachineId();
  std::string salt = _salt;
  if (salt.empty())
    if (const char* s = std::getenv("GAME_DEVICE_ID_SALT"); s && *s) salt = s;
  // With the product name as salt, renaming the product changes the device id on every machine
  // that relies on this fallback.
  if (salt.empty()) salt = Application::ProductName();
  f.deviceUniqueIdentifier = HashDeviceId(machineId, salt);
  f.internetReachability = Reachability(_root / "sys/class/net");
  return f;
}

const DeviceFacts& DeviceInfo::Facts() {
  State& s = GetState();
  if (!s.read) {
    if (!s.source) s.source = std::make_unique<SystemDeviceInfoSource>();
    s.facts = s.source->Read();
    s.read = true;
  }
  // Applied on each call, after any read, because a read replaces the whole of facts. Values set
  // before the first read or before a change of source therefore survive.
  if (s.graphicsSet) {
    s.facts.graphicsVendor = s.vendor;
    s.facts.graphicsRenderer = s.renderer;
  }
  if (s.dpiSet) s.facts.screenDpi = s.dpi;
  return s.facts;
}

// Drops the cached read, so the next Facts call asks the new source. A null source makes Facts
// create the system one.
void DeviceInfo::SetSource(std::unique_ptr<IDeviceInfoSource> source) {
  State& s = GetState();
  s.source = std::move(source);
  s.read = false;
}

void DeviceInfo::SetGraphicsDevice(std::string vendor, std::string renderer) {
  State& s = GetState();
  s.vendor = std::move(vendor);
  s.renderer = std::move(renderer);
  s.graphicsSet = true;
}

void DeviceInfo::SetScreenDpi(float dpi) {
  State& s = GetState();
  s.dpi = dpi;
  s.dpiSet = true;
}

}  // namespace engine::sdk::device

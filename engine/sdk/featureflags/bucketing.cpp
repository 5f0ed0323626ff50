/*
 * Maps a user's hash value to a number from 0 up to but not including 1, and that number to a
 * variation. Hash gives the number, GetBucketRanges lays out one slice per variation, and
 * ChooseVariation finds the slice that holds it.
 */
#include "engine/sdk/featureflags/featureflags.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace engine::sdk::featureflags {

namespace {

// 32-bit FNV-1a. The multiplication relies on unsigned wrap-around, and any change here would move
// users to other buckets.
uint32_t Fnv1a32(std::string_view text) {
  uint32_t h = 0x811c9dc5u;
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x01000193u;
  }
  return h;
}

}  // namespace

// Version 1 hashes value then seed into 1000 steps; version 2 hashes seed then value, twice, into
// 10000. Another version gives no bucket.
std::optional<double> Hash(std::string_view seed, std::string_view value, int version) {
  if (version == 1) {
    std::string joined{value};
    joined += seed;
    return static_cast<double>(Fnv1a32(joined) % 1000u) / 1000.0;
  }
  if (version == 2) {
    std::string joined{seed};
    joined += value;
    // Hashing the decimal text of the first hash spreads neighbouring ids apart.
    const std::string inner = std::to_string(Fnv1a32(joined));
    return static_cast<double>(Fnv1a32(inner) % 10000u) / 10000.0;
  }
  return std::nullopt;
}

std::vector<double> GetEqualWeights(int numVariations) {
  if (numVariations <= 0) return {};
  return std::vector<double>(static_cast<size_t>(numVariations), 1.0 / numVariations);
}

std::vector<BucketRange> GetBucketRanges(int numVariations, double coverage,
                                         const std::optional<std::vector<double>>& weights) {
  coverage = std::clamp(coverage, 0.0, 1.0);
  std::vector<double> w = GetEqualWeights(numVariations);
  if (weights && weights->size() == static_cast<size_t>(std::max(numVariations, 0))) {
    const double total = std::accumulate(weights->begin(), weights->end(), 0.0);
    // Weights that do not sum to about 1 are ignored in favour of equal ones.
    if (total >= 0.99 && total <= 1.01) w = *weights;
  }
  std::vector<BucketRange> ranges;
  ranges.reserve(w.size());
  double cumulative = 0.0;
  for (double weight : w) {
    ranges.emplace_back(cumulative, cumulative + coverage * weight);
    // Advances by the full weight, not the covered part, so slice starts stay put when coverage
    // changes. Two equal weights at coverage 0.5 give 0 to 0.25 and 0.5 to 0.75.
    cumulative += weight;
  }
  return ranges;
}

// Upper bounds are exclusive, so touching slices never share a user; -1 means n fell in a gap.
int ChooseVariation(double n, const std::vector<BucketRange>& ranges) {
  for (size_t i = 0; i < ranges.size(); ++i) {
    if (n >= ranges[i].first && n < ranges[i].second) return static_cast<int>(i);
  }
  return -1;
}

bool InNamespace(std::string_view hashValue, const Namespace& ns) {
  const auto n = Hash("__" + ns.id, hashValue, 1);
  return n && *n >= ns.start && *n < ns.end;
}

}  // namespace engine::sdk::featureflags

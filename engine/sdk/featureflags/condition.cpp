/*
 * Decides whether a JSON attributes document satisfies a targeting condition by walking the
 * condition recursively. EvalCondition starts EvalConditionAt, which handles the logical keys and
 * resolves other keys to attribute pointers; EvalValue and EvalOperator then test those values and
 * can re-enter the walk through $elemMatch, $size and $not. A depth counter travels down with the
 * recursion, and passing the cap sets a thread-local flag that turns the final answer into false.
 * Attributes travel as pointers so that operators can tell a missing one from null until OrNull
 * merges the two.
 */
#include "engine/sdk/featureflags/featureflags.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <re2/re2.h>

#include "engine/core/log.h"

namespace engine::sdk::featureflags {

namespace {

// nullptr stands for a missing attribute, which is not the same as a null one.
const Json* AttributePath(const Json& attributes, const std::string& path) {
  // Takes one dot-separated part per turn: "a.b" looks up "a", then "b" inside it. Arrays are not
  // indexed, so "a.0" gives nullptr when a is an array. The result points into attributes and must
  // not outlive it.
  const Json* current = &attributes;
  size_t start = 0;
  while (true) {
    const size_t dot = path.find('.', start);
    const std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!current->is_object()) return nullptr;
    const auto it = current->find(part);
    if (it == current->end()) return nullptr;
    current = &*it;
    if (dot == std::string::npos) return current;
    start = dot + 1;
  }
}

// The null is static so the returned reference stays valid after the call.
const Json& OrNull(const Json* value) {
  static const Json kNull = nullptr;
  return value ? *value : kNull;
}

// Tells operators such as {"$gt": 5} from plain objects such as {"a": 5}. One key without "$"
// makes the whole object plain, and an empty object is plain too.
bool IsOperatorObject(const Json& value) {
  if (!value.is_object() || value.empty()) return false;
  for (const auto& [key, _] : value.items()) {
    if (key.empty() || key[0] != '$') return false;
  }
  return true;
}

std::string TypeName(const Json* value) {
  if (!value) return "undefined";
  switch (value->type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "boolean";
    case Json::value_t::string: return "string";
    case Json::value_t::array: return "array";
    case Json::value_t::object: return "object";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "number";
    default: return "unknown";
  }
}

std::string Lower(std::string text) {
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
  // hence the unsigned cast.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Case is ignored only between two strings; other pairs use JSON equality, where 1 equals 1.0 but
// not "1".
bool SameValue(const Json& a, const Json& b, bool ignoreCase) {
  if (ignoreCase && a.is_string() && b.is_string()) return Lower(a.get<std::string>()) == Lower(b.get<std::string>());
  return a == b;
}

bool Contains(const Json& list, const Json& value, bool ignoreCase) {
  for (const auto& item : list) {
    if (SameValue(item, value, ignoreCase)) return true;
  }
  return false;
}

// For an array attribute one shared item is enough: ["a", "b"] is in ["b", "c"], while an empty
// array is in nothing. A missing attribute is searched for as null.
bool IsIn(const Json* actual, const Json& expected, bool ignoreCase) {
  const Json& value = OrNull(actual);
  if (value.is_array()) {
    for (const auto& item : value) {
      if (Contains(expected, item, ignoreCase)) return true;
    }
    return false;
  }
  return Contains(expected, value, ignoreCase);
}

// Loose numeric reading used when a comparison mixes numbers and text; missing counts as 0.
double ToNumber(const Json* value) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  if (!value || value->is_null()) return 0.0;
  if (value->is_boolean()) return value->get<bool>() ? 1.0 : 0.0;
  if (value->is_number()) return value->get<double>();
  if (value->is_string()) {
    const std::string text = value->get<std::string>();
    size_t first = text.find_first_not_of(" \t\n\r");
    if (first == std::string::npos) return 0.0;
    size_t last = text.find_last_not_of(" \t\n\r");
    const std::string trimmed = text.substr(first, last - first + 1);
    try {
      size_t used = 0;
      const double n = std::stod(trimmed, &used);
      // stod stops at the first character it cannot use, so the whole text must be consumed:
      // "12px" uses 2 of 4 characters and becomes NaN.
      return used == trimmed.size() ? n : kNaN;
    } catch (const std::exception&) {
      return kNaN;
    }
  }
  return kNaN;
}

// <0, 0, >0, or nullopt when the two cannot be ordered.
std::optional<int> Compare(const Json* actual, const Json& expected) {
  // Two strings are ordered byte by byte even when both look numeric, so "10" sorts before "9";
  // "10" against the number 9 goes through ToNumber and gives 1.
  if (actual && actual->is_string() && expected.is_string()) {
    const int c = actual->get<std::string>().compare(expected.get<std::string>());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  const double a = ToNumber(actual);
  const double b = ToNumber(&expected);
  // NaN is neither below nor above anything, so without this check it would pass for equal and
  // satisfy $gte and $lte.
  if (std::isnan(a) || std::isnan(b)) return std::nullopt;
  return a < b ? -1 : (a > b ? 1 : 0);
}

bool IsDigits(const std::string& part) {
  if (part.empty()) return false;
  for (char c : part) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Turns a version into text that orders like the version: numbers right-aligned, and a release
// without a pre-release tag sorting after its pre-releases.
std::string PaddedVersion(std::string version) {
  if (!version.empty() && version[0] == 'v') version.erase(0, 1);
  // Build metadata plays no part in the order: "v1.2.3+7" is compared as "1.2.3".
  if (const auto plus = version.find('+'); plus != std::string::npos) version.erase(plus);
  std::vector<std::string> parts;
  std::string part;
  for (char c : version) {
    if (c == '.' || c == '-') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  // Three parts mean a plain release. "~" sorts after ASCII letters and digits, which puts 1.2.3
  // above 1.2.3-beta.
  if (parts.size() == 3) parts.emplace_back("~");
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '-';
    std::string p = parts[i];
    // A space sorts before any digit, so padding to five characters makes text order follow
    // numeric order: "    9" comes before "   10", and 1.9.0 before 1.10.0.
    if (IsDigits(p) && p.size() < 5) p.insert(0, 5 - p.size(), ' ');
    out += p;
  }
  return out;
}

// RE2 matches in time linear in the subject and never recurses on it; patterns that need
// backtracking features (back-references, look-around) do not compile and never match.
bool RegexSearch(const Json* actual, const Json& pattern, bool ignoreCase) {
  if (!actual || !actual->is_string() || !pattern.is_string()) return false;
  RE2::Options options;
  options.set_log_errors(false);
  options.set_case_sensitive(!ignoreCase);
  // Memory budget of 1 MiB; a pattern too large to compile within it fails the ok() check below.
  options.set_max_mem(1 << 20);
  const RE2 re(pattern.get_ref<const std::string&>(), options);
  if (!re.ok()) return false;  // a broken pattern in remote content never matches
  // The pattern may match anywhere in the text unless it carries its own anchors.
  return RE2::PartialMatch(actual->get_ref<const std::string&>(), re);
}

// Set when an evaluation passed the cap: the whole condition then does not match, whatever
// the $not levels above the cut would make of it.
thread_local bool gTooDeep = false;

// Depth 32 is still evaluated and 33 is cut. Only the first cut of an evaluation is logged; the
// flag keeps later ones quiet until EvalCondition clears it.
bool TooDeep(int depth) {
  if (depth <= kMaxConditionDepth) return false;
  if (gTooDeep) return true;
  gTooDeep = true;
  engine::Debug::LogError("Feature condition nested deeper than " + std::to_string(kMaxConditionDepth) +
                          " levels; treating it as not matching");
  return true;
}

bool EvalConditionAt(const Json& attributes, const Json& condition, const Json& groups, int depth);

bool EvalValue(const Json& condition, const Json* actual, const Json& groups, int depth);

// An operator object tests each element itself, as {"$gt": 3} does on [1, 5]; any other condition
// takes each element as its own attributes document. An empty array never matches.
bool ElemMatch(const Json* actual, const Json& condition, const Json& groups, int depth) {
  if (!actual || !actual->is_array()) return false;
  const bool op = IsOperatorObject(condition);
  for (const auto& item : *actual) {
    if (op ? EvalValue(condition, &item, groups, depth) : EvalConditionAt(item, condition, groups, depth)) return true;
  }
  return false;
}

// Extra items in the attribute do not matter, and an empty expected list matches any array.
bool AllOf(const Json* actual, const Json& expected, bool ignoreCase) {
  if (!actual || !actual->is_array() || !expected.is_array()) return false;
  for (const auto& item : expected) {
    if (!Contains(*actual, item, ignoreCase)) return false;
  }
  return true;
}

// An unknown group id, or a group that is not an array, counts as having no members, so
// $notInGroup then holds.
bool InGroup(const Json* actual, const Json& groupId, const Json& groups) {
  if (!groupId.is_string() || !groups.is_object()) return false;
  const auto it = groups.find(groupId.get<std::string>());
  if (it == groups.end() || !it->is_array()) return false;
  return Contains(*it, OrNull(actual), false);
}

bool EvalOperator(const std::string& op, const Json* actual, const Json& expected, const Json& groups, int depth) {
  if (op.size() > 2 && op[1] == 'v' &&
      (op == "$veq" || op == "$vne" || op == "$vgt" || op == "$vgte" || op == "$vlt" || op == "$vlte")) {
    // A non-string on either side fails all six version operators, $vne included.
    if (!actual || !actual->is_string() || !expected.is_string()) return false;
    const int c = PaddedVersion(actual->get<std::string>()).compare(PaddedVersion(expected.get<std::string>()));
    if (op == "$veq") return c == 0;
    if (op == "$vne") return c != 0;
    if (op == "$vgt") return c > 0;
    if (op == "$vgte") return c >= 0;
    if (op == "$vlt") return c < 0;
    return c <= 0;
  }
  // Missing and null are the same here: {"$eq": null} matches an absent attribute.
  if (op == "$eq") return OrNull(actual) == expected;
  if (op == "$ne") return OrNull(actual) != expected;
  if (op == "$gt" || op == "$gte" || op == "$lt" || op == "$lte") {
    const auto c = Compare(actual, expected);
    if (!c) return false;
    if (op == "$gt") return *c > 0;
    if (op == "$gte") return *c >= 0;
    if (op == "$lt") return *c < 0;
    return *c <= 0;
  }
  if (op == "$regex") return RegexSearch(actual, expected, false);
  if (op == "$regexi") return RegexSearch(actual, expected, true);
  if (op == "$in" || op == "$ini") return expected.is_array() && IsIn(actual, expected, op == "$ini");
  // Not a plain negation of $in: an operand that is not an array fails both.
  if (op == "$nin" || op == "$nini") return expected.is_array() && !IsIn(actual, expected, op == "$nini");
  if (op == "$all" || op == "$alli") return AllOf(actual, expected, op == "$alli");
  if (op == "$elemMatch") return ElemMatch(actual, expected, groups, depth + 1);
  if (op == "$size") {
    if (!actual || !actual->is_array()) return false;
    // The length is tested as a value of its own, so both {"$size": 2} and {"$size": {"$gt": 1}}
    // work.
    const Json size = actual->size();
    return EvalValue(expected, &size, groups, depth + 1);
  }
  if (op == "$exists") {
    const bool present = actual && !actual->is_null();
    // An operand that is not a boolean asks for presence unless it is null.
    const bool wanted = expected.is_boolean() ? expected.get<bool>() : !expected.is_null();
    return present == wanted;
  }
  if (op == "$type") return expected.is_string() && TypeName(actual) == expected.get<std::string>();
  // The cap is checked before negating, since the false returned at a cut would otherwise become
  // true.
  if (op == "$not") return !TooDeep(depth + 1) && !EvalValue(expected, actual, groups, depth + 1);
  if (op == "$inGroup") return InGroup(actual, expected, groups);
  if (op == "$notInGroup") return !InGroup(actual, expected, groups);
  return false;  // an operator we do not know never matches
}

// All operators must hold, so {"$gte": 1, "$lt": 5} is a range. Anything else is a literal that
// the attribute must equal.
bool EvalValue(const Json& condition, const Json* actual, const Json& groups, int depth) {
  if (TooDeep(depth)) return false;
  if (IsOperatorObject(condition)) {
    for (const auto& [op, expected] : condition.items()) {
      if (!EvalOperator(op, actual, expected, groups, depth)) return false;
    }
    return true;
  }
  return OrNull(actual) == condition;
}

// An empty or non-array list holds, unlike the usual "any of nothing is false".
bool AnyOf(const Json& attributes, const Json& conditions, const Json& groups, int depth) {
  if (!conditions.is_array() || conditions.empty()) return true;
  for (const auto& c : conditions) {
    if (EvalConditionAt(attributes, c, groups, depth)) return true;
  }
  return false;
}

bool EveryOf(const Json& attributes, const Json& conditions, const Json& groups, int depth) {
  if (!conditions.is_array()) return true;
  for (const auto& c : conditions) {
    if (!EvalConditionAt(attributes, c, groups, depth)) return false;
  }
  return true;
}

// Keys are joined by "and": {} matches every document, and the first failing key ends the walk.
// Paths resolve against the attributes passed in, which under $elemMatch is a single element.
bool EvalConditionAt(const Json& attributes, const Json& condition, const Json& savedGroups, int depth) {
  if (!condition.is_object() || TooDeep(depth)) return false;
  for (const auto& [key, value] : condition.items()) {
    if (key == "$or") {
      if (!AnyOf(attributes, value, savedGroups, depth + 1)) return false;
    } else if (key == "$nor") {
      // AnyOf is true for an empty list, so without these checks an empty $nor would fail the
      // condition.
      if (value.is_array() && !value.empty() && AnyOf(attributes, value, savedGroups, depth + 1)) return false;
    } else if (key == "$and") {
      if (!EveryOf(attributes, value, savedGroups, depth + 1)) return false;
    } else if (key == "$not") {
      if (TooDeep(depth + 1) || EvalConditionAt(attributes, value, savedGroups, depth + 1)) return false;
    } else if (!EvalValue(value, AttributePath(attributes, key), savedGroups, depth + 1)) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Clears the flag on both sides of the walk, so evaluations on the same thread do not affect each
// other. The cut overrides the result because a $nor above it can turn the cut's false into a
// match.
bool EvalCondition(const Json& attributes, const Json& condition, const Json& savedGroups) {
  gTooDeep = false;
  const bool matched = EvalConditionAt(attributes, condition, savedGroups, 0);
  const bool cut = gTooDeep;
  gTooDeep = false;
  return matched && !cut;
}

}  // namespace engine::sdk::featureflags

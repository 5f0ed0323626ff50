#pragma once
// The classes content can name. The game's libraries register theirs when linked whole (see
// CMakeLists.txt); this is the one place to call explicit registrations once they exist.

namespace fuzzing {

inline void RegisterGameTypes() {}

}  // namespace fuzzing

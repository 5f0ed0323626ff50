#include "traffic/movement/adaptive_job_mode.h"

#include <algorithm>

namespace traffic::movement {

using engine::jobs::JobMode;
using engine::jobs::JobSystem;

JobMode AdaptiveJobMode::Next(std::size_t slots) {
  if (JobSystem::Mode() != JobMode::Auto) return JobSystem::Mode();
  if (!JobSystem::RunsParallel(slots, JobMode::Auto)) return JobMode::Serial;
  if (_probeLeft > 0) return _probeMode;
  if (_serial < 0 || _parallel < 0 || ++_sinceProbe >= _interval) {
    // Try the other form for a few steps in a row: the first parallel run of a burst pays for
    // waking the workers, the last one shows what staying parallel would cost.
    _sinceProbe = 0;
    _probeMode = _serial < 0     ? JobMode::Serial
                 : _parallel < 0 ? JobMode::Parallel
                                 : (Faster() == JobMode::Parallel ? JobMode::Serial : JobMode::Parallel);
    _probeLeft = ProbeBurst;
    return _probeMode;
  }
  return Faster();
}

JobMode AdaptiveJobMode::Faster() const { return _parallel < _serial ? JobMode::Parallel : JobMode::Serial; }

void AdaptiveJobMode::Record(JobMode used, double seconds) {
  double& estimate = used == JobMode::Parallel ? _parallel : _serial;
  if (_probeLeft > 0 && used == _probeMode) {
    if (--_probeLeft > 0) return;
    const bool known = _serial >= 0 && _parallel >= 0;
    const JobMode before = known ? Faster() : used;
    estimate = seconds;
    // A probe that changes nothing makes the next one wait twice as long.
    if (known && _serial >= 0 && _parallel >= 0 && Faster() == before)
      _interval = std::min(_interval * 2, MaxProbeInterval);
    else _interval = ProbeInterval;
    return;
  }
  estimate = estimate < 0 ? seconds : estimate + (seconds - estimate) * 0.25;
}

}  // namespace traffic::movement

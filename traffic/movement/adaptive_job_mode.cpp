#include "traffic/movement/adaptive_job_mode.h"

namespace traffic::movement {

using engine::jobs::JobMode;
using engine::jobs::JobSystem;

JobMode AdaptiveJobMode::Next(std::size_t slots) {
  if (JobSystem::Mode() != JobMode::Auto) return JobSystem::Mode();
  if (!JobSystem::RunsParallel(slots, JobMode::Auto)) return JobMode::Serial;
  if (_serial < 0) return JobMode::Serial;
  if (_parallel < 0) return JobMode::Parallel;
  const JobMode faster = _parallel < _serial ? JobMode::Parallel : JobMode::Serial;
  if (++_sinceProbe >= ProbeInterval) {
    _sinceProbe = 0;
    return faster == JobMode::Parallel ? JobMode::Serial : JobMode::Parallel;
  }
  return faster;
}

void AdaptiveJobMode::Record(JobMode used, double seconds) {
  double& estimate = used == JobMode::Parallel ? _parallel : _serial;
  estimate = estimate < 0 ? seconds : estimate + (seconds - estimate) * 0.25;
}

}  // namespace traffic::movement

#pragma once
#include <cstddef>

#include "engine/jobs/job_system.h"

namespace traffic::movement {

// Picks inline or parallel for a job that runs every step, by what each has cost lately: on a
// busy machine, or after an idle gap that lets the workers sleep, the parallel run can cost
// more than the inline one, and then the job stays inline. Below the job system's threshold
// the job is always inline. The other form is tried again for a few steps now and then, so a
// change of conditions is noticed.
class AdaptiveJobMode {
 public:
  // The form for the next run of a job of this many slots.
  [[nodiscard]] engine::jobs::JobMode Next(std::size_t slots);
  // What the run in that form took.
  void Record(engine::jobs::JobMode used, double seconds);

  [[nodiscard]] double SerialEstimate() const { return _serial; }
  [[nodiscard]] double ParallelEstimate() const { return _parallel; }

  static constexpr int ProbeInterval = 64;
  static constexpr int MaxProbeInterval = 1024;
  static constexpr int ProbeBurst = 4;

 private:
  [[nodiscard]] engine::jobs::JobMode Faster() const;

  double _serial = -1;
  double _parallel = -1;
  int _sinceProbe = 0;
  int _probeLeft = 0;
  int _interval = ProbeInterval;
  engine::jobs::JobMode _probeMode = engine::jobs::JobMode::Serial;
};

}  // namespace traffic::movement

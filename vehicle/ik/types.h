#pragma once

namespace vehicle::ik {

// Makes the driver figure's components known to content files.
void RegisterIKTypes();

}  // namespace vehicle::ik

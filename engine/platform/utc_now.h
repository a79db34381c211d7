// UtcNow: the wall-clock time as an ISO 8601 UTC stamp ("2024-05-01T10:00:00Z"), for the records the
// desktop services write (analytics lines, achievement unlock dates).
#pragma once

#include <string>

namespace engine::platform {

std::string UtcNow();

}  // namespace engine::platform

// Every part of the program that plugs into the running game, in the order they are wired.
#pragma once

#include <memory>
#include <vector>

#include "ui/app_parts.h"

namespace zephron::app {

std::vector<std::shared_ptr<void>> WireParts(ui::AppParts& parts);

}  // namespace zephron::app

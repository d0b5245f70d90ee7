// Wiring of the personal records part into the running game.
#include "app_parts.h"

namespace zephron::ui {

std::shared_ptr<void> WirePersonalRecords(AppParts& /*parts*/) {
    return nullptr;
}

}  // namespace zephron::ui

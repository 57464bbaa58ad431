/*
 * Scopes nest over one variable, each saving the step it found.
 */
#include "services/location.h"

#include <exception>

namespace kuwake::services {
namespace {
Location current = Location::kStartUp;
}

Location currentLocation() { return current; }

LocationStep::LocationStep(Location step)
    : previous_(current), exceptionsAtStart_(std::uncaught_exceptions()) {
  current = step;
}

void LocationStep::moveTo(Location step) { current = step; }

LocationStep::~LocationStep() {
  // A higher count means this scope is unwinding; comparing counts, not testing for zero, also
  // suits steps begun during another failure's unwinding.
  if (std::uncaught_exceptions() == exceptionsAtStart_) current = previous_;
}

}  // namespace kuwake::services

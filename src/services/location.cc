#include "services/location.h"

namespace kuwake::services {
namespace {
Location current = Location::kStartUp;
}

void enterLocation(Location location) { current = location; }
Location currentLocation() { return current; }

}  // namespace kuwake::services

#include "services/location.h"

#include <gtest/gtest.h>

#include "services/failure.h"

namespace kuwake::services {
namespace {

TEST(LocationStep, PutsBackTheStepItInterruptedOnANormalEnd) {
  const Location before = currentLocation();
  {
    LocationStep outer(Location::kListReading);
    {
      LocationStep inner(Location::kOpenSource);
      inner.moveTo(Location::kRecordLoop);
      EXPECT_EQ(currentLocation(), Location::kRecordLoop);
    }
    EXPECT_EQ(currentLocation(), Location::kListReading);
  }
  EXPECT_EQ(currentLocation(), before);
}

// What reports a failure after the unwinding (an internal fault, a lack of memory) must
// still see the step it arose in.
TEST(LocationStep, KeepsItsStepWhileAFailureTravels) {
  try {
    LocationStep outer(Location::kListReading);
    LocationStep inner(Location::kRecordLoop);
    throw Failure::fatal(error::kNoMemory);
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.location(), Location::kRecordLoop);
    EXPECT_EQ(currentLocation(), Location::kRecordLoop);
  }
  // A later step starts afresh and ends as usual.
  {
    LocationStep next(Location::kCloseReport);
    EXPECT_EQ(currentLocation(), Location::kCloseReport);
  }
  EXPECT_EQ(currentLocation(), Location::kRecordLoop);
}

}  // namespace
}  // namespace kuwake::services

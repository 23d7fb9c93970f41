// The histogram and the plot window at a desktop scale of 1.25, as many
// laptops are set.

#include <QByteArray>
#include <QtGlobal>

namespace {
constexpr double kExpectedRatio = 1.25;
// Before the application reads it.
[[maybe_unused]] const bool kScreen = qputenv("QN_TEST_SCREEN", "1366x768@1.25");
}  // namespace

#include "qt/PlotWindowsPixelRatio.h"

// The histogram and the plot window at twice the logical pixels, as on a 4K screen at scale 2.

#include <QByteArray>
#include <QtGlobal>

namespace {
constexpr double kExpectedRatio = 2.0;
// Before the application reads it.
[[maybe_unused]] const bool kScreen = qputenv("QN_TEST_SCREEN", "3840x2160@2");
}  // namespace

#include "qt/PlotWindowsPixelRatio.h"

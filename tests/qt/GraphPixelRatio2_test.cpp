// The graph window at twice the logical pixels, as on a high-density screen.

#include <QByteArray>
#include <QtGlobal>

namespace {
constexpr double kExpectedRatio = 2.0;
// Before the application reads it.
[[maybe_unused]] const bool kScaled = qputenv("QT_SCALE_FACTOR", "2");
}  // namespace

#include "qt/GraphPixelRatio.h"

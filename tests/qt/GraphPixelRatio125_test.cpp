// The graph window at a desktop scale of 1.25, as many laptops are set.

#include <QByteArray>
#include <QtGlobal>

namespace {
constexpr double kExpectedRatio = 1.25;
// Before the application reads it.
[[maybe_unused]] const bool kScaled = qputenv("QT_SCALE_FACTOR", "1.25");
}  // namespace

#include "qt/GraphPixelRatio.h"

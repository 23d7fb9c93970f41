#pragma once
// How many decimals the labels of a value axis carry.

namespace qn {

// The fewest decimals (0 and up) that write first, first + spacing,
// first + 2 spacing ... each as its own value, so that neighbouring labels
// differ and none is rounded off its tick. A spacing that is not positive
// and finite gives 0.
int LabelDecimals(double first, double spacing);

}  // namespace qn

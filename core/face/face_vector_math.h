#pragma once

#include <vector>

namespace tessaly::core {

// Probabilities of the scores, stable for large values; empty for none.
std::vector<double> calculateSoftmax(const std::vector<double>& values);
// The values divided by their Euclidean length; all zeros stay zeros.
std::vector<float> l2Normalize(const std::vector<double>& values);

} // namespace tessaly::core

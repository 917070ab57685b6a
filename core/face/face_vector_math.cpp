/*
 * Turns scores into probabilities and scales vectors to unit length, each into a new vector.
 */
#include "core/face/face_vector_math.h"

#include <algorithm>
#include <cmath>

namespace tessaly::core {

std::vector<double> calculateSoftmax(const std::vector<double>& values)
{
    if (values.empty())
        return {};
    // Taking off the largest score keeps the exponents at 0 or below, so exp cannot overflow: 1000
    // and 1000 become 1 and 1, then 0.5 each.
    const double largest = *std::max_element(values.begin(), values.end());
    std::vector<double> result;
    result.reserve(values.size());
    double sum = 0;
    for (const double value : values) {
        result.push_back(std::exp(value - largest));
        sum += result.back();
    }
    for (double& value : result)
        value /= sum;
    return result;
}

std::vector<float> l2Normalize(const std::vector<double>& values)
{
    double squares = 0;
    for (const double value : values)
        squares += value * value;
    const double norm = std::sqrt(squares);
    std::vector<float> result(values.size(), 0.0F);
    // Dividing by a zero length would give NaN.
    if (norm == 0)
        return result;
    for (std::size_t i = 0; i < values.size(); ++i)
        result[i] = float(values[i] / norm);
    return result;
}

} // namespace tessaly::core

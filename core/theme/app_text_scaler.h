#pragma once

#include <QHashFunctions>

namespace tessaly::core {

// Scales text by the platform's factor times the user's font size scale.
class AppTextScaler {
public:
    AppTextScaler(double baseFactor = 1.0, double factor = 1.0) : base_(baseFactor), factor_(factor) {}

    double scale(double fontSize) const { return fontSize * base_ * factor_; }
    double textScaleFactor() const { return scale(14) / 14; }
    double baseFactor() const { return base_; }
    double factor() const { return factor_; }

    bool operator==(const AppTextScaler&) const = default;

private:
    double base_;
    double factor_;
};

inline size_t qHash(const AppTextScaler& s, size_t seed = 0)
{
    return qHashMulti(seed, s.baseFactor(), s.factor());
}

} // namespace tessaly::core

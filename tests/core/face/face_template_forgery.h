#pragma once

// An honest colleague, a stranger and many noisy photos of the colleague,
// to see who the matcher names.
#include "core/face/face_templates.h"
#include "core/face/face_vector_math.h"

#include <random>
#include <vector>

namespace tessaly::core {

inline FaceVector scaledFaceVector(const FaceVector& vector, double factor)
{
    FaceVector result;
    result.reserve(vector.size());
    for (const float value : vector)
        result.push_back(float(value * factor));
    return result;
}

struct ForgeryScene {
    // Unit vectors as the recogniser writes them.
    FaceVector colleague;
    FaceVector stranger;
    // The colleague's face in 1,000 photos, each a little different.
    std::vector<FaceVector> faces;

    static ForgeryScene make(unsigned seed)
    {
        std::mt19937 random(seed);
        std::normal_distribution<double> normal;
        const auto direction = [&](const std::vector<double>& around, double spread) {
            std::vector<double> values(128);
            for (std::size_t i = 0; i < values.size(); ++i)
                values[i] = (around.empty() ? 0.0 : around[i]) + spread * normal(random);
            return values;
        };
        const std::vector<double> face = direction({}, 1);
        ForgeryScene scene{l2Normalize(face), l2Normalize(direction({}, 1)), {}};
        // About 0.78 alike to the colleague's template.
        const std::vector<double> unit(scene.colleague.begin(), scene.colleague.end());
        for (int photo = 0; photo < 1000; ++photo)
            scene.faces.push_back(l2Normalize(direction(unit, 0.07)));
        return scene;
    }

    // In how many of the photos the directory names the user.
    int winsOf(const QString& userId, const FaceDirectory& directory) const
    {
        int wins = 0;
        for (const FaceVector& face : faces) {
            const std::optional<FaceMatch> match = bestFaceMatch(face, directory);
            wins += match && match->userId == userId ? 1 : 0;
        }
        return wins;
    }
};

} // namespace tessaly::core

/*
 * Converts face vectors to nested QVariant lists and back; the way out copies whatever it is
 * given, while the way in checks each length and number and rejects the whole list at the first
 * bad entry.
 */
#include "core/face/face_template_list.h"

#include <cmath>

namespace tessaly::core {
namespace {

constexpr int kFaceVectorSize = 128;

} // namespace

QVariantList faceTemplateList(const std::vector<FaceVector>& templates)
{
    QVariantList list;
    list.reserve(qsizetype(templates.size()));
    for (const FaceVector& vector : templates) {
        QVariantList values;
        values.reserve(qsizetype(vector.size()));
        for (const float value : vector)
            values.append(double(value));
        // The explicit QVariant keeps the values together as one nested element; appending the
        // list itself would splice its numbers into the outer list.
        list.append(QVariant(values));
    }
    return list;
}

std::optional<std::vector<FaceVector>> faceTemplatesOfList(const QVariant& list)
{
    std::vector<FaceVector> templates;
    // A variant that converts to no list reads as an empty one, which yields an empty set of
    // templates.
    for (const QVariant& entry : list.toList()) {
        const QVariantList values = entry.toList();
        if (values.size() != kFaceVectorSize)
            return std::nullopt;
        FaceVector vector;
        vector.reserve(kFaceVectorSize);
        for (const QVariant& value : values) {
            bool number = false;
            const double parsed = value.toDouble(&number);
            if (!number || !std::isfinite(parsed))
                return std::nullopt;
            vector.push_back(float(parsed));
        }
        templates.push_back(std::move(vector));
    }
    return templates;
}

} // namespace tessaly::core

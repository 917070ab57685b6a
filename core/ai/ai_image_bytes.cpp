/*
 * Compares leading bytes with image signatures; under 8 bytes fails, and WEBP needs 12 because its
 * tag starts at offset 8.
 */
#include "core/ai/ai_image_bytes.h"

namespace tessaly::core {

bool isValidImageBytes(const QByteArray& bytes)
{
    if (bytes.size() < 8)
        return false;
    if (bytes.startsWith("\xFF\xD8\xFF") || bytes.startsWith("\x89PNG"))
        return true;
    return bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP";
}

} // namespace tessaly::core

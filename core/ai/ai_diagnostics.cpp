/*
 * Rethrows the error to learn its type: JSON exceptions give their numeric id, such as 101 for a
 * syntax error, others go to errorText.
 */
#include "core/ai/ai_diagnostics.h"

#include "core/utils/error_type_name.h"

#include <nlohmann/json.hpp>

namespace tessaly::core {

QString aiErrorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const nlohmann::json::exception& jsonError) {
        return QStringLiteral("JSON error ") + QString::number(jsonError.id);
    } catch (...) {
        return errorText(error);
    }
}

} // namespace tessaly::core

/*
 * Turns a stored exception into text, with a fixed phrase for types outside std::exception and an
 * empty string for a null pointer.
 */
#include "core/matrix/matrix_service_error.h"

namespace tessaly::core {

QString errorText(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return QString::fromUtf8(caught.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
    return {};
}

} // namespace tessaly::core

/*
 * Rethrows a stored exception to learn its type and choose its text. The two call errors are
 * caught before std::exception, their base; a null pointer or a foreign exception type gives an
 * empty string.
 */
#include "core/voip/call_errors.h"

namespace tessaly::core {

QString callErrorText(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const CallError& refusal) {
        return QStringLiteral("Exception: ") + QString::fromUtf8(refusal.what());
    } catch (const CallStateError& overtaken) {
        return QStringLiteral("Bad state: ") + QString::fromUtf8(overtaken.what());
    } catch (const std::exception& other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
    }
    return {};
}

} // namespace tessaly::core

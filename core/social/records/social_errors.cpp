/*
 * Gives social errors their texts. The constructor and toString() both go through textForm(), so
 * what() holds the same text as toString(), in UTF-8.
 */
#include "core/social/records/social_errors.h"

namespace tessaly::core {
namespace {

const char* codeName(SocialDeletionErrorCode code)
{
    switch (code) {
    case SocialDeletionErrorCode::unauthenticated: return "unauthenticated";
    case SocialDeletionErrorCode::forbidden: return "forbidden";
    case SocialDeletionErrorCode::roomNotFound: return "roomNotFound";
    case SocialDeletionErrorCode::eventNotFound: return "eventNotFound";
    case SocialDeletionErrorCode::networkError: return "networkError";
    case SocialDeletionErrorCode::unknown: return "unknown";
    }
    // Reached only by a value outside the enumeration, which then reads as unknown.
    return "unknown";
}

QString textForm(SocialDeletionErrorCode code, const QString& message)
{
    return QStringLiteral("SocialDeletionException(") + socialDeletionErrorCodeText(code) + QStringLiteral("): ")
           + message;
}

} // namespace

QString socialDeletionErrorCodeText(SocialDeletionErrorCode code)
{
    return QStringLiteral("SocialDeletionErrorCode.") + QLatin1String(codeName(code));
}

// The base class is initialised first, so textForm() reads the message before it is moved into
// message_. Moving it any earlier would leave what() without its text.
SocialDeletionException::SocialDeletionException(SocialDeletionErrorCode code, QString message,
                                                 std::exception_ptr cause)
    : std::runtime_error(textForm(code, message).toStdString()), code_(code), message_(std::move(message)),
      cause_(std::move(cause))
{
}

QString SocialDeletionException::toString() const
{
    return textForm(code_, message_);
}

// Passes no cause, so cause() is null here. The code is unauthenticated, which lets callers tell
// this refusal from others without comparing the message.
SocialDeletionException notSignedInError()
{
    return SocialDeletionException(SocialDeletionErrorCode::unauthenticated,
                                   QStringLiteral("Người dùng chưa đăng nhập Matrix."));
}

} // namespace tessaly::core

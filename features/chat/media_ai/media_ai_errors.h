#pragma once

#include <QString>
#include <QtGlobal>
#include <stdexcept>

namespace tessaly::features::chat {

// A media AI request that ended before or at the AI provider; what() is the user's text.
class MediaAiException : public std::runtime_error {
public:
    explicit MediaAiException(const QString& message) : std::runtime_error(message.toStdString()) {}
};

class MediaAiConsentRequiredException : public MediaAiException {
public:
    MediaAiConsentRequiredException();
};

class MediaAiPayloadTooLargeException : public MediaAiException {
public:
    MediaAiPayloadTooLargeException(qint64 limitBytes, qint64 actualBytes);

    qint64 limitBytes() const { return limitBytes_; }
    qint64 actualBytes() const { return actualBytes_; }

private:
    qint64 limitBytes_;
    qint64 actualBytes_;
};

class MediaAiQuotaException : public MediaAiException {
public:
    MediaAiQuotaException();
};

// No AI client is registered in this build.
class MediaAiUnavailableException : public MediaAiException {
public:
    MediaAiUnavailableException();
};

// The action's input would not reach the AI for this kind of file.
class MediaAiActionNotOfferedException : public MediaAiException {
public:
    MediaAiActionNotOfferedException();
};

} // namespace tessaly::features::chat

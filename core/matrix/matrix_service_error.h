/*
 * Carries a bare message, an optional code and the exception behind it, next to the prefixed text
 * that what() returns.
 */
#pragma once

#include <QString>
#include <exception>
#include <optional>
#include <stdexcept>

namespace tessaly::core {

// What the session layer raises; its text form is "MatrixServiceError: " + message.
class MatrixServiceError : public std::runtime_error {
public:
    explicit MatrixServiceError(const QString& message, std::optional<QString> code = std::nullopt,
                                std::exception_ptr cause = nullptr)
        : std::runtime_error(("MatrixServiceError: " + message).toStdString())
        , message_(message)
        , code_(std::move(code))
        , cause_(std::move(cause))
    {
    }
    // Has no prefix, unlike what(), so building a new error from what() would repeat the prefix.
    const QString& message() const noexcept { return message_; }
    const std::optional<QString>& code() const noexcept { return code_; }
    const std::exception_ptr& cause() const noexcept { return cause_; }

private:
    QString message_;
    std::optional<QString> code_;
    // Null when the error did not start from another exception.
    std::exception_ptr cause_;
};

} // namespace tessaly::core

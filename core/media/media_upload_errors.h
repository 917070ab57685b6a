#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

namespace tessaly::core {

// A value handed to the upload pipeline that it refuses; names the argument.
class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(QString name, const QString& message, std::optional<qint64> invalidValue = std::nullopt)
        : std::invalid_argument(message.toStdString()), name_(std::move(name)), invalidValue_(invalidValue)
    {
    }

    const QString& name() const { return name_; }
    QString message() const { return QString::fromStdString(what()); }
    const std::optional<qint64>& invalidValue() const { return invalidValue_; }

private:
    QString name_;
    std::optional<qint64> invalidValue_;
};

// An operation that the current stage of a job does not allow.
class StateError : public std::logic_error {
public:
    explicit StateError(const QString& message) : std::logic_error(message.toStdString()) {}

    QString message() const { return QString::fromStdString(what()); }
};

} // namespace tessaly::core

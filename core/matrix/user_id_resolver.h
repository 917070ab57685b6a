#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace tessaly::core {

// Settable answer to "who is signed in" for stores that key their data by user.
class UserIdResolver {
public:
    using Function = std::function<QString()>;
    void set(Function resolve) { resolve_ = std::move(resolve); }
    std::optional<QString> current() const
    {
        if (!resolve_)
            return std::nullopt;
        const QString id = resolve_().trimmed();
        return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    }

private:
    Function resolve_;
};

} // namespace tessaly::core

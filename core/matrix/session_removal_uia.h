#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessaly::core {

// Signs other devices out, answering the homeserver's auth challenges with
// the account password or its fallback page. One run at a time per screen.
class SessionRemovalUia {
public:
    using Confirm = std::function<QCoro::Task<bool>()>;
    // Given the fallback page of a stage; true once the user finished it.
    using OpenFallback = std::function<QCoro::Task<bool>(QUrl)>;
    // Whether the calling screen still wants the result.
    using IsActive = std::function<bool()>;
    using PromptPassword = std::function<QCoro::Task<std::optional<QString>>()>;
    // Raises platform::matrix::MatrixError for Matrix error answers.
    using DeleteDevices =
        std::function<QCoro::Task<std::optional<int>>(QStringList, std::optional<nlohmann::ordered_json>)>;

    static constexpr int maxAttempts = 16;

    // Nothing when the user declined, the screen went away or a run is going.
    QCoro::Task<std::optional<int>> run(Confirm confirm, OpenFallback openFallback, QUrl homeserver,
                                        IsActive isActive, PromptPassword promptPassword, bool preferSso,
                                        DeleteDevices deleteDevices, QStringList deviceIds, QString userId);

private:
    bool running_ = false;
};

} // namespace tessaly::core

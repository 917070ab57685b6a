#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QString>

namespace tessaly::core {

// The company social network kept in the users' own Matrix accounts.
class MatrixSocialService {
public:
    static MatrixSocialService& instance();

    // Re-publishes the user's public wall at most every ten minutes, online only.
    QCoro::Task<void> autoSyncMyPublicWall();

private:
    bool running_ = false;
    QHash<QString, QDateTime> lastRun_;
};

} // namespace tessaly::core

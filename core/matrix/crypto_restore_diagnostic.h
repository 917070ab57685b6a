#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessaly::core {

// Picks the Olm account a restored client continues with.
class CryptoRestoreDiagnostic {
public:
    using Fallback = std::function<QCoro::Task<std::optional<QString>>()>;

    // The client record's "olm_account" when it has one, else the fallback's.
    static QCoro::Task<std::optional<QString>> selectAccount(std::optional<nlohmann::ordered_json> clientRecord,
                                                             Fallback fallback)
    {
        if (clientRecord) {
            const auto it = clientRecord->find("olm_account");
            if (it != clientRecord->end() && it->is_string())
                co_return QString::fromStdString(it->get<std::string>());
        }
        co_return co_await fallback();
    }
};

} // namespace tessaly::core

#pragma once

#include "shared/widgets/feedback/snack_bar_messenger.h"
#include "tests/features/settings/account_screen_fixture.h"

#include <nlohmann/json.hpp>

namespace tessaly::testing {

// A settings page of the signed-in app, with what the devserver holds of the
// account read back apart from the app's own client.
class SettingsPageTest : public AccountScreenTest {
protected:
    using Json = nlohmann::json;

    // Pushes the page and returns its controller.
    template <class Controller>
    Controller* open(const QString& route, const QString& screen, const QString& controller)
    {
        navigate(route, true);
        EXPECT_EQ(page()->objectName(), screen);
        return child<Controller>(controller);
    }

    // A click on the switch of a switch row.
    void toggle(const QString& row) { click(row + QStringLiteral("_switch")); }
    bool checked(const QString& row) const { return child(row + QStringLiteral("_switch"))->property("checked").toBool(); }
    bool enabled(const QString& row) const { return child<QQuickItem>(row + QStringLiteral("_switch"))->isEnabled(); }
    QString subtitle(const QString& row) const { return text(row + QStringLiteral("_subtitle")); }

    // A real click on an item of a sheet or dialog, which must lie inside the window.
    void clickPopupItem(const QString& name)
    {
        settle();
        view_.window().grabWindow();
        QQuickItem* item = view_.findItem(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        ASSERT_TRUE(item->isVisible()) << name.toStdString();
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        ASSERT_TRUE(QRectF(QPointF(), QSizeF(view_.window().size())).contains(centre)) << name.toStdString();
        QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, centre.toPoint());
        settle();
    }

    widgets::SnackBarMessenger* messenger() const { return qobject_cast<widgets::SnackBarMessenger*>(snackBars()); }
    bool awaitSnackBar(const QString& message)
    {
        return waitUntil(messenger(), &widgets::SnackBarMessenger::currentChanged,
                         [&] { return snackBarMessage() == message; });
    }

    // The account's data of that type at the devserver; null when it has none.
    Json serverAccountData(const QString& type)
    {
        return serverGet(QStringLiteral("/_matrix/client/v3/user/") + QString::fromUtf8(QUrl::toPercentEncoding(*service().userId()))
                         + QStringLiteral("/account_data/") + type);
    }
    // Until the account data of that type holds the key with the value.
    bool serverHolds(const QString& type, const std::string& key, const Json& value)
    {
        return retryUntil(messenger(), &widgets::SnackBarMessenger::currentChanged, [&] {
            const Json data = serverAccountData(type);
            return data.is_object() && data.contains(key) && data[key] == value;
        }, std::chrono::milliseconds(100));
    }
    Json serverPushRuleActions(const QString& ruleId)
    {
        return serverGet(QStringLiteral("/_matrix/client/v3/pushrules/global/override/") + ruleId + QStringLiteral("/actions"));
    }

    Json serverGet(const QString& path)
    {
        auto get = [](QUrl url, QByteArray token) -> QCoro::Task<Json> {
            QNetworkAccessManager network;
            QNetworkRequest request(url);
            request.setRawHeader("Authorization", "Bearer " + token);
            std::unique_ptr<QNetworkReply> reply(network.get(request));
            co_await qCoro(reply.get()).waitForFinished();
            if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
                co_return Json();
            co_return Json::parse(reply->readAll().toStdString(), nullptr, false);
        };
        QUrl url = server_.url();
        url.setPath(path, QUrl::TolerantMode);
        const QByteArray token = QByteArray::fromStdString(service().client().accessToken().value_or(std::string()));
        return awaitTask(get(url, token));
    }
};

} // namespace tessaly::testing

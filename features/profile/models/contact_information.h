#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <utility>

namespace tessaly::features::profile {

using ContactMap = QHash<QString, QString>;

// What a profile screen resolves a person's contact details from.
struct ContactSources {
    // The screen's last load: the service map overlaid with the server's extended profile.
    ContactMap loaded;
    // The social service's contact map of the user at resolution time.
    ContactMap service;
    QString serviceBio;
    QString serviceWorkStatus;
    // Where a user id without a server part lives.
    QString defaultHomeserverHost;
};

// Texts under fixed keys in a fixed order; every key is present.
class ContactRecord {
public:
    QString value(const QString& key) const;
    QStringList keys() const;
    QVariantMap toVariantMap() const;
    void append(QString key, QString value) { entries_.append({std::move(key), std::move(value)}); }

private:
    QList<std::pair<QString, QString>> entries_;
};

// The trimmed loaded value if non-blank, else the trimmed service value if
// non-blank, else the trimmed fallback.
QString pick(const ContactSources& sources, const QString& key, const QString& fallback = {});

// The own profile's record of 26 keys; an empty user id reads no service.
ContactRecord resolveOwnContactRecord(const ContactSources& sources, const QString& displayName,
                                      const QString& userId);
// The wall's corporate identity of 17 keys; "department" holds "Chưa cập nhật" when empty.
ContactRecord resolveCorporateIdentity(const ContactSources& sources, const QString& displayName);

// A QML map's values as texts.
ContactMap contactMapOf(const QVariantMap& map);

// The service's part of the sources for that user (none for an empty id),
// over the screen's loaded map.
ContactSources readContactSources(ContactMap loaded, const QString& userId);

} // namespace tessaly::features::profile

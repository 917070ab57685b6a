#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace tessaly::core {

// One row of the deployment's rewrites of legacy wording in stored posts.
struct LegacyPhraseRewrite {
    QString oldPhrase;
    QString newPhrase;
    bool inContent = false;
    bool inHashtags = false;
    bool inAuthorName = false;

    // A JSON list of {"old", "new", "fields"}, the fields among "content", "hashtags" and "author_name";
    // anything else reads as no rows.
    static QList<LegacyPhraseRewrite> parseList(const QByteArray& json);
};

// The deployment's settings of the social network, read from the environment.
struct SocialNetworkSettings {
    // The server name of aliases and user ids before sign-in, when no id gives one.
    QString defaultHomeserverDomain;
    // The organisation's shared company feed of old; empty when it has none.
    QString legacyFeedRoomId;
    // Old wording of stored posts and what they say instead; rows whose phrase holds another row's come first.
    QList<LegacyPhraseRewrite> legacyPhraseRewrites;

    // TESSALY_SOCIAL_DEFAULT_HOMESERVER_DOMAIN (else the organisation domain),
    // TESSALY_SOCIAL_LEGACY_FEED_ROOM_ID and TESSALY_SOCIAL_LEGACY_PHRASE_REWRITES.
    static SocialNetworkSettings deployed();

    // The settings in force: the deployed ones until a caller sets others.
    static const SocialNetworkSettings& current();
    static void setCurrent(SocialNetworkSettings settings);
};

} // namespace tessaly::core

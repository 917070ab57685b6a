#pragma once

#include "core/rooms/timeline/timeline_message.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <vector>

namespace tessaly::features::chat {

// One of eight name colours, the same for a name everywhere; 2 stands for
// the theme's primary colour.
int senderColorIndex(const QString& displayName);

bool isHeartReaction(const QString& key);

// A well-formed http(s) address with a host: the only links a bubble opens.
bool isWebAddress(const QUrl& url);

// One chip under a bubble, in the order the reactions were first seen.
struct ReactionChip {
    QString key;
    int count = 0;
    bool mine = false;
    bool heart = false;
    QStringList names;
    QString tooltip;

    bool operator==(const ReactionChip&) const = default;
};
std::vector<ReactionChip> reactionChips(const core::TimelineMessage& message);

// The quoted message's line in a reply quote.
QString replyQuoteText(const core::TimelineMessage& message);

// "1500.0 KB"; empty without a size.
QString fileSizeText(std::optional<qint64> bytes);

// "5.0 MB" for a film's card; empty without a size.
QString videoSizeText(std::optional<qint64> bytes);

// The caption under a picture, film or file: the body unless it only names the file.
std::optional<QString> mediaCaption(const core::TimelineMessage& message);

// A shared location: its title, and where a tap goes. No card (the body
// stays text) without coordinates or a well-formed web address.
struct LocationCard {
    QString title;
    // "Toạ độ: 21.0285, 105.8542 • Mở bản đồ"; empty without coordinates.
    QString coordinatesText;
    QUrl link;

    bool operator==(const LocationCard&) const = default;
};
// mapSearchBase is the map service's address, such as "https://maps.example".
std::optional<LocationCard> locationCard(const QString& body, const QUrl& mapSearchBase);
// The map service named by TESSALY_MAP_SEARCH_URL (http or https), else the default one.
QUrl mapSearchBaseUrl();

// A file another member passes on as text. Only media the homeserver holds
// (an mxc:// address) make a card; the forwarder is the sender's own claim.
struct ForwardedFileCard {
    QString claimedForwarder;
    QString fileName;
    QString mediaUrl;

    bool operator==(const ForwardedFileCard&) const = default;
};
std::optional<ForwardedFileCard> forwardedFileCard(const QString& body);


struct MessageRowFrame;

// What one bubble draws besides the frame, worked out once per row.
struct BubbleContent {
    // "redacted", "undecryptable", "image", "video", "audio", "location",
    // "file", "poll", "task", "forwardedFile" or "text".
    QString kind;
    std::optional<LocationCard> location;
    std::optional<ForwardedFileCard> forwarded;
    std::optional<QString> caption;
    std::vector<ReactionChip> reactions;
    int senderColor = 0;
    // A tap on the bubble selects it.
    bool tapSelects = false;
    // An own text that talks about a task or an appointment.
    bool taskIntent = false;

    bool operator==(const BubbleContent&) const = default;
};
BubbleContent bubbleContent(const core::TimelineMessage& message, const MessageRowFrame& frame, const QUrl& mapSearchBase);

} // namespace tessaly::features::chat

#pragma once

#include <QString>

namespace tessaly::core {

struct RoomInfo;

enum class RoomTitleSource { explicitName, directPeer, canonicalAlias, heroes, fallback };

struct RoomTitle {
    QString title;
    RoomTitleSource source = RoomTitleSource::fallback;
};

class RoomTitleResolver {
public:
    RoomTitleResolver() = delete;

    // The explicit name, the direct peer, the canonical alias, the heroes,
    // else the group fallback.
    static RoomTitle resolve(const RoomInfo& info);
};

} // namespace tessaly::core

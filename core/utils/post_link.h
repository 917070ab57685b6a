#pragma once

#include <QString>

namespace tessaly::core {

// A post id as one path segment: the characters a segment may hold stay
// ("$abc:hs1" is unchanged), everything else is percent-encoded, so "/",
// "?", "#", "%" and spaces can never move the address elsewhere.
QString encodePostIdSegment(const QString& postId);

// The in-app location of a post's detail screen, "/posts/" and the encoded id.
QString postRoutePath(const QString& postId);

// TESSALY_PUBLIC_WEB_URL, else https://orvex.example, without trailing "/":
// the organisation's public web front end.
QString publicWebBaseUrl();

// The public address of a post: the front end's base and the post's route path.
QString publicPostLink(const QString& postId, const QString& base = publicWebBaseUrl());

} // namespace tessaly::core

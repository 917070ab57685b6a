#pragma once

#include "core/veska/post_parts.h"
#include "features/social/utils/post_media_entry.h"
#include "features/social/utils/social_file_utils.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <functional>

namespace tessaly::features::social {

// What a post carries once its attachments are on the homeserver.
struct PostAttachmentUploadResult {
    // One download link per media entry, in order; a video's ends in "#video.mp4".
    QStringList mediaUrls;
    // "image" or "video", parallel to mediaUrls.
    QStringList mediaTypes;
    QList<core::SocialFileAttachment> fileAttachments;
};

// Which entries are videos: PostAttachmentIntake::isComposerVideo or isEditorVideo.
using PostVideoTest = std::function<bool(const PostMediaEntry&)>;

// Uploads a post's media, then its files, one after another. onStep(k, n)
// runs before the k-th of the n uploads (k from 1). An entry held by its
// path is measured again and read only right before its own upload; one
// that grew over the homeserver's limit is refused unread. Any failure ends
// the whole upload with a SocialUploadError: nothing else ever stands in for
// a file that did not upload. Signed out, its text is "Not logged in".
QCoro::Task<PostAttachmentUploadResult> uploadPostAttachments(QList<PostMediaEntry> media,
                                                              QList<SocialIncomingFile> files, PostVideoTest isVideo,
                                                              std::function<void(int k, int n)> onStep);

// The name a media entry is uploaded under: the last part of its path (or,
// in memory, of its name) split at "\" and "/"; else "video_<index>.mp4" or
// "image_<index>.png".
QString postMediaUploadName(const PostMediaEntry& entry, int index, bool video);
// A video's link with "#video.mp4" appended, unless it holds "#video" already.
QString postVideoLink(const QString& link);

} // namespace tessaly::features::social

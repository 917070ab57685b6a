/*
 * Sorts a post's file link by where it leads and acts on it. Web addresses go to the link
 * launcher; homeserver media are downloaded, saved and, if their content is of an openable type,
 * offered for opening. The bytes of an offer wait in the opener until openSaved uses them or
 * forgetSaved drops them. Both waiting steps run as coroutines that may outlive the opener, so
 * they check that it still exists before touching it again.
 */
#include "features/social/utils/social_file_link.h"

#include "core/matrix/matrix_service.h"
#include "core/social/actions/social_media_address.h"
#include "core/media/external_open.h"
#include "core/rooms/media/media_saver.h"
#include "core/services/guarded_zone.h"
#include "features/social/utils/social_file_utils.h"
#include "features/social/widgets/post_region_labels.h"
#include "platform/matrix/matrix_client.h"
#include "shared/widgets/rich_text/link_launcher.h"

#include <QMimeDatabase>
#include <QPointer>
#include <QUrl>

namespace tessaly::features::social {

using namespace Qt::StringLiterals;

SocialFileLinkTarget SocialFileLinkTarget::of(const QString& link)
{
    const QString trimmed = link.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Tested before the web case: a homeserver's media address is itself an http address and would
    // otherwise go to the browser instead of the download.
    if (const auto mxc = core::socialMediaMxc(trimmed))
        return {Kind::homeserverMedia, *mxc};
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Needs a host and refuses an address with a user name or password in front of it. The scheme
    // was lowered first, so "HTTPS" passes too.
    if (url.isValid() && (scheme == u"https" || scheme == u"http") && !url.host().isEmpty() && url.userInfo().isEmpty())
        return {Kind::web, url.toString(QUrl::FullyEncoded)};
    return {Kind::invalid, {}};
}

void SocialFileLinkOpener::setLanguageCode(const QString& code)
{
    if (code == languageCode_)
        return;
    languageCode_ = code;
    Q_EMIT languageCodeChanged();
}

void SocialFileLinkOpener::open(const QString& fileName, const QString& link)
{
    core::spawn(openLink(fileName, link));
}

// Both texts are taken by value, since a reference from the caller could dangle once the coroutine
// has suspended.
QCoro::Task<void> SocialFileLinkOpener::openLink(QString fileName, QString link)
{
    const SocialFileLinkTarget target = SocialFileLinkTarget::of(link);
    switch (target.kind) {
    case SocialFileLinkTarget::Kind::none:
        co_return;
    case SocialFileLinkTarget::Kind::invalid:
        Q_EMIT toastRequested(label("invalidFileLink"), u"error_outline"_s);
        co_return;
    case SocialFileLinkTarget::Kind::web: {
        QPointer<SocialFileLinkOpener> self(this);
        const bool opened = co_await widgets::LinkLauncher::launch(target.address);
        if (self && !opened)
            Q_EMIT toastRequested(label("cannotOpenFile") + fileName, u"error_outline"_s);
        co_return;
    }
    case SocialFileLinkTarget::Kind::homeserverMedia:
        break;
    }
    // A tap during a running download is dropped without a toast. Web links have returned by now,
    // so they still open meanwhile.
    if (busy_)
        co_return;
    co_await download(fileName, target.address);
}

QCoro::Task<void> SocialFileLinkOpener::download(QString fileName, QString mxc)
{
    QPointer<SocialFileLinkOpener> self(this);
    // Set before the first wait, so a second tap already finds the opener busy.
    setBusy(true);
    Q_EMIT toastRequested(label("downloading") + fileName + u"..."_s, u"download"_s);
    QByteArray bytes;
    try {
        auto& session = core::MatrixService::instance();
        if (session.clientOrNull() && session.clientOrNull()->isLogged())
            bytes = co_await session.clientOrNull()->api()->downloadMedia(mxc.toStdString());
    } catch (const std::exception&) {
        bytes.clear();
    }
    // The opener may have been destroyed during the download; from here on its members and signals
    // are used, with no further wait.
    if (!self)
        co_return;
    setBusy(false);
    // Empty bytes stand for a missing login, a failed download and an empty file alike, and all
    // get the same toast.
    if (bytes.isEmpty()) {
        Q_EMIT toastRequested(label("cannotOpenFile") + fileName, u"error_outline"_s);
        co_return;
    }
    // Saved under the cleaned base name, given the extension of its content
    // when it has none; nothing is shown by the saver itself.
    QString name = fileName;
    // A PDF named "report" becomes "report.pdf", while "report.txt" keeps its name whatever it
    // holds. Content without a known suffix leaves the name as it is.
    if (SocialFileUtils::extractExtension(name).isEmpty()) {
        if (const QString suffix = QMimeDatabase().mimeTypeForData(bytes).preferredSuffix(); !suffix.isEmpty())
            name += u'.' + suffix;
    }
    const core::MediaDownloadResult result = core::MediaSaver::saveBytes(bytes, name, nullptr);
    if (!result.isSuccess || !result.path) {
        Q_EMIT toastRequested(result.errorMessage.value_or(label("cannotOpenFile") + fileName), u"error_outline"_s);
        co_return;
    }
    const QString savedName = result.filename.value_or(name);
    Q_EMIT toastRequested(label("savedTo") + savedName, u"download"_s);
    Q_EMIT saved(*result.path);
    if (core::ExternalOpen::openableType(bytes)) {
        // Stored before the signal, so a handler that calls openSaved at once finds the bytes.
        offeredBytes_ = bytes;
        Q_EMIT openOffered(savedName);
    }
}

void SocialFileLinkOpener::openSaved()
{
    // Taking the bytes out ends the offer: a second call finds nothing and does nothing.
    const QByteArray bytes = std::exchange(offeredBytes_, {});
    if (!bytes.isEmpty())
        core::ExternalOpen::openCopy(bytes);
}

void SocialFileLinkOpener::forgetSaved()
{
    offeredBytes_.clear();
}

QString SocialFileLinkOpener::label(const char* role) const
{
    return PostRegionLabels::text(role, languageCode_);
}

void SocialFileLinkOpener::setBusy(bool busy)
{
    if (busy == busy_)
        return;
    busy_ = busy;
    Q_EMIT busyChanged();
}

} // namespace tessaly::features::social

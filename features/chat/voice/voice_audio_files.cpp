/*
 * Keeps one playable file per voice message and counts who holds it. acquire() adds a holder and
 * starts load() only for the first caller; later callers wait on the same completion or, once it
 * is done, get the stored path. release() drops a holder, and dropIfUnheld() deletes the file when
 * none is left and no load is running. The entries are shared by all of these and may change
 * during any wait, so they are looked up again afterwards.
 */
#include "features/chat/voice/voice_audio_files.h"

#include "core/media/private_share_folder.h"
#include "core/media/private_temp_folder.h"
#include "core/services/guarded_zone.h"
#include "core/utils/shared_completion.h"
#include "platform/crypto/sha256.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <stdexcept>

namespace tessaly::features::chat {

VoiceAudioFiles& VoiceAudioFiles::instance()
{
    static VoiceAudioFiles files(QStringLiteral("veska_voice_cache"));
    // A static, so the quit handler is connected once, on the first call. Without an application
    // object at that time, only the destructor cleans up.
    static const bool cleanedAtExit = [] {
        if (QCoreApplication::instance())
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                             [] { files.removeAll(); });
        return true;
    }();
    Q_UNUSED(cleanedAtExit);
    return files;
}

VoiceAudioFiles::VoiceAudioFiles(QString folderName) : folderName_(std::move(folderName)) {}

VoiceAudioFiles::~VoiceAudioFiles()
{
    removeAll();
}

QString VoiceAudioFiles::fileNameFor(const QString& eventId, const QString& extension)
{
    return platform::crypto::sha256Hex(eventId.toUtf8()) + u'.' + extension;
}

QCoro::Task<QString> VoiceAudioFiles::acquire(QString eventId, QString extension, Loader load)
{
    Entry& entry = entries_[eventId];
    // Counted before the load starts, so a load that ends at once does not find the entry unheld
    // and delete the file.
    ++entry.holders;
    std::shared_ptr<core::SharedCompletion> pending = entry.pending;
    if (!pending) {
        pending = std::make_shared<core::SharedCompletion>();
        entry.pending = pending;
        // Nothing may use the entry reference after this: the load can change the hash, and a
        // reference into a QHash does not survive that.
        core::spawn(this->load(eventId, extension, std::move(load), pending));
    }
    try {
        co_await core::SharedCompletion::wait(pending);
    } catch (...) {
        // Gives back this caller's hold, so a failed acquire() needs no release(). With two
        // callers on one failing load, the holders go 2, 1, 0 and the entry is erased.
        release(eventId);
        throw;
    }
    co_return entries_.value(eventId).path;
}

QCoro::Task<void> VoiceAudioFiles::load(QString eventId, QString extension, Loader loader,
                                        std::shared_ptr<core::SharedCompletion> done)
{
    std::exception_ptr failure;
    QString path;
    try {
        const QByteArray bytes = co_await loader();
        if (bytes.isEmpty())
            throw VoiceAudioMissing();
        const QDir folder(core::private_temp_folder::ensure(folderName_));
        path = folder.filePath(fileNameFor(eventId, extension));
        // Written under another name first: a player never opens half a file.
        const QString partial = path + QStringLiteral(".") + QString::number(QCoreApplication::applicationPid())
                                + QStringLiteral(".part");
        QFile::remove(partial);
        core::private_share_folder::writeNewFile(partial, bytes);
        // QFile::rename() does not overwrite, so an earlier file of that name has to go first.
        QFile::remove(path);
        if (!QFile::rename(partial, path)) {
            QFile::remove(partial);
            throw std::runtime_error("cannot store the voice message for playback");
        }
    } catch (...) {
        failure = std::current_exception();
    }
    const auto found = entries_.find(eventId);
    if (found != entries_.end() && found->pending == done) {
        // Clearing the completion lets the next acquire() load again; after a success it stays and
        // marks the path as ready.
        if (failure)
            found->pending.reset();
        else
            found->path = path;
    } else if (!failure) {
        // removeAll() can drop the entry during the load, and the file just written is then
        // deleted here.
        core::private_temp_folder::removeFile(folderName_, path);
    }
    // The path must be stored before this, since the waiters read it when they resume. The drop
    // comes after, because dropIfUnheld() leaves an entry alone while its load is not done.
    done->complete(failure);
    dropIfUnheld(eventId);
}

void VoiceAudioFiles::release(const QString& eventId)
{
    const auto found = entries_.find(eventId);
    // After removeAll() a late release() finds no entry and does nothing.
    if (found == entries_.end())
        return;
    if (found->holders > 0)
        --found->holders;
    dropIfUnheld(eventId);
}

void VoiceAudioFiles::dropIfUnheld(const QString& eventId)
{
    const auto found = entries_.find(eventId);
    if (found == entries_.end() || found->holders > 0)
        return;
    // A load still under way finishes first and then comes back here.
    if (found->pending && !found->pending->isDone())
        return;
    if (!found->path.isEmpty())
        core::private_temp_folder::removeFile(folderName_, found->path);
    entries_.erase(found);
}

void VoiceAudioFiles::removeAll()
{
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (!it->path.isEmpty())
            core::private_temp_folder::removeFile(folderName_, it->path);
    entries_.clear();
}

} // namespace tessaly::features::chat

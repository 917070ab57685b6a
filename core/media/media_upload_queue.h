#pragma once

#include "core/media/media_upload_job.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::core {

class MediaUploadJournal;
class SharedCompletion;

// One account's chat attachments, sent one at a time in the order they were
// queued, and journalled so that they survive a restart. Every change is
// published as a snapshot of all jobs. A failed job waits for the user's
// retry. Await dispose() before destroying the queue.
class MediaUploadQueue : public QObject {
    Q_OBJECT
public:
    // Pushes the bytes to the media repository; answers the media URI.
    using UploadFunction =
        std::function<QCoro::Task<QString>(MediaUploadJob, QByteArray, MediaUploadProgressCallback)>;
    // Sends the room message for the uploaded bytes; answers the event id.
    using SendFunction = std::function<QCoro::Task<QString>(MediaUploadJob, QString)>;
    // Whether a job waits for something sent before it in its room.
    using HoldFunction = std::function<bool(const MediaUploadJob&)>;

    static constexpr int keptTerminalJobs = 20;

    MediaUploadQueue(MediaUploadJournal& journal, UploadFunction upload, SendFunction send, QString userId,
                     QObject* parent = nullptr);

    // Records the job and its bytes, then runs it. ArgumentError when the
    // bytes are not the job's size.
    QCoro::Task<MediaUploadJournalRejection> enqueue(MediaUploadJob job, QByteArray bytes);
    // Not while the job's message is being sent.
    QCoro::Task<void> cancel(QString jobId);
    // Only for failures that another attempt could mend.
    QCoro::Task<void> retry(QString jobId);
    // Adds the account's unfinished jobs from the journal.
    QCoro::Task<void> restore();
    // Until restore() has read the journal, the queue does not know all its jobs.
    bool isRestoring() const { return restoring_; }
    // A held job is passed over until resume() finds it free.
    void setHold(HoldFunction hold) { hold_ = std::move(hold); }
    void resume() { schedule(); }
    // Waits for the job being run and for the calls above still under way,
    // then empties the queue; later calls do nothing.
    QCoro::Task<void> dispose();

    QList<MediaUploadJob> snapshot() const { return jobs_; }
    // The account whose jobs these are.
    const QString& userId() const { return userId_; }

Q_SIGNALS:
    // Has no memory: a new listener reads snapshot() first.
    void jobs(const QList<MediaUploadJob>& snapshot);
    // Once, when dispose() emptied the queue: no snapshot follows.
    void closed();

private:
    // Held by each public call for as long as it runs, so that dispose() and
    // the deletion after it never come while a call still awaits the journal.
    class Operation {
    public:
        explicit Operation(MediaUploadQueue& queue);
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;

    private:
        MediaUploadQueue& queue_;
    };

    std::optional<qsizetype> indexOf(const QString& jobId) const;
    std::optional<MediaUploadJob> find(const QString& jobId) const;
    void replace(const MediaUploadJob& job);
    bool stillRunnable(const QString& jobId) const;
    void emitSnapshot();
    void trimTerminalJobs();
    void schedule();

    QCoro::Task<void> drain();
    QCoro::Task<void> run(QString jobId);
    QCoro::Task<void> runSteps(QString jobId);
    QCoro::Task<bool> updateJob(MediaUploadJob job);
    QCoro::Task<void> failJob(QString jobId, MediaUploadFailure failure);
    QCoro::Task<void> settleCanceled(QString jobId);
    void reportProgress(const QString& jobId, const MediaUploadProgress& progress);

    MediaUploadJournal& journal_;
    UploadFunction upload_;
    SendFunction send_;
    HoldFunction hold_;
    QString userId_;

    QList<MediaUploadJob> jobs_;
    QSet<QString> canceledIds_;
    QHash<QString, QByteArray> memoryBytes_;
    std::optional<QString> sendingId_;
    std::shared_ptr<SharedCompletion> drain_;
    int operations_ = 0;
    std::shared_ptr<SharedCompletion> operationsDone_;
    bool disposed_ = false;
    bool closed_ = false;
    bool restoring_ = false;
};

} // namespace tessaly::core

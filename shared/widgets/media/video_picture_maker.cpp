/*
 * Runs conversions on the thread pool from one coroutine loop: submit fills the single waiting
 * slot and starts the loop when idle, and the loop empties the slot until nothing waits.
 */
#include "shared/widgets/media/video_picture_maker.h"

#include "core/services/guarded_zone.h"
#include "shared/widgets/media/video_frame_picture.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace tessaly::widgets {

VideoPictureMaker::VideoPictureMaker(QObject* parent, Convert convert)
    : QObject(parent)
    , convert_(convert ? std::move(convert)
                       : [](const VideoPictureJob& job) { return videoFramePicture(job.frame, job.source, job.size); })
{
}

void VideoPictureMaker::submit(VideoPictureJob job)
{
    waiting_ = std::move(job);
    if (!converting_)
        core::spawn(convertWaiting());
}

QCoro::Task<void> VideoPictureMaker::convertWaiting()
{
    QPointer<VideoPictureMaker> self(this);
    converting_ = true;
    while (waiting_) {
        VideoPictureJob job = std::move(*waiting_);
        // A moved-from optional still holds a value; emptied here, the slot can take a submit made
        // during the conversion, and the loop ends when none came.
        waiting_.reset();
        // The worker gets its own copy of convert_ and the job, as this object may be deleted
        // meanwhile.
        QFuture<QImage> converting = QtConcurrent::run([convert = convert_, job = std::move(job)] { return convert(job); });
        QImage made = co_await converting;
        if (!self)
            co_return;
        picture_ = std::move(made);
        Q_EMIT pictureMade();
        // A receiver may have closed the view.
        if (!self)
            co_return;
    }
    converting_ = false;
}

} // namespace tessaly::widgets

/*
 * Settles once, on a value or a dismissal, and raises settled_ before emitting so that a listener
 * calling back in has no effect.
 */
#include "features/social/utils/page_answer.h"

namespace tessaly::features::social {

void PageAnswer::give(const QVariant& value)
{
    if (settled_)
        return;
    settled_ = true;
    Q_EMIT settledChanged();
    Q_EMIT answered(value);
}

void PageAnswer::dismiss()
{
    if (settled_)
        return;
    settled_ = true;
    Q_EMIT settledChanged();
    Q_EMIT dismissed();
}

} // namespace tessaly::features::social

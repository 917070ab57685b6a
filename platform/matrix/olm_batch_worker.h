#pragma once

#include "platform/matrix/crypto/olm_batch.h"

#include <QCoroTask>

#include <functional>

namespace tessaly::platform::matrix {

// Runs the batch on a worker thread and hands it back; the calling thread
// goes on meanwhile, and its timers already due (a window's next frame) go
// before the hand-back. The batch is used by one thread at a time: the
// worker until it is done, then the caller.
QCoro::Task<crypto::OlmBatch> runOffThread(crypto::OlmBatch batch);

// Where the encryption runs its Olm batches: runOffThread unless given another.
using OlmWorker = std::function<QCoro::Task<crypto::OlmBatch>(crypto::OlmBatch)>;

} // namespace tessaly::platform::matrix

// Seals and opens one full receipt history (1 MiB of plaintext), as a save
// and a load of the receipt store do on their worker, blob text included.
#include "core/utils/base64_text.h"
#include "core/stores/receipt_evidence.h"
#include "core/stores/stored_blob.h"
#include "platform/crypto/media_upload_cipher.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tessaly::core;
using tessaly::platform::crypto::MediaUploadCipher;
using tessaly::platform::crypto::MediaUploadSealed;

// Each entry takes about 100 bytes as JSON, so 20,000 of them come to roughly 2 MB, well over the
// limit. fit then drops the oldest until the rest fills the allowed size.
QByteArray fullHistory()
{
    std::vector<ReceiptEntry> entries;
    for (int i = 0; i < 20'000; ++i)
        entries.push_back({QStringLiteral("!room%1:hs1.example").arg(i % 300), QStringLiteral("global"),
                           QStringLiteral("@reader%1:hs1.example").arg(i % 97), QStringLiteral("$event%1").arg(i),
                           1'750'000'000'000 + i, 1'750'000'000'000 + i});
    const ReceiptPlaintext plaintext(QString(64, u'a'), 3, entries);
    return plaintext.build(plaintext.fit(EncryptedReceiptStore::kMaxPlaintextBytes));
}

const MediaUploadCipher& cipher()
{
    // One key for the whole process: what one call seals, a later call can open only because both
    // get this same instance.
    static const MediaUploadCipher instance = MediaUploadCipher::fromKeyBytes(MediaUploadCipher::generateKeyBytes());
    return instance;
}

void sealReceiptHistory(benchmark::State& state)
{
    const QByteArray history = fullHistory();
    // The history is built before the loop, so the timing covers sealing and encoding the blob
    // text alone.
    for (auto _ : state) {
        const QString blob = encodeStoredBlob(cipher().seal(history));
        benchmark::DoNotOptimize(blob.constData());
    }
    // Throughput is counted in plaintext bytes, not in the longer base64 text, which keeps the
    // figures for sealing and opening comparable.
    state.SetBytesProcessed(int64_t(state.iterations()) * history.size());
    state.counters["plaintext_bytes"] = double(history.size());
}

void openReceiptHistory(benchmark::State& state)
{
    const QByteArray history = fullHistory();
    // Sealed once outside the loop; each iteration then parses the text, decodes both base64 parts
    // and decrypts.
    const QString blob = encodeStoredBlob(cipher().seal(history));
    for (auto _ : state) {
        const StoredBlobTexts texts = *parseStoredBlob(blob);
        const MediaUploadSealed sealed{decodeBase64(texts.iv), decodeBase64(texts.cipher)};
        const std::optional<QByteArray> opened = cipher().open(sealed);
        if (opened != history)
            state.SkipWithError("the history did not open");
        benchmark::DoNotOptimize(opened->constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * history.size());
}

} // namespace

BENCHMARK(sealReceiptHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(openReceiptHistory)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

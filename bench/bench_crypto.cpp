// Sealing and opening a protected data file: the key derivation and the AES-GCM pass
// over the whole database image are measured apart, since the first is fixed per
// opening and the second grows with the file.

#include "files/DocCrypto.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include <malloc.h>

using vesmor::DocCrypto;

namespace {

constexpr qsizetype imageSize = 100 * 1024 * 1024;
const QString password = QStringLiteral("correct horse battery staple");

const QByteArray& image()
{
    static const QByteArray bytes = [] {
        QByteArray b(imageSize, Qt::Uninitialized);
        char* out = b.data();
        for (qsizetype i = 0; i < imageSize; ++i)
            out[i] = char((i * 131) ^ (i >> 12));
        return b;
    }();
    return bytes;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// PBKDF2 of one password: the real count of new files, and the lowest the format takes.
void BM_DeriveKey(benchmark::State& state)
{
    const auto count = quint32(state.range(0));
    for (auto _ : state) {
        DocCrypto record = count == DocCrypto::newRecordIterations
            ? DocCrypto(password)
            : DocCrypto::withIterations(password, count);
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_DeriveKey)
    ->Arg(DocCrypto::minIterations)
    ->Arg(DocCrypto::newRecordIterations)
    ->Unit(benchmark::kMillisecond);

// The floor under sealing and opening: writing a freshly allocated buffer of the
// image's size once. On virtual machines whose memory the host backs lazily, this
// first touch costs far more than the cipher itself.
void BM_FreshBuffer100MB(benchmark::State& state)
{
    for (auto _ : state) {
        QByteArray buffer(imageSize, Qt::Uninitialized);
        std::memset(buffer.data(), 0x5a, size_t(buffer.size()));
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * imageSize);
}
BENCHMARK(BM_FreshBuffer100MB)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps freed blocks of the image's size in the heap instead of handing them back to
// the system, and touches them once beforehand, so that every result is written into
// memory the process already holds: what remains is the cipher's own speed. Restores
// the allocator's defaults afterwards.
class WarmHeap {
public:
    explicit WarmHeap(bool on)
        : on_(on)
    {
        if (!on_)
            return;
        mallopt(M_MMAP_THRESHOLD, int(4 * imageSize));
        mallopt(M_TRIM_THRESHOLD, int(8 * imageSize));
        QByteArray touched(2 * imageSize, Qt::Uninitialized);
        std::memset(touched.data(), 0, size_t(touched.size()));
    }
    ~WarmHeap()
    {
        if (!on_)
            return;
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
        malloc_trim(0);
    }

private:
    bool on_;
};

// Every save: the record already holds its key, so this is AES-GCM alone, writing into
// fresh memory (argument 0) or memory the process already holds (argument 1).
void BM_Seal100MB(benchmark::State& state)
{
    const WarmHeap heap(state.range(0) != 0);
    const DocCrypto record = DocCrypto::withIterations(password, DocCrypto::minIterations);
    const QByteArray& plain = image();
    for (auto _ : state) {
        QByteArray container = record.encrypt(plain);
        benchmark::DoNotOptimize(container.data());
    }
    state.SetBytesProcessed(state.iterations() * imageSize);
}
BENCHMARK(BM_Seal100MB)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening always derives the key. The counter cipher_GB/s takes the derivation, timed
// on its own first, out of the total so that the pass over the image shows by itself.
void BM_Open100MB(benchmark::State& state)
{
    const auto count = quint32(state.range(0));
    const WarmHeap heap(state.range(1) != 0);
    const QByteArray container = DocCrypto::withIterations(password, count).encrypt(image());

    auto start = std::chrono::steady_clock::now();
    constexpr int derivations = 3;
    for (int i = 0; i < derivations; ++i)
        benchmark::DoNotOptimize(DocCrypto::withIterations(password, count));
    const double deriveSeconds = secondsSince(start) / derivations;

    double openSeconds = 0;
    for (auto _ : state) {
        start = std::chrono::steady_clock::now();
        DocCrypto::Opened opened = DocCrypto::decrypt(container, password);
        benchmark::DoNotOptimize(opened.plain.data());
        openSeconds += secondsSince(start);
    }
    const double n = double(state.iterations());
    state.SetBytesProcessed(state.iterations() * imageSize);
    state.counters["pbkdf2_ms"] = deriveSeconds * 1000;
    state.counters["cipher_GB/s"] = n * imageSize / (openSeconds - n * deriveSeconds) / 1e9;
}
BENCHMARK(BM_Open100MB)
    ->ArgNames({"iterations", "warm"})
    ->Args({DocCrypto::minIterations, 0})
    ->Args({DocCrypto::minIterations, 1})
    ->Args({DocCrypto::newRecordIterations, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

// The port is read each time it says bytes came in (and once when receiving starts): a read
// that finds nothing waiting must make one library call and allocate nothing. This measures both,
// on the fake library and on the real QSerialPort layer over a pseudo-terminal.
#include "FakeSerialLibrary.h"
#include "Pty.h"
#include "ScriptedPrompter.h"
#include "serial/QtSerialLibrary.h"
#include "serial/commfunction.h"

#include <QCoreApplication>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>

namespace {
// Bumped by the replaced global operator new below, so it counts every allocation in the process,
// including any made by the benchmark library while the timed loop runs.
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size)
{
    ++g_allocations;
    // A zero-byte request still gets a distinct non-null pointer; a failed malloc throws as the
    // standard operator does.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
// The sized form is replaced too, so every deletion goes back through free to match the malloc
// above.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

// Counts every call into the library.
class CountingLibrary final : public ISerialLibrary
{
public:
    explicit CountingLibrary(ISerialLibrary& inner)
        : m_inner(inner)
    {}
    // The comma operator bumps the count first and then returns the inner call's result; the
    // observer, name and failure calls are forwarded without being counted.
    int sio_open(int p) override { return ++calls, m_inner.sio_open(p); }
    int sio_ioctl(int p, int b, int m) override { return ++calls, m_inner.sio_ioctl(p, b, m); }
    int sio_write(int p, const char* d, int c) override
    {
        return ++calls, m_inner.sio_write(p, d, c);
    }
    int sio_iqueue(int p) override { return ++calls, m_inner.sio_iqueue(p); }
    int sio_read(int p, char* b, int c) override { return ++calls, m_inner.sio_read(p, b, c); }
    int sio_close(int p) override { return ++calls, m_inner.sio_close(p); }
    void setLineObserver(ISerialLineObserver* o) override { m_inner.setLineObserver(o); }
    void setDataObserver(ISerialDataObserver* o) override { m_inner.setDataObserver(o); }
    QString deviceName(int p) const override { return m_inner.deviceName(p); }
    OpenFailure lastOpenFailure(int p) const override { return m_inner.lastOpenFailure(p); }
    long calls = 0;

private:
    ISerialLibrary& m_inner;
};

void runIdlePoll(benchmark::State& state, ISerialLibrary& inner)
{
    ScriptedPrompter prompter;
    CountingLibrary lib(inner);
    TCommFun fun(lib, prompter);
    if (!fun.SerialOpen(1)) {
        state.SkipWithError("port did not open");
        return;
    }
    // Zeroed after the open, so the counters cover only the polls.
    lib.calls = 0;
    const long allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        QByteArray got = fun.SerialPoll(1);
        benchmark::DoNotOptimize(got);
    }
    const auto polls = double(state.iterations());
    // Both counters are averages over the iterations, for example 2,000 calls over 1,000 polls
    // gives 2.
    state.counters["library_calls_per_poll"] = double(lib.calls) / polls;
    state.counters["allocations_per_poll"] =
        double(g_allocations.load() - allocationsBefore) / polls;
}

void BM_SerialPollIdle_Fake(benchmark::State& state)
{
    FakeSerialLibrary fake;
    runIdlePoll(state, fake);
}
BENCHMARK(BM_SerialPollIdle_Fake);

void BM_SerialPollIdle_Pty(benchmark::State& state)
{
    Pty pty;
    // Every port number resolves to the pseudo-terminal, and the system port list is always empty.
    QtSerialLibrary real(PortResolver([&](int) { return pty.slavePath(); },
                                      [] { return QList<PortResolver::SystemPort>{}; }));
    runIdlePoll(state, real);
}
BENCHMARK(BM_SerialPollIdle_Pty);

} // namespace

int main(int argc, char** argv)
{
    // The application object exists before any benchmark runs, so Qt objects made inside them have
    // one.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// What the frame monitor costs: a frame told to a monitor that already keeps 10,000 (the oldest
// going a thousand at a time), its rows told to the views one exchange at a time (/1, the worst)
// or fifty at a time (/50: a stream of frames within one flush), with the panel hidden (as the
// tool starts) and shown in a window that follows the newest row and paints; and the line in words
// of a read reply, which only a row shown pays for. The goal: under 20 µs a frame.
// Run: build/bench/protocol/bench_frame_monitor
#include "FakeClock.h"
#include "ScriptedPrompter.h"
#include "app/FrameMonitorDock.h"
#include "core/GlobleVar.h"
#include "protocol/FrameDescriber.h"
#include "protocol/FrameMonitor.h"

#include <QApplication>
#include <QMainWindow>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

QByteArray readReply(qsizetype size)
{
    QByteArray payload;
    while (payload.size() + 13 <= size)
        payload += QByteArray("\x04\x0B", 2) + "13800000000";
    const auto n = quint16(payload.size());
    return QByteArray("\x7B\x91", 2) + char(n >> 8) + char(n & 0xFF) + payload + '\x7C';
}

const QByteArray kSet = QByteArray::fromHex("7B9100090602001E0C01020E04303537317C");

// Per iteration: `exchanges` requests sent and their 64-byte replies received (two frames each),
// then the flush that tells the views (its timer fires at most ten times a second, so a stream of
// frames comes in batches) and the turn of the event loop that lays the views out and, with the
// panel shown, paints it.
void exchange(benchmark::State& s, FrameMonitorDock& dock)
{
    FrameMonitor& monitor = dock.monitor();
    const QByteArray reply = readReply(64);
    const auto exchanges = int(s.range(0));
    for (int i = 0; i < FrameMonitor::kCapacity; ++i)
        monitor.frame(FrameDirection::Send, FrameRoad::Serial, 1, kSet);
    monitor.flush();
    QCoreApplication::processEvents();
    for (auto _ : s) {
        for (int i = 0; i < exchanges; ++i) {
            monitor.frame(FrameDirection::Send, FrameRoad::Serial, 1, kSet);
            monitor.frame(FrameDirection::Receive, FrameRoad::Serial, 1, reply);
        }
        monitor.flush();
        QCoreApplication::sendPostedEvents();
    }
    s.SetItemsProcessed(2 * exchanges * s.iterations());
}

void BM_FramesToAHiddenPanel(benchmark::State& s)
{
    ProgramState state;
    FakeClock clock;
    ScriptedPrompter prompter;
    QMainWindow window;
    FrameMonitorDock dock(state, prompter, clock, window);
    exchange(s, dock);
}
BENCHMARK(BM_FramesToAHiddenPanel)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_FramesToAShownPanel(benchmark::State& s)
{
    ProgramState state;
    FakeClock clock;
    ScriptedPrompter prompter;
    QMainWindow window;
    window.resize(900, 700);
    FrameMonitorDock dock(state, prompter, clock, window);
    window.show();
    dock.show();
    QCoreApplication::processEvents();
    exchange(s, dock);
}
BENCHMARK(BM_FramesToAShownPanel)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_DescribeAReadReply(benchmark::State& s)
{
    const QByteArray reply = readReply(s.range(0));
    for (auto _ : s) {
        FrameDescriber::Description d =
            FrameDescriber::Describe(FrameDirection::Receive, FrameRoad::Serial, reply, {true, 0});
        benchmark::DoNotOptimize(d.text);
    }
    s.SetBytesProcessed(s.iterations() * reply.size());
}
BENCHMARK(BM_DescribeAReadReply)->Arg(64)->Arg(1024)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

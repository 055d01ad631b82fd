// The settings file read at start and written at exit, grown with lines nobody reads: a 4 MiB
// Config.ini of short lines, half of them inside [info] (which the tool reads most), half in a
// section of their own. Times LoadSettings (35 keys) and SaveSettings (20 keys, one commit), and
// the memory the parsed file holds next to the file's size.
// Run: build/bench/store/bench_store_profile
#include "TempDir.h"
#include "core/GlobleVar.h"
#include "store/PrivateProfile.h"
#include "store/Settings.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

constexpr qsizetype kFileSize = 4 * 1024 * 1024;

// Heap in use, the blocks malloc maps on their own (large ones) included.
size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

QByteArray grownConfig()
{
    QByteArray filler;
    for (int i = 0; filler.size() < kFileSize / 2; ++i)
        filler += "k" + QByteArray::number(i) + "=1\r\n";
    return "[Ver]\r\nCEO=EN\r\n[info]\r\nCOM=3\r\nBaudRate=9\r\n" + filler +
           "CO=Acme\r\n[Filler]\r\n" + filler +
           "[Network]\r\nTCPPort=8888\r\nProtocol=TCP\r\n[Heart]\r\nInterval=30\r\n";
}

struct Fixture
{
    Fixture()
        : path(dir.filePath("Config.ini"))
        , bytes(grownConfig())
    {
        writeFileBytes(path, bytes);
    }
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;
};

void BM_LoadSettings4MiB(benchmark::State& s)
{
    Fixture f;
    for (auto _ : s) {
        ProgramState state;
        Settings::LoadSettings(PrivateProfile(f.path), state);
        benchmark::DoNotOptimize(state.PortNumber);
    }
    // Memory the parsed file holds while it is open, next to the file's size.
    const size_t before = heapInUse();
    {
        const PrivateProfile profile(f.path);
        const size_t held = heapInUse() - before;
        s.counters["file_MiB"] = double(f.bytes.size()) / (1024 * 1024);
        s.counters["held_x_file"] = double(held) / double(f.bytes.size());
    }
}
BENCHMARK(BM_LoadSettings4MiB)->Unit(benchmark::kMillisecond);

void BM_SaveSettings4MiB(benchmark::State& s)
{
    Fixture f;
    ProgramState state;
    Settings::LoadSettings(PrivateProfile(f.path), state);
    int port = 1;
    for (auto _ : s) {
        state.PortNumber = port = port % 36 + 1; // a change each time: a real write
        PrivateProfile file(f.path);
        Settings::SaveSettings(file, state);
    }
}
BENCHMARK(BM_SaveSettings4MiB)->Unit(benchmark::kMillisecond);

// The worst a file under the size cap can be: 31 MiB of one-byte lines.
void BM_LoadSettings31MiBOfOneByteLines(benchmark::State& s)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Config.ini");
    QByteArray bytes;
    bytes.reserve(31 * 1024 * 1024);
    while (bytes.size() < 31 * 1024 * 1024)
        bytes += "x\n";
    writeFileBytes(path, "[info]\r\nCOM=3\r\n" + bytes);
    for (auto _ : s) {
        ProgramState state;
        Settings::LoadSettings(PrivateProfile(path), state);
        benchmark::DoNotOptimize(state.PortNumber);
    }
    const size_t before = heapInUse();
    const PrivateProfile profile(path);
    s.counters["held_x_file"] = double(heapInUse() - before) / double(bytes.size());
}
BENCHMARK(BM_LoadSettings31MiBOfOneByteLines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// What the cases of client_bench share: each runs the program, or a bare
// program beside it, in a process of its own and hands its figures back.
#pragma once

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>

class QVeskMainWindow;
class TempDataRoot;

namespace ClientBench {

// What a case's program hands back: why it could not measure, or the
// measured wall time and the figures.
struct Outcome {
    QString error;
    double wall = 0;
    std::map<std::string, double> counters;
};

// The display rate stored for the program (CLIENT_BENCH_DISPLAY_RATE, 60 by
// default).
int displayRate();
// User and system CPU seconds of one thread of this process.
double threadCpuSeconds(long tid);
double residentMiB();

// LocalConfig.ini as a user left it: the display rate, and the lines a case
// adds.
bool storeSettings(const TempDataRoot& root, const QByteArray& more = QByteArray());
// Runs the program with the hook and answers the exit question; the
// hook's failure, or a failed run, comes back as the error.
QString runProgram(const std::function<void(QVeskMainWindow*)>& drive, const QString* failed);

// Runs the named case in a fresh process of this program and reports its
// figures on the state (or skips it with the case's error).
void runInChild(benchmark::State& state, const char* name);
bool xcbPlatform(benchmark::State& state);

// The opening cases (client_bench_open.cpp), run in their own processes.
Outcome openCameraInProgram();
Outcome bareOpenCamera();

} // namespace ClientBench

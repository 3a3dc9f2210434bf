// Time per call of the packet builders and the address parsers, each called
// on a CUnitParamsDialog as the tool calls it (a parser takes its text by
// value, as the dialog hands it over). Standard Google Benchmark flags apply;
// --rows also prints the records of the summary table (ResultRows.h), with
// the console output on standard error.
#include "RowReporter.h"

#include "../common/ResultRows.h"

#include "params/UnitParamsDialog.h"
#include "res/Resource.h"

#include <tarvelo/Settings.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr double kGoalNanoseconds = 100.0;  // builders and parsers, a call

// A dialog holding accepted parameters, as after a press of Go.
struct AcceptedDialog {
    CUnitParamsDialog dialog;
    AcceptedDialog() {
        dialog.ParseDottedAddress("10.1.2.3", IDC_IP_ADDRESS);
        dialog.ParseDottedAddress("255.255.255.0", IDC_SUBNET_MASK);
        dialog.ParseDottedAddress("10.1.2.1", IDC_DEFAULT_GATEWAY);
        const unsigned char hardware[6] = {0x02, 0x54, 0x56, 0x1a, 0x2b, 0x3c};
        std::memcpy(dialog.m_hardwareAddress, hardware, sizeof hardware);
    }
};

// A hardware address text that the build's first maker prefix accepts.
CString AcceptedHardwareText() {
    const auto& prefix = settings::kUnitMakerPrefixes[0];
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:1a:2b:3c", prefix[0], prefix[1], prefix[2]);
    return CString(text);
}

void BuildBootpReply(benchmark::State& state) {
    AcceptedDialog accepted;
    for (auto _ : state) {
        accepted.dialog.BuildBootpReply();
        benchmark::DoNotOptimize(accepted.dialog.m_packet);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BuildBootpReply);

void BuildProbeRequest(benchmark::State& state) {
    AcceptedDialog accepted;
    for (auto _ : state) {
        accepted.dialog.BuildProbeRequest();
        benchmark::DoNotOptimize(accepted.dialog.m_packet);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BuildProbeRequest);

void ParseDottedAddress(benchmark::State& state, const char* typed) {
    CUnitParamsDialog dialog;
    const CString text(typed);
    for (auto _ : state) {
        int result = dialog.ParseDottedAddress(text, IDC_IP_ADDRESS);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(dialog.m_ipAddress);
        benchmark::ClobberMemory();
    }
}

void ParseHardwareAddress(benchmark::State& state, CString text) {
    CUnitParamsDialog dialog;
    for (auto _ : state) {
        int result = dialog.ParseHardwareAddress(text);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(dialog.m_hardwareAddress);
        benchmark::ClobberMemory();
    }
}

// Each parser on a typical accepted text, its longest accepted text and a
// refused one; the benchmark is named after the text: Parser/"text".
std::string Named(const char* parser, std::string_view text) {
    std::string name = parser;
    name += "/\"";
    name += text;
    name += '"';
    return name;
}

void RegisterParsers() {
    for (const char* typed : {"10.1.2.3", "255.255.255.254", "10.1.2.3x"})
        benchmark::RegisterBenchmark(Named("ParseDottedAddress", typed).c_str(),
                                     ParseDottedAddress, typed);
    for (const CString& text : {AcceptedHardwareText(), CString("02:54:56:1a:2b:3")})
        benchmark::RegisterBenchmark(Named("ParseHardwareAddress", text.View()).c_str(),
                                     ParseHardwareAddress, text);
}

// "ParseDottedAddress/\"10.1.2.3\"" reads "ParseDottedAddress(\"10.1.2.3\")".
std::string Figure(const std::string& name) {
    const std::size_t slash = name.find('/');
    std::string figure = name.substr(0, slash);
    figure += '(';
    if (slash != std::string::npos)
        figure += name.substr(slash + 1);
    figure += "), a call";
    return figure;
}

}  // namespace

int main(int argc, char** argv) {
    bool rows = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--rows"))
            rows = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    RegisterParsers();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;

    // Colours only on a terminal; with --rows the console output goes to
    // standard error, the records to standard output.
    const bool terminal = isatty(rows ? STDERR_FILENO : STDOUT_FILENO);
    bench::RowReporter reporter(terminal ? benchmark::ConsoleReporter::OO_Defaults
                                         : benchmark::ConsoleReporter::OO_Tabular);
    if (rows)
        reporter.SetOutputStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    if (rows) {
        std::string slowest;
        double slowestNs = 0;
        for (const auto& [name, ns] : reporter.TimesPerCall()) {
            bench::PrintRow(Figure(name), "ns", 1, ns);
            if (ns > slowestNs) {
                slowestNs = ns;
                slowest = name;
            }
        }
        char detail[160];
        std::snprintf(detail, sizeof detail, "slowest: %s, %.1f ns", slowest.c_str(), slowestNs);
        char goal[96];
        std::snprintf(goal, sizeof goal, "Packet builders and parsers < %.0f ns a call",
                      kGoalNanoseconds);
        bench::PrintGoal(goal, slowestNs < kGoalNanoseconds, detail);
    }
    return 0;
}

// Time per call of the packet writers and the address parsers. The writers
// are measured as values, on the golden unit's parameters and without a
// dialog, after a check that they write the golden bytes; the parsers are
// called on a CUnitParamsDialog as the tool calls them (a parser takes its
// text by value, as the dialog hands it over). Standard Google Benchmark
// flags apply; --rows also prints the records of the summary table
// (ResultRows.h), with the console output on standard error.
#include "RowReporter.h"

#include "../common/ResultRows.h"

#include "GoldenPackets.h"
#include "TypedFields.h"
#include "ReplyValuesOf.h"
#include "net/BootpReply.h"
#include "net/ProbeRequest.h"
#include "params/UnitParamsDialog.h"
#include "res/Resource.h"

#include <tarvelo/Settings.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <span>
#include <string>
#include <string_view>

namespace {

constexpr double kGoalNanoseconds = 100.0;  // writers and parsers, a call

const bootp::ReplyValues kGoldenUnit = typed::ReplyValuesOf(typed::GoldenUnit());
constexpr std::string_view kCommunity{settings::kProbeCommunity.data(), settings::kProbeCommunity.size()};

// A benchmark of a writer that writes the wrong bytes measures nothing.
bool WritersGiveTheGoldenBytes() {
    std::array<unsigned char, bootp::kReplySize> packet{};
    bootp::WriteReply(kGoldenUnit, packet);
    if (!std::equal(packet.begin(), packet.end(), golden::kBootpReply.begin())) {
        std::fprintf(stderr, "bootp::WriteReply does not write the golden reply\n");
        return false;
    }
    const auto request = golden::ProbeRequestFor(kCommunity);
    snmp::WriteProbeRequest(kCommunity, std::span(packet).first(request.size()));
    if (!std::equal(request.begin(), request.end(), packet.begin())) {
        std::fprintf(stderr, "snmp::WriteProbeRequest does not write the golden request\n");
        return false;
    }
    return true;
}

void WriteReply(benchmark::State& state) {
    std::array<unsigned char, bootp::kReplySize> packet{};
    for (auto _ : state) {
        bootp::WriteReply(kGoldenUnit, packet);
        benchmark::DoNotOptimize(packet);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(WriteReply)->Name("bootp::WriteReply");

void WriteProbeRequest(benchmark::State& state) {
    std::array<unsigned char, bootp::kReplySize> packet{};
    const auto request = std::span(packet).first<snmp::kProbeRequestLength>();
    for (auto _ : state) {
        snmp::WriteProbeRequest(kCommunity, request);
        benchmark::DoNotOptimize(packet);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(WriteProbeRequest)->Name("snmp::WriteProbeRequest");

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
        benchmark::RegisterBenchmark(Named("ParseDottedAddress", typed).c_str(), ParseDottedAddress, typed);
    for (const CString& text : {CString(typed::MakerHardwareText(0, {0x1a, 0x2b, 0x3c})), CString("02:54:56:1a:2b:3")})
        benchmark::RegisterBenchmark(Named("ParseHardwareAddress", text.View()).c_str(), ParseHardwareAddress, text);
}

// "ParseDottedAddress/\"10.1.2.3\"" reads "ParseDottedAddress(\"10.1.2.3\")".
std::string Figure(const std::string& name) {
    const std::size_t slash = name.find('/');
    std::string figure = name.substr(0, slash);
    figure += '(';
    if (slash != std::string::npos) figure += name.substr(slash + 1);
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
    if (!WritersGiveTheGoldenBytes()) return 1;
    RegisterParsers();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

    // Colours only on a terminal; with --rows the console output goes to
    // standard error, the records to standard output.
    const bool terminal = isatty(rows ? STDERR_FILENO : STDOUT_FILENO);
    bench::RowReporter reporter(terminal ? benchmark::ConsoleReporter::OO_Defaults
                                         : benchmark::ConsoleReporter::OO_Tabular);
    if (rows) reporter.SetOutputStream(&std::cerr);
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
        std::snprintf(goal, sizeof goal, "Packet writers and parsers < %.0f ns a call", kGoalNanoseconds);
        bench::PrintGoal(goal, slowestNs < kGoalNanoseconds, detail);
    }
    return 0;
}

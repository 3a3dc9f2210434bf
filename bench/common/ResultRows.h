// The lines every bench program prints for the summary table (read by
// bench/print-table.awk), one tab-separated record a line:
//   row   <figure> <unit> <decimals> <tarvelo> <peer or ->
//   goal  <goal>   <met|missed|skipped> <detail>
//   note  <text>
#pragma once

#include <cstdio>
#include <optional>
#include <string_view>

namespace bench {

inline void PrintRow(std::string_view figure, std::string_view unit, int decimals, double tarvelo,
                     std::optional<double> peer = std::nullopt) {
    std::printf("row\t%.*s\t%.*s\t%d\t%.*f\t", static_cast<int>(figure.size()), figure.data(),
                static_cast<int>(unit.size()), unit.data(), decimals, decimals + 3, tarvelo);
    if (peer)
        std::printf("%.*f\n", decimals + 3, *peer);
    else
        std::printf("-\n");
    std::fflush(stdout);
}

inline void PrintGoal(std::string_view goal, bool met, std::string_view detail) {
    std::printf("goal\t%.*s\t%s\t%.*s\n", static_cast<int>(goal.size()), goal.data(), met ? "met" : "missed",
                static_cast<int>(detail.size()), detail.data());
    std::fflush(stdout);
}

inline void PrintSkippedGoal(std::string_view goal, std::string_view reason) {
    std::printf("goal\t%.*s\tskipped\t%.*s\n", static_cast<int>(goal.size()), goal.data(),
                static_cast<int>(reason.size()), reason.data());
    std::fflush(stdout);
}

inline void PrintNote(std::string_view text) {
    std::printf("note\t%.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stdout);
}

}  // namespace bench

// Writes the texts and rows that the tests in C++ take from
// tests/support/ExpectedTexts.h, DialogFields.h and RefusalRows.h as JSON,
// for the tests written in Python (atspi/user_at_screen_reader.py), so that
// they read the same literals and rows instead of a copy of their own:
//   {"frameTitle": ..., "aboutTitle": ..., "aboutLines": [...],
//    "edits": [the edits' labels in tab order],
//    "refusals": [{"field": ..., "texts": {label: text}, "message": ...}]}
#include "../RefusalRows.h"
#include "DialogFields.h"
#include "ExpectedTexts.h"

#include <cstdio>
#include <string>

namespace {

// A JSON string: quote, backslash and control characters escaped, every
// other byte as it is (the texts are UTF-8).
std::string Quoted(const std::string& text) {
    std::string json = "\"";
    for (const unsigned char c : text) {
        if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            json += escaped;
        } else {
            if (c == '"' || c == '\\') json += '\\';
            json += char(c);
        }
    }
    return json + '"';
}

std::string LabelOf(int id) {
    const typed::Field* field = typed::FieldOf(id);
    return field ? field->label : "";
}

}  // namespace

int main() {
    std::string json = "{\"frameTitle\": " + Quoted(expected::kFrameTitle);
    json += ", \"aboutTitle\": " + Quoted(expected::kAboutTitle) + ", \"aboutLines\": [";
    for (std::size_t k = 0; k < std::size(expected::kAboutLines); ++k)
        json += (k ? ", " : "") + Quoted(expected::kAboutLines[k]);
    json += "], \"edits\": [";
    for (std::size_t k = 0; k < typed::kFieldCount; ++k) json += (k ? ", " : "") + Quoted(typed::kFields[k].label);
    json += "], \"refusals\": [";
    for (std::size_t r = 0; r < focusrows::kRefusals.size(); ++r) {
        const focusrows::Refusal& row = focusrows::kRefusals[r];
        json += std::string(r ? ", " : "") + "{\"field\": " + Quoted(row.field) + ", \"texts\": {";
        for (std::size_t k = 0; k < row.texts.size(); ++k)
            json += (k ? ", " : "") + Quoted(LabelOf(row.texts[k].first)) + ": " + Quoted(row.texts[k].second);
        json += "}, \"message\": " + Quoted(row.message) + "}";
    }
    json += "]}\n";
    std::fputs(json.c_str(), stdout);
    return std::ferror(stdout) ? 1 : 0;
}

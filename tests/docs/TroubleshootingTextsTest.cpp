// The troubleshooting sections of the README ("## Troubleshooting") and of the
// manual page (".SH TROUBLESHOOTING"): every text they quote (in double
// quotes; \(dq in the page) is one of the tool's own, as the tests expect it
// (tests/support/ExpectedTexts.h), and both name the same texts, so that a
// changed box text or a mistyped one in either document fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "ExpectedTexts.h"

namespace {

std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every text the user can read from the tool.
std::set<std::string> ToolTexts() {
    std::set<std::string> texts = {
        expected::kFrameTitle,          expected::kBannerText,
        expected::kIpAddressLabel,      expected::kSubnetMaskLabel,
        expected::kDefaultGatewayLabel, expected::kHardwareAddressLabel,
        expected::kInvalidIpAddress,    expected::kInvalidHardwareAddress,
        expected::kInvalidDefaultGateway, expected::kInvalidSubnetMask,
        expected::kWsaStartupFailed,    expected::kInvalidSocket,
        expected::kSocketOptionsFailed, expected::kBindError,
        expected::kSendtoFailure,       expected::kUnrecognizedError,
        expected::kUnitActive,          expected::kUnitNotActive,
        expected::kProbeCaption,        expected::kAboutTitle,
        expected::kNoDisplayLine,
    };
    for (const char* line : expected::kAboutLines) texts.insert(line);
    for (const expected::SocketErrorName& name : expected::kSocketErrorNames) texts.insert(name.text);
    return texts;
}

// A quoted text as the reader reads it: a line break in it is one space.
std::string OneLine(const std::string& text) {
    std::string line;
    bool space = false;
    for (char c : text) {
        if (c == '\n' || c == ' ') {
            space = true;
            continue;
        }
        if (space && !line.empty()) line += ' ';
        space = false;
        line += c;
    }
    return line;
}

// The README's section: from its heading to the next heading of its level,
// without code blocks and code spans (commands, and other programs' texts).
std::string ReadmeSection(const std::string& readme) {
    const std::string heading = "\n## Troubleshooting\n";
    const std::size_t start = readme.find(heading);
    if (start == std::string::npos) return {};
    std::size_t end = readme.find("\n## ", start + heading.size());
    if (end == std::string::npos) end = readme.size();
    std::istringstream lines(readme.substr(start + heading.size(), end - start - heading.size()));
    std::string text, line;
    bool inBlock = false;
    while (std::getline(lines, line)) {
        if (line.rfind("```", 0) == 0) {
            inBlock = !inBlock;
            continue;
        }
        if (!inBlock) text += line + '\n';
    }
    std::string prose;
    bool inSpan = false;
    for (char c : text) {
        if (c == '`')
            inSpan = !inSpan;
        else if (!inSpan)
            prose += c;
    }
    return prose;
}

std::set<std::string> QuotedInReadme(const std::string& section) {
    std::set<std::string> quoted;
    for (std::size_t open = section.find('"'); open != std::string::npos;) {
        const std::size_t close = section.find('"', open + 1);
        if (close == std::string::npos) {
            ADD_FAILURE() << "an unclosed quote in the README's troubleshooting: " << section.substr(open, 60);
            break;
        }
        quoted.insert(OneLine(section.substr(open + 1, close - open - 1)));
        open = section.find('"', close + 1);
    }
    return quoted;
}

// The manual page's section, from ".SH TROUBLESHOOTING" to the next ".SH".
std::string ManualSection(const std::string& page) {
    const std::string heading = "\n.SH TROUBLESHOOTING\n";
    const std::size_t start = page.find(heading);
    if (start == std::string::npos) return {};
    std::size_t end = page.find("\n.SH ", start + heading.size());
    if (end == std::string::npos) end = page.size();
    return page.substr(start + heading.size(), end - start - heading.size());
}

// What a quoted text of the page reads as: the escapes a tool text may hold.
std::string Unescaped(const std::string& troff) {
    std::string text;
    for (std::size_t i = 0; i < troff.size(); ++i) {
        if (troff.compare(i, 2, "\\-") == 0 || troff.compare(i, 2, "\\&") == 0) {
            if (troff[i + 1] == '-') text += '-';
            ++i;
            continue;
        }
        text += troff[i];
    }
    return text;
}

std::set<std::string> QuotedInManual(const std::string& section) {
    const std::string quote = "\\(dq";
    std::set<std::string> quoted;
    for (std::size_t open = section.find(quote); open != std::string::npos;) {
        const std::size_t close = section.find(quote, open + quote.size());
        if (close == std::string::npos) {
            ADD_FAILURE() << "an unclosed \\(dq in the manual page's troubleshooting: " << section.substr(open, 60);
            break;
        }
        quoted.insert(OneLine(Unescaped(section.substr(open + quote.size(), close - open - quote.size()))));
        open = section.find(quote, close + quote.size());
    }
    return quoted;
}

class TroubleshootingTexts : public ::testing::Test {
protected:
    void SetUp() override {
        m_readme = QuotedInReadme(ReadmeSection(ReadFile(TARVELO_README)));
        m_manual = QuotedInManual(ManualSection(ReadFile(TARVELO_MANUAL_PAGE)));
    }

    static void ExpectToolTexts(const std::set<std::string>& quoted, const char* where) {
        const std::set<std::string> tool = ToolTexts();
        ASSERT_FALSE(quoted.empty()) << where << ": no troubleshooting section, or it quotes no text";
        for (const std::string& text : quoted)
            EXPECT_TRUE(tool.count(text)) << where << " quotes \"" << text << "\", which the tool never shows";
    }

    std::set<std::string> m_readme, m_manual;
};

TEST_F(TroubleshootingTexts, TheReadmeQuotesOnlyTheToolsTexts) { ExpectToolTexts(m_readme, TARVELO_README); }

TEST_F(TroubleshootingTexts, TheManualPageQuotesOnlyTheToolsTexts) { ExpectToolTexts(m_manual, TARVELO_MANUAL_PAGE); }

TEST_F(TroubleshootingTexts, BothNameTheSameTexts) {
    std::set<std::string> onlyReadme, onlyManual;
    std::set_difference(m_readme.begin(), m_readme.end(), m_manual.begin(), m_manual.end(),
                        std::inserter(onlyReadme, onlyReadme.end()));
    std::set_difference(m_manual.begin(), m_manual.end(), m_readme.begin(), m_readme.end(),
                        std::inserter(onlyManual, onlyManual.end()));
    for (const std::string& text : onlyReadme) ADD_FAILURE() << "only the README names \"" << text << "\"";
    for (const std::string& text : onlyManual) ADD_FAILURE() << "only the manual page names \"" << text << "\"";
}

}  // namespace

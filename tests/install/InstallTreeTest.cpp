// `cmake --install <build> --prefix <temporary prefix>`: every file where it
// belongs, nothing else; the desktop entry, the icons, the manual page and
// the documents as a desktop and Debian expect them; the AppStream metadata
// as software centres read it.
#include "InstallSupport.h"

#include "IconImage.h"
#include "PngFile.h"
#include "SanitizerBuild.h"
#include "TempDir.h"

#include "res/Resource.h"
#include "res/ToolResources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <regex>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class InstallTree : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_dir.Path().empty());
        m_prefix = m_dir.File("prefix");
        const netns::Argv argv{"cmake", "--install", install::BuildDir(), "--prefix", m_prefix};
        const auto result = netns::RunProgram(argv);
        ASSERT_EQ(result.exitCode, 0) << install::Explain(argv, result);
    }

    std::string Installed(const std::string& relative) const { return m_prefix + "/" + relative; }
    // The desktop entry and the AppStream metadata, both named by the program's id.
    std::string DesktopEntry() const {
        return "share/applications/" + install::PackageFacts().at("app_id") + ".desktop";
    }
    std::string Metainfo() const { return "share/metainfo/" + install::PackageFacts().at("app_id") + ".metainfo.xml"; }

    // The manifest's one entry that ends with `suffix`.
    std::string ManifestEntry(const std::string& suffix) const {
        for (const auto& file : install::InstallManifest())
            if (file.ends_with(suffix)) return file;
        ADD_FAILURE() << "the manifest names no file ending in " << suffix;
        return suffix;
    }

    netns::TempDir m_dir;
    std::string m_prefix;
};

TEST_F(InstallTree, PutsEveryFileWhereItBelongsAndNothingElse) {
    const auto manifest = install::InstallManifest();
    ASSERT_FALSE(manifest.empty()) << "no install manifest in the build tree";
    EXPECT_EQ(install::FilesUnder(m_prefix), manifest);

    // The places, as GNUInstallDirs and the freedesktop and Debian rules have them.
    const std::vector<std::string> expected{
        "bin/tarvelo",
        "libexec/tarvelo/bind-udp-port",
        DesktopEntry(),
        Metainfo(),
        "share/man/man1/tarvelo.1.gz",
        "share/doc/tarvelo/copyright",
        "share/doc/tarvelo/changelog.Debian.gz",
        "share/icons/hicolor/32x32/apps/tarvelo.png",
    };
    for (const auto& file : expected) EXPECT_TRUE(manifest.count(file)) << file;
    for (const auto& file : manifest)
        if (file.ends_with(".png")) {
            EXPECT_TRUE(std::regex_match(file, std::regex(R"(share/icons/hicolor/(\d+)x\1/apps/tarvelo\.png)")))
                << file;
        }
}

TEST_F(InstallTree, ProgramAndHelperAreExecutablesAndTheRestIsPlainData) {
    const std::set<std::string> programs{"bin/tarvelo", "libexec/tarvelo/bind-udp-port"};
    for (const auto& file : install::InstallManifest()) {
        struct stat st {};
        ASSERT_EQ(stat(Installed(file).c_str(), &st), 0) << file;
        const bool executable = st.st_mode & S_IXUSR;
        EXPECT_EQ(executable, programs.count(file) == 1) << file << " mode " << std::oct << st.st_mode;
        EXPECT_TRUE(st.st_mode & S_IROTH) << file << " is readable by everyone";
        EXPECT_FALSE(st.st_mode & (S_ISUID | S_ISGID)) << file << " mode " << std::oct << st.st_mode;
    }
    for (const auto& program : programs) {
        const auto elf = netns::ReadFile(Installed(program)).substr(0, 4);
        EXPECT_EQ(elf,
                  "\x7f"
                  "ELF")
            << program;
    }
}

// The helper may come to hold a privilege: it needs the C library alone.
TEST_F(InstallTree, HelperNeedsOnlyTheCLibrary) {
#ifdef TARVELO_LEAK_CHECK
    GTEST_SKIP() << "a sanitized build links the sanitizers' run-time into every program";
#else
    if (!install::HaveProgram("readelf")) GTEST_SKIP() << "readelf is not installed (package binutils)";
    const netns::Argv argv{"readelf", "--dynamic", Installed("libexec/tarvelo/bind-udp-port")};
    const auto result = netns::RunProgram(argv);
    ASSERT_EQ(result.exitCode, 0) << install::Explain(argv, result);
    std::vector<std::string> needed;
    const std::regex entry(R"(\(NEEDED\)\s+Shared library: \[(.+)\])");
    for (const auto& line : install::Lines(result.output)) {
        std::smatch m;
        if (std::regex_search(line, m, entry)) needed.push_back(m[1]);
    }
    EXPECT_EQ(needed, std::vector<std::string>{"libc.so.6"});
#endif
}

TEST_F(InstallTree, DesktopEntryIsValidAndNamesTheProgramAndIcon) {
    const auto entry = Installed(DesktopEntry());
    if (!install::HaveProgram("desktop-file-validate"))
        GTEST_SKIP() << "desktop-file-validate is not installed (package desktop-file-utils)";
    const netns::Argv validate{"desktop-file-validate", entry};
    const auto result = netns::RunProgram(validate);
    EXPECT_EQ(result.exitCode, 0) << install::Explain(validate, result);
    // The validator's hints (two main categories were asked for) are no errors.
    for (const auto& line : install::Lines(result.Both()))
        EXPECT_THAT(line, ::testing::Not(HasSubstr("error:"))) << line;

    std::map<std::string, std::string> keys;
    std::vector<std::string> groups;
    for (const auto& line : install::Lines(netns::ReadFile(entry))) {
        if (line.starts_with("["))
            groups.push_back(line);
        else if (const auto eq = line.find('='); eq != std::string::npos && !line.starts_with("#"))
            keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    EXPECT_EQ(groups, std::vector<std::string>{"[Desktop Entry]"});
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Name"], "Tarvelo");
    EXPECT_EQ(keys["Exec"], "tarvelo");
    EXPECT_EQ(keys["Icon"], "tarvelo");
    EXPECT_EQ(keys["Categories"], "Network;System;");
    EXPECT_FALSE(keys["Comment"].empty());
    // Exec and Icon name what the install holds.
    EXPECT_TRUE(fs::exists(Installed("bin/" + keys["Exec"])));
    EXPECT_TRUE(fs::exists(Installed("share/icons/hicolor/32x32/apps/" + keys["Icon"] + ".png")));
}

// What software centres show: valid for appstreamcli without an error or a
// warning (without the network: the screenshots are not fetched), the id and
// launchable the desktop entry's, the binary the installed program, and each
// picture of docs/screenshots as its upstream address.
TEST_F(InstallTree, MetainfoValidatesAndNamesTheDesktopEntryTheProgramAndTheScreenshots) {
    if (!install::HaveProgram("appstreamcli")) GTEST_SKIP() << "appstreamcli is not installed (package appstream)";
    const auto facts = install::PackageFacts();
    const auto metainfo = Installed(Metainfo());
    const netns::Argv validate{"appstreamcli", "validate", "--no-net", "--no-color", metainfo};
    const auto result = netns::RunProgram(validate, {"LC_ALL=C"});
    EXPECT_EQ(result.exitCode, 0) << install::Explain(validate, result);
    for (const auto& line : install::Lines(result.Both())) {
        EXPECT_THAT(line, ::testing::Not(StartsWith("E:"))) << line;
        EXPECT_THAT(line, ::testing::Not(StartsWith("W:"))) << line;
    }

    const auto xml = netns::ReadFile(metainfo);
    const auto& id = facts.at("app_id");
    EXPECT_THAT(xml, HasSubstr("<id>" + id + "</id>"));
    EXPECT_THAT(xml, HasSubstr("<launchable type=\"desktop-id\">" + id + ".desktop</launchable>"));
    EXPECT_TRUE(fs::exists(Installed(DesktopEntry())));
    EXPECT_THAT(xml, HasSubstr("<binary>tarvelo</binary>"));
    EXPECT_TRUE(fs::exists(Installed("bin/tarvelo")));
    EXPECT_THAT(xml, HasSubstr("<metadata_license>MIT</metadata_license>"));
    EXPECT_THAT(xml, HasSubstr("<project_license>MIT</project_license>"));
    EXPECT_THAT(xml, HasSubstr("<content_rating type=\"oars-1.1\"/>"));

    std::set<std::string> shown;
    const std::regex image(R"(<image>([^<]*)</image>)");
    for (std::sregex_iterator it(xml.begin(), xml.end(), image), end; it != end; ++it) shown.insert((*it)[1]);
    std::set<std::string> pictures;
    for (const auto& file : fs::directory_iterator(facts.at("screenshots_dir")))
        if (file.path().extension() == ".png")
            pictures.insert(facts.at("screenshot_url") + "/" + file.path().filename().string());
    ASSERT_FALSE(pictures.empty());
    EXPECT_EQ(shown, pictures);
}

TEST_F(InstallTree, IconsAreTheFrameIconAtEachSize) {
    const IconResource* icon = nullptr;
    for (const IconResource& each : res::ToolResources().icons)
        if (each.id == IDR_MAINFRAME) icon = &each;
    ASSERT_NE(icon, nullptr);
    std::string error;
    const auto resource = packaging::DecodeIcon(*icon, error);
    ASSERT_TRUE(resource) << error;

    std::vector<int> sizes;
    const std::regex iconPath(R"(share/icons/hicolor/(\d+)x(\d+)/apps/tarvelo\.png)");
    for (const auto& file : install::InstallManifest()) {
        std::smatch m;
        if (!std::regex_match(file, m, iconPath)) continue;
        const int size = std::stoi(m[1]);
        sizes.push_back(size);
        const auto png = packaging::ReadPng(Installed(file), error);
        ASSERT_TRUE(png) << error;
        EXPECT_EQ(png->width, size) << file;
        EXPECT_EQ(png->height, size) << file;
        EXPECT_TRUE(png->pixels == packaging::ScaleNearest(*resource, size, size).pixels)
            << file << " is not the resource icon scaled by nearest-neighbour";
    }
    std::sort(sizes.begin(), sizes.end());
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.front(), 32) << "the resource's own size is installed";
    EXPECT_GE(sizes.size(), 2u) << "and larger sizes derived from it";
    // At 32 x 32 the file holds the resource's pixels one for one.
    const auto own = packaging::ReadPng(Installed("share/icons/hicolor/32x32/apps/tarvelo.png"), error);
    ASSERT_TRUE(own) << error;
    EXPECT_TRUE(own->pixels == resource->pixels);
}

TEST_F(InstallTree, ManualPageSaysWhatTheToolDoesAndHowToGrantPort67ToTheHelper) {
    if (!install::HaveProgram("man")) GTEST_SKIP() << "man is not installed (package man-db)";
    const auto page = Installed("share/man/man1/tarvelo.1.gz");
    const netns::Argv argv{"man", "--warnings", "-l", page};
    // Wide lines, so that no phrase is broken over two lines.
    const auto result = netns::RunProgram(argv, {"MANWIDTH=400", "LC_ALL=C", "MANPAGER=cat", "PAGER=cat"});
    ASSERT_EQ(result.exitCode, 0) << install::Explain(argv, result);
    EXPECT_EQ(result.errors, "") << "groff warnings";
    const auto& text = result.output;
    EXPECT_THAT(text, HasSubstr("tarvelo - give a network unit its IP settings by BOOTP"));
    EXPECT_THAT(text, HasSubstr("BOOTP reply"));
    EXPECT_THAT(text, HasSubstr("SNMP version 1 GetRequest"));
    EXPECT_THAT(text, HasSubstr("reads no command-line arguments"));
    // By hand, for another prefix: the group first, the grant last.
    const auto group = text.find("sudo addgroup --system tarvelo");
    const auto grant = text.find("sudo setcap cap_net_bind_service=ep /usr/local/libexec/tarvelo/bind-udp-port");
    EXPECT_NE(group, std::string::npos);
    EXPECT_NE(grant, std::string::npos);
    EXPECT_LT(group, grant);
    EXPECT_THAT(text, HasSubstr("sudo chmod 0750 /usr/local/libexec/tarvelo/bind-udp-port"));
    EXPECT_THAT(text, HasSubstr("/usr/bin/tarvelo carries none"));
    EXPECT_THAT(text, ::testing::Not(HasSubstr("setcap cap_net_bind_service=+ep /usr/bin/tarvelo")));
    EXPECT_THAT(text, HasSubstr("\"Bind error\""));
    EXPECT_THAT(text, HasSubstr("\"WSAEACCES:\""));
}

TEST_F(InstallTree, CopyrightAndChangelogAreThereAsDebianKeepsThem) {
    const auto facts = install::PackageFacts();
    const auto copyright = netns::ReadFile(Installed("share/doc/tarvelo/copyright"));
    EXPECT_THAT(copyright, StartsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"));
    EXPECT_THAT(copyright, HasSubstr("Files: *"));

    const netns::Argv gunzip{"gzip", "-d", "-c", Installed("share/doc/tarvelo/changelog.Debian.gz")};
    const auto changelog = netns::RunProgram(gunzip);
    ASSERT_EQ(changelog.exitCode, 0) << install::Explain(gunzip, changelog);
    EXPECT_THAT(changelog.output, StartsWith("tarvelo (" + facts.at("version") + ") "));
    EXPECT_TRUE(std::regex_search(changelog.output,
                                  std::regex(R"(\n -- .+ <.+>  \w{3}, \d{2} \w{3} \d{4} \d\d:\d\d:\d\d [+-]\d{4}\n)")))
        << changelog.output;
    // Compressed without a name or time stamp, so that builds repeat byte for byte.
    const auto gz = netns::ReadFile(Installed("share/doc/tarvelo/changelog.Debian.gz"));
    ASSERT_GE(gz.size(), 8u);
    EXPECT_EQ(gz.substr(4, 4), std::string(4, '\0')) << "gzip time stamp";
}

}  // namespace

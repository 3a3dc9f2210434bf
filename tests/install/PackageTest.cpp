// The Debian packages that dpkg-buildpackage builds from debian/ (the test
// install.package builds them before these run): the binary package's
// files, control data, documents and maintainer scripts, and what lintian
// says of it and of the source package.
#include "InstallSupport.h"

#include "TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class Package : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        m_deb = install::BuiltPackage(error);
        ASSERT_FALSE(m_deb.empty()) << error;
        m_facts = install::PackageFacts();
        ASSERT_FALSE(m_facts.empty());
    }

    // `dpkg-deb` with the given action; fails the test when it fails.
    std::string DpkgDeb(const netns::Argv& action) {
        netns::Argv argv{"dpkg-deb"};
        argv.insert(argv.end(), action.begin(), action.end());
        const auto result = netns::RunProgram(argv);
        EXPECT_EQ(result.exitCode, 0) << install::Explain(argv, result);
        return result.output;
    }

    std::string Field(const std::string& name) {
        auto value = DpkgDeb({"--field", m_deb, name});
        while (!value.empty() && value.back() == '\n') value.pop_back();
        return value;
    }

    std::string m_deb;
    std::map<std::string, std::string> m_facts;
};

struct Entry {
    std::string mode;   // "-rwxr-xr-x"
    std::string owner;  // "root/root"
};

TEST_F(Package, HoldsTheInstallTreeUnderUsrOwnedByRoot) {
    // "-rw-r--r-- root/root  266 2026-12-18 15:30 ./usr/share/applications/example.tarvelo.Tarvelo.desktop"
    const std::regex line(R"(^([-dl][-rwxsStT]{9}) (\S+)\s+\d+ \S+ \S+ \.(/\S*?)/?( -> .*)?$)");
    std::map<std::string, Entry> files;
    std::set<std::string> dirs;
    for (const auto& text : install::Lines(DpkgDeb({"--contents", m_deb}))) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(text, m, line)) << text;
        EXPECT_EQ(m[2].str(), "root/root") << text;
        if (m[1].str()[0] == 'd')
            dirs.insert(m[3]);
        else
            files[m[3]] = Entry{m[1], m[2]};
    }
    const auto expected = install::PackageManifest();
    std::set<std::string> got;
    for (const auto& [path, entry] : files) got.insert(path);
    EXPECT_EQ(got, expected);

    for (const auto& [path, entry] : files) {
        const bool program = path == m_facts.at("program") || path == m_facts.at("helper");
        EXPECT_EQ(entry.mode, program ? "-rwxr-xr-x" : "-rw-r--r--") << path;
    }
    EXPECT_TRUE(files.count(m_facts.at("program"))) << "the program is " << m_facts.at("program");
    EXPECT_TRUE(files.count(m_facts.at("helper"))) << "the helper is " << m_facts.at("helper");
    // Every directory on the way to a file is in the archive, and no other.
    for (const auto& file : expected)
        for (fs::path dir = fs::path(file).parent_path(); dir != "/"; dir = dir.parent_path())
            EXPECT_TRUE(dirs.count(dir.string())) << dir;
}

TEST_F(Package, ControlDataNamesTheToolAndItsComputedDependencies) {
    EXPECT_EQ(Field("Package"), m_facts.at("name"));
    EXPECT_EQ(Field("Version"), m_facts.at("version"));
    EXPECT_EQ(Field("Section"), m_facts.at("section"));
    EXPECT_EQ(Field("Priority"), "optional");
    EXPECT_TRUE(std::regex_match(Field("Maintainer"), std::regex(R"(.+ <[^ @]+@[^ @]+>)"))) << Field("Maintainer");
    const auto arch = netns::RunProgram({"dpkg", "--print-architecture"});
    EXPECT_EQ(Field("Architecture") + "\n", arch.output);

    // dpkg-shlibdeps worked the libraries out: versioned entries for the C
    // and C++ run-time and Qt's widgets, besides setcap's package.
    const auto depends = Field("Depends");
    std::set<std::string> names;
    std::istringstream in(depends);
    for (std::string item; std::getline(in, item, ',');) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(item, m, std::regex(R"(\s*([a-z0-9.+-]+)( \((>=|=) [^)]+\))?\s*)"))) << item;
        names.insert(m[1]);
    }
    for (const char* library : {"libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6"})
        EXPECT_TRUE(names.count(library)) << library << " missing from Depends: " << depends;
    EXPECT_TRUE(names.count("libcap2-bin")) << "setcap, for the post-install step: " << depends;
    EXPECT_TRUE(names.count("adduser")) << "addgroup, for the post-install step: " << depends;
    EXPECT_TRUE(std::regex_search(depends, std::regex(R"(libc6 \(>= [0-9.]+\))"))) << depends;

    const auto description = Field("Description");
    const auto lines = install::Lines(description);
    ASSERT_GE(lines.size(), 2u) << "a synopsis and a long description";
    for (const auto& l : lines) EXPECT_LE(l.size(), 80u) << l;
}

// The copyright file and the changelog are debian/'s: the copyright file in
// the machine-readable format, its licence the LICENSE file's terms; the
// changelog's latest entry this version, compressed without a time stamp.
TEST_F(Package, DocumentsAreTheSourcePackagesCopyrightAndChangelog) {
    netns::TempDir dir;
    const auto tree = dir.File("tree");
    DpkgDeb({"--extract", m_deb, tree});
    const auto doc = tree + m_facts.at("doc_dir");
    const auto& sources = m_facts.at("source_dir");

    const auto copyright = netns::ReadFile(doc + "/copyright");
    EXPECT_EQ(copyright, netns::ReadFile(sources + "/debian/copyright"));
    EXPECT_TRUE(copyright.starts_with("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
    EXPECT_THAT(copyright, HasSubstr("\nFiles: *\n"));
    // A stand-alone License paragraph: each line of the terms indented by
    // one space, an empty line written " .".
    const auto licence = netns::ReadFile(sources + "/LICENSE");
    const auto terms = licence.find("Permission is hereby granted");
    ASSERT_NE(terms, std::string::npos);
    std::string indented = "\nLicense: Expat\n";
    for (const auto& line : install::Lines(licence.substr(terms))) indented += line.empty() ? " .\n" : " " + line + "\n";
    EXPECT_TRUE(copyright.ends_with(indented)) << copyright;

    const auto changelog = doc + "/changelog.Debian.gz";
    const netns::Argv gunzip{"gzip", "-d", "-c", changelog};
    const auto text = netns::RunProgram(gunzip);
    ASSERT_EQ(text.exitCode, 0) << install::Explain(gunzip, text);
    EXPECT_EQ(text.output, netns::ReadFile(sources + "/debian/changelog"));
    EXPECT_TRUE(text.output.starts_with(m_facts.at("name") + " (" + m_facts.at("version") + ") ")) << text.output;
    const auto gz = netns::ReadFile(changelog);
    ASSERT_GE(gz.size(), 8u);
    EXPECT_EQ(gz.substr(4, 4), std::string(4, '\0')) << "gzip time stamp";
}

TEST_F(Package, MaintainerScriptsLeaveTheHelperToTheGroupAndGrantItAloneThePort67Right) {
    netns::TempDir dir;
    const auto control = dir.File("control");
    DpkgDeb({"--control", m_deb, control});
    const auto postinst = control + "/postinst";
    struct stat st {};
    ASSERT_EQ(stat(postinst.c_str(), &st), 0) << "no postinst";
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    const auto script = netns::ReadFile(postinst);
    EXPECT_TRUE(script.starts_with("#!/bin/sh\n"));
    EXPECT_THAT(script, HasSubstr("set -e"));
    EXPECT_THAT(script, HasSubstr("program=" + m_facts.at("program") + "\n"));
    EXPECT_THAT(script, HasSubstr("helper=" + m_facts.at("helper") + "\n"));
    EXPECT_THAT(script, HasSubstr("setcap cap_net_bind_service=ep \"$helper\""));
    // The group, then owner, group and mode, then the grant: a change of
    // group would drop the capability.
    EXPECT_THAT(script, HasSubstr("group=" + m_facts.at("group") + "\n"));
    const auto group = script.find("addgroup --quiet --system \"$group\"");
    const auto mode = script.find("dpkg-statoverride --update --add root \"$group\" 0750 \"$helper\"");
    const auto grant = script.find("setcap cap_net_bind_service=ep \"$helper\"");
    EXPECT_NE(group, std::string::npos);
    EXPECT_NE(mode, std::string::npos);
    EXPECT_TRUE(group < mode && mode < grant) << script;
    // The program is only ever relieved of a capability, never given one.
    EXPECT_THAT(script, HasSubstr("setcap -r \"$program\""));
    EXPECT_THAT(script, ::testing::Not(HasSubstr("=ep \"$program\"")));
    EXPECT_THAT(script, ::testing::Not(HasSubstr("=+ep \"$program\"")));
    const auto parse = netns::RunProgram({"sh", "-n", postinst});
    EXPECT_EQ(parse.exitCode, 0) << parse.Both();
    EXPECT_TRUE(fs::exists(control + "/md5sums"));

    // Purging removes the override again.
    const auto postrm = control + "/postrm";
    ASSERT_EQ(stat(postrm.c_str(), &st), 0) << "no postrm";
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    const auto removal = netns::ReadFile(postrm);
    EXPECT_THAT(removal, HasSubstr("helper=" + m_facts.at("helper") + "\n"));
    EXPECT_THAT(removal, HasSubstr("dpkg-statoverride --remove \"$helper\""));
    EXPECT_EQ(netns::RunProgram({"sh", "-n", postrm}).exitCode, 0);
}

// lintian, pedantic, on the binary and the source package: no error and no
// warning; the other tags it shows (information, pedantic) go to the log.
TEST_F(Package, LintianFindsNoErrorAndNoWarningInEitherPackage) {
    if (!install::HaveProgram("lintian")) GTEST_SKIP() << "lintian is not installed";
    std::string error;
    const auto dsc = install::BuiltSourcePackage(error);
    ASSERT_FALSE(dsc.empty()) << error;
    for (const auto& package : {m_deb, dsc}) {
        const netns::Argv argv{"lintian", "--fail-on", "error,warning", "--display-info", "--pedantic", package};
        const auto result = netns::RunProgram(argv, {"LC_ALL=C.UTF-8"}, std::chrono::minutes(5));
        std::cout << package << ":\n" << result.output;
        EXPECT_EQ(result.exitCode, 0) << install::Explain(argv, result);
        for (const auto& line : install::Lines(result.output)) {
            EXPECT_FALSE(line.starts_with("E: ")) << line;
            EXPECT_FALSE(line.starts_with("W: ")) << line;
        }
    }
}

}  // namespace

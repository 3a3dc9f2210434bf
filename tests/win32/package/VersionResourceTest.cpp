// The version resource of tarvelo.exe, read back as the file's properties
// read it (GetFileVersionInfo, VerQueryValue): the fixed part with the
// project version and the file type, the translation, and the texts.
// The expected values come from the build (tests/win32/CMakeLists.txt).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += c < 0x80 ? char(c) : '?';
    return out;
}

class VersionResource : public ::testing::Test {
protected:
    void SetUp() override {
        const char* program = std::getenv("TARVELO_EXE");
        if (!program) GTEST_SKIP() << "TARVELO_EXE is not set";
        path_ = Widen(program);
        DWORD ignored = 0;
        const DWORD size = ::GetFileVersionInfoSizeW(path_.c_str(), &ignored);
        ASSERT_GT(size, 0u) << program << " has no version resource (error " << ::GetLastError() << ")";
        block_.resize(size);
        ASSERT_TRUE(::GetFileVersionInfoW(path_.c_str(), 0, size, block_.data()));
    }

    // The value under sub-block `path`, or null.
    const void* Value(const std::wstring& path, UINT& length) {
        void* value = nullptr;
        length = 0;
        if (!::VerQueryValueW(block_.data(), path.c_str(), &value, &length)) return nullptr;
        return value;
    }

    std::wstring path_;
    std::vector<unsigned char> block_;
};

TEST_F(VersionResource, FixedPartHoldsTheProjectVersionOfAnApplication) {
    UINT length = 0;
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(Value(L"\\", length));
    ASSERT_NE(fixed, nullptr);
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    const DWORD ms = MAKELONG(TARVELO_VERSION_MINOR, TARVELO_VERSION_MAJOR);
    const DWORD ls = MAKELONG(0, TARVELO_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, ms);
    EXPECT_EQ(fixed->dwFileVersionLS, ls);
    EXPECT_EQ(fixed->dwProductVersionMS, ms);
    EXPECT_EQ(fixed->dwProductVersionLS, ls);
    EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));
    EXPECT_EQ(fixed->dwFileOS, DWORD(VOS_NT_WINDOWS32));
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u) << "a release carries no debug or pre-release flag";
}

TEST_F(VersionResource, TextsAreInUsEnglishUnicode) {
    UINT length = 0;
    const auto* translation = static_cast<const WORD*>(Value(L"\\VarFileInfo\\Translation", length));
    ASSERT_NE(translation, nullptr);
    ASSERT_GE(length, 2 * sizeof(WORD));
    EXPECT_EQ(translation[0], 0x0409);  // U.S. English
    EXPECT_EQ(translation[1], 1200);    // Unicode
}

TEST_F(VersionResource, TextsNameTheProgramAndItsVersion) {
    struct Case {
        const wchar_t* name;
        std::string expected;
    };
    const Case cases[] = {
        {L"ProductName", TARVELO_PRODUCT_NAME},      {L"ProductVersion", TARVELO_VERSION},
        {L"FileVersion", TARVELO_VERSION},           {L"FileDescription", TARVELO_PRODUCT_DESCRIPTION},
        {L"CompanyName", TARVELO_PACKAGE_PUBLISHER}, {L"OriginalFilename", TARVELO_PROGRAM_FILE},
        {L"InternalName", TARVELO_PROGRAM_NAME},
    };
    for (const Case& c : cases) {
        UINT length = 0;
        const auto* text =
            static_cast<const wchar_t*>(Value(std::wstring(L"\\StringFileInfo\\040904B0\\") + c.name, length));
        ASSERT_NE(text, nullptr) << "no " << Narrow(c.name);
        EXPECT_EQ(Narrow(text), c.expected) << Narrow(c.name);
    }
}

}  // namespace

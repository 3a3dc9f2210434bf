// Prints what a shell shortcut (.lnk) holds, one name=value line each, as
// the shell reads it (IShellLink): the target, the working directory, the
// icon and its index, the comment. For the installer test.
//
//   show-shortcut.exe SHORTCUT.lnk
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1) ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

int Show(const wchar_t* path) {
    IShellLinkW* link = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(&link)))) {
        std::fprintf(stderr, "show-shortcut: no shell link object\n");
        return 1;
    }
    IPersistFile* file = nullptr;
    int status = 1;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(path, STGM_READ))) {
        wchar_t text[MAX_PATH + 1] = {};
        int index = 0;
        link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
        std::printf("target=%s\n", Utf8(text).c_str());
        text[0] = 0;
        link->GetWorkingDirectory(text, MAX_PATH);
        std::printf("workdir=%s\n", Utf8(text).c_str());
        text[0] = 0;
        link->GetIconLocation(text, MAX_PATH, &index);
        std::printf("icon=%s\nicon_index=%d\n", Utf8(text).c_str(), index);
        text[0] = 0;
        link->GetDescription(text, MAX_PATH);
        std::printf("description=%s\n", Utf8(text).c_str());
        status = 0;
    } else {
        std::fprintf(stderr, "show-shortcut: cannot read %s\n", Utf8(path).c_str());
    }
    if (file) file->Release();
    link->Release();
    return status;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: show-shortcut SHORTCUT.lnk\n");
        return 2;
    }
    if (FAILED(::CoInitialize(nullptr))) return 1;
    const int status = Show(argv[1]);
    ::CoUninitialize();
    return status;
}

// The pictures of the README: the tool itself (the same application object,
// resources and code as bin/tarvelo) started as usual, then, once its main
// window shows, a script that saves into the working directory
//   main-window.png     the main window with its banner
//   params-dialog.png   Admin > Configure's "BootP Parameters" dialog, an
//                       example unit typed in; then cancelled, so nothing is sent
//   result-box.png      the result box of Admin > Verify, probing 127.0.0.1
// and ends with Admin > Exit. Run by packaging/screenshots.sh.
#include "DialogFields.h"
#include "params/UnitParamsDialog.h"
#include "res/Resource.h"

#include <framework/CWinApp.h>
#include <framework/CWnd.h>
#include <framework/qt/WindowImages.h>
#include <winsock/Winsock.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

namespace images = fw::qt::images;

constexpr const char kMainWindowFile[] = "main-window.png";
constexpr const char kParamsDialogFile[] = "params-dialog.png";
constexpr const char kResultBoxFile[] = "result-box.png";

// The example unit shown in the dialog, typed into each of its fields
// (tests/support/DialogFields.h).
const typed::Fields kExample = typed::Example();

// Verify probes this address: the machine itself, never the network.
constexpr const char kProbedAddress[] = "127.0.0.1";
// The result boxes carry this caption; the error boxes the program's name.
constexpr const char kResultCaption[] = "Tarvelo";

bool g_failed = false;

void Check(const std::string& error, const char* file) {
    if (error.empty()) {
        std::printf("screenshots: wrote %s\n", file);
        return;
    }
    std::fprintf(stderr, "screenshots: %s: %s\n", file, error.c_str());
    g_failed = true;
}

void SendCommand(CWnd* window, UINT command) { window->SendMessage(WM_COMMAND, command); }

// The result box of Verify, past any error box that comes before it.
void SaveResultBoxWhenItShows() {
    images::WhenModalShows([] {
        const std::string title = images::ModalTitle();
        if (title != kResultCaption) {
            std::fprintf(stderr, "screenshots: passing over the box \"%s\" before the result\n", title.c_str());
            images::CloseModal();
            SaveResultBoxWhenItShows();
            return;
        }
        Check(images::SaveModalImage(kResultBoxFile), kResultBoxFile);
        images::CloseModal();
    });
}

void TakeScreenshots() {
    CWnd* main = AfxGetMainWnd();
    Check(images::SaveWindowImage(main->GetSafeHwnd(), kMainWindowFile), kMainWindowFile);

    images::WhenModalShows([] {
        for (const typed::Field& field : typed::kFields)
            theParamsDialog.SetDlgItemText(field.id, CString(kExample.*field.text));
        Check(images::SaveModalImage(kParamsDialogFile), kParamsDialogFile);
        images::CloseModal();  // Cancel: the accepted flag stays clear, nothing is sent
    });
    SendCommand(main, ID_ADMIN_CONFIGURE);

    theParamsDialog.m_ipAddress = inet_addr(kProbedAddress);
    SaveResultBoxWhenItShows();
    SendCommand(main, ID_ADMIN_VERIFY);

    SendCommand(main, ID_ADMIN_EXIT);
}

// Runs before the entry point: the script waits for the main window.
[[maybe_unused]] const bool kArranged = (images::RunWhenMainWindowShows([] {
                                             TakeScreenshots();
                                             if (g_failed) std::exit(1);
                                         }),
                                         true);

}  // namespace

// The entry point: the QApplication is built without the command line, the
// application is named after the executable, and a missing display ends the
// program with one line on standard error.
#include <framework/qt/EntryPoint.h>
#include <framework/qt/QtWindowSystem.h>

#include <framework/CWinApp.h>
#include <framework/backend/ExecutableName.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kNoDisplayExitCode = 1;

// Messages that Qt logs while it connects to the window system are held
// back: if the connection fails, one line says why and the program ends; if
// it succeeds, they are passed on as they came.
class DisplayConnectionGuard {
public:
    explicit DisplayConnectionGuard(std::string programName) {
        s_programName = std::move(programName);
        s_previous = qInstallMessageHandler(&DisplayConnectionGuard::Handle);
    }
    ~DisplayConnectionGuard() { Release(); }

    void Release() {
        if (!s_active) return;
        s_active = false;
        qInstallMessageHandler(s_previous);
        for (const Held& held : s_held) {
            QMessageLogContext context(held.file.constData(), held.line, held.function.constData(),
                                       held.category.constData());
            if (s_previous)
                s_previous(held.type, context, held.message);
            else
                qt_message_output(held.type, context, held.message);
        }
        s_held.clear();
    }

private:
    struct Held {
        QtMsgType type;
        QByteArray file, function, category;
        int line;
        QString message;
    };

    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type != QtFatalMsg) {
            s_held.push_back({type, QByteArray(context.file), QByteArray(context.function),
                              QByteArray(context.category), context.line, message});
            return;
        }
        std::fprintf(stderr, "%s: cannot open a display: %s\n", s_programName.c_str(),
                     Reason(message).toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(kNoDisplayExitCode);
    }

    // The window system's own complaint, where it gave one, says most.
    static QString Reason(const QString& fatal) {
        for (const Held& held : s_held)
            if (held.category.startsWith("qt.qpa") && held.type >= QtWarningMsg) return held.message.trimmed();
        QString line = fatal.section(QLatin1Char('\n'), 0, 0).trimmed();
        return line.isEmpty() ? QStringLiteral("no window system") : line;
    }

    static inline std::string s_programName;
    static inline QtMessageHandler s_previous = nullptr;
    static inline std::vector<Held> s_held;
    static inline bool s_active = true;
};

}  // namespace

int FrameworkMain(int, char**) {
    // Only the program's own path reaches Qt: nothing typed after the program
    // name is looked at, by Qt or by anything else.
    static std::string programPath = fw::backend::ExecutablePath();
    if (programPath.empty()) programPath = "program";
    const CString appName = fw::backend::BaseNameWithoutExtension(programPath);
    static int qtArgc = 1;
    static char* qtArgv[] = {programPath.data(), nullptr};

    CWinApp* app = AfxGetApp();
    if (!app) {
        std::fprintf(stderr, "%s: no application object\n", static_cast<LPCTSTR>(appName));
        return 1;
    }

    DisplayConnectionGuard guard(appName.Str());
    QApplication qtApp(qtArgc, qtArgv);
    guard.Release();
    QApplication::setApplicationName(QString::fromStdString(appName.Str()));
    // The application ends when its main window is destroyed, not when its
    // last window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    if (!app->m_pszAppName) {
        app->m_strAppName = appName;
        app->m_pszAppName = app->m_strAppName;
    }

    int exitCode = 0;
    {
        fw::qt::ScopedQtWindowSystem windowSystem;
        if (app->InitApplication() && app->InitInstance())
            exitCode = app->Run();
        else
            exitCode = app->ExitInstance();
    }
    return exitCode;
}

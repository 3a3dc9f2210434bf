// The toolkit floor: the least a Qt Widgets program does to show what the
// tool shows at start-up, a titled main window of the same default size with
// one popup menu, and one line of large text painted in its client area. The
// start-up benchmark sets the tool beside it.
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace {

class Banner : public QWidget {
public:
    Banner() {
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Base);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QFont font;
        font.setPixelSize(75);
        font.setBold(true);
        font.setItalic(true);
        painter.setFont(font);
        painter.setPen(QColor(0, 0, 255));
        const QString text = QStringLiteral("Tarvelo");
        const int width = QFontMetrics(font).horizontalAdvance(text);
        painter.drawText(this->width() / 2 - width / 2, height() / 2, text);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Floor"));
    QMenu* admin = window.menuBar()->addMenu(QStringLiteral("&Admin"));
    admin->addAction(QStringLiteral("&Configure"));
    admin->addAction(QStringLiteral("&Verify"));
    admin->addSeparator();
    admin->addAction(QStringLiteral("E&xit"), &window, &QWidget::close);
    window.setCentralWidget(new Banner);
    if (QScreen* screen = QGuiApplication::primaryScreen()) window.resize(screen->availableGeometry().size() * 3 / 4);
    window.show();
    return QApplication::exec();
}

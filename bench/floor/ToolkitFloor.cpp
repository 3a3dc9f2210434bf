// The toolkit floor: the least a Qt Widgets program does to show what the
// tool shows at start-up. A titled main window with one popup menu, and one
// line of large text painted in the client area. After its first paint it
// prints the time (see FirstPaintStamp.h) and quits, so that the start-up
// benchmark can set the tool beside the cost of the toolkit itself.
#include "../common/FirstPaintStamp.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QWidget>

namespace {

class Banner : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        {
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
        if (!painted_) {
            painted_ = true;
            bench::PrintFirstPaintStamp();
            QCoreApplication::exit(0);
        }
    }

private:
    bool painted_ = false;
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
    window.resize(640, 480);
    window.show();
    return QApplication::exec();
}

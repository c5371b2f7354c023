// velmora_hello: the smallest Qt Widgets program with a window, the yardstick of the editor's
// start-up. One label at the editor's design size, so that both paint a frame of the same area.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Hello"));
    label.resize(1610, 762);
    label.show();
    return QApplication::exec();
}

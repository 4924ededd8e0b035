// Pelmora: a personal contact book that lives in the system tray.
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return 0;
}

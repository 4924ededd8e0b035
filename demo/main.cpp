/*
 * Shows the grid demo window until it closes; --preview opens it with the preview band on.
 */
#include "demo/griddemo.h"

#include <QApplication>
#include <QKeyEvent>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const std::unique_ptr<QWidget> window = CreateGridDemoWindow();
    if (app.arguments().contains(QStringLiteral("--preview"))) {
        QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        // Delivered synchronously, so the band is set before show().
        QApplication::sendEvent(window.get(), &f2);
    }
    window->show();
    return app.exec();
}

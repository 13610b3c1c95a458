// Floor of the start-up benchmark: the barest Qt Quick window showing one
// image, exiting at its first rendered frame.
#include <QGuiApplication>
#include <QQuickView>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl(QStringLiteral("qrc:/floor/Floor.qml")));
    QObject::connect(&view, &QQuickWindow::frameSwapped, [] {
        fputs("first frame\n", stdout);
        fflush(stdout);
        std::_Exit(0);
    });
    view.resize(1280, 800);
    view.show();
    return QGuiApplication::exec();
}

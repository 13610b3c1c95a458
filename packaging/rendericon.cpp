// Build tool: renders the SVG application icon to PNG files of the hicolor
// sizes through Qt's SVG image reader.
//   rendericon ICON.svg OUTDIR NAME SIZE...  ->  OUTDIR/SIZExSIZE/apps/NAME.png
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() < 5) {
        fputs("usage: rendericon ICON.svg OUTDIR NAME SIZE...\n", stderr);
        return 2;
    }
    for (const QString &sizeText : args.mid(4)) {
        const int size = sizeText.toInt();
        QImageReader reader(args.at(1), "svg");
        reader.setScaledSize(QSize(size, size));
        const QImage image = reader.read();
        if (image.isNull()) {
            fprintf(stderr, "rendericon: %s at %d px: %s\n", qPrintable(args.at(1)), size,
                    qPrintable(reader.errorString()));
            return 1;
        }
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(args.at(2)).arg(size);
        const QString file = QDir(dir).filePath(args.at(3) + QStringLiteral(".png"));
        if (!QDir().mkpath(dir) || !image.save(file, "png")) {
            fprintf(stderr, "rendericon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}

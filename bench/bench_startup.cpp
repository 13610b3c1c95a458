// Start-up: process start to the first rendered frame of the splash, beside
// a minimal Qt Quick window with one image started the same way; in English,
// then in Arabic.
#include "benchutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

double timeToFirstFrame(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.waitForStarted();
    while (!process.canReadLine() && process.state() != QProcess::NotRunning)
        process.waitForReadyRead(5000);
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    if (!process.readLine().startsWith("first frame"))
        qFatal("%s did not report its first frame", qPrintable(program));
    process.waitForFinished();
    return elapsed;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QDir binDir(QCoreApplication::applicationDirPath());
    const QString client = binDir.filePath(QStringLiteral("../bin/tarvik"));
    const QString floor = binDir.filePath(QStringLiteral("startup_floor"));

    QTemporaryDir data;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    const int runs = 9;
    // English, then the client started on an Arabic system (its catalogue
    // loaded, the window laid out right to left); the floor is the same.
    for (const char *locale : {"", "ar_AE.UTF-8"}) {
        QProcessEnvironment clientEnvironment = environment;
        if (*locale)
            clientEnvironment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
        std::vector<double> job;
        std::vector<double> base;
        // Alternate the two so that machine noise hits both alike.
        timeToFirstFrame(client, {QStringLiteral("--first-frame")}, clientEnvironment);
        timeToFirstFrame(floor, {}, environment);
        for (int i = 0; i < runs; ++i) {
            job.push_back(timeToFirstFrame(client, {QStringLiteral("--first-frame")}, clientEnvironment));
            base.push_back(timeToFirstFrame(floor, {}, environment));
        }
        Bench::summary(*locale ? "startup_ar" : "startup", job, base);
    }
    return 0;
}

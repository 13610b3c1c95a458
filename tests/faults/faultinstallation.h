// The installation both programs of the refresh fault test run with: the
// test's data folder, its backend (API and pictures) and the keychain
// service the test set aside, from the first three arguments.
#pragma once
#include "networking/installation.h"

#include <QLoggingCategory>
#include <QString>

inline void installFromArguments(char *argv[])
{
    QLoggingCategory::setFilterRules(QStringLiteral("tarvik.info=false"));
    Installation installation;
    installation.api = QStringLiteral("http://");
    installation.probeHost = QStringLiteral("localhost");
    installation.dataDir = QString::fromLocal8Bit(argv[1]);
    installation.imageUrl = QStringLiteral("http://") + QString::fromLocal8Bit(argv[2]);
    installation.keychainService = QString::fromLocal8Bit(argv[3]);
    Installation::setCurrent(installation);
}

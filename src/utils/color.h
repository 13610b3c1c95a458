// The fixed colour set of the application, shared by C++ and QML. QML sees
// it as "Colors" (Colors.primary): QtQuick.Controls already exports a
// singleton named Color.
#pragma once
#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class Color : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Colors)
    QML_SINGLETON
    Q_PROPERTY(QColor primary READ primary CONSTANT)
    Q_PROPERTY(QColor secondary READ secondary CONSTANT)
    Q_PROPERTY(QColor light READ light CONSTANT)
    Q_PROPERTY(QColor danger READ danger CONSTANT)
    Q_PROPERTY(QColor grey READ grey CONSTANT)
    Q_PROPERTY(QColor dark READ dark CONSTANT)
    Q_PROPERTY(QColor success READ success CONSTANT)

public:
    explicit Color(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    [[nodiscard]] QColor primary() const { return QColor::fromRgba(0xFF3C1874); }
    [[nodiscard]] QColor secondary() const { return QColor::fromRgba(0xFFDE354C); }
    [[nodiscard]] QColor light() const { return QColor::fromRgba(0xFFFFFFFF); }
    [[nodiscard]] QColor danger() const { return QColor::fromRgba(0xFFF30A18); }
    [[nodiscard]] QColor grey() const { return QColor::fromRgba(0xFFE2E2E2); }
    [[nodiscard]] QColor dark() const { return QColor::fromRgba(0xFF283747); }
    [[nodiscard]] QColor success() const { return QColor::fromRgba(0xFF29CC97); }
};

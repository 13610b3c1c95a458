// Marks a text field whose text may be hidden (a password). Declared inside
// the field, it gives the field an accessibility interface of its own: while
// the characters are hidden, assistive technology reads the masked text,
// never the typed one, and the field is always named by 'label' (Qt Quick
// drops the accessible name of a password field).
#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class PasswordAccess : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)

public:
    explicit PasswordAccess(QObject *parent = nullptr);

    [[nodiscard]] QString label() const { return m_label; }
    void setLabel(const QString &label);

    // The marker of a field, or nullptr.
    [[nodiscard]] static PasswordAccess *of(const QObject *field);

signals:
    void labelChanged();

private:
    QString m_label;
};

// Whether the focused control should be marked: true once the cashier uses
// the keyboard, false again at the next press of a mouse, pen or finger (the
// rule browsers call focus-visible). A till worked by touch alone never
// shows focus marks; one worked by keyboard always sees where the keys go.
#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>

class FocusVisible : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool on READ isOn NOTIFY onChanged)

public:
    explicit FocusVisible(QObject *parent = nullptr);

    [[nodiscard]] bool isOn() const { return m_on; }

signals:
    void onChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setOn(bool on);

    bool m_on = false;
};

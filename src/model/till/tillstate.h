// Tells whoever shows the till's shift or its figures that they changed: a
// shift opened or closed, a cash movement, an order placed or queued (which
// may have opened a shift by itself). Emitted on the UI thread.
#pragma once
#include <QObject>

class TillState : public QObject
{
    Q_OBJECT

public:
    static TillState *instance();
    void tell() { emit changed(); }

signals:
    void changed();

private:
    TillState();
};
